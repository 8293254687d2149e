/*
 * Tests the rebuild button, which rewrites a month's production rows from its shift records. Other
 * months and the shift-0 rows in these tests stay as they are. The rebuild runs in one
 * transaction, and a failure leaves the month unchanged. OtherCopy plays another copy of the
 * program: it runs statements on its own connection while holding the month's lock key, shared or
 * otherwise. This shows the rebuild waiting for a save or for another rebuild. The rebuild is also
 * compared with RebuildMonthByLoop on random data, checked as a single change-log entry, and
 * refused for a closed month.
 */
#include "OtherCopy.h"
#include "RebuildLoop.h"
#include "ShiftSheetFixture.h"
#include "journal/ProductionDayCell.h"
#include "platform/data/Connection.h"
#include "timesheets/ShiftSheetStatements.h"

#include <random>

// "Перестроить": the month's production rows anew from the records, in one transaction, in turn
// with other copies.

namespace {

// Presses "Перестроить" in the window open on the month.
void rebuild()
{
    // The checks after each call read the results at once, so the click has done its work by the
    // time it returns.
    Form19->Button1->click();
}

}  // namespace

TEST_F(ShiftSheetTest, TheRebuildWritesEveryShiftsHoursAndLeavesTheRestAlone)
{
    db->relaxRecordChecks();  // a record without hours, as a database written before the schema's checks may hold
    addRecord({2024, 3, 5}, 1, 1, 5);
    addRecord({2024, 3, 5}, 1, 1, 3);  // two records of a day: their sum
    addRecord({2024, 3, 31}, 2, 1, 8);
    addRecord({2024, 3, 6}, 3, 2, 9);
    addRecord({2024, 3, 9}, 4, 2, 2);           // overtime
    addRecord({2024, 4, 1}, 1, 3, 8);           // the next month
    addRecord({2024, 3, 7}, 1, 3, QVariant());  // without hours
    addRecord({2024, 3, 8}, 1, 3, 6);
    // Stale rows: wrong hours, a worker without records; a household row; another month's row.
    addSheetRow(1, 1, 3, 2024, "d5=1, d20=7");
    addSheetRow(3, 2, 3, 2024, "d2=8");
    addSheetRow(1, 0, 3, 2024, "d5=4", 7777);
    addSheetRow(2, 1, 2, 2024, "d1=8");
    inSheet({2024, 3, 1}, [&] {
        rebuild();
        // Afterwards the progress bar is hidden again, with its maximum at 31.
        EXPECT_TRUE(Form19->PB->isHidden());
        EXPECT_EQ(Form19->PB->maximum(), 31);
        EXPECT_TRUE(DataModule6->H_Tabel_1.active());
        EXPECT_EQ(listed(Form19->DBGrid1),
                  QStringList({QString::fromUtf8("Алексеев А.В."), QString::fromUtf8("Белов Д.С.")}));
    });
    EXPECT_EQ(messages->count(), 0);
    // Worker 1's shift 1 on day 5 is 5 + 3 = 8, and the stale day 20 is gone. The record without
    // hours becomes 7=0 next to 8=6. Worker 3's stale shift-2 row is deleted, the April record
    // stays out, and the shift-0 row keeps its 5=4.
    EXPECT_EQ(sheetRows(3, 2024),
              QStringList({
                  "w1 s0 t7777: 5=4",
                  "w1 s1 t0: 5=8",
                  "w1 s2 t0: 31=8",
                  "w2 s3 t0: 6=9",
                  "w2 s4 t0: 9=2",
                  "w3 s1 t0: 7=0 8=6",
              }));
    // February's row is unchanged and April has none, so the rebuild touched March only.
    EXPECT_EQ(sheetRows(2, 2024), QStringList({"w2 s1 t0: 1=8"}));
    EXPECT_EQ(sheetRows(4, 2024), QStringList());
}

TEST_F(ShiftSheetTest, TheRebuildOfDecemberStopsAtTheNewYear)
{
    addRecord({2024, 12, 1}, 1, 1, 7);
    addRecord({2024, 12, 31}, 1, 1, 8);
    addRecord({2025, 1, 1}, 1, 1, 9);
    addRecord({2024, 11, 30}, 1, 1, 6);
    // The window is opened on December 15 and the whole of December is rebuilt: the 1st and 31st,
    // but not November 30 or January 1.
    inSheet({2024, 12, 15}, [&] { rebuild(); });
    EXPECT_EQ(sheetRows(12, 2024), QStringList({"w1 s1 t0: 1=7 31=8"}));
    EXPECT_EQ(sheetRows(1, 2025), QStringList());
}

TEST_F(ShiftSheetTest, TheRebuildEqualsTheLoopOnARandomWorkshop)
{
    // A fixed seed makes the random workshop the same on every run.
    std::mt19937 random(20240305);
    db->exec("insert into accounts_dep.person(id, fio) select g, 'Рабочий ' || g from generate_series(4, 12) g");
    QStringList records;
    for (int i = 0; i < 400; ++i) {
        // Days 1 to 29 cover all of February 2024, a leap year.
        const QDate date(2024, 2, 1 + int(random() % 29));
        // Each record gets a random shift from 1 to 4, a worker from 1 to 12 and hours from 0 to
        // 12, zero included.
        records << QStringLiteral("('%1', %2, %3, 10, 20, 2.5, 10, 0, %4, 0, 0, 'no', '%1')")
                       .arg(date.toString(Qt::ISODate))
                       .arg(1 + random() % 4)
                       .arg(1 + random() % 12)
                       .arg(random() % 13);
    }
    db->exec(
        "insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, color, prize, ok, "
        "vvod) values "
        + records.join(", "));
    // Worker 5 gets a stale shift-2 row, which is replaced, and a shift-0 row, which is kept.
    addSheetRow(5, 2, 2, 2024, "d3=11");
    addSheetRow(5, 0, 2, 2024, "d3=2", 7778);

    // probe is a separate connection with the ISO, day-month-year date style, and the loop runs on
    // it.
    db::Connection probe;
    probe.setConnectionString(db->connectionString());
    probe.setSessionStatements({"SET DateStyle TO 'ISO, DMY'"});
    probe.open();
    RebuildMonthByLoop(probe, 2, 2024);
    const QStringList byLoop = sheetRows(2, 2024);
    // More than 30 rows keeps the comparison below from being trivially empty.
    ASSERT_GT(byLoop.size(), 30);

    // Spoils day 3 in every shift row, so matching byLoop below can only come from the rebuild
    // rewriting them.
    db->exec("update accounts_dep.h_tabel set d3=77 where smena>0");
    inSheet({2024, 2, 1}, [&] { rebuild(); });
    EXPECT_EQ(sheetRows(2, 2024), byLoop);
}

TEST_F(ShiftSheetTest, AFailedRebuildLeavesTheMonthAsItWas)
{
    addRecord({2024, 3, 5}, 1, 1, 8);
    addRecord({2024, 3, 20}, 1, 2, 30);
    addSheetRow(1, 1, 3, 2024, "d5=6");
    addSheetRow(3, 1, 3, 2024, "d2=8");
    // Worker 1's 30 hours on day 20 break this check, so the rebuild fails partway through.
    db->exec("alter table accounts_dep.h_tabel add constraint day_20_short check (d20 < 24)");
    inSheet({2024, 3, 1}, [&] {
        rebuild();
        // The error is shown once and names the constraint; the transaction is not left open and
        // the window is usable again.
        ASSERT_EQ(messages->count(), 1);
        EXPECT_TRUE(messages->last().text.contains("day_20_short")) << messages->last().text.toStdString();
        EXPECT_FALSE(DataModule6->ADO_DB.inTransaction());
        EXPECT_TRUE(Form19->PB->isHidden());
        EXPECT_TRUE(DataModule6->H_Tabel_1.active());
        EXPECT_EQ(listed(Form19->DBGrid1), QStringList{QString::fromUtf8("Белов Д.С.")});
    });
    // Both stale rows remain, including worker 3's, which a successful rebuild would delete: the
    // rollback undid the deletes.
    EXPECT_EQ(sheetRows(3, 2024), QStringList({"w1 s1 t0: 5=6", "w3 s1 t0: 2=8"}));
}

TEST_F(ShiftSheetTest, TheRebuildWaitsForARecordBeingSavedInAnotherCopy)
{
    addRecord({2024, 3, 5}, 1, 1, 8);
    inSheet({2024, 3, 1}, [&] {
        // The other copy has written its record and holds the month, as a save does while it
        // writes the day's cell; it commits a moment later.
        OtherCopy other(
            db->connectionString(),
            {"insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, color, "
             "prize, ok) values (to_date('06.03.2024', 'DD.MM.YYYY'), 1, 2, 10, 20, 2.5, 10, 0, 7, 0, 0, "
             "'no')"},
            400, ProductionMonthLockKey(3, 2024), OtherCopy::Lock::Shared);
        // The rebuild can only finish after the other copy commits, so worker 2's March 6 record
        // appears in the result.
        rebuild();
        // An empty failure means the other copy's statements ran and committed.
        EXPECT_EQ(other.failure(), "");
    });
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(sheetRows(3, 2024), QStringList({"w1 s1 t0: 5=8", "w2 s1 t0: 6=7"}));
}

TEST_F(ShiftSheetTest, TwoRebuildsOfAMonthTakeTurns)
{
    addRecord({2024, 3, 5}, 1, 1, 8);
    addRecord({2024, 3, 6}, 2, 2, 9);
    addSheetRow(3, 1, 3, 2024, "d1=8");
    inSheet({2024, 3, 1}, [&] {
        // The other copy runs the same rebuild while holding the month's lock key. Whichever goes
        // second rebuilds from the same records, so the result has neither duplicates nor worker
        // 3's stale row.
        OtherCopy other(db->connectionString(), RebuildStatements(3, 2024), 400, ProductionMonthLockKey(3, 2024));
        rebuild();
        EXPECT_EQ(other.failure(), "");
    });
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(sheetRows(3, 2024), QStringList({"w1 s1 t0: 5=8", "w2 s2 t0: 6=9"}));
}

// The rebuild stands in the change history as one entry: its month and the rows it replaced.
TEST_F(ShiftSheetTest, TheRebuildIsOneEntryOfTheHistory)
{
    addRecord({2024, 3, 5}, 1, 1, 5);
    addRecord({2024, 3, 6}, 2, 2, 8);
    addSheetRow(1, 1, 3, 2024, "d5=1");
    addSheetRow(3, 2, 3, 2024, "d2=8");
    addSheetRow(3, 1, 3, 2024, "d2=8");
    // before marks the end of the log, so only entries the rebuild writes are read.
    const int before = db->scalar("select max(id) from accounts_dep.change_log").toInt();
    inSheet({2024, 3, 1}, [&] { rebuild(); });
    // Three rows are deleted (worker 1's shift 1 and worker 3's two rows) and two are inserted
    // (worker 1's shift 1 and worker 2's shift 2).
    EXPECT_EQ(
        db->lines(QStringLiteral("select action, table_name, month, year, counts::text, note from "
                                 "accounts_dep.change_log where id > %1")
                      .arg(before)),
        QStringList{QString::fromUtf8(
            R"(rebuild|h_tabel|3|2024|{"h_tabel": {"deleted": 3, "inserted": 2}}|Перестроение табеля по сменам)")});
}

TEST_F(ShiftSheetTest, AClosedMonthIsNotRebuilt)
{
    addRecord({2024, 3, 5}, 1, 1, 5);
    addSheetRow(1, 1, 3, 2024, "d5=1");
    // Sets the login role the database reads in this session before close_month.
    db->exec("select set_config('tabel.login_role', 'полный доступ', false)");
    db->exec("select accounts_dep.close_month(3, 2024, 'зарплата выплачена')");
    const QString closed =
        QString::fromUtf8("Месяц Март 2024 закрыт (зарплата выплачена): записи этого месяца изменять нельзя.");
    inSheet({2024, 3, 1}, [&] { rebuild(); });
    // The window shows only the database's closed-month message.
    EXPECT_EQ(messages->texts(), QStringList{closed});
    // Nor does another copy's rebuild get past the database.
    OtherCopy other(db->connectionString(), RebuildStatements(3, 2024), 0, ProductionMonthLockKey(3, 2024));
    EXPECT_EQ(QString::fromStdString(other.failure()), closed);
    // After both attempts the row still has its old day 5 = 1.
    EXPECT_EQ(sheetRows(3, 2024), QStringList({"w1 s1 t0: 5=1"}));
}
