#pragma once

#include <QVariant>
#include <QVector>
#include <vector>

class QSqlQuery;

namespace db {

// Reads the rest of an executed QODBC select a block of rows at a time, through the ODBC API
// under QtSql: QtSql asks the driver for each value separately, which for large results costs
// several times the query itself. The values are those QtSql gives (same types, same nulls).
//
// Returns false, having fetched nothing, when the result cannot be read this way (another
// driver, a column type it does not know); the caller then reads it value by value. Throws
// DbError when the driver fails part-way.
bool fetchInBlocks(QSqlQuery& query, std::vector<QVector<QVariant>>& rows);

}  // namespace db
