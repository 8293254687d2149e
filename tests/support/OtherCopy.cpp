/*
 * Runs another writer on a thread of its own. The constructor starts the thread and waits on a
 * future until the statements have run or failed. The thread then holds its transaction open for
 * commitAfterMs before committing. failure() and the destructor join the thread, so m_failure is
 * read only after the thread is done writing it.
 */
#include "OtherCopy.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"

#include <chrono>

OtherCopy::OtherCopy(const QString& connectionString, const QString& sql, int commitAfterMs, const QString& lockKey)
    : OtherCopy(connectionString, QStringList{sql}, commitAfterMs, lockKey)
{
}

OtherCopy::OtherCopy(const QString& connectionString, const QStringList& statements, int commitAfterMs,
                     const QString& lockKey, Lock lock)
{
    std::future<void> ran = m_ran.get_future();
    m_thread = std::thread([this, connectionString, statements, commitAfterMs, lockKey, lock] {
        bool signalled = false;
        try {
            db::Connection connection;
            connection.setConnectionString(connectionString);
            // A copy kept waiting by this one fails after a while instead of hanging the test.
            connection.setSessionStatements({QStringLiteral("SET lock_timeout TO '5s'")});
            connection.open();
            {
                auto transaction = connection.transaction();
                if (!lockKey.isEmpty() && lock == Lock::Shared)
                    connection.lockKeyShared(lockKey);
                else if (!lockKey.isEmpty())
                    connection.lockKey(lockKey);
                for (const QString& sql : statements)
                    connection.execute(sql);
                // Signalled before the sleep, so the constructor returns while the transaction,
                // and any key lock it took, is still held.
                m_ran.set_value();
                signalled = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(commitAfterMs));
                transaction.commit();
            }
        } catch (const db::DbError& e) {
            m_failure = e.text().toStdString();
        }
        // When opening, locking or a statement threw, the promise is still unset; setting it here
        // lets the constructor return instead of waiting forever.
        if (!signalled)
            m_ran.set_value();
    });
    ran.wait();
}

OtherCopy::~OtherCopy()
{
    if (m_thread.joinable())
        m_thread.join();
}

std::string OtherCopy::failure()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_failure;
}
