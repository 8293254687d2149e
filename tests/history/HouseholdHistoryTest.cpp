/*
 * Goes once through the household works journal. The test adds a record through its dialog and
 * changes its count, then opens the record's history with Ctrl+H. It then deletes the record and
 * opens the day's deleted records from the menu. Last, it checks the order in which every modal
 * window appeared.
 */
#include "../household/HouseholdFixture.h"
#include "history/Unit32.h"
#include "history/Unit33.h"
#include "platform/ui/DbGrid.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>

// "История" of the household works journal: a record's changes, and the day's deleted records.

TEST_F(HouseholdTest, TheJournalShowsARecordsHistoryAndTheDaysDeletedRecords)
{
    // Names the session with full access before any record is written, so each change-log entry is
    // written under that role.
    DataModule6->NameSession(LoginRole::FullAccess);
    auto historyCell = [](int row, const char* field) {
        return Form32->DBGrid1->cellText(row, Form32->DBGrid1->columnOfField(field));
    };
    inHouseholdJournal(kTuesday, false, [&] {
        addThroughDialog(1, 5, kHouseholdWorks, 4);
        changing([&] {
            Form24->Edit6->setText("6");
            EXPECT_TRUE(save());
        });
        // Read after the change, lastRecord is the id of the record just added and changed.
        const int id = lastRecord();
        modal->expect(Form32, [&] {
            EXPECT_EQ(Form32->Label1->text(), QStringLiteral("Запись хоз. работ № %1").arg(id));
            ASSERT_EQ(Form32->History.recordCount(), 2);
            EXPECT_EQ(historyCell(0, "action"), QString::fromUtf8("изменена"));
            EXPECT_EQ(historyCell(0, "cnt"), "6");
            EXPECT_EQ(historyCell(0, "fio"), QString::fromUtf8("Белов Д.С."));
            EXPECT_EQ(historyCell(0, "s_caption"), QString::fromUtf8("Кронштейны"));
            EXPECT_EQ(historyCell(0, "vid"), QString::fromUtf8("Хоз. работы"));
            EXPECT_EQ(historyCell(0, "price"), "100");
            EXPECT_EQ(historyCell(1, "action"), QString::fromUtf8("добавлена"));
            EXPECT_EQ(historyCell(1, "cnt"), "4");
            // Only the font is checked here; the shift journal test also requires a background.
            const ui::CellStyle changed = Form32->DBGrid1->cellStyle(0, Form32->DBGrid1->columnOfField("cnt"));
            EXPECT_TRUE(changed.font.bold());
            Form32->Button1->click();
        });
        QApplication::setActiveWindow(Form25);
        QTest::keyClick(Form25->DBGrid1, Qt::Key_H, Qt::ControlModifier);

        // The record is deleted before the expectation is set, because Form33 opens only when N2
        // is triggered below.
        deleteRecord(id);
        modal->expect(Form33, [&] {
            EXPECT_EQ(Form33->Label1->text(), QString::fromUtf8("Удалённые из журнала хоз. работ за 05.03.2024"));
            ASSERT_EQ(Form33->Deleted.recordCount(), 1);
            EXPECT_EQ(Form33->DBGrid1->cellText(0, Form33->DBGrid1->columnOfField("cnt")), "6");
            EXPECT_EQ(Form33->DBGrid1->cellText(0, Form33->DBGrid1->columnOfField("id")), QString::number(id));
            Form33->Button2->click();
        });
        Form25->N2->trigger();
    });
    // Every modal window in order of appearance: Form24 appears twice, once for adding and once
    // for the change, then Form32 for the history and Form33 for the deleted list.
    EXPECT_EQ(modal->shown(), (QStringList{"Form25", "Form24", "Form5", "Form26", "Form24", "Form32", "Form33"}));
}
