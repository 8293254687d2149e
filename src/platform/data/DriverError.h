#pragma once

#include "DbError.h"

class QSqlDatabase;
class QSqlQuery;

namespace db {

// The error of the last failed call on a query or a connection, with the SQLSTATE the ODBC
// driver reported for it (QtSql keeps only the texts: the state is read from the driver's
// diagnostics, which stay on the handle until its next call).
DbError errorOf(const QSqlQuery& query);
DbError errorOf(const QSqlDatabase& database);

}  // namespace db
