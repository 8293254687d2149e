#pragma once

#include <QString>
#include <QStringList>

// How the program names its sessions in the database: the computer it runs on and the login
// role, which the change history writes down with every change (db/history.sql). A session is
// named as it opens, before a login (no role yet), and again at login.

// The computer's name as the network knows it.
QString ComputerName();

// The session's name set: the server's application name and the two settings the history reads.
QString NameSessionSql(const QString& computer, const QString& loginRole);

// The statements every session of the program runs as it opens: dates read day first, no JIT
// compilation for the short month queries, and the session's name on this computer.
QStringList SessionStatements(const QString& loginRole = QString());
