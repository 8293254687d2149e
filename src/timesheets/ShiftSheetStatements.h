#pragma once

#include "MonthRebuild.h"

#include <QString>
#include <QStringList>

// The statements of the shift time sheet and of its printed month sheet, built as text.

// The printed month sheet's query (H_Tabel of the report form): per worker the sums of d1 … d31
// (sd1 … sd31) over all his time-sheet rows of the month — every shift and the household rows —
// with the parameters :mnth and :yea. One line per person, namesakes apart, by name.
QStringList PrintedSheetLines();

// The rebuild of a month's production time-sheet rows (shift > 0) from the production records,
// run as one transaction under the month's lock (ProductionMonthLockKey). It stands in the change
// history as one entry (ChangeHistory.h), opened first,
QString BeginProductionRebuildSql(int month, int year);
// then the rows go,
QString DeleteProductionRowsSql(int month, int year);
// then a table of the transaction's own takes the day sums,
QString CreateDaySumsSql();
// day by day each worker's hours of the day in each shift (records without hours count 0, so a
// day with records only of that kind holds 0; records of no shift or worker are left out),
QString CollectDaySumsSql(int day, int month, int year);
// and at last one row per worker and shift with the day sums in the day cells (a day without
// records stays empty). Household rows (shift 0) are not touched. The history's entry is closed
// then (EndSummarySql).
QString InsertProductionRowsSql(int month, int year);

// The whole, under the production month's lock (ProductionMonthLockKey), and as one list in its
// order.
MonthRebuild ProductionRebuild(int month, int year);
QStringList RebuildStatements(int month, int year);
