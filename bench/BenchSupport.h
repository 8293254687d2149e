/*
 * Benchmark helpers: measure times a callable over repeated runs and keeps the fastest and the
 * median run in milliseconds, report prints such a pair on one line, and runPsql runs one
 * statement through psql with its output discarded.
 */
#pragma once

#include "base/ConnectionString.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <vector>

struct BenchFigure {
    double bestMs = 0;
    double medianMs = 0;
};

// Runs the work a number of times and keeps the best and the median time.
template <class Work>
BenchFigure measure(int runs, Work&& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    // With 4 runs the median index is 2, the upper of the two middle times; runs must be at least
    // one for front() to exist.
    return {times.front(), times[times.size() / 2]};
}

inline void report(const QString& what, const BenchFigure& f, int perUnit = 1)
{
    // perUnit divides both figures, giving a per-item time when one run handled perUnit items.
    std::printf("%-60s best %9.2f ms   median %9.2f ms\n", qPrintable(what), f.bestMs / perUnit, f.medianMs / perUnit);
}

// psql fetching a statement's whole result into /dev/null.
inline void runPsql(const QString& database, const QString& sql)
{
    QProcess psql;
    psql.setStandardOutputFile(QProcess::nullDevice());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PGPASSWORD", kDatabasePassword);
    psql.setProcessEnvironment(env);
    psql.start("psql", {"-X", "-q", "-h", "localhost", "-U", kDatabaseUser, "-d", database, "-c", sql});
    // A timeout of -1 blocks until psql exits.
    psql.waitForFinished(-1);
}
