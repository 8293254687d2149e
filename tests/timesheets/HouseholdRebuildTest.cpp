/*
 * Tests the rebuild button of Form27, which replaces a month's household rows in
 * accounts_dep.h_tabel with rows computed from the household records in accounts_dep.fatigue. Each
 * test seeds records and stale rows, runs the rebuild from a tab of the open window, and compares
 * the strings of householdRows and sheetRows. OtherCopy plays another program copy, running
 * statements on its own connection under HouseholdMonthLockKey, so the tests can check how the
 * rebuild takes turns with saves and with other rebuilds. A random workshop is also checked
 * against the reference RebuildHouseholdMonthByLoop.
 */
#include "MonthSheetFixture.h"
#include "OtherCopy.h"
#include "RebuildLoop.h"
#include "household/HouseholdDayCell.h"
#include "platform/data/Connection.h"
#include "timesheets/MonthSheetStatements.h"

#include <random>

// "Перестроить" of the monthly sheet: the month's household rows anew from the household records,
// in one transaction, in turn with other copies.

namespace {

// Presses "Перестроить" in the window open on the month.
void rebuild()
{
    Form27->Button3->click();
}

}  // namespace

TEST_F(MonthSheetTest, TheRebuildInsertsARowOnItsFirstDayAndUpdatesItOnTheLater)
{
    // The two records on 5 March add up to 6 hours, and 20 March gives 3 more, so worker 1's group
    // 5 day row reads 5=6 20=3.
    addHousehold({2024, 3, 5}, 1, kHouseholdWorks, 5, 4);
    addHousehold({2024, 3, 5}, 1, kHouseholdWorks, 5, 2);  // two records of a day: their sum
    addHousehold({2024, 3, 20}, 1, kHouseholdWorks, 5, 3);
    addHousehold({2024, 3, 6}, 1, kHouseholdWorks, 5, 2, 100, 1);  // by night: a row of its own
    addHousehold({2024, 3, 5}, 1, kHouseholdWorks, 6, 1);          // another group
    // Worker 2's 31 March record is included, while the 1 April record belongs to April and
    // creates no row there either.
    addHousehold({2024, 3, 31}, 2, kAveragePiecework, 5, 8);
    addHousehold({2024, 4, 1}, 2, kAveragePiecework, 5, 7);  // the next month
    // Stale rows: wrong hours, a worker without records; the production rows and another month's
    // household row stay as they are.
    addHouseholdRow(1, kHouseholdWorks, 0, 5, 3, 2024, "d5=1, d9=8");
    // Worker 1's 8 hours on day 9 have no record, so they vanish when the row is rebuilt. This
    // worker 3 row has no records at all and is deleted.
    addHouseholdRow(3, kHouseholdWorks, 0, 5, 3, 2024, "d2=8");
    addSheetRow(1, 1, 3, 2024, "d5=7");
    addHouseholdRow(2, kAveragePiecework, 0, 5, 2, 2024, "d1=8");
    inMonthSheet(TForm27::HouseholdWorksTag, {2024, 3, 1}, [&] {
        rebuild();
        EXPECT_TRUE(Form27->PB->isHidden());
        // The progress bar counts March's 31 days and is hidden once the rebuild ends.
        EXPECT_EQ(Form27->PB->maximum(), 31);
        EXPECT_TRUE(Form27->H_Tabel7777.active());
        EXPECT_EQ(lines(Form27->DBGrid).size(), 2);  // Белов by day and by night
    });
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(householdRows(3, 2024), QStringList({
                                          "w1 t7777 n0 g5: 5=6 20=3",
                                          "w1 t7777 n0 g6: 5=1",
                                          "w1 t7777 n1 g5: 6=2",
                                          "w2 t7778 n0 g5: 31=8",
                                      }));
    // The production row keeps its 7 hours on day 5, although worker 1 also has household hours
    // that day.
    EXPECT_EQ(sheetRows(3, 2024).filter(" s1 "), QStringList({"w1 s1 t0: 5=7"}));
    EXPECT_EQ(householdRows(2, 2024), QStringList({"w2 t7778 n0 g5: 1=8"}));
    EXPECT_EQ(householdRows(4, 2024), QStringList());
}

TEST_F(MonthSheetTest, AMonthWithoutHouseholdRecordsLosesItsHouseholdRowsOnly)
{
    addHouseholdRow(1, kHouseholdWorks, 0, 5, 3, 2024, "d5=4");
    addSheetRow(1, 2, 3, 2024, "d5=7");
    // The rebuild runs from the general tab as well.
    inMonthSheet(TForm27::GeneralTag, {2024, 3, 1}, [&] { rebuild(); });
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(householdRows(3, 2024), QStringList());
    EXPECT_EQ(sheetRows(3, 2024), QStringList({"w1 s2 t0: 5=7"}));
}

TEST_F(MonthSheetTest, RecordsWithoutGroupNightFlagOrHoursDoNotStopTheRebuild)
{
    // A null night flag counts as day work, so day 5 holds 4 + 1 = 5.
    addHousehold({2024, 3, 5}, 1, kHouseholdWorks, 5, 4, 100, QVariant());  // no night flag: day work
    addHousehold({2024, 3, 5}, 1, kHouseholdWorks, 5, 1, 100, 0);
    // Group 0 shows in the row as g-.
    addHousehold({2024, 3, 6}, 1, kHouseholdWorks, 0, 3);                  // no group
    addHousehold({2024, 3, 7}, 2, kHouseholdWorks, 5, QVariant());         // no hours: 0
    // Night flag 2 keeps a row of its own, as n2.
    addHousehold({2024, 3, 8}, 2, kHouseholdWorks, 5, 2, 100, 2);          // any other flag: night, as it is
    // Each of these three records lacks one of type, worker or date. None of them reaches a row,
    // and none stops the rebuild.
    db->exec("insert into accounts_dep.fatigue(d_date, id_p, id_o, id_nom, cnt) values "
             "('2024-03-09', 3, NULL, 5, 8), ('2024-03-09', NULL, 7777, 5, 8), (NULL, 3, 7777, 5, 8)");
    inMonthSheet(TForm27::HouseholdWorksTag, {2024, 3, 1}, [&] {
        rebuild();
        EXPECT_EQ(messages->count(), 0) << messages->last().text.toStdString();
    });
    EXPECT_EQ(householdRows(3, 2024), QStringList({
                                          "w1 t7777 n0 g-: 6=3",
                                          "w1 t7777 n0 g5: 5=5",
                                          "w2 t7777 n0 g5: 7=0",
                                          "w2 t7777 n2 g5: 8=2",
                                      }));
}

TEST_F(MonthSheetTest, TheRebuildEqualsTheLoopOnARandomWorkshop)
{
    // A fixed seed makes the random records the same on every run.
    std::mt19937 random(20240229);
    // Workers 4 to 12 get names, since the records use workers 1 to 12.
    db->exec("insert into accounts_dep.person(id, fio) select g, 'Рабочий ' || g from generate_series(4, 12) g");
    QStringList records;
    for (int i = 0; i < 400; ++i) {
        // Each record falls on one of February's 29 days, with worker 1 to 12, either type, group
        // 5 or 6, 1 to 12 hours, and the night flag in about a third of them.
        const QDate date(2024, 2, 1 + int(random() % 29));
        records << QStringLiteral("('%1', 2, 2024, 1, %2, %3, %4, %5, 100, 0, %6)")
                       .arg(date.toString(Qt::ISODate))
                       .arg(1 + random() % 12)
                       .arg(random() % 2 ? kHouseholdWorks : kAveragePiecework)
                       .arg(5 + random() % 2)
                       .arg(1 + random() % 12)
                       .arg(random() % 3 == 0 ? 1 : 0);
    }
    db->exec("insert into accounts_dep.fatigue(d_date, i_mnth, i_year, i_smena, id_p, id_o, id_nom, cnt, price, "
             "i_holiday, i_night) values " +
             records.join(", "));
    // A production row that both rebuilds must leave alone.
    addSheetRow(5, 2, 2, 2024, "d3=11");

    // A separate connection with the ISO, DMY date style runs the reference rebuild, whose result
    // the button must reproduce.
    db::Connection probe;
    probe.setConnectionString(db->connectionString());
    probe.setSessionStatements({"SET DateStyle TO 'ISO, DMY'"});
    probe.open();
    RebuildHouseholdMonthByLoop(probe, 2, 2024);
    const QStringList byLoop = sheetRows(2, 2024);
    // More than 30 rows, so the comparison covers many combinations of worker, group and night
    // flag.
    ASSERT_GT(byLoop.size(), 30);

    // Spoils every row with smena 0, so an equal result below means the button rewrote those rows
    // rather than leaving them.
    db->exec("update accounts_dep.h_tabel set d3=77 where smena=0");
    inMonthSheet(TForm27::AveragePieceworkTag, {2024, 2, 1}, [&] { rebuild(); });
    EXPECT_EQ(sheetRows(2, 2024), byLoop);
    // There is one household row fewer than sheet rows, because the production row added above is
    // in sheetRows only.
    EXPECT_EQ(householdRows(2, 2024).size(), byLoop.size() - 1);
}

TEST_F(MonthSheetTest, AFailedHouseholdRebuildLeavesTheMonthAsItWas)
{
    addHousehold({2024, 3, 5}, 1, kHouseholdWorks, 5, 8);
    addHousehold({2024, 3, 20}, 2, kHouseholdWorks, 5, 30);
    addHouseholdRow(1, kHouseholdWorks, 0, 5, 3, 2024, "d5=6");
    addHouseholdRow(3, kHouseholdWorks, 0, 5, 3, 2024, "d2=8");
    // Worker 2's 30 hours on day 20 break this constraint, so the rebuild fails partway.
    db->exec("alter table accounts_dep.h_tabel add constraint day_20_short check (d20 < 24)");
    inMonthSheet(TForm27::HouseholdWorksTag, {2024, 3, 1}, [&] {
        rebuild();
        ASSERT_EQ(messages->count(), 1);
        // The failure is reported once, in the database's words, and no transaction is left open.
        EXPECT_TRUE(messages->last().text.contains("day_20_short")) << messages->last().text.toStdString();
        EXPECT_FALSE(DataModule6->ADO_DB.inTransaction());
        EXPECT_TRUE(Form27->PB->isHidden());
        EXPECT_TRUE(Form27->H_Tabel7777.active());
        EXPECT_EQ(lines(Form27->DBGrid).size(), 2);
    });
    // Worker 1's 6 hours and worker 3's stale row are both still there, so nothing of the failed
    // rebuild stays.
    EXPECT_EQ(householdRows(3, 2024), QStringList({"w1 t7777 n0 g5: 5=6", "w3 t7777 n0 g5: 2=8"}));
}

TEST_F(MonthSheetTest, TheRebuildWaitsForARecordBeingSavedInAnotherCopy)
{
    addHousehold({2024, 3, 5}, 1, kHouseholdWorks, 5, 8);
    inMonthSheet(TForm27::HouseholdWorksTag, {2024, 3, 1}, [&] {
        // The other copy has written its record and holds the month, as a save does while it
        // writes the day's cell; it commits a moment later.
        OtherCopy other(db->connectionString(),
                        {"insert into accounts_dep.fatigue(d_date, i_mnth, i_year, i_smena, id_p, id_o, id_nom, cnt, "
                         "price, i_holiday, i_night) values (to_date('06.03.2024', 'DD.MM.YYYY'), 3, 2024, 1, 2, "
                         "7777, 5, 7, 100, 0, 0)"},
                        400, HouseholdMonthLockKey(3, 2024), OtherCopy::Lock::Shared);
        // The rebuild waits for the other copy's shared hold on the month, so worker 2's record on
        // 6 March, committed meanwhile, appears in the result.
        rebuild();
        EXPECT_EQ(other.failure(), "");
    });
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(householdRows(3, 2024), QStringList({"w1 t7777 n0 g5: 5=8", "w2 t7777 n0 g5: 6=7"}));
}

TEST_F(MonthSheetTest, ARecordSavedWhileAnotherCopyRebuildsEndsUpInTheRebuiltRow)
{
    addHousehold({2024, 3, 5}, 1, kHouseholdWorks, 5, 8);
    addHouseholdRow(1, kHouseholdWorks, 0, 5, 3, 2024, "d5=8");
    // The other copy rebuilds the month and commits a moment later; this copy saves a record of
    // the same row meanwhile, as the household entry dialog does.
    OtherCopy other(db->connectionString(), HouseholdRebuild(3, 2024).statements(), 400,
                    HouseholdMonthLockKey(3, 2024));
    {
        // This copy's save inserts the record and updates its day cells in one transaction while
        // the other copy rebuilds.
        TDataModule6& dm = *DataModule6;
        auto transaction = dm.ADO_DB.transaction();
        HouseholdRecord record;
        record.groupId = 5;
        record.workerId = 1;
        record.date = QDate(2024, 3, 6);
        record.hours = 3;
        record.price = 100;
        dm.SQL_exec.execute(InsertHouseholdRecordSql(record));
        UpdateHouseholdDayCellsAfterSave(DayOf(record), std::nullopt);
        transaction.commit();
    }
    EXPECT_EQ(other.failure(), "");
    // The row ends with both day 5's 8 hours and the saved 3 hours on day 6.
    EXPECT_EQ(householdRows(3, 2024), QStringList({"w1 t7777 n0 g5: 5=8 6=3"}));
}

TEST_F(MonthSheetTest, TwoHouseholdRebuildsOfAMonthTakeTurns)
{
    addHousehold({2024, 3, 5}, 1, kHouseholdWorks, 5, 8);
    addHousehold({2024, 3, 6}, 2, kAveragePiecework, 6, 9);
    addHouseholdRow(3, kHouseholdWorks, 0, 5, 3, 2024, "d1=8");
    // Run from the average-piecework tab, yet rows of both household types are expected after it.
    inMonthSheet(TForm27::AveragePieceworkTag, {2024, 3, 1}, [&] {
        OtherCopy other(db->connectionString(), HouseholdRebuild(3, 2024).statements(), 400,
                        HouseholdMonthLockKey(3, 2024));
        rebuild();
        EXPECT_EQ(other.failure(), "");
    });
    EXPECT_EQ(messages->count(), 0);
    // Both rebuilds succeed: worker 3's stale row is gone and each record has its row.
    EXPECT_EQ(householdRows(3, 2024), QStringList({"w1 t7777 n0 g5: 5=8", "w2 t7778 n0 g6: 6=9"}));
}
