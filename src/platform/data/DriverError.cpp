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
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return QString();
    const SQLHANDLE h = *static_cast<const SQLHANDLE*>(handle.data());
    if (!h)
        return QString();
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    SQLINTEGER nativeCode = 0;
    SQLSMALLINT length = 0;
    const SQLRETURN r = SQLGetDiagRecA(handleType, h, 1, state, &nativeCode, nullptr, 0, &length);
    if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO)
        return QString();
    return QString::fromLatin1(reinterpret_cast<const char*>(state));
}

DbError fromError(const QSqlError& e, const QString& sqlState)
{
    return DbError::fromDriver(e.databaseText(), e.driverText(), sqlState);
}

}  // namespace

DbError errorOf(const QSqlQuery& query)
{
    const QSqlResult* result = query.result();
    return fromError(query.lastError(), result ? sqlStateOf(SQL_HANDLE_STMT, result->handle()) : QString());
}

DbError errorOf(const QSqlDatabase& database)
{
    const QSqlDriver* driver = database.driver();
    return fromError(database.lastError(), driver ? sqlStateOf(SQL_HANDLE_DBC, driver->handle()) : QString());
}

}  // namespace db
