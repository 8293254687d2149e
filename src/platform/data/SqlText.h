#pragma once

#include <QDate>
#include <QString>

namespace db {

// Pieces for statements built as text.

// A text as an SQL string literal: in single quotes, a quote inside doubled.
inline QString sqlQuote(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// The inside of a literal only, for statements whose fixed pieces already hold the quotes.
inline QString sqlEscape(const QString& text)
{
    QString t = text;
    return t.replace(QLatin1Char('\''), QStringLiteral("''"));
}

// A date as DD.MM.YYYY, the form the statements and to_date(…, 'DD.MM.YYYY') use.
inline QString dateText(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// The first day of a month as '01.M.YYYY' text without a leading zero in the month, which the
// server reads day first.
inline QString firstOfMonthText(int month, int year)
{
    return QStringLiteral("01.%1.%2").arg(month).arg(year);
}

}  // namespace db
