#include "JournalFixture.h"
#include "Live.h"
#include "base/Unit6.h"
#include "platform/ui/Form.h"

#include <QSignalSpy>

// The journal keeps itself current: another copy's records of the date shown come in by
// themselves, the journal staying on its row; its own changes are not read twice; a busy journal
// catches up when it is free; a listening connection that was lost comes back.

namespace {

class JournalLiveTest : public JournalTest {
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        first = addRecord(kTuesday, 1, 1, 10, 20, 4);
        second = addRecord(kTuesday, 1, 2, 10, 20, 5);
        third = addRecord(kTuesday, 1, 3, 11, 21, 6);
        ASSERT_TRUE(Listening());
    }

    // The journal on Tuesday's first shift, on the record of Жуков.
    void onTuesday(const std::function<void()>& step)
    {
        inJournal("6283", [&] {
            pickDate(kTuesday);
            ASSERT_EQ(rowCount(), 3);
            ASSERT_TRUE(shown().locate("id", second));
            step();
        });
    }

    int currentId() { return shown().field("id").asInteger(); }
    int rowOf(int id)
    {
        const int column = shown().fieldIndex("id");
        for (int row = 0; row < rowCount(); ++row)
            if (shown().valueAt(row, column).toInt() == id)
                return row;
        return -1;
    }
    QStringList names()
    {
        QStringList out;
        for (int row = 0; row < rowCount(); ++row)
            out << cell(row, "fio");
        return out;
    }

    int first = 0;
    int second = 0;
    int third = 0;
};

TEST_F(JournalLiveTest, AnotherCopysRecordsOfTheDateShowWithoutAPressOnTheSameRow)
{
    onTuesday([&] {
        addRecord(kTuesday, 1, 1, 11, 21, 2);                                          // added
        db->exec(QStringLiteral("update accounts_dep.smena set time=7 where id=%1").arg(third));  // changed
        ASSERT_TRUE(Eventually([&] { return rowCount() == 4; })) << "the added record is not shown";
        EXPECT_EQ(currentId(), second) << "the journal stays on its row";
        EXPECT_EQ(Form1->DBGrid2->currentIndex().row(), shown().recNo() - 1);
        EXPECT_EQ(cell(rowOf(third), "time"), "7");

        db->exec(QStringLiteral("delete from accounts_dep.smena where id=%1").arg(first));
        ASSERT_TRUE(Eventually([&] { return rowCount() == 3; })) << "the deleted record is still shown";
        EXPECT_EQ(currentId(), second);
        EXPECT_EQ(names(), (QStringList{"Алексеев А.В.", "Белов Д.С.", "Жуков Р.Г."}));
    });
}

TEST_F(JournalLiveTest, ChangesOfOtherDatesAndShiftsLeaveTheListAlone)
{
    onTuesday([&] {
        QSignalSpy resets(&shown(), &db::Dataset::rowsReset);
        addRecord(kTuesday.addDays(1), 1, 1, 10, 20, 4);
        addRecord(kTuesday, 2, 1, 10, 20, 4);
        Meanwhile();
        EXPECT_EQ(resets.count(), 0);
        // The shift's list of Tuesday has been read anew meanwhile, the shown one not.
        EXPECT_EQ(DataModule6->Smena2.recordCount(), 1);

        db->exec("update accounts_dep.person set fio='Белова Д.С.' where id=1");
        ASSERT_TRUE(Eventually([&] { return names().contains("Белова Д.С."); })) << "a worker's new name is not shown";
    });
}

TEST_F(JournalLiveTest, ItsOwnChangesAreNotReadTwice)
{
    onTuesday([&] {
        QSignalSpy resets(&shown(), &db::Dataset::rowsReset);
        QSignalSpy batches(&DataModule6->Live, &LiveChanges::changed);
        messages->answerYes();
        Form1->Button3->click();  // deletes Жуков's record and brings his day cell up to date
        ASSERT_EQ(rowCount(), 2);
        const int ownReads = resets.count();
        Meanwhile();
        EXPECT_EQ(batches.count(), 0) << "the program's own changes came back as another copy's";
        EXPECT_EQ(resets.count(), ownReads);

        // Another copy's change still comes in.
        addRecord(kTuesday, 1, 2, 10, 22, 3);
        ASSERT_TRUE(Eventually([&] { return rowCount() == 3; }));
        EXPECT_EQ(batches.count(), 1);
    });
}

TEST_F(JournalLiveTest, ABusyJournalCatchesUpWhenItIsFree)
{
    onTuesday([&] {
        {
            const ui::Form::Busy busy(*Form1);
            addRecord(kTuesday, 1, 1, 11, 21, 2);
            Meanwhile();
            EXPECT_EQ(rowCount(), 3) << "read while busy";
        }
        ASSERT_TRUE(Eventually([&] { return rowCount() == 4; })) << "not caught up";
        EXPECT_EQ(currentId(), second);
    });
}

TEST_F(JournalLiveTest, NothingIsReadWhileAMessageWaitsForTheUser)
{
    onTuesday([&] {
        // The user leaves the delete question open while another copy adds a record: the record
        // asked about stays current, and it is the one deleted.
        messages->whileNextIsOpen([&] {
            addRecord(kTuesday, 1, 1, 10, 20, 2);
            Meanwhile();
            EXPECT_EQ(rowCount(), 3);
        });
        messages->answerYes();
        Form1->Button3->click();
        EXPECT_EQ(db->scalar(QStringLiteral("select count(*) from accounts_dep.smena where id=%1").arg(second)).toInt(), 0);
        ASSERT_TRUE(Eventually([&] { return rowCount() == 3; }));
    });
}

TEST_F(JournalLiveTest, ADroppedListeningConnectionComesBackAndCatchesUp)
{
    onTuesday([&] {
        const int listening = DataModule6->Live.listener().serverProcessId();
        db->endSession(listening);
        // Written while nobody listens: its notification is lost, the journal reads anew all
        // the same once the connection is back.
        addRecord(kTuesday, 1, 1, 11, 21, 2);
        ASSERT_TRUE(Eventually([&] { return rowCount() == 4; }, 15000)) << "not caught up after the connection came back";
        EXPECT_TRUE(DataModule6->Live.listener().isListening());
        EXPECT_NE(DataModule6->Live.listener().serverProcessId(), listening);
        EXPECT_EQ(currentId(), second);

        addRecord(kTuesday, 1, 3, 10, 22, 1);
        EXPECT_TRUE(Eventually([&] { return rowCount() == 5; })) << "not listening again";
    });
}

}  // namespace
