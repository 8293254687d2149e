/*
 * Report period helpers: the default period, the declaration and filling of a query's numbered
 * date parameters, and report titles. The parameters are found by name: each one named data
 * followed by a positive number is a period date. Odd numbers take the first day and even numbers
 * the end day, so a statement can use as many pairs as it needs.
 */
#include "ReportPeriod.h"

#include "platform/data/Query.h"

#include <QList>
#include <QRegularExpression>
#include <utility>

namespace {

// The number of a period parameter ("data7" → 7); 0 for any other name.
int periodParameterNumber(const QString& name)
{
    // Matches without regard to case, so "DATA12" gives 12. "data" and "data3x" do not match and
    // give 0, and "data0" also gives 0, which the caller skips.
    static const QRegularExpression pattern(QStringLiteral("^data(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The names of the query's period parameters with their numbers.
QList<std::pair<QString, int>> periodParameters(db::Query& query)
{
    QList<std::pair<QString, int>> found;
    for (const db::Parameter& p : query.params().list())
        if (const int number = periodParameterNumber(p.name()); number > 0)
            found.append({p.name(), number});
    return found;
}

QString dateText(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

}  // namespace

ReportPeriod DefaultReportPeriod(const QDate& today)
{
    const QDate firstOfMonth(today.year(), today.month(), 1);
    // Today's month gives the month before. For any day in March the period runs from February 1st
    // to March 1st; January's day gives December 1st of the year before.
    return {firstOfMonth.addMonths(-1), firstOfMonth};
}

void DeclarePeriodParameters(db::Query& query)
{
    // Every period parameter found is declared as a date, whatever its number.
    for (const auto& [name, number] : periodParameters(query))
        query.params().declare(name, db::FieldType::Date);
}

void SetPeriodStatement(db::Query& query, const QStringList& lines)
{
    query.sql().setLines(lines);
    DeclarePeriodParameters(query);
}

void SetPeriodParameters(db::Query& query, const ReportPeriod& period)
{
    for (const auto& [name, number] : periodParameters(query))
        query.param(name).setDate(number % 2 == 1 ? period.start : period.end);
}

QString ReportTitle(const QString& text, const ReportPeriod& period)
{
    return text + dateText(period.start) + QStringLiteral(" по ") + dateText(period.end);
}
