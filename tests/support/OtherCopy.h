#pragma once

#include <QString>
#include <QStringList>
#include <future>
#include <string>
#include <thread>

// Another copy of the program writing at the same moment: on a connection of its own it runs a
// statement in a transaction (after taking the program's lock of lockKey, when one is given),
// and commits a moment later. The constructor returns once the statement has run. A lock it
// waits for more than 5 s is a failure (lock timeout), so a copy kept waiting by the program
// under test shows in failure() rather than hanging the test.
class OtherCopy {
public:
    enum class Lock { Exclusive, Shared };

    OtherCopy(const QString& connectionString, const QString& sql, int commitAfterMs, const QString& lockKey = QString());
    // Several statements in the one transaction, the key held alone or shared.
    OtherCopy(const QString& connectionString, const QStringList& statements, int commitAfterMs, const QString& lockKey,
              Lock lock = Lock::Exclusive);
    ~OtherCopy();

    // What went wrong on the other connection, if anything; known once it has committed.
    std::string failure();

private:
    std::thread m_thread;
    std::promise<void> m_ran;
    std::string m_failure;
};
