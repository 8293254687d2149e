#include "OtherCopy.h"
#include "RecordFixture.h"
#include "journal/ProductionDayCell.h"
#include "journal/ProductionRecord.h"
#include "timesheets/ShiftSheetStatements.h"

#include <optional>

// The save as one transaction, and two copies of the program saving at the same moment.

namespace {

// The time sheet refuses every write (the rows already there stay) until it is dropped.
const char* const kSheetFails =
    "alter table accounts_dep.h_tabel add constraint sheet_closed check (w_id < 0) not valid";

}  // namespace

TEST_F(RecordDialogTest, AFailedDayCellLeavesNoRecordAndTheRetryIsNoDuplicate)
{
    db->exec(kSheetFails);
    inClerksJournal([&] {
        adding([&] {
            fill(1, 20, 3, 0, 8);
            EXPECT_FALSE(save());
            ASSERT_EQ(messages->count(), 1);
            EXPECT_TRUE(messages->last().text.contains("sheet_closed")) << messages->last().text.toStdString();
            EXPECT_FALSE(DataModule6->ADO_DB.inTransaction());
            EXPECT_EQ(records(), 0);
            EXPECT_EQ(Form11->Edit1->text(), QString::fromUtf8("Белов Д.С."));  // still there to try again

            db->exec("alter table accounts_dep.h_tabel drop constraint sheet_closed");
            EXPECT_TRUE(save());
        });
    });
    EXPECT_EQ(messages->count(), 1);
    EXPECT_EQ(records(), 1);
    EXPECT_EQ(cellOf(1, 1, today).toInt(), 8);
}

TEST_F(RecordDialogTest, AFailedDayCellLeavesAnEditedRecordAsItWas)
{
    const int id = addPriced(kTuesday, 1, 1, 10, 20, 8);
    db->exec("insert into accounts_dep.h_tabel(w_id, month, year, smena, d5) values (1, 3, 2024, 1, 8)");
    db->exec(kSheetFails);
    inClerksJournal([&] {
        pickDate(kTuesday);
        changing([&] {
            chooseWorker(2);
            Form11->Edit6->setText("5");
            EXPECT_FALSE(save());
            cancel();
        });
    });
    EXPECT_EQ(recordValue(id, "w_id").toInt(), 1);
    EXPECT_EQ(recordValue(id, "time").toInt(), 8);
    EXPECT_EQ(cellOf(1, 1, kTuesday).toInt(), 8);
}

TEST_F(RecordDialogTest, AnEditOfARecordDeletedMeanwhileWritesNothing)
{
    const int id = addPriced(today, 1, 1, 10, 20, 8);
    inClerksJournal([&] {
        changing([&] {
            db->exec(QStringLiteral("delete from accounts_dep.smena where id=%1").arg(id));
            EXPECT_FALSE(save());
            ASSERT_EQ(messages->count(), 1);
            EXPECT_EQ(messages->last().text,
                      QString::fromUtf8("Позиция удалена из журнала, пока её изменяли: запись невозможна."));
            cancel();
        });
    });
    EXPECT_EQ(records(), 0);
    EXPECT_EQ(db->scalar("select count(*) from accounts_dep.h_tabel").toInt(), 0);
}

TEST_F(RecordDialogTest, TwoCopiesSavingTheSameRecordStoreItOnce)
{
    ProductionRecord same;
    same.workerId = 1;
    same.itemId = 10;
    same.operId = 20;
    same.unitPrice = 10.5;
    same.quantity = 3;
    same.date = today;
    same.shift = 1;
    same.hours = 8;
    inClerksJournal([&] {
        adding([&] {
            fill(1, 20, 3, 0, 8);
            // The other copy has tested and written the same record and commits a moment later.
            OtherCopy other(db->connectionString(), InsertRecordSql(same, today), 400, RecordLockKey(same));
            EXPECT_FALSE(save());
            EXPECT_EQ(other.failure(), "");
            EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8("Позиция с такими параметрами уже заведена!")});
            cancel();
        });
    });
    EXPECT_EQ(records(), 1);
}

TEST_F(RecordDialogTest, AnotherCopySavesWhileTheDuplicateMessageIsOpen)
{
    ProductionRecord same;
    same.workerId = 1;
    same.itemId = 10;
    same.operId = 20;
    same.date = today;
    same.shift = 1;
    const int theirs = addRecord(today, 1, 1, 10, 20, 8);
    inClerksJournal([&] {
        adding([&] {
            fill(1, 20, 3, 0, 8);
            // Another copy changes that record meanwhile, under the same lock.
            messages->whileNextIsOpen([&] {
                OtherCopy other(db->connectionString(),
                                QStringLiteral("update accounts_dep.smena set kol_vo=4 where id=%1").arg(theirs), 0,
                                RecordLockKey(same));
                EXPECT_EQ(other.failure(), "");
            });
            EXPECT_FALSE(save());
            EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8("Позиция с такими параметрами уже заведена!")});
            cancel();
        });
    });
    EXPECT_EQ(recordValue(theirs, "kol_vo").toInt(), 4);
}

TEST_F(RecordDialogTest, TwoCopiesWritingTheSameTimeSheetRowKeepOneRow)
{
    addPriced(kTuesday, 1, 1, 11, 21, 2);
    inClerksJournal([&] {
        pickDate(kTuesday);
        adding([&] {
            fill(1, 20, 3, 0, 5);
            // The other copy creates the worker's row of the month (another day of it) and
            // commits a moment later.
            OtherCopy other(db->connectionString(),
                            "insert into accounts_dep.h_tabel(w_id, month, year, smena, d4) values (1, 3, 2024, 1, 6)",
                            400, ProductionDayRowLockKey(1, 1, kTuesday));
            EXPECT_TRUE(save());
            EXPECT_EQ(other.failure(), "");
        });
    });
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(sheetRows(1, 1, kTuesday), 1);
    EXPECT_EQ(cellOf(1, 1, kTuesday).toInt(), 7);
    EXPECT_EQ(cellOf(1, 1, kTuesday.addDays(-1)).toInt(), 6);
}

TEST_F(RecordDialogTest, AChangeOverAnAcceptanceMeanwhileIsNoConflict)
{
    // The supervisor's mark is not the dialog's: accepting the record meanwhile changes nothing
    // the dialog writes.
    const int id = addPriced(today, 1, 1, 10, 20, 8);
    inClerksJournal([&] {
        changing([&] {
            db->exec(QStringLiteral("update accounts_dep.smena set ok='ok' where id=%1").arg(id));
            Form11->Edit6->setText("6");
            EXPECT_TRUE(save());
        });
    });
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(recordValue(id, "time").toInt(), 6);
    EXPECT_EQ(recordValue(id, "ok").toString().trimmed(), "ok");
}

TEST_F(RecordDialogTest, ASaveWhileAnotherCopyRebuildsTheMonthKeepsItsHours)
{
    addPriced(kTuesday, 1, 1, 11, 21, 2);
    db->exec("insert into accounts_dep.h_tabel(w_id, month, year, smena, d5) values (1, 3, 2024, 1, 2)");
    inClerksJournal([&] {
        pickDate(kTuesday);
        adding([&] {
            fill(1, 20, 3, 0, 5);
            // The other copy rebuilds March from the records it sees (not this one yet) and
            // commits a moment later: the save's cell is written after it, not into its rows.
            OtherCopy other(db->connectionString(), RebuildStatements(3, 2024), 400, ProductionMonthLockKey(3, 2024));
            EXPECT_TRUE(save());
            EXPECT_EQ(other.failure(), "");
        });
    });
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(sheetRows(1, 1, kTuesday), 1);
    EXPECT_EQ(cellOf(1, 1, kTuesday).toInt(), 7);
}
