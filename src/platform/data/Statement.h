#pragma once

#include "Parameters.h"
#include "SqlLines.h"

class QSqlQuery;

namespace db {

class Connection;

// The statement and parameters a query and a command share.
class Statement {
public:
    Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    SqlLines& sql() { return m_sql; }
    const SqlLines& sql() const { return m_sql; }
    Parameters& params() { return m_params; }
    Parameter& param(const QString& name) { return m_params.byName(name); }

    // Prepares and runs the statement with the parameters bound; throws DbError.
    void run(Connection& connection, QSqlQuery& query) const;

private:
    SqlLines m_sql;
    Parameters m_params;
};

}  // namespace db
