/*
 * Rounds to four decimal places, then formats the number by the program's display rules.
 */
#include "AmountShown.h"

#include "platform/data/Values.h"

QString AmountShown(double amount)
{
    return db::displayText(db::roundTo(amount, 4));
}
