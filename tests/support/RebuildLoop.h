#pragma once

namespace db {
class Connection;
}

// A month's production time-sheet rows rebuilt the first way they were described: delete the
// month's rows, then for every day, worker and shift with records one count of the worker's row
// and one update or insert of the day's cell, each a request of its own (in the caller's
// transaction, if any). The yardstick the program's rebuild is held to, in tests (the same rows)
// and in the benchmark (the time). Records without hours must not occur: the statement would
// lack its value.
void RebuildMonthByLoop(db::Connection& connection, int month, int year);

// The same for a month's household rows (smena 0) from the household records: for every day,
// worker, kind, night flag and group with records one count of the row and one update or insert
// of the day's cell. Records without group, night flag or hours must not occur.
void RebuildHouseholdMonthByLoop(db::Connection& connection, int month, int year);
