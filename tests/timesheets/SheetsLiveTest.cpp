/*
 * Tests that the monthly sheets follow changes made through other connections. SetUp gives workers
 * 1 and 2 a March record and row, and requires Listening() to succeed. Each test then changes the
 * database from outside the window and waits with Eventually until the window shows the change. Or
 * it lets events run with Meanwhile and checks that nothing was reread. The tests cover a new
 * worker's row in the piecework sheet, a month closed and reopened, a rebuild in another copy
 * costing each shift-sheet dataset exactly one reset, and the group sheet.
 */
#include "Live.h"
#include "MonthSheetFixture.h"
#include "OtherCopy.h"
#include "base/TimeSheetKeys.h"
#include "timesheets/ShiftSheetStatements.h"

#include <QSignalSpy>

// The monthly sheets keep themselves current: another copy's records, rows and closing of the
// month shown come in by themselves, the sheet staying on its line; a month's rebuild in another
// copy costs one refresh.

namespace {

// A mid-month date; the sheets open on its month, March 2024.
const QDate kMarch15{2024, 3, 15};

class SheetsLiveTest : public MonthSheetTest {
protected:
    void SetUp() override
    {
        MonthSheetTest::SetUp();
        for (int worker : {1, 2}) {
            addRecord(QDate(2024, 3, 5), 1, worker);
            addRow({{"w_id", worker}, {"smena", 1}, {"month", 3}, {"year", 2024}}, "d5=8");
        }
        // Without listening, the updates these tests wait for cannot arrive, so SetUp fails early.
        ASSERT_TRUE(Listening());
    }

    // Counts the lines the grid's model holds.
    int lines(ui::DbGrid* grid) { return grid->model().rowCount(); }
};

TEST_F(SheetsLiveTest, TheMonthlySheetShowsAnotherCopysRowsAndRecordsOfItsMonth)
{
    inMonthSheet(TForm27::PieceworkTag, kMarch15, [&] {
        ASSERT_EQ(lines(Form27->DBGrid), 2);
        ASSERT_TRUE(Form27->H_Tabel0.locate("id", 2));
        // DBText3 goes from 50 to 75 once the third worker's record and row come in.
        EXPECT_EQ(Form27->DBText3->text(), "50");
        // Counts full reloads of the dataset, used below to show that a change to another month is
        // not read.
        QSignalSpy resets(&Form27->H_Tabel0, &db::Dataset::rowsReset);

        addRecord(QDate(2024, 3, 6), 1, 3);
        addRow({{"w_id", 3}, {"smena", 1}, {"month", 3}, {"year", 2024}}, "d6=8");
        ASSERT_TRUE(Eventually([&] { return lines(Form27->DBGrid) == 3 && Form27->DBText3->text() == "75"; }))
            << "the sheet and its totals are not up to date";
        // The current record stays id 2, and the grid's cursor, 0-based, stays in step with the
        // 1-based recNo.
        EXPECT_EQ(Form27->H_Tabel0.field("id").asInteger(), 2) << "the sheet stays on its line";
        EXPECT_EQ(Form27->DBGrid->currentIndex().row(), Form27->H_Tabel0.recNo() - 1);

        const int before = resets.count();
        addRecord(QDate(2024, 4, 1), 1, 3);
        addRow({{"w_id", 3}, {"smena", 1}, {"month", 4}, {"year", 2024}}, "d1=8");
        // Lets pending notifications be handled before the reset count is compared.
        Meanwhile();
        EXPECT_EQ(resets.count(), before) << "another month's change was read";
    });
}

TEST_F(SheetsLiveTest, AMonthClosedOrReopenedByAnotherCopyShowsWithoutAPress)
{
    // Full access, so the enabling of the close and reopen buttons can be checked.
    DataModule6->NameSession(LoginRole::FullAccess);
    inMonthSheet(TForm27::PieceworkTag, kMarch15, [&] {
        ASSERT_TRUE(Form27->Label5->isHidden());
        ASSERT_TRUE(Form27->Button6->isEnabled());
        db->exec("insert into accounts_dep.closed_month(year, month, reason) values (2024, 3, 'зарплата выплачена')");
        ASSERT_TRUE(Eventually([&] { return Form27->Label5->isVisible(); })) << "the closing is not shown";
        EXPECT_EQ(Form27->Label5->text(),
                  "Месяц Март 2024 закрыт (зарплата выплачена): записи этого месяца изменять нельзя.");
        EXPECT_FALSE(Form27->Button6->isEnabled());
        // While the month is closed, Button6 is disabled and Button7 enabled; reopening swaps them
        // back.
        EXPECT_TRUE(Form27->Button7->isEnabled());

        db->exec("delete from accounts_dep.closed_month");
        ASSERT_TRUE(Eventually([&] { return Form27->Label5->isHidden(); })) << "the reopening is not shown";
        EXPECT_TRUE(Form27->Button6->isEnabled());
        EXPECT_FALSE(Form27->Button7->isEnabled());
    });
}

TEST_F(SheetsLiveTest, AMonthsRebuildInAnotherCopyCostsTheShiftSheetOneRefresh)
{
    // Empties the sheet, so the grid starts at zero and only the other copy's rebuild fills it.
    db->exec("delete from accounts_dep.h_tabel");
    for (int day = 1; day <= 31; ++day)
        for (int worker = 1; worker <= 3; ++worker)
            addRecord(QDate(2024, 3, day), 1 + (day + worker) % 3, worker, 1 + (day + worker) % 9);
    inSheet(kMarch15, [&] {
        ASSERT_EQ(lines(Form19->DBGrid1), 0);
        QSignalSpy resets1(&DataModule6->H_Tabel_1, &db::Dataset::rowsReset);
        QSignalSpy resets3(&DataModule6->H_Tabel_3, &db::Dataset::rowsReset);

        // The rebuild statements run on the other connection while it holds the month's lock key.
        OtherCopy other(db->connectionString(), ProductionRebuild(3, 2024).statements(), 0, ProductionMonthLockKey(3, 2024));
        ASSERT_EQ(other.failure(), "");

        ASSERT_TRUE(Eventually([&] { return lines(Form19->DBGrid1) == 3; })) << "the rebuilt month is not shown";
        Meanwhile();
        // Each dataset is reset exactly once, however many rows the rebuild wrote.
        EXPECT_EQ(resets1.count(), 1);
        EXPECT_EQ(resets3.count(), 1);
        EXPECT_EQ(lines(Form19->DBGrid3), 3);
    });
}

TEST_F(SheetsLiveTest, TheSheetByGroupsShowsAnotherCopysRows)
{
    addHouseholdRow(1, kAveragePiecework, 0, 5, 3, 2024, "d5=8");
    inGroupSheet(kMarch15, [&] {
        ASSERT_EQ(Form31->H_Tabel.recordCount(), 1);
        addHouseholdRow(2, kAveragePiecework, 1, 6, 3, 2024, "d6=4");
        // The second worker's row, added from outside, reaches the group sheet's dataset.
        EXPECT_TRUE(Eventually([&] { return Form31->H_Tabel.recordCount() == 2; }));
    });
}

}  // namespace
