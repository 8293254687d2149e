// Why the program's session runs with JIT compilation off: the piecework time sheet's month
// query (one line per worker, the month's hours and money from the records) with JIT on,
// beside the same query as the program runs it.
#include "Bench.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// Builds the month's sheet query: one row per worker with the month's hours, money and average
// price from smena, and the 31 day sums from h_tabel for i_type 0.
QString pieceworkSheet(int month, int year)
{
    const QDate first(year, month, 1);
    const QString start = QStringLiteral("'%1'").arg(first.toString(QStringLiteral("dd.MM.yyyy")));
    // The end bound is exclusive and is the first of the next month: for 12.2024 addMonths gives
    // 01.01.2025, so the period is 01.12.2024 up to but not including 01.01.2025.
    const QString end = QStringLiteral("'%1'").arg(first.addMonths(1).toString(QStringLiteral("dd.MM.yyyy")));
    // The same period feeds three correlated subqueries, each tied to the outer worker by
    // s.w_id=p.id.
    const QString period = QStringLiteral("s.data<%1 and s.data>=%2 and s.w_id=p.id").arg(end, start);
    QStringList lines{
        QStringLiteral("select p.s_caption fio, p.id,h.i_type,"),
        QStringLiteral("(select sum(s.time) from accounts_dep.smena s where %1) i_time,").arg(period),
        QStringLiteral("(select sum((s.kol_vo-s.brak)*s.cena)::numeric(10,2)from accounts_dep.smena s where %1) f_price,").arg(period),
        QStringLiteral("(select case when coalesce(sum(s.time),0)::numeric(10,2)=0 then 0 else "
                       "coalesce(sum((s.kol_vo-s.brak)*s.cena)/sum(time),0)::numeric(10,2) end from accounts_dep.smena s "
                       "where %1) average_price,")
            .arg(period),
    };
    // Every month gets 31 day columns; only d31 lacks the trailing comma, so the select list ends
    // cleanly before from.
    for (int day = 1; day <= 31; ++day)
        lines << QStringLiteral("sum(h.d%1)\td%1%2").arg(day).arg(day < 31 ? QStringLiteral(",") : QString());
    lines << QStringLiteral("from  cmn_contractor.person p, accounts_dep.h_tabel h")
          << QStringLiteral("where h.year=%1 and h.month=%2 and h.w_id=p.id and i_type=0").arg(year).arg(month)
          << QStringLiteral("group by p.id, p.s_caption, h.i_type") << QStringLiteral("order by fio");
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    db::Connection connection;
    connection.setConnectionString(bench::connectionString());
    // The session opens with JIT off, so the first runs match the program's session; DMY date
    // style reads the dd.MM.yyyy literals as day first.
    connection.setSessionStatements({QStringLiteral("SET DateStyle TO 'ISO, DMY'"), QStringLiteral("SET jit TO off")});
    connection.open();
    db::Query sheet(connection);
    sheet.sql().add(pieceworkSheet(bench::kMonth, bench::kYear));
    const bench::Timing off = bench::measure(7, [&] { sheet.open(); });
    // JIT is switched on for the same connection and query, so the second set of runs differs only
    // in this setting.
    connection.execute(QStringLiteral("SET jit TO on"));
    const bench::Timing on = bench::measure(7, [&] { sheet.open(); });
    std::fprintf(stderr, "%d lines\n", sheet.recordCount());
    // The JIT-on median is the figure, and the JIT-off median is what it is compared with.
    bench::figure(QStringLiteral("piecework sheet query of %1.%2 with JIT on (the program runs it off)")
                      .arg(bench::kMonth, 2, 10, QLatin1Char('0'))
                      .arg(bench::kYear),
                  on.median, off.median, QStringLiteral("JIT off"), QStringLiteral("-"));
    return 0;
}
