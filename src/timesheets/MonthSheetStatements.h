#pragma once

#include "MonthRebuild.h"

#include <QString>
#include <QStringList>

// The statements of the monthly time sheets (TForm27, and what TForm31 shares with it), built
// as text. The sheet queries take the period as parameters: :i_month, :i_year, and dates
// :d_date<N>, the 1st of the month for an even N and the 1st of the next month for an odd one.

// The years the year boxes list: every year with time-sheet rows, and the current year, which a
// box opens on, even before the year has its first row.
QString YearListSql(int currentYear);

// The 31 lines "sum(h.d1)	as	d1," … of the sheet queries, their words apart by tabs; the last
// with or without its comma.
QStringList DaySumLines(bool commaAfterLast);

// "Табель сделка": a line per worker with all his production rows of the month (every shift)
// summed; hours, money and money per hour from his production records of the month.
QStringList PieceworkSheetLines();
// "Табель хоз. работы" (7777) and "Табель ср. сдельная" (7778): a line per worker and day/night
// flag with that kind's household rows summed over the groups; totals from his household
// records of that kind and flag.
QStringList HouseholdSheetLines(int kind);
// "Общий табель": a line per worker with every row of the month summed; hours and money from
// his production and household records together (a missing part counts 0).
QStringList GeneralSheetLines();

// The footer's money totals of the month (column price): production records, household records
// of a kind, and both together (empty when either part has no qualifying record).
QString PieceworkTotalSql();
QString HouseholdTotalSql(int kind);
QStringList AllTotalLines();

// The rebuild of a month's household rows (smena 0) from the household records: a row per worker,
// kind, night flag and group with the day sums of their hours. Records without worker, kind or
// date are left out, as nowhere to go; a record without a night flag counts as day work (0), one
// without a group goes into a row without a group, which the monthly sheets count and the sheet
// by groups does not list; records without hours count 0. The day sums are collected day by day,
// then the month's rows are made of them; only what differs is written: rows no longer made are
// deleted, rows whose day cells differ are updated, rows missing are inserted. The result is the
// same as deleting the month's household rows and writing them all again. Production rows are not
// touched. The rebuild stands in the change history as one entry (ChangeHistory.h): its month and
// the rows it deleted, updated and inserted; it is opened first and closed last (EndSummarySql).
QString BeginHouseholdRebuildSql(int month, int year);
QString CreateHouseholdDaySumsSql();
QString CollectHouseholdDaySumsSql(int day, int month, int year);
QString CreateHouseholdRowsSql();
QString DeleteLeftHouseholdRowsSql(int month, int year);
QString UpdateChangedHouseholdRowsSql(int month, int year);
QString InsertMissingHouseholdRowsSql(int month, int year);
// The whole, under the household month's lock (HouseholdMonthLockKey).
MonthRebuild HouseholdRebuild(int month, int year);

// What the two rebuilds share: the day cells "d1, …, d31" of a row and, from a table of day sums
// (day, tim), each day's sum of a group of it in the same order, named d1 … d31 when asked.
QString DayCellColumns();
QString DayCellsOfDaySums(bool named = false);
