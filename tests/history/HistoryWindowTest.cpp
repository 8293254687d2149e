/*
 * Drives the shift journal's history windows through its user interface. Form32 lists one record's
 * change-log entries, and Form33 lists one day's deleted records. Each test first adds, changes or
 * deletes records through the journal, so there is history to show. The fixture reads a grid cell
 * by field name, and counts a cell as highlighted when its style is bold with a background set.
 * Each modal window is checked inside a modal->expect callback, registered before the key, click
 * or menu action that opens it; the callback closes its window with a button.
 */
#include "../journal/RecordFixture.h"
#include "base/Session.h"
#include "history/Unit32.h"
#include "history/Unit33.h"
#include "platform/ui/DbGrid.h"

#include <QLabel>
#include <QMenu>

// "История" of the shift journal: a record's changes newest first, what a change altered
// highlighted; the day's deleted records with their last state.

namespace {

class JournalHistoryTest : public RecordDialogTest {
protected:
    // Looks the column up by field name, so the checks hold whatever order the history grid gives
    // its columns.
    QString historyCell(int row, const char* field)
    {
        return Form32->DBGrid1->cellText(row, Form32->DBGrid1->columnOfField(field));
    }
    // A cell counts as highlighted only when it is bold and also has a valid background; bold
    // alone does not count.
    bool highlighted(int row, const char* field)
    {
        const ui::CellStyle style = Form32->DBGrid1->cellStyle(row, Form32->DBGrid1->columnOfField(field));
        return style.font.bold() && style.background.isValid();
    }
    QString deletedCell(int row, const char* field)
    {
        return Form33->DBGrid1->cellText(row, Form33->DBGrid1->columnOfField(field));
    }
};

// Adds a record, then changes it, so its history holds exactly two entries: the insert and the
// update.
TEST_F(JournalHistoryTest, TheRecordsChangesNewestFirstWithWhatChangedHighlighted)
{
    inClerksJournal([&] {
        pickDate(kTuesday);
        workingDay();
        adding([&] {
            fill(1, 20, 10, 0, 8);
            EXPECT_TRUE(save());
        });
        pickDate(kTuesday);
        workingDay();
        // The 12 and 7 typed here come back below as kol_vo and time of the newest entry; only
        // those two columns should stand out.
        changing([&] {
            Form11->Edit3->setText("12");
            Form11->Edit6->setText("7");
            EXPECT_TRUE(save());
        });
        pickDate(kTuesday);
        bool shown = false;
        // The callback sets shown, so the test can tell that the window actually opened when
        // Ctrl+H was pressed.
        modal->expect(Form32, [&] {
            shown = true;
            EXPECT_EQ(Form32->Label1->text(), QStringLiteral("Позиция журнала смен № %1").arg(lastRecord()));
            // Newest first: row 0 is the update and row 1 the insert.
            ASSERT_EQ(Form32->History.recordCount(), 2);
            EXPECT_EQ(historyCell(0, "action"), QString::fromUtf8("изменена"));
            EXPECT_EQ(historyCell(1, "action"), QString::fromUtf8("добавлена"));
            for (int row : {0, 1}) {
                EXPECT_EQ(historyCell(row, "login_role"), QString::fromUtf8("полный доступ"));
                EXPECT_EQ(historyCell(row, "computer"), ComputerName());
                EXPECT_EQ(historyCell(row, "fio"), QString::fromUtf8("Белов Д.С."));
                EXPECT_EQ(historyCell(row, "marka"), "КР-101");
                EXPECT_EQ(historyCell(row, "vid"), QString::fromUtf8("Резка"));
                EXPECT_EQ(historyCell(row, "data"), "05.03.2024");
            }
            EXPECT_EQ(historyCell(0, "kol_vo"), "12");
            EXPECT_EQ(historyCell(0, "time"), "7");
            EXPECT_EQ(historyCell(1, "kol_vo"), "10");
            EXPECT_EQ(historyCell(1, "time"), "8");
            EXPECT_TRUE(highlighted(0, "kol_vo"));
            EXPECT_TRUE(highlighted(0, "time"));
            EXPECT_FALSE(highlighted(0, "fio"));
            EXPECT_FALSE(highlighted(0, "brak"));
            EXPECT_FALSE(highlighted(1, "kol_vo"));  // a new record: nothing stands out
            Form32->Button1->click();
        });
        // The key on the journal's grid, as a user presses it.
        QApplication::setActiveWindow(Form1);
        // The shortcut only reaches the grid of the active window, so the journal is made active
        // just before the key is pressed.
        QTest::keyClick(Form1->DBGrid2, Qt::Key_H, Qt::ControlModifier);
        EXPECT_TRUE(shown) << "the history was not shown";
        // Once its window is closed, the history dataset is no longer active.
        EXPECT_FALSE(Form32->History.active());
    });
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(JournalHistoryTest, TheDaysDeletedRecordsWithTheirLastStateAndTheirWholeHistory)
{
    // addRecord returns the new id. The second record, one day later, is deleted straight through
    // SQL and must not appear in Tuesday's list.
    const int id = addRecord(kTuesday, 1, 1, 10, 20, 8);
    addRecord(kTuesday.addDays(1), 1, 2, 10, 20, 8);
    inClerksJournal([&] {
        pickDate(kTuesday);
        workingDay();
        changing([&] {
            Form11->Edit3->setText("14");
            EXPECT_TRUE(save());
        });
        pickDate(kTuesday);
        // Answers yes to the deletion prompt; the final check expects that prompt to be the only
        // message shown.
        messages->answerYes();
        Form1->Button3->click();
        db->exec("delete from accounts_dep.smena where data='06.03.2024'");  // another day's deletion

        bool shown = false;
        modal->expect(Form33, [&] {
            shown = true;
            EXPECT_EQ(Form33->Label1->text(), QString::fromUtf8("Удалённые из журнала смен за 05.03.2024"));
            // Only Tuesday's deletion is listed; the other day's deletion is left out by its
            // record_date.
            ASSERT_EQ(Form33->Deleted.recordCount(), 1);
            EXPECT_EQ(deletedCell(0, "id"), QString::number(id));
            EXPECT_EQ(deletedCell(0, "fio"), QString::fromUtf8("Белов Д.С."));
            EXPECT_EQ(deletedCell(0, "kol_vo"), "14");
            EXPECT_EQ(deletedCell(0, "login_role"), QString::fromUtf8("полный доступ"));
            modal->expect(Form32, [&] {
                // Three entries, newest first: the deletion, the change to 14, and the insert.
                ASSERT_EQ(Form32->History.recordCount(), 3);
                EXPECT_EQ(historyCell(0, "action"), QString::fromUtf8("удалена"));
                EXPECT_EQ(historyCell(0, "kol_vo"), "14");  // as it stood last
                EXPECT_EQ(historyCell(1, "action"), QString::fromUtf8("изменена"));
                EXPECT_EQ(historyCell(2, "action"), QString::fromUtf8("добавлена"));
                // Written before the program named its session: by the database's user.
                EXPECT_EQ(historyCell(2, "login_role"), QString::fromUtf8("вне программы: sys"));
                Form32->Button1->click();
            });
            // Button1 opens the selected record's whole history, checked by the nested expectation
            // above; Button2 then closes the deleted list.
            Form33->Button1->click();
            Form33->Button2->click();
        });
        Form1->N23->trigger();
        EXPECT_TRUE(shown) << "the deleted records were not shown";
    });
    EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8("Удалить позицию из списка?")});
}

// Checks the journal grid's context menu, its items and the history shortcut, then an acceptance
// made under a named supervisor role.
TEST_F(JournalHistoryTest, TheGridsMenuAndTheSupervisorsAcceptanceUnderHisRole)
{
    const int id = addRecord(kTuesday, 1, 1, 10, 20, 8);
    EXPECT_EQ(Form1->DBGrid2->contextMenuPolicy(), Qt::CustomContextMenu);
    QStringList items;
    for (QAction* a : Form1->PopupMenu2->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + "=" + a->text());
    EXPECT_EQ(items, (QStringList{"N21=Копия", "-", "N22=История", QString::fromUtf8("N23=Удалённые за день")}));
    EXPECT_EQ(Form1->N22->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    // Double-clicking the row under this login accepts the record. That acceptance is the second
    // history entry, checked both in the window and in the log below.
    inJournal("quelbir", [&] {
        pickDate(kTuesday);
        doubleClickRow(0);
        modal->expect(Form32, [] {
            EXPECT_EQ(Form32->History.recordCount(), 2);
            Form32->Button1->click();
        });
        Form1->N22->trigger();
    });
    // The insert was written before any session was named, so its login_role is NULL and ok is
    // 'no'. The acceptance carries the role and sets ok to 'ok'.
    EXPECT_EQ(db->lines(QStringLiteral("select action, login_role, new_row->>'ok' from accounts_dep.change_log "
                                       "where table_name='smena' and row_id=%1 order by id")
                            .arg(id)),
              (QStringList{"insert|NULL|no", QString::fromUtf8("update|мастер|ok")}));
}

}  // namespace
