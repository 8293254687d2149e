/*
 * Query and Command run their Statement on the connection; Command returns the driver's count of
 * touched rows, -1 when the driver cannot tell. Table selects its whole table, ordered by its
 * index fields with ";" turned into ",", so "d;t" gives "order by d,t".
 */
#include "Query.h"

#include "Connection.h"

#include "DbError.h"
#include "DriverError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace db {

void Query::runStatement(QSqlQuery& query)
{
    m_statement.run(connection(), query);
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

void Table::runStatement(QSqlQuery& query)
{
    QString sql = QStringLiteral("select * from %1").arg(m_tableName);
    if (!m_indexFieldNames.isEmpty())
        sql += QStringLiteral(" order by ") + QString(m_indexFieldNames).replace(QLatin1Char(';'), QLatin1Char(','));
    if (!query.exec(sql))
        raiseErrorOf(query);
}

}  // namespace db
