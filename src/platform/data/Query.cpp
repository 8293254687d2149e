#include "Query.h"

#include "Connection.h"

#include "DbError.h"
#include "DriverError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace db {

namespace {

QSqlQuery snapshotQuery(Connection& connection)
{
    QSqlQuery q(connection.database());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    return q;
}

}  // namespace

void Query::open()
{
    close();
    QSqlQuery q = snapshotQuery(connection());
    m_statement.run(connection(), q);
    loadSnapshot(q);
}

int Command::execute(const QString& statement)
{
    m_statement.sql().clear();
    m_statement.sql().add(statement);
    return execute();
}

int Command::execute()
{
    QSqlQuery q(m_connection.database());
    m_statement.run(m_connection, q);
    return q.numRowsAffected();
}

Table::Table(Connection& connection, const QString& tableName, QObject* parent)
    : Dataset(connection, parent), m_tableName(tableName)
{
    setUpdateTable(tableName, QStringLiteral("id"));
}

void Table::open()
{
    close();
    QString sql = QStringLiteral("select * from %1").arg(m_tableName);
    if (!m_indexFieldNames.isEmpty())
        sql += QStringLiteral(" order by ") + QString(m_indexFieldNames).replace(QLatin1Char(';'), QLatin1Char(','));
    QSqlQuery q = snapshotQuery(connection());
    if (!q.exec(sql))
        raiseErrorOf(q);
    loadSnapshot(q);
}

}  // namespace db
