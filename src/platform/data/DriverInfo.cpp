/*
 * Asks the ODBC driver behind an open connection for the server's name through SQLGetInfoW; a
 * handle that is not a native one, or a failed call, gives an empty text.
 */
#include "DriverInfo.h"

#include "Connection.h"

#include <QSqlDriver>
#include <QVariant>
#include <sql.h>
#include <sqlext.h>

namespace db {

namespace {

QString infoText(SQLHDBC dbc, SQLUSMALLINT what)
{
    SQLWCHAR buffer[512] = {};
    SQLSMALLINT bytes = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(dbc, what, buffer, SQLSMALLINT(sizeof(buffer)), &bytes)))
        return QString();
    // The length comes in bytes: it is divided by the size of SQLWCHAR and capped at 511, so a
    // truncated answer stays inside the buffer; 20 bytes of 2-byte characters give 10.
    const qsizetype chars = std::min<qsizetype>(bytes / qsizetype(sizeof(SQLWCHAR)), qsizetype(std::size(buffer)) - 1);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), chars);
}

}  // namespace

QString serverNameOf(Connection& connection)
{
    const QSqlDriver* driver = connection.database().driver();
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return QString();
    const SQLHDBC dbc = *static_cast<const SQLHDBC*>(handle.constData());
    if (!dbc)
        return QString();
    return infoText(dbc, SQL_SERVER_NAME);
}

}  // namespace db
