#include "RecordFixture.h"
#include "base/ClosedMonths.h"

#include <QGroupBox>

// A closed month in the shift journal: the user is told before he types anything; a record of
// the month is looked at, not changed; what gets past the windows the database refuses in the
// same words.

namespace {

const char* const kClosedMarch = "Месяц Март 2024 закрыт (зарплата выплачена): записи этого месяца изменять нельзя.";

class ClosedMonthJournalTest : public RecordDialogTest {
protected:
    void closeMarch()
    {
        db->exec("select set_config('tabel.login_role', 'полный доступ', false)");
        db->exec(CloseMonthSql(3, 2024, "зарплата выплачена"));
    }
    void reopenMarch() { db->exec(ReopenMonthSql(3, 2024, "ошибка в табеле")); }
    QStringList said() { return messages->texts(); }
};

TEST_F(ClosedMonthJournalTest, ANewRecordOfAClosedMonthIsNotBegun)
{
    closeMarch();
    inClerksJournal([&] {
        pickDate(kTuesday);
        Form1->Button1->click();  // no dialog: the script has none for it
    });
    EXPECT_EQ(said(), QStringList{QString::fromUtf8(kClosedMarch)});
    EXPECT_EQ(records(), 0);
}

TEST_F(ClosedMonthJournalTest, ARecordOfAClosedMonthIsShownReadOnlyAndAfterTheReopenChangedAgain)
{
    const int id = addPriced(kTuesday, 1, 1, 10, 20, 8);
    closeMarch();
    inClerksJournal([&] {
        for (const bool copy : {false, true}) {
            SCOPED_TRACE(copy ? "copy" : "change");
            pickDate(kTuesday);  // back from a dialog, the journal shows today
            messages->clear();
            const auto look = [&] {
                EXPECT_EQ(said(), QStringList{QString::fromUtf8(kClosedMarch)});
                EXPECT_EQ(Form11->Edit1->text(), QString::fromUtf8("Белов Д.С."));
                EXPECT_FALSE(Form11->GroupBox1->isEnabled());
                EXPECT_FALSE(Form11->Button1->isEnabled());
                EXPECT_TRUE(focusedIn(Form11, Form11->Button2));
                // Enter presses the focused "Отмена", never the disabled "Запись": nothing is saved.
                QTest::keyClick(Form11, Qt::Key_Return);
                EXPECT_FALSE(Form11->isShowing());
            };
            if (copy)
                copying(look);
            else
                changing(look);
        }
        reopenMarch();
        pickDate(kTuesday);
        messages->clear();
        changing([&] {
            EXPECT_TRUE(Form11->GroupBox1->isEnabled());
            EXPECT_TRUE(Form11->Button1->isEnabled());
            Form11->Edit3->setText("12");
            EXPECT_TRUE(save());
        });
        EXPECT_EQ(said(), QStringList());
    });
    EXPECT_EQ(recordValue(id, "kol_vo").toInt(), 12);
    EXPECT_EQ(records(), 1);
}

TEST_F(ClosedMonthJournalTest, DeletingIsRefusedBeforeTheQuestion)
{
    const int id = addRecord(kTuesday, 1, 1, 10, 20, 8);
    closeMarch();
    inClerksJournal([&] {
        pickDate(kTuesday);
        Form1->Button3->click();
        EXPECT_EQ(rowCount(), 1);
    });
    EXPECT_EQ(said(), QStringList{QString::fromUtf8(kClosedMarch)});  // and no question
    EXPECT_EQ(records(QStringLiteral("id=%1").arg(id)), 1);
}

// A record of an open day moved in the dialog into a closed month is refused by the database as
// the save writes it: one message, nothing written, the dialog open with what was typed.
TEST_F(ClosedMonthJournalTest, ASaveIntoAClosedMonthIsRefusedAndWritesNothing)
{
    closeMarch();
    const QDate april{2024, 4, 2};
    inClerksJournal([&] {
        pickDate(april);
        workingDay();
        adding([&] {
            fill(1, 20, 10, 0, 8);
            Form11->DTimeP->setDate(kTuesday);
            EXPECT_FALSE(save());
            EXPECT_EQ(said(), QStringList{QString::fromUtf8(kClosedMarch)});
            EXPECT_EQ(Form11->Edit3->text(), "10");
            cancel();
        });
    });
    EXPECT_EQ(records(), 0);
    EXPECT_EQ(sheetRows(1, 1, kTuesday), 0);
}

TEST_F(ClosedMonthJournalTest, TheSupervisorsAcceptanceIsRefused)
{
    const int id = addRecord(kTuesday, 1, 1, 10, 20, 8);
    closeMarch();
    inJournal("quelbir", [&] {
        pickDate(kTuesday);
        doubleClickRow(0);
    });
    EXPECT_EQ(said(), QStringList{QString::fromUtf8(kClosedMarch)});
    EXPECT_EQ(recordValue(id, "ok").toString(), "no");
}

}  // namespace
