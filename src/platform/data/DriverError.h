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

// Throws the error of the last failed call: a ConnectionLost when the call failed because the
// connection is gone (SQLSTATE class 08, the session ended by the server, or the driver finds the
// connection dead), the call's own error otherwise.
[[noreturn]] void raiseErrorOf(const QSqlQuery& query);
[[noreturn]] void raiseErrorOf(const QSqlDatabase& database);

// Whether the driver knows the connection to be dead: a call on it failed for want of the server.
bool connectionIsDead(const QSqlDatabase& database);

}  // namespace db
