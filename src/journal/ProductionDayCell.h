#pragma once

#include <QDate>

// Brings a worker's day cell in the production time sheet (accounts_dep.h_tabel, the row of his
// shift, month and year) up to date with his records: the sum of their hours on that date and
// shift; emptied (NULL) when no hours are left, while the other days of the row keep theirs.
// Runs inside the caller's transaction and holds the cell's lock until it ends, so that copies
// writing the same cell at once each see the other's records.
void UpdateProductionDayCell(int workerId, int shift, const QDate& date);
