/*
 * Turns the failure of a QtSql query or connection into a DbError carrying the SQLSTATE, read
 * straight from the ODBC handle behind it because QtSql keeps only the texts. raise then throws
 * either that error or ConnectionLost, chosen by the state's class or by asking the driver whether
 * the connection is dead.
 */
#include "DriverError.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <sql.h>
#include <sqlext.h>

namespace db {

namespace {

// The SQLSTATE of the first diagnostic record on an ODBC handle; empty when there is none.
QString sqlStateOf(SQLSMALLINT handleType, const QVariant& handle)
{
    // Only a variant holding a native SQLHANDLE can be read; any other handle, or a null one,
    // gives no state.
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return QString();
    const SQLHANDLE h = *static_cast<const SQLHANDLE*>(handle.data());
    if (!h)
        return QString();
    // One byte more than the five-character state and zeroed, so the state read back always ends
    // in a terminator.
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    SQLINTEGER nativeCode = 0;
    SQLSMALLINT length = 0;
    // Only record 1, and only its state: the message buffer is null with length 0, since QtSql
    // already holds the texts.
    const SQLRETURN r = SQLGetDiagRecA(handleType, h, 1, state, &nativeCode, nullptr, 0, &length);
    if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO)
        return QString();
    return QString::fromLatin1(reinterpret_cast<const char*>(state));
}

DbError fromError(const QSqlError& e, const QString& sqlState)
{
    return DbError::fromDriver(e.databaseText(), e.driverText(), sqlState);
}

bool isDead(const QSqlDriver* driver)
{
    if (!driver)
        return false;
    const QVariant handle = driver->handle();
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return false;
    const SQLHANDLE h = *static_cast<const SQLHANDLE*>(handle.data());
    if (!h)
        return false;
    SQLUINTEGER dead = SQL_CD_FALSE;
    // If the attribute cannot be read, the connection counts as alive and the call's own error is
    // thrown.
    const SQLRETURN r = SQLGetConnectAttr(h, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
    return (r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO) && dead == SQL_CD_TRUE;
}

// Connection exceptions (class 08) and the server ending the session (57P01 administrator
// command, 57P02 crash of another backend, 57P03 not accepting connections).
bool isLossState(const QString& sqlState)
{
    return sqlState.startsWith(QLatin1String("08")) || sqlState == QLatin1String("57P01")
           || sqlState == QLatin1String("57P02") || sqlState == QLatin1String("57P03");
}

[[noreturn]] void raise(const DbError& error, const QSqlDriver* driver)
{
    // Either test is enough; the error's own text is then replaced by the loss message, with only
    // its SQLSTATE passed on.
    if (isLossState(error.sqlState()) || isDead(driver))
        throw ConnectionLost::metByAction(error.sqlState());
    throw error;
}

}  // namespace

DbError errorOf(const QSqlQuery& query)
{
    const QSqlResult* result = query.result();
    // A query's state comes from its statement handle; a connection's, below, from the connection
    // handle.
    return fromError(query.lastError(), result ? sqlStateOf(SQL_HANDLE_STMT, result->handle()) : QString());
}

DbError errorOf(const QSqlDatabase& database)
{
    const QSqlDriver* driver = database.driver();
    return fromError(database.lastError(), driver ? sqlStateOf(SQL_HANDLE_DBC, driver->handle()) : QString());
}

void raiseErrorOf(const QSqlQuery& query)
{
    raise(errorOf(query), query.driver());
}

void raiseErrorOf(const QSqlDatabase& database)
{
    raise(errorOf(database), database.driver());
}

bool connectionIsDead(const QSqlDatabase& database)
{
    return isDead(database.driver());
}

}  // namespace db
