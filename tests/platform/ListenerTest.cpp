/*
 * Checks db::Listener, which keeps a connection of its own, listens on named channels and reports
 * notifications, a lost connection and its return through signals. It also checks db::ChangeHub,
 * which collects payloads and hands them on in batches. The fixture starts the listener on one
 * channel against a fresh test database and then waits until it listens, because start returns
 * before that.
 */
#include "TestDatabase.h"
#include "base/ConnectionString.h"
#include "platform/data/ChangeHub.h"
#include "platform/data/Listener.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

// The listening connection beside the program's: what the database notifies arrives, a lost
// connection comes back by itself and says that notifications were lost; many notifications at
// once are handed on as one batch.

namespace {

class ListenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = std::make_unique<TestDatabase>();
        // Short pauses between tries keep the reconnect tests inside their waits of a few seconds.
        listener.setRetryPauses(50, 200);
        listener.start(ListeningAddressFor(database->address()), {"tabel_test"});
        ASSERT_TRUE(QTest::qWaitFor([this] { return listener.isListening(); }, 5000));
    }

    std::unique_ptr<TestDatabase> database;
    db::Listener listener;
};

TEST_F(ListenerTest, WhatTheDatabaseNotifiesArrivesWithItsPayload)
{
    QSignalSpy notified(&listener, &db::Listener::notified);
    // The notification on the other channel must not arrive; the extra 100 ms lets a stray one be
    // counted before the count is checked.
    database->exec("select pg_notify('tabel_test', 'smena 2024-03-05 1')");
    database->exec("select pg_notify('another_channel', 'not for us')");
    ASSERT_TRUE(notified.wait(3000));
    QTest::qWait(100);
    ASSERT_EQ(notified.count(), 1);
    // Each notified signal carries the channel first, then the payload.
    EXPECT_EQ(notified[0][0].toString(), "tabel_test");
    EXPECT_EQ(notified[0][1].toString(), "smena 2024-03-05 1");
}

TEST_F(ListenerTest, ALostConnectionComesBackAndSaysSo)
{
    QSignalSpy lost(&listener, &db::Listener::lost);
    QSignalSpy restored(&listener, &db::Listener::restored);
    // serverProcessId gives the server process of the listening session. Ending that process drops
    // the connection, and a restored connection has a new process id.
    const int before = listener.serverProcessId();
    ASSERT_GT(before, 0);

    database->endSession(before);

    ASSERT_TRUE(QTest::qWaitFor([&] { return restored.count() == 1; }, 5000)) << "not restored";
    EXPECT_EQ(lost.count(), 1);
    EXPECT_TRUE(listener.isListening());
    EXPECT_NE(listener.serverProcessId(), before);
    QSignalSpy notified(&listener, &db::Listener::notified);
    database->exec("select pg_notify('tabel_test', 'after')");
    ASSERT_TRUE(notified.wait(3000));
    EXPECT_EQ(notified[0][1].toString(), "after");
}

TEST_F(ListenerTest, ItKeepsTryingWhileTheDatabaseRefusesIt)
{
    // The role may not connect for a while: the tries go on, with growing pauses, until it may.
    QSignalSpy restored(&listener, &db::Listener::restored);
    // With connect revoked from both public and the current role, every reconnect try fails during
    // the 1.5 s wait; after the grant, the connection must come back within 5 s.
    database->exec(QStringLiteral("revoke connect on database %1 from public, current_user").arg(database->name()));
    database->endSession(listener.serverProcessId());
    QTest::qWait(1500);
    EXPECT_FALSE(listener.isListening());
    EXPECT_EQ(restored.count(), 0);
    database->exec(QStringLiteral("grant connect on database %1 to public, current_user").arg(database->name()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return restored.count() == 1; }, 5000));
}

TEST(ChangeHub, NotificationsThatComeTogetherAreOneBatchEachPayloadOnce)
{
    db::ChangeHub hub;
    hub.setDelays(30, 200);
    QSignalSpy batches(&hub, &db::ChangeHub::batch);
    // i % 31 runs from 0 to 30, so the 3000 adds repeat 31 distinct days, 01 to 31, padded to two
    // digits; with the last payload that makes 32, each one once.
    for (int i = 0; i < 3000; ++i)
        hub.add(QStringLiteral("smena 2024-03-%1 1").arg(1 + i % 31, 2, 10, QLatin1Char('0')));
    hub.add("h_tabel 2024-03");
    ASSERT_TRUE(batches.wait(1000));
    QTest::qWait(100);
    ASSERT_EQ(batches.count(), 1);
    const QStringList payloads = batches[0][0].toStringList();
    EXPECT_EQ(payloads.size(), 32);
    EXPECT_EQ(payloads.first(), "smena 2024-03-01 1") << "in the order they first came";
    EXPECT_EQ(payloads.last(), "h_tabel 2024-03");
    // The second argument is false because no payload was lost.
    EXPECT_FALSE(batches[0][1].toBool());
}

TEST(ChangeHub, AStreamIsHandedOnWhileItLastsAndLostOnesSaySo)
{
    db::ChangeHub hub;
    hub.setDelays(50, 150);
    QSignalSpy batches(&hub, &db::ChangeHub::batch);
    QElapsedTimer running;
    running.start();
    int sent = 0;
    // A save every 20 ms for 0.6 s never leaves 50 ms of quiet.
    while (running.elapsed() < 600) {
        hub.add(QStringLiteral("fatigue 2024-03-05 %1").arg(sent++));
        QTest::qWait(20);
    }
    // Adds every 20 ms for 600 ms never leave 50 ms of quiet, so batches go out only by the 150 ms
    // limit, at least three of them.
    EXPECT_GE(batches.count(), 3) << "at most 150 ms after the first of each batch";
    // addEverything leaves a batch pending whose flag says payloads were lost; pending turns false
    // once that batch is handed on.
    hub.addEverything();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hub.pending(); }, 1000));
    EXPECT_TRUE(batches.last()[1].toBool());
}

}  // namespace
