/*
 * Times a piece of database work with chosen triggers enabled and then disabled, inside
 * transactions that are discarded. switchTriggersOff asks pg_trigger for one disable statement per
 * matching non-internal trigger and runs them. withAndWithout alternates the two modes in each
 * round, keeps one time per work call in each list, and returns each list's median.
 */
#include "Triggers.h"

#include "Bench.h"
#include "base/Unit6.h"

#include <algorithm>
#include <vector>

namespace bench {

void switchTriggersOff(const QString& whichTriggers)
{
    db::Query triggers(DataModule6->ADO_DB);
    triggers.sql().add(QStringLiteral("select format('alter table %s disable trigger %I', tgrelid::regclass, tgname) as "
                                      "statement from pg_trigger where not tgisinternal and (%1) order by 1")
                           .arg(whichTriggers));
    triggers.open();
    // Every statement is read and the query closed before any of them runs, so no alter executes
    // while the result is still being walked.
    QStringList statements;
    for (triggers.first(); !triggers.eof(); triggers.next())
        statements << triggers.field(QStringLiteral("statement")).asString();
    triggers.close();
    for (const QString& statement : statements)
        DataModule6->ADO_DB.execute(statement);
}

Pair withAndWithout(const QString& whichTriggers, int rounds, int perRound, const std::function<void(int)>& work,
                    const std::function<void()>& before)
{
    std::vector<double> with;
    std::vector<double> without;
    // n numbers every work call across both modes: with 2 rounds of 3, calls 0–2 and 6–8 run with
    // triggers, and calls 3–5 and 9–11 run without.
    int n = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const bool on : {true, false}) {
            auto untouched = DataModule6->ADO_DB.transaction();
            if (!on)
                switchTriggersOff(whichTriggers);
            for (int i = 0; i < perRound; ++i) {
                const int run = n++;
                if (before)
                    before();
                const Timing t = measure(1, [&] { work(run); });
                (on ? with : without).push_back(t.median);
            }
        }
    }
    std::sort(with.begin(), with.end());
    std::sort(without.begin(), without.end());
    return {with[with.size() / 2], without[without.size() / 2]};
}

}  // namespace bench
