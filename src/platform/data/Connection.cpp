/*
 * Holds one QtSql ODBC connection registered under a name of its own, together with the state
 * around it: whether the session was lost, the server's process id and the depth of nested
 * transactions. database() gives the connection to every statement and is where a lost session is
 * met: outside a transaction it reconnects, inside one it throws. begin and finish count nesting
 * so that only the outermost pair opens and ends a real transaction, and Transaction pairs them
 * for a scope.
 */
#include "Connection.h"

#include "DbError.h"
#include "DriverError.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>

namespace db {

namespace {

QString nextConnectionName()
{
    // The counter is atomic, so connections made on different threads still get distinct names.
    static QAtomicInt counter;
    return QStringLiteral("tabel_connection_%1").arg(counter.fetchAndAddRelaxed(1));
}

// What QtSql's ODBC driver is given for a connection string. It passes a string that names a
// driver or a server as it is, but takes any other for the bare name of a data source and puts
// "DSN=" before it itself: a "DSN=Tabel;PWD=…" string goes to it without its own "DSN=".
QString odbcDatabaseName(const QString& connectionString)
{
    const bool namesDriver = connectionString.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive)
                             || connectionString.contains(QLatin1String("SERVER="), Qt::CaseInsensitive);
    if (!namesDriver && connectionString.startsWith(QLatin1String("DSN="), Qt::CaseInsensitive))
        return connectionString.mid(4);
    return connectionString;
}

}  // namespace

Connection::Connection() : m_name(nextConnectionName()) {}

Connection::~Connection()
{
    close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

void Connection::open()
{
    // Closing first also resets the transaction depth, so a reopened session starts with none.
    close();
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
    db.setDatabaseName(odbcDatabaseName(m_connectionString));
    if (!db.open())
        throw errorOf(db);
    // m_lost is cleared before the session statements run, because they go through database(),
    // which would otherwise take the session for lost and reconnect.
    m_lost = false;
    m_serverProcessId = 0;
    for (const QString& statement : m_sessionStatements)
        execute(statement);
    QSqlQuery q(db);
    // If this query fails, the process id stays 0.
    if (q.exec(QStringLiteral("select pg_backend_pid()")) && q.next())
        m_serverProcessId = q.value(0).toInt();
}

void Connection::reconnect()
{
    try {
        open();
    } catch (const DbError&) {
        // m_lost stays set, so the next call to database() tries to reconnect again.
        close();
        m_lost = true;
        throw ConnectionLost::notRestored();
    }
}

bool Connection::isLost() const
{
    if (m_lost)
        return true;
    return QSqlDatabase::contains(m_name) && connectionIsDead(QSqlDatabase::database(m_name, false));
}

void Connection::close()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen())
        db.close();
    m_serverProcessId = 0;
    m_depth = 0;
    m_rollbackOnly = false;
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Connection::database()
{
    if (!QSqlDatabase::contains(m_name))
        throw DbError(QStringLiteral("Нет подключения к базе данных"));
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    // There are three cases: a live session is given as it is; one never opened, or closed on
    // purpose, is an error without reconnecting; a lost one is reconnected unless an action is
    // under way.
    if (!m_lost && db.isOpen() && !connectionIsDead(db))
        return db;
    if (!m_lost && !db.isOpen())
        throw DbError(QStringLiteral("Нет подключения к базе данных"));
    m_lost = true;
    // Within the action that met the loss nothing goes on: its transaction is gone with the
    // session, and statements after it would run outside of it.
    if (m_depth > 0)
        throw ConnectionLost::metByAction();
    reconnect();
    return QSqlDatabase::database(m_name, false);
}

int Connection::execute(const QString& sql)
{
    QSqlQuery q(database());
    if (!q.exec(sql))
        raiseErrorOf(q);
    return q.numRowsAffected();
}

void Connection::lockKey(const QString& key)
{
    // The key is hashed to the lock's number with hashtext; a transaction-level advisory lock is
    // held until the transaction ends, which is why takeLock refuses to run outside one.
    takeLock(QStringLiteral("select pg_advisory_xact_lock(hashtext(?))"), key);
}

void Connection::lockKeyShared(const QString& key)
{
    takeLock(QStringLiteral("select pg_advisory_xact_lock_shared(hashtext(?))"), key);
}

void Connection::takeLock(const QString& statement, const QString& key)
{
    if (m_depth == 0)
        throw DbError(QStringLiteral("Блокировка возможна только внутри транзакции"));
    QSqlQuery q(database());
    q.prepare(statement);
    q.addBindValue(key);
    if (!q.exec())
        raiseErrorOf(q);
}

void Connection::begin()
{
    // Only the outermost begin opens a real transaction; inner ones only count.
    if (m_depth == 0) {
        QSqlDatabase db = database();
        if (!db.transaction())
            raiseErrorOf(db);
        m_rollbackOnly = false;
    }
    ++m_depth;
}

void Connection::finish(bool commit)
{
    if (m_depth == 0)
        return;
    // A nested finish(false) marks the whole transaction to roll back: after begin, begin,
    // finish(false), finish(true), the outer finish rolls back and throws.
    --m_depth;
    if (!commit)
        m_rollbackOnly = true;
    if (m_depth > 0)
        return;
    if (!QSqlDatabase::contains(m_name))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.isOpen())
        return;
    const bool rollback = m_rollbackOnly;
    m_rollbackOnly = false;
    if (m_lost || connectionIsDead(db)) {
        // The session and its transaction are gone; the driver would report a commit as done.
        m_lost = true;
        db.rollback();
        if (commit)
            throw ConnectionLost::metByAction();
        return;
    }
    if (rollback) {
        db.rollback();
        if (commit)
            throw DbError(QStringLiteral("Транзакция отменена: часть действия не выполнена"));
        return;
    }
    // A failed commit is rolled back before its error goes on.
    if (!db.commit()) {
        try {
            raiseErrorOf(db);
        } catch (...) {
            db.rollback();
            throw;
        }
    }
}

Connection::Transaction::Transaction(Connection& connection) : m_connection(connection)
{
    m_connection.begin();
}

Connection::Transaction::~Transaction()
{
    // Leaving the scope without commit rolls back, or marks the outer transaction to roll back.
    if (!m_done)
        m_connection.finish(false);
}

void Connection::Transaction::commit()
{
    if (m_done)
        return;
    // m_done is set before finish, so that if finish throws, the destructor does not finish a
    // second time.
    m_done = true;
    m_connection.finish(true);
}

}  // namespace db
