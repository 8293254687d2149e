/*
 * Builds the SQL that reads a closed month's message, closes a month and reopens it, and asks the
 * database for a month's refusal text. RefuseClosedMonth runs that query and shows the text when
 * it is not empty; the date overload uses the date's month and year.
 */
#include "ClosedMonths.h"

#include "Unit6.h"
#include "platform/data/DbError.h"
#include "platform/data/SqlText.h"
#include "platform/ui/Messages.h"

bool IsClosedMonthRefusal(const db::DbError& error)
{
    return error.sqlState() == kClosedMonthState;
}

QString ClosedMonthMessageSql(int month, int year)
{
    return QStringLiteral("select accounts_dep.closed_month_message(%1, %2) as msg").arg(month).arg(year);
}

QString CloseMonthSql(int month, int year, const QString& reason)
{
    return QStringLiteral("select accounts_dep.close_month(%1, %2, %3)").arg(month).arg(year).arg(db::sqlQuote(reason));
}

QString ReopenMonthSql(int month, int year, const QString& reason)
{
    return QStringLiteral("select accounts_dep.reopen_month(%1, %2, %3)")
        .arg(month)
        .arg(year)
        .arg(db::sqlQuote(reason));
}

QString ClosedMonthMessage(int month, int year)
{
    return DataModule6->ControlValue(ClosedMonthMessageSql(month, year), QStringLiteral("msg")).toString();
}

bool RefuseClosedMonth(int month, int year)
{
    const QString message = ClosedMonthMessage(month, year);
    // An empty text means the month is open, so the change may go on.
    if (message.isEmpty())
        return false;
    ui::showError(message);
    return true;
}

bool RefuseClosedMonth(const QDate& date)
{
    return RefuseClosedMonth(date.month(), date.year());
}
