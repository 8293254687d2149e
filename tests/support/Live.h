#pragma once

#include "base/Unit6.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// Another copy's change as this copy sees it: the program listens for the database's
// notifications beside its connection, and a test waits as the user does, the events running
// meanwhile. A change made before the program listens is not heard: wait for it first.

// Until the listening connection is open (it opens as the data module connects), and what the
// test's set-up wrote before has come and gone: the test starts from quiet.
inline bool Listening(int ms = 5000)
{
    if (!QTest::qWaitFor([] { return DataModule6->Live.listener().isListening(); }, ms))
        return false;
    QTest::qWait(400);
    return true;
}

// Until the condition holds, the events running; false when it does not within the time (a
// window is to show another copy's change within a second).
inline bool Eventually(const std::function<bool()>& condition, int ms = 2000)
{
    return QTest::qWaitFor(condition, ms);
}

// The events run for a while, long enough for a notification to have come and been applied:
// what should not change meanwhile has had its chance to.
inline void Meanwhile(int ms = 400)
{
    QTest::qWait(ms);
}
