#pragma once

#include "platform/data/Listener.h"

#include <QString>
#include <QStringList>

// The server the program connects to when the command line names none.
inline constexpr const char* kDefaultServer = "localhost";
inline constexpr const char* kDefaultDatabase = "torvek_erp";

// The role every copy of the program connects as (db/role.env), and the server's port.
inline constexpr const char* kDatabaseUser = TABEL_DB_USER;
inline constexpr const char* kDatabasePassword = TABEL_DB_PASSWORD;
inline constexpr int kDatabasePort = 5432;

// The database a copy of the program works on: what both of its connections are made from, the
// ODBC connection of every statement and the connection that listens for other copies' changes.
struct DatabaseAddress {
    QString database;
    QString server;
};

// The database from the program's arguments (argument 1 the database, argument 2 the server;
// arguments[0] is the program itself). Only the server argument decides: without it the fixed
// database on the default server, whatever argument 1 holds. Names that would add keys of their
// own to the driver's string (";", braces, control characters) are refused with a DbError: the
// program then does not start.
DatabaseAddress DatabaseAddressFrom(const QStringList& arguments);

// The driver connection string of the database connection.
QString ConnectionStringFor(const DatabaseAddress& address);

// The same server, database and role for Qt's PostgreSQL driver, which listens.
db::ServerAddress ListeningAddressFor(const DatabaseAddress& address);

// The driver connection string from the program's arguments.
QString BuildConnectionString(const QStringList& arguments);

// The same string for a given database and server.
QString ConnectionStringFor(const QString& database, const QString& server);
