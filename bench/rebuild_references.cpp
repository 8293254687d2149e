// The references of the month rebuilds, production and household rows of a busy month: the
// loop the time-sheet windows describe (one request per statement) and one set-based statement.
// Shown as references until the windows' own rebuilds join the table with their targets
// (at least 20 times faster than the loop; stretch: at most twice the set-based statement).
#include "Bench.h"
#include "Rebuilds.h"
#include "platform/data/Connection.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    db::Connection connection;
    connection.setConnectionString(bench::connectionString());
    connection.setSessionStatements({QStringLiteral("SET DateStyle TO 'ISO, DMY'"), QStringLiteral("SET jit TO off")});
    connection.open();
    const int m = bench::kMonth;
    const int y = bench::kYear;
    const QString month = QStringLiteral("%1.%2").arg(m, 2, 10, QLatin1Char('0')).arg(y);

    const bench::Timing productionLoop = bench::measure(3, [&] { bench::productionRebuildLoop(connection, m, y); });
    const bench::Timing productionSet = bench::measure(7, [&] { bench::productionRebuildSetBased(connection, m, y); });
    bench::figure(QStringLiteral("production rebuild of %1: statement-per-row loop (reference)").arg(month), -1,
                  productionLoop.median, QStringLiteral("loop"), QStringLiteral("-"));
    bench::figure(QStringLiteral("production rebuild of %1: one set-based statement (reference)").arg(month), -1,
                  productionSet.median, QStringLiteral("set-based"), QStringLiteral("-"));

    const bench::Timing householdLoop = bench::measure(3, [&] { bench::householdRebuildLoop(connection, m, y); });
    const bench::Timing householdSet = bench::measure(7, [&] { bench::householdRebuildSetBased(connection, m, y); });
    bench::figure(QStringLiteral("household rebuild of %1: statement-per-row loop (reference)").arg(month), -1,
                  householdLoop.median, QStringLiteral("loop"), QStringLiteral("-"));
    bench::figure(QStringLiteral("household rebuild of %1: one set-based statement (reference)").arg(month), -1,
                  householdSet.median, QStringLiteral("set-based"), QStringLiteral("-"));
    return 0;
}
