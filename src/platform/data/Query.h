#pragma once

#include "Dataset.h"
#include "Statement.h"

namespace db {

// A dataset from a statement with named parameters.
class Query : public Dataset {
    Q_OBJECT
public:
    explicit Query(Connection& connection, QObject* parent = nullptr) : Dataset(connection, parent) {}

    SqlLines& sql() { return m_statement.sql(); }
    Parameters& params() { return m_statement.params(); }
    Parameter& param(const QString& name) { return m_statement.param(name); }

protected:
    void runStatement(QSqlQuery& query) override;

private:
    Statement m_statement;
};

// A statement without a result.
class Command {
public:
    explicit Command(Connection& connection) : m_connection(connection) {}

    SqlLines& sql() { return m_statement.sql(); }
    Parameters& params() { return m_statement.params(); }
    Parameter& param(const QString& name) { return m_statement.param(name); }

    // Runs it; returns the number of rows it touched.
    int execute();
    // The general holders' pattern: the statement becomes this one text, then it runs.
    int execute(const QString& statement);

private:
    Connection& m_connection;
    Statement m_statement;
};

// A dataset over one whole table, with row editing by its key "id".
class Table : public Dataset {
    Q_OBJECT
public:
    Table(Connection& connection, const QString& tableName, QObject* parent = nullptr);

    const QString& tableName() const { return m_tableName; }
    // The server-side order of the rows, "norma" or "d, t".
    void setIndexFieldNames(const QString& fields) { m_indexFieldNames = fields; }

protected:
    void runStatement(QSqlQuery& query) override;

private:
    QString m_tableName;
    QString m_indexFieldNames;
};

}  // namespace db
