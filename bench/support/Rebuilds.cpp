/*
 * Builds a month's time-sheet rows in two ways for comparison. The loop versions hand over to the
 * rebuild loop. The set-based versions delete the month's rows of one kind and insert them again
 * with a single aggregating statement, whose SQL is assembled from small helpers for day columns,
 * per-day sums and the date range. Every function holds a transaction for its whole body.
 */
#include "Rebuilds.h"

#include "RebuildLoop.h"
#include "platform/data/Connection.h"

#include <QDate>
#include <QStringList>

namespace bench {

namespace {

QString n(qint64 v)
{
    return QString::number(v);
}

// "sum(hours) filter (where day = 1), …" for the 31 day columns, and the column list.
QString dayColumns()
{
    QStringList c;
    for (int d = 1; d <= 31; ++d)
        c << QStringLiteral("d%1").arg(d);
    return c.join(QStringLiteral(", "));
}

// Gives one filtered sum per day in the same order as dayColumns, so d1 receives day 1's hours; a
// day with no records gives null.
QString daySums()
{
    QStringList c;
    for (int d = 1; d <= 31; ++d)
        c << QStringLiteral("sum(hours) filter (where day = %1)").arg(d);
    return c.join(QStringLiteral(", "));
}

// "column >= '01.03.2024' and column < '01.04.2024'"
QString period(const QString& column, int month, int year)
{
    // addMonths carries December into the next year: month 12 of 2024 gives '01.12.2024' to
    // '01.01.2025'.
    const QDate first(year, month, 1);
    return QStringLiteral("%1 >= '%2' and %1 < '%3'")
        .arg(column, first.toString(QStringLiteral("dd.MM.yyyy")), first.addMonths(1).toString(QStringLiteral("dd.MM.yyyy")));
}

}  // namespace

void productionRebuildLoop(db::Connection& connection, int month, int year)
{
    auto transaction = connection.transaction();  // never committed: the workshop stays as it is
    RebuildMonthByLoop(connection, month, year);
}

void productionRebuildSetBased(db::Connection& connection, int month, int year)
{
    auto transaction = connection.transaction();
    // Only the month's production rows (smena > 0) are removed, so household rows stay.
    connection.execute(QStringLiteral("delete from accounts_dep.h_tabel where smena>0 and month=") + n(month) +
                       QStringLiteral(" and year=") + n(year));
    // The inner query sums each worker's shift per date, and the outer query spreads those sums
    // over the day columns. For example, 8 hours on the 3rd for worker 7 in shift 1 give one row
    // with d3 = 8.
    connection.execute(QStringLiteral("insert into accounts_dep.h_tabel(w_id, month, year, smena, %1) "
                                      "select w_id, %2, %3, smena, %4 from (select w_id, smena, "
                                      "extract(day from data)::integer as day, sum(time)::integer as hours "
                                      "from accounts_dep.smena where %5 group by w_id, smena, data) per_day "
                                      "group by w_id, smena")
                           .arg(dayColumns(), n(month), n(year), daySums(), period(QStringLiteral("data"), month, year)));
}

void householdRebuildLoop(db::Connection& connection, int month, int year)
{
    auto transaction = connection.transaction();
    RebuildHouseholdMonthByLoop(connection, month, year);
}

void householdRebuildSetBased(db::Connection& connection, int month, int year)
{
    auto transaction = connection.transaction();
    // Removes only the month's household rows (smena = 0).
    connection.execute(QStringLiteral("delete from accounts_dep.h_tabel where smena=0 and month=") + n(month) +
                       QStringLiteral(" and year=") + n(year));
    // Has the same shape as the production insert, but over the fatigue records: id_p fills w_id
    // and id_o fills i_type, giving one row per id_p, id_o, i_night and id_nom.
    connection.execute(QStringLiteral("insert into accounts_dep.h_tabel(w_id, month, year, i_type, i_night, id_nom, %1) "
                                      "select id_p, %2, %3, id_o, i_night, id_nom, %4 from (select id_p, id_o, i_night, "
                                      "id_nom, extract(day from d_date)::integer as day, sum(cnt)::integer as hours "
                                      "from accounts_dep.fatigue where %5 "
                                      "group by id_p, id_o, i_night, id_nom, d_date) per_day "
                                      "group by id_p, id_o, i_night, id_nom")
                           .arg(dayColumns(), n(month), n(year), daySums(), period(QStringLiteral("d_date"), month, year)));
}

}  // namespace bench
