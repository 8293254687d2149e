#pragma once

// What every benchmark shares: the generated workshop it runs on, timing, the psql reference and
// the one line per figure that scripts/bench gathers into its table (see bench/README.md).

#include "base/ConnectionString.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <QElapsedTimer>
#include <vector>

namespace bench {

// The workshop database made by scripts/bench (TABEL_BENCH_DB, else tabel_bench), where it is
// and the program's connection string for it.
QString databaseName();
DatabaseAddress address();
QString connectionString();

// The month the month figures are measured on, and the journal's date: the working day of July
// 2024 (the leave season) whose production records come nearest to 300.
inline constexpr int kMonth = 3;
inline constexpr int kYear = 2024;
QDate journalDate();

// Runs statements on a connection of the bench's own (set-up, checks), outside the program's.
void exec(const QString& sql);
QVariant scalar(const QString& sql);

// The version row as in a database nobody has used yet, so that any build may start. The
// database never lets a recorded build move back, so the row is made anew.
void forgetRecordedBuild();

struct Timing {
    double median = 0;
    double best = 0;
};

// Runs the work a number of times; the median and the best time in milliseconds.
template <class Work>
Timing measure(int runs, Work&& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}

// The reference for a query: `psql -X -A -t` running the statements (one after the other, as
// one run) into /dev/null, in the program's session settings; one psql session repeats the run
// `perSession` times and the time of an empty session is taken off; the median over `sessions`
// sessions, in milliseconds per run.
double psqlMs(const QStringList& statements, int perSession = 5, int sessions = 5);
inline double psqlMs(const QString& statement, int perSession = 5, int sessions = 5)
{
    return psqlMs(QStringList{statement}, perSession, sessions);
}

// One figure of the table. `ours` and `reference` in `unit` (a negative value: none);
// target: "<V" ours below V, "<=V" ours at most V, "x<=R" ours at most R times the reference,
// "faster>=F" the reference at least F times ours, "-" none (shown, not counted).
void figure(const QString& what, double ours, double reference, const QString& referenceWhat, const QString& target,
            const QString& unit = QStringLiteral("ms"));

}  // namespace bench
