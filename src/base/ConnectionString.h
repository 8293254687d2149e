#pragma once

#include <QString>
#include <QStringList>

// The server the program connects to when the command line names none.
inline constexpr const char* kDefaultServer = "localhost";
inline constexpr const char* kDefaultDatabase = "torvek_erp";

// The role every copy of the program connects as (db/role.env).
inline constexpr const char* kDatabaseUser = TABEL_DB_USER;
inline constexpr const char* kDatabasePassword = TABEL_DB_PASSWORD;

// The driver connection string of the database connection, from the program's arguments
// (argument 1 the database, argument 2 the server; arguments[0] is the program itself). Names
// that would add keys of their own to the string (";", braces, control characters) are refused
// with a DbError: the program then does not start.
QString BuildConnectionString(const QStringList& arguments);

// The same string for a given database and server.
QString ConnectionStringFor(const QString& database, const QString& server);
