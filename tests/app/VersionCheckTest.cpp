/*
 * Checks CheckVersion against the one-row table accounts_dep.ver, which holds a build date, a
 * build time and the decimal separator. The program's stamp is compared by date first, then time.
 * A newer build writes its stamp and an equal one writes nothing. An older one gets the refusal
 * message, starts the login's five-second timer and requests termination. The date is stored as
 * yyyymmdd and the time as seconds since midnight, so 23:59:59 gives 86399.
 */
#include "AppTest.h"
#include "TestBuildStamp.h"
#include "app/Unit23.h"
#include "base/Unit6.h"
#include "journal/Unit1.h"
#include "platform/ui/Application.h"
#include "platform/ui/ModalRunner.h"

#include <QTest>

namespace {

const char* kRefused = "Версия программы не соответсвует БД! Запустите программу через 5 мин.";

}  // namespace

class VersionCheckTest : public AppTest {
protected:
    // The row as it stands: d, t, delim.
    QVariantList recorded() { return db->rows("select d, t, delim from accounts_dep.ver").value(0); }
    // Changes with every write of the row.
    QString rowVersion() { return db->scalar("select xmin::text from accounts_dep.ver").toString(); }
    // Sets the stored stamp directly, without CheckVersion.
    void record(int d, int t) { db->exec(QStringLiteral("update accounts_dep.ver set d=%1, t=%2").arg(d).arg(t)); }
    // A failed ASSERT here returns only from the helper.
    void expectRefused()
    {
        ASSERT_EQ(messages->count(), 1);
        EXPECT_EQ(messages->last().text, QString::fromUtf8(kRefused));
        EXPECT_EQ(messages->last().caption, QString::fromUtf8("Ошибка"));
        EXPECT_EQ(messages->last().icon, ui::Icon::Error);
        EXPECT_TRUE(Form23->Timer1->isActive());
        EXPECT_EQ(Form23->Timer1->interval(), 5000);
        EXPECT_TRUE(ui::terminationRequested());
    }
    void expectPassed()
    {
        EXPECT_EQ(messages->count(), 0) << messages->texts().join("; ").toStdString();
        EXPECT_FALSE(Form23->Timer1->isActive());
        EXPECT_FALSE(ui::terminationRequested());
    }
};

TEST_F(VersionCheckTest, TheSameBuildPassesWithoutWriting)
{
    record(20240305, 32825);
    // Compared after the check to show that the row was not written.
    const QString before = rowVersion();
    Form1->CheckVersion();
    expectPassed();
    EXPECT_EQ(rowVersion(), before);
    EXPECT_EQ(Form1->BuildDate, 20240305);
    EXPECT_EQ(Form1->BuildTime, 32825);
}

TEST_F(VersionCheckTest, ABuildASecondNewerRaisesTheRowAndTheOlderCopyThenEnds)
{
    record(20240305, 32825);
    // One second past the recorded stamp, so t goes from 32825 to 32826.
    SetTestBuildStamp("Mar  5 2024", "09:07:06");
    Form1->CheckVersion();
    expectPassed();
    EXPECT_EQ(recorded(), (QVariantList{20240305, 32826, "."}));

    // The copy of the earlier build, at its next check.
    SetTestBuildStamp("Mar  5 2024", "09:07:05");
    Form1->CheckVersion();
    // The older build is refused, and the row keeps the newer stamp.
    expectRefused();
    EXPECT_EQ(recorded(), (QVariantList{20240305, 32826, "."}));
}

TEST_F(VersionCheckTest, ABuildOfAnEarlierDayWithALaterTimeIsOlder)
{
    record(20240305, 32825);
    // The date decides first: 20240304 is older than 20240305, although 86399 exceeds 32825.
    SetTestBuildStamp("Mar  4 2024", "23:59:59");
    const QString before = rowVersion();
    Form1->CheckVersion();
    expectRefused();
    EXPECT_EQ(rowVersion(), before);
    EXPECT_EQ(recorded(), (QVariantList{20240305, 32825, "."}));

    SetTestBuildStamp("Mar  6 2024", "00:00:01");
    messages->clear();
    Form1->CheckVersion();
    // A next-day build just after midnight records t = 1.
    EXPECT_EQ(recorded(), (QVariantList{20240306, 1, "."}));
}

TEST_F(VersionCheckTest, AnEmptyVersionTableGetsTheRowWithAPoint)
{
    db->exec("delete from accounts_dep.ver");
    Form1->CheckVersion();
    expectPassed();
    EXPECT_EQ(db->rows("select id, d, t, delim from accounts_dep.ver"),
              (QList<QVariantList>{{1, 20240305, 32825, "."}}));
    EXPECT_EQ(DataModule6->DecimalDelim, ".");
}

TEST_F(VersionCheckTest, TheSeparatorIsReadAtEveryCheck)
{
    db->exec("update accounts_dep.ver set delim=','");
    Form1->CheckVersion();
    EXPECT_EQ(DataModule6->DecimalDelim, ",");
    // With "," stored, ServerDecimal turns "12.5" into "12,5".
    EXPECT_EQ(DataModule6->ServerDecimal("12.5"), "12,5");
    db->exec("update accounts_dep.ver set delim='.'");
    Form1->CheckVersion();
    EXPECT_EQ(DataModule6->DecimalDelim, ".");
}

TEST_F(VersionCheckTest, TheLoginChecksAndShowsTheBuildInItsCaption)
{
    ui::ModalRunner::showMain(*Form23);
    EXPECT_TRUE(Form23->isVisible());
    EXPECT_EQ(Form23->caption(), QString::fromUtf8("Авторизация (build: 20240305.32825)"));
    EXPECT_EQ(recorded(), (QVariantList{20240305, 32825, "."}));
    expectPassed();

    // A program of another build, with a two-digit day.
    SetTestBuildStamp("Mar 27 2024", "23:59:59");
    // Activating the login checks again, and the caption follows the new build.
    Form23->activate();
    EXPECT_EQ(Form23->caption(), QString::fromUtf8("Авторизация (build: 20240327.86399)"));
}

TEST_F(VersionCheckTest, TheJournalTimerChecksEveryThirtySecondsFromCreation)
{
    EXPECT_TRUE(Form1->Timer1->isActive());
    EXPECT_EQ(Form1->Timer1->interval(), 30000);
    // A date past any build, so the next tick refuses.
    record(20990101, 0);
    Form1->Timer1->setInterval(1);  // a tick now, through the timer's own handler
    // Waits up to five seconds for the tick's message.
    EXPECT_TRUE(QTest::qWaitFor([&] { return messages->count() >= 1; }, 5000));
    EXPECT_EQ(messages->all().first().text, QString::fromUtf8(kRefused));
    EXPECT_TRUE(ui::terminationRequested());
}

TEST_F(VersionCheckTest, TheLoginTimerEndsTheProgram)
{
    EXPECT_FALSE(Form23->Timer1->isActive());
    // Started by hand with 1 ms, the login timer ends the program when it fires.
    Form23->Timer1->setInterval(1);
    Form23->Timer1->start();
    EXPECT_TRUE(QTest::qWaitFor([] { return ui::terminationRequested(); }, 5000));
}
