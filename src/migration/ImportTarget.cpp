/*
 * Reads, with one query, the identity of the database a connection reaches; the server part is the
 * driver's server name joined by a colon to the port that query returns.
 */
#include "ImportTarget.h"

#include "LegacyStatements.h"
#include "platform/data/DriverInfo.h"
#include "platform/data/Query.h"

DatabaseIdentity IdentityOf(db::Connection& connection)
{
    db::Query q(connection);
    q.sql().add(DatabaseIdentitySql());
    q.open();
    const QString port = q.field(QStringLiteral("port")).asString();
    return {q.field(QStringLiteral("name")).asString(), db::serverNameOf(connection) + QLatin1Char(':') + port,
            q.field(QStringLiteral("cluster")).asString()};
}
