#include "RecordFixture.h"

// A connection lost under the program (a server restart, a network drop), made by ending the
// program's session from the server's side.

namespace {

const char* const kLost = "Связь с сервером базы данных потеряна: действие не выполнено. "
                          "Повторите его — программа подключится заново.";

}  // namespace

class ConnectionLossTest : public RecordDialogTest {
protected:
    void loseConnection()
    {
        db->endSession(DataModule6->ControlValue("select pg_backend_pid() as pid", "pid").toInt());
    }
    // A few ticks of the journal's 30-second timer, through its own handler.
    void ticks()
    {
        Form1->Timer1->setInterval(1);
        QTest::qWait(60);
        Form1->Timer1->setInterval(30000);
    }
    QString setting(const char* name)
    {
        return DataModule6->ControlValue(QStringLiteral("select current_setting('%1') as s").arg(name), "s").toString();
    }
};

TEST_F(ConnectionLossTest, TheJournalSaysTheLossOnceInRussianAndReloadsAtTheNextPress)
{
    addPriced(today, 1, 1, 10, 20, 8);
    inClerksJournal([&] {
        loseConnection();
        Form1->Button8->click();
        EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(kLost)});
        Form1->Button8->click();
        EXPECT_EQ(messages->count(), 1) << messages->texts().join("; ").toStdString();
        EXPECT_EQ(rowCount(), 1);
        // The new session is set up as the first: dates day first, no JIT.
        EXPECT_EQ(setting("DateStyle"), "ISO, DMY");
        EXPECT_EQ(setting("jit"), "off");
    });
}

TEST_F(ConnectionLossTest, TheTimerMeetingTheLossSaysNothingAndTheNextActionConnects)
{
    inClerksJournal([&] {
        loseConnection();
        ticks();  // the first tick meets the loss, the next wait for the user's next action
        EXPECT_EQ(messages->count(), 0) << messages->texts().join("; ").toStdString();
        Form1->Button8->click();
        EXPECT_EQ(messages->count(), 0) << messages->texts().join("; ").toStdString();
        EXPECT_FALSE(DataModule6->ADO_DB.isLost());
        ticks();
        EXPECT_EQ(messages->count(), 0);
    });
}

TEST_F(ConnectionLossTest, AnOpenDialogSavesWhatWasTypedAfterTheLossWasSaid)
{
    const int id = addPriced(today, 1, 1, 10, 20, 8);
    inClerksJournal([&] {
        changing([&] {
            Form11->Edit3->setText("50");
            loseConnection();
            EXPECT_FALSE(save());
            EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(kLost)});
            EXPECT_EQ(Form11->Edit3->text(), "50");
            EXPECT_TRUE(save());
        });
    });
    EXPECT_EQ(messages->count(), 1);
    EXPECT_EQ(recordValue(id, "kol_vo").toInt(), 50);
    EXPECT_EQ(cellOf(1, 1, today).toInt(), 8);
}
