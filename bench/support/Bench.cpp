/*
 * Gives the benchmarks their own database session and the psql reference. probe opens one named
 * ODBC connection that exec and scalar reuse. psqlRun times a single psql process end to end, and
 * psqlMs writes its script once, then takes the cost of an empty session off each timed run.
 * figure prints one tab-separated line per figure.
 */
#include "Bench.h"

#include "base/ConnectionString.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

namespace bench {

namespace {

// Opens the connection under the name bench_probe on the first call and returns the same named
// connection afterwards, so every exec and scalar shares one session; a failed open throws with
// the driver's error text.
QSqlDatabase probe()
{
    const QString name = QStringLiteral("bench_probe");
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
    db.setDatabaseName(connectionString());
    if (!db.open())
        throw std::runtime_error(("cannot open the workshop " + databaseName() + " (run scripts/bench): " +
                                  db.lastError().text())
                                     .toStdString());
    return db;
}

// Wall time of one psql process with the given arguments, in milliseconds.
double psqlRun(const QStringList& arguments)
{
    QProcess psql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), QString::fromLatin1(kDatabasePassword));
    psql.setProcessEnvironment(env);
    // Rows go to the null device, so the time covers running the statements, not a terminal or
    // pipe receiving their output.
    psql.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    // The timer starts before the process does, so the time includes process start-up and
    // connecting; psqlMs takes that part off.
    psql.start(QStringLiteral("psql"), QStringList{"-X", "-A", "-t", "-q", "-v", "ON_ERROR_STOP=1", "-h", "localhost", "-U",
                                                   kDatabaseUser, "-d", databaseName()} + arguments);
    // Waits ten minutes at most. A timeout or a non-zero exit throws with psql's error output;
    // ON_ERROR_STOP turns any failed statement into a non-zero exit.
    if (!psql.waitForFinished(600000) || psql.exitCode() != 0)
        throw std::runtime_error(("psql failed: " + psql.readAllStandardError()).toStdString());
    return double(timer.nsecsElapsed()) / 1e6;
}

// Takes the values by copy so it can sort them. With an even count it returns the upper middle,
// e.g. 4 values give index 2. Needs at least one value.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

QString databaseName()
{
    const QString name = qEnvironmentVariable("TABEL_BENCH_DB");
    return name.isEmpty() ? QStringLiteral("tabel_bench") : name;
}

DatabaseAddress address()
{
    return {databaseName(), QStringLiteral("localhost")};
}

QString connectionString()
{
    return ConnectionStringFor(address());
}

void exec(const QString& sql)
{
    QSqlQuery q(probe());
    if (!q.exec(sql))
        throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
}

void forgetRecordedBuild()
{
    // Deletes every version row and inserts one row with id 1, d and t zero and the same delim for
    // each row deleted; on an empty table nothing is inserted.
    exec(QStringLiteral("with gone as (delete from accounts_dep.ver returning delim) "
                        "insert into accounts_dep.ver (id, d, t, delim) select 1, 0, 0, delim from gone"));
}

QVariant scalar(const QString& sql)
{
    QSqlQuery q(probe());
    // A query that runs but returns no row throws too.
    if (!q.exec(sql) || !q.next())
        throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
    return q.value(0);
}

QDate journalDate()
{
    // Weekdays only (ISO day below 6). Ties in distance to 300 go to the earlier date, e.g. days
    // with 290 and 310 records both lie 10 away.
    return scalar(QStringLiteral("select data from accounts_dep.smena where data >= '2024-07-01' and data < '2024-08-01' "
                                 "and extract(isodow from data) < 6 group by data order by abs(count(*) - 300), data "
                                 "limit 1"))
        .toDate();
}

double psqlMs(const QStringList& statements, int perSession, int sessions)
{
    // The directory and the script in it are removed when this returns, after every session has
    // run.
    QTemporaryDir dir;
    QFile script(dir.filePath(QStringLiteral("run.sql")));
    if (!script.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the psql script");
    // The program's session: dates read day first, no JIT compilation.
    script.write("SET DateStyle TO 'ISO, DMY';\nSET jit TO off;\n");
    // The statements repeat perSession times in one file, so a single psql connection runs them
    // all.
    for (int i = 0; i < perSession; ++i)
        for (const QString& statement : statements)
            script.write((statement + QStringLiteral(";\n")).toUtf8());
    script.close();
    const QStringList empty{QStringLiteral("-c"), QStringLiteral("SET jit TO off")};
    std::vector<double> perRun;
    for (int s = 0; s < sessions; ++s) {
        // The cheaper of two empty sessions counts as start-up. Example: empty runs of 40 and 38
        // ms and a script of 338 ms with perSession 3 give (338 − 38) / 3 = 100 ms per run; a
        // negative difference counts as 0.
        const double startUp = std::min(psqlRun(empty), psqlRun(empty));
        const double total = psqlRun({QStringLiteral("-f"), script.fileName()});
        perRun.push_back(std::max(0.0, total - startUp) / perSession);
    }
    return median(perRun);
}

void figure(const QString& what, double ours, double reference, const QString& referenceWhat, const QString& target,
            const QString& unit)
{
    // Negative values print as a dash, others with three decimals; fflush sends the line at once
    // to a parent reading the pipe.
    auto number = [](double v) { return v < 0 ? QStringLiteral("-") : QString::number(v, 'f', 3); };
    std::printf("FIGURE\t%s\t%s\t%s\t%s\t%s\t%s\n", qPrintable(what), qPrintable(number(ours)), qPrintable(unit),
                qPrintable(number(reference)), qPrintable(referenceWhat.isEmpty() ? QStringLiteral("-") : referenceWhat),
                qPrintable(target));
    std::fflush(stdout);
}

}  // namespace bench
