#include "HouseholdFixture.h"
#include "OtherCopy.h"

#include <optional>

// The household time-sheet cell of a worker, kind, night flag and group, kept equal to the day's
// hours of such records by every save and delete, each in one transaction.

namespace {

// The time sheet refuses every write (the rows already there stay) until it is dropped.
const char* const kSheetFails =
    "alter table accounts_dep.h_tabel add constraint sheet_closed check (w_id < 0) not valid";

}  // namespace

TEST_F(HouseholdTest, TheCellFollowsAddsAndDeletes)
{
    inHouseholdJournal(kTuesday, false, [&] {
        // The first record of the month creates the row with only that day filled.
        addThroughDialog(1, 5, kHouseholdWorks, 3);
        const int first = lastRecord();
        EXPECT_EQ(cellOf(1, kHouseholdWorks, false, 5, kTuesday).toInt(), 3);
        EXPECT_TRUE(db->scalar("select d4 from accounts_dep.h_tabel").isNull());
        EXPECT_EQ(db->scalar("select smena from accounts_dep.h_tabel").toInt(), 0);
        // A second record of the same key adds its hours to the cell.
        addThroughDialog(1, 5, kHouseholdWorks, 4);
        const int second = lastRecord();
        EXPECT_EQ(cellOf(1, kHouseholdWorks, false, 5, kTuesday).toInt(), 7);
        // Records of another kind, night flag or group have cells of their own.
        addThroughDialog(1, 5, kAveragePiecework, 2);
        addThroughDialog(1, 5, kHouseholdWorks, 1, true);
        addThroughDialog(1, 6, kHouseholdWorks, 5);
        EXPECT_EQ(cellOf(1, kAveragePiecework, false, 5, kTuesday).toInt(), 2);
        EXPECT_EQ(cellOf(1, kHouseholdWorks, true, 5, kTuesday).toInt(), 1);
        EXPECT_EQ(cellOf(1, kHouseholdWorks, false, 6, kTuesday).toInt(), 5);
        EXPECT_EQ(sheetRows(), 4);
        // Another day of the month fills the same row.
        Form25->DTPcker1->setDate(kTuesday.addDays(1));
        addThroughDialog(1, 5, kHouseholdWorks, 6);
        EXPECT_EQ(cellOf(1, kHouseholdWorks, false, 5, kTuesday.addDays(1)).toInt(), 6);
        EXPECT_EQ(sheetRows(), 4);
        // Deleting one of two leaves the other's hours; deleting the last empties the cell
        // and keeps the row with its other days.
        Form25->DTPcker1->setDate(kTuesday);
        deleteRecord(first);
        EXPECT_EQ(cellOf(1, kHouseholdWorks, false, 5, kTuesday).toInt(), 4);
        deleteRecord(second);
        const QVariant emptied = cellOf(1, kHouseholdWorks, false, 5, kTuesday);
        ASSERT_TRUE(emptied.isValid());
        EXPECT_TRUE(emptied.isNull());
        EXPECT_EQ(cellOf(1, kHouseholdWorks, false, 5, kTuesday.addDays(1)).toInt(), 6);
        EXPECT_EQ(cellOf(1, kAveragePiecework, false, 5, kTuesday).toInt(), 2);
    });
    EXPECT_EQ(sheetRows(), 4);
    EXPECT_EQ(messages->count(), 2);  // the two questions
}

TEST_F(HouseholdTest, AChangeThatMovesTheRecordTakesItsHoursOutOfTheOldCell)
{
    struct Case {
        const char* what;
        int toWorker;
        int toGroup;
        int toKind;
        bool otherRecordStays;  // another 3-hour record of the old key on that day
        QVariant oldCell;       // null: emptied
    };
    const Case cases[] = {
        {"to another group", 1, 6, kHouseholdWorks, false, QVariant()},
        {"to another group, another record stays", 1, 6, kHouseholdWorks, true, 3},
        {"to another worker", 2, 5, kHouseholdWorks, false, QVariant()},
        {"to another kind", 1, 5, kAveragePiecework, true, 3},
        {"nowhere (hours only)", 1, 5, kHouseholdWorks, true, 3 + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec("delete from accounts_dep.fatigue; delete from accounts_dep.h_tabel");
        const int id = addHousehold(kTuesday, 1, kHouseholdWorks, 5, 8);
        if (c.otherRecordStays)
            addHousehold(kTuesday, 1, kHouseholdWorks, 5, 3);
        db->exec(QStringLiteral("insert into accounts_dep.h_tabel(i_type, w_id, month, year, d4, d5, i_night, id_nom) "
                                "values (7777, 1, 3, 2024, 1, %1, 0, 5)")
                     .arg(c.otherRecordStays ? 11 : 8));
        inHouseholdJournal(kTuesday, false, [&] {
            ASSERT_TRUE(Form25->fatigue.locate("id", id));
            changing([&] {
                if (c.toWorker != 1)
                    chooseWorker(c.toWorker);
                if (c.toGroup != 5)
                    chooseGroup(c.toGroup);
                Form24->cb_type_work->setKeyValue(c.toKind);
                Form24->Edit6->setText("6");
                EXPECT_TRUE(save());
            });
        });
        EXPECT_EQ(recordValue(id, "id_p").toInt(), c.toWorker);
        EXPECT_EQ(recordValue(id, "id_nom").toInt(), c.toGroup);
        EXPECT_EQ(recordValue(id, "id_o").toInt(), c.toKind);
        const bool moved = c.toWorker != 1 || c.toGroup != 5 || c.toKind != kHouseholdWorks;
        EXPECT_EQ(cellOf(c.toWorker, c.toKind, false, c.toGroup, kTuesday).toInt(), moved ? 6 : 9);
        const QVariant old = cellOf(1, kHouseholdWorks, false, 5, kTuesday);
        ASSERT_TRUE(old.isValid());
        EXPECT_EQ(old.isNull(), c.oldCell.isNull());
        if (!c.oldCell.isNull()) {
            EXPECT_EQ(old.toInt(), c.oldCell.toInt());
        }
        EXPECT_EQ(cellOf(1, kHouseholdWorks, false, 5, kTuesday.addDays(-1)).toInt(), 1);  // the other days keep theirs
        EXPECT_EQ(sheetRows(), moved ? 2 : 1);
    }
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(HouseholdTest, AFailedCellLeavesNoRecordBehind)
{
    const int kept = addHousehold(kTuesday, 1, kHouseholdWorks, 5, 8);
    db->exec(
        "insert into accounts_dep.h_tabel(i_type, w_id, month, year, d5, i_night, id_nom) values (7777, 1, 3, 2024, 8, "
        "0, 5)");
    db->exec(kSheetFails);
    inHouseholdJournal(kTuesday, false, [&] {
        adding([&] {
            fill(2, 5, kHouseholdWorks, 3);
            EXPECT_FALSE(save());
            ASSERT_EQ(messages->count(), 1);
            EXPECT_TRUE(messages->last().text.contains("sheet_closed")) << messages->last().text.toStdString();
            EXPECT_FALSE(DataModule6->ADO_DB.inTransaction());
            cancel();
        });
        messages->clear();
        ASSERT_TRUE(Form25->fatigue.locate("id", kept));
        changing([&] {
            Form24->Edit6->setText("2");
            EXPECT_FALSE(save());
            cancel();
        });
        deleteRecord(kept);
        EXPECT_EQ(messages->count(), 3);  // the save's error, the question and the delete's error
        EXPECT_EQ(Form25->fatigue.recordCount(), 1);
    });
    EXPECT_EQ(records(), 1);
    EXPECT_EQ(recordValue(kept, "cnt").toInt(), 8);
    EXPECT_EQ(cellOf(1, kHouseholdWorks, false, 5, kTuesday).toInt(), 8);
}

TEST_F(HouseholdTest, HoursBeyondWhatTheCellHoldsAreRefused)
{
    // Records from elsewhere whose day already holds nearly all a cell can.
    addHousehold(kTuesday, 1, kHouseholdWorks, 5, 2147483000);
    addHousehold(kTuesday, 1, kHouseholdWorks, 5, 640);
    inHouseholdJournal(kTuesday, false, [&] {
        adding([&] {
            fill(1, 5, kHouseholdWorks, 24);
            EXPECT_FALSE(save());
            ASSERT_EQ(messages->count(), 1);
            EXPECT_EQ(messages->last().text,
                      QString::fromUtf8("Часов за день больше, чем вмещает табель (2147483647): запись невозможна."));
            EXPECT_FALSE(DataModule6->ADO_DB.inTransaction());
            cancel();
        });
    });
    EXPECT_EQ(records(), 2);
    EXPECT_EQ(sheetRows(), 0);
}

TEST_F(HouseholdTest, TwoCopiesWritingTheSameRowKeepOneRow)
{
    addHousehold(kTuesday, 1, kHouseholdWorks, 5, 2);
    inHouseholdJournal(kTuesday, false, [&] {
        adding([&] {
            fill(1, 5, kHouseholdWorks, 5);
            // The other copy creates the worker's row of the month (another day of it) and
            // commits a moment later.
            OtherCopy other(db->connectionString(),
                            "insert into accounts_dep.h_tabel(i_type, w_id, month, year, d4, i_night, id_nom) "
                            "values (7777, 1, 3, 2024, 6, 0, 5)",
                            400, HouseholdDayRowLockKey(HouseholdDay{1, kHouseholdWorks, false, 5, kTuesday}));
            EXPECT_TRUE(save());
            EXPECT_EQ(other.failure(), "");
        });
    });
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(sheetRows(), 1);
    EXPECT_EQ(cellOf(1, kHouseholdWorks, false, 5, kTuesday).toInt(), 7);
    EXPECT_EQ(cellOf(1, kHouseholdWorks, false, 5, kTuesday.addDays(-1)).toInt(), 6);
}

TEST_F(HouseholdTest, ARecordAnotherCopySavesAtOnceCountsInTheCell)
{
    inHouseholdJournal(kTuesday, false, [&] {
        adding([&] {
            fill(1, 5, kHouseholdWorks, 5);
            // The other copy saves a record of the same cell and commits a moment later.
            HouseholdRecord theirs;
            theirs.groupId = 5;
            theirs.workerId = 1;
            theirs.date = kTuesday;
            theirs.hours = 3;
            theirs.price = 100;
            OtherCopy other(db->connectionString(), InsertHouseholdRecordSql(theirs), 400,
                            HouseholdDayRowLockKey(DayOf(theirs)));
            EXPECT_TRUE(save());
            EXPECT_EQ(other.failure(), "");
        });
    });
    EXPECT_EQ(records(), 2);
    EXPECT_EQ(cellOf(1, kHouseholdWorks, false, 5, kTuesday).toInt(), 8);
}
