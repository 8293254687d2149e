#pragma once

#include <QDate>
#include <QString>

namespace db {
class DbError;
}

// Closed months. A month the full access has closed (paid) refuses every change of its
// production and household records and of their time-sheet rows: the database refuses them
// whichever way they come (db/history.sql), and the windows say so before a user starts one.

// The SQLSTATE of the database's refusal, and the refusal known by it.
inline const QString kClosedMonthState = QStringLiteral("TBC01");
bool IsClosedMonthRefusal(const db::DbError& error);

// The refusal's words for a month (column msg), NULL while the month is open.
QString ClosedMonthMessageSql(int month, int year);
// Closing and reopening a month, each with its reason; both are written into the history.
QString CloseMonthSql(int month, int year, const QString& reason);
QString ReopenMonthSql(int month, int year, const QString& reason);

// The refusal for the month, in the database's words; empty while the month is open.
QString ClosedMonthMessage(int month, int year);
// Tells the user that the month of the date is closed (caption "Ошибка"); true when it is.
bool RefuseClosedMonth(const QDate& date);
bool RefuseClosedMonth(int month, int year);
