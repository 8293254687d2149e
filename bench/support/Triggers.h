#pragma once

// What some of the database's triggers cost: the same work with them and with them switched off,
// inside transactions that are rolled back.

#include <QString>
#include <functional>

namespace bench {

// Switches off, inside the program's transaction (and on again when it is rolled back), the
// triggers whose names the condition on tgname picks ("tgname like '%\\_notify\\_%'").
void switchTriggersOff(const QString& whichTriggers);

// Runs the work `perRound` times inside one transaction of the program's connection that is rolled
// back, with the triggers and without them by turns, `rounds` times; the median time of one work in
// each. `before`, when given, runs untimed before each work.
struct Pair {
    double with = 0;
    double without = 0;
};
Pair withAndWithout(const QString& whichTriggers, int rounds, int perRound, const std::function<void(int)>& work,
                    const std::function<void()>& before = {});

}  // namespace bench
