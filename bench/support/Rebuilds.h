#pragma once

// The two references of a month's time-sheet rebuild: the loop the time-sheet windows describe,
// one request to the server per statement (open the day's sums, then for each row a count and an
// update or insert), and the same result written by one set-based statement. Both run on the
// given connection inside a transaction that is rolled back, so the workshop stays as it is.

namespace db {
class Connection;
}

namespace bench {

// Production rows (smena > 0) from the production records.
void productionRebuildLoop(db::Connection& connection, int month, int year);
void productionRebuildSetBased(db::Connection& connection, int month, int year);

// Household rows (smena = 0) from the household work records.
void householdRebuildLoop(db::Connection& connection, int month, int year);
void householdRebuildSetBased(db::Connection& connection, int month, int year);

}  // namespace bench
