#pragma once

#include <QString>
#include <QStringList>

// The statements of the shift time sheet and of its printed month sheet, built as text.

// The printed month sheet's query (H_Tabel of the report form): per worker the sums of d1 … d31
// (sd1 … sd31) over all his time-sheet rows of the month — every shift and the household rows —
// with the parameters :mnth and :yea. One line per person, namesakes apart, by name.
QStringList PrintedSheetLines();

// The rebuild of a month's production time-sheet rows (shift > 0) from the production records,
// run as one transaction under the month's lock (ProductionMonthLockKey): first the rows go,
QString DeleteProductionRowsSql(int month, int year);
// then, day by day, each worker's hours of the day in each shift become that day's cell, the row
// being created on the first day the worker has records in the shift. Records without hours
// count 0: a day with records only of that kind holds 0, a day without records stays empty.
// Household rows (shift 0) are not touched, nor records of no shift.
QString RebuildDaySql(int day, int month, int year);
