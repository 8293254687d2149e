// 100,000 production records loaded into a snapshot by the data layer, beside psql fetching the
// same rows into /dev/null.
#include "Bench.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString sql = QStringLiteral("select * from accounts_dep.smena where id <= 100000");

    db::Connection connection;
    connection.setConnectionString(bench::connectionString());
    // These session settings match the ones the other benches give their connections, so the
    // timings compare like with like.
    connection.setSessionStatements({QStringLiteral("SET DateStyle TO 'ISO, DMY'"), QStringLiteral("SET jit TO off")});
    connection.open();
    db::Query records(connection);
    records.sql().add(sql);
    // The query is opened seven times and the figure takes the median of those runs.
    const bench::Timing ours = bench::measure(7, [&] { records.open(); });
    // The check runs after timing, so a snapshot with the wrong row or column count stops the
    // bench with qFatal before any figure is reported.
    if (records.recordCount() != 100000 || records.fieldCount() != 19)
        qFatal("expected 100,000 rows of 19 columns, got %d of %d", records.recordCount(), records.fieldCount());
    records.close();
    // psql runs the very same statement text, so both sides fetch identical rows.
    const double psql = bench::psqlMs(sql, 3, 5);
    bench::figure(QStringLiteral("100,000 rows x 19 columns into a snapshot"), ours.median, psql,
                  QStringLiteral("psql -A -t"), QStringLiteral("x<=2"));
    return 0;
}
