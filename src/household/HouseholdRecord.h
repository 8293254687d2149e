#pragma once

#include "base/DayCell.h"
#include "base/TimeSheetKeys.h"

#include <QDate>
#include <QString>
#include <QStringList>

// One household work record (a row of accounts_dep.fatigue) as the entry dialog writes it, the
// statements of the household works journal, and the household time-sheet cell the records sum.
// Built as text from the values.

// The shift every household record takes.
constexpr int kHouseholdShift = 1;

struct HouseholdRecord {
    int groupId = 0;             // id_nom, the nomenclature group
    int kind = kHouseholdWorks;  // id_o
    int workerId = 0;            // id_p
    QDate date;                  // d_date (i_mnth and i_year follow from it)
    qint64 hours = 0;            // cnt
    double price = 0;            // money per hour
    bool holiday = false;        // i_holiday: worked on a day off
    bool night = false;          // i_night
};

// The hourly price of a record: the kind's norm price doubled on a day off, then raised by a
// fifth for night work (a day-off night hour costs 2.4 times the norm price).
double HouseholdPrice(double normPrice, bool holiday, bool night);

// A price as the statements write it: general format, a point as separator, whatever the
// machine's number format.
QString HouseholdPriceText(double price);

QString InsertHouseholdRecordSql(const HouseholdRecord& record);
// The record's date, month, year and shift stay as they were.
QString UpdateHouseholdRecordSql(const HouseholdRecord& record, int id);
QString DeleteHouseholdRecordSql(int id);

// The columns of a record the entry dialog fills and its change writes.
QStringList HouseholdRecordColumns();

// What a record holds now: HouseholdRecordColumns and d_date; no row when it is gone.
QString HouseholdRecordRowSql(int id);
// The same, read under the record's row lock: where a record stood before a change or a delete.
QString HouseholdRecordPlaceSql(int id);

// The month's average-piecework prices from the production records: every 7778 record of the
// month gets its worker's piecework money of the month per hour of production time, raised for
// a day off (× 2), a night (× 1.2) or both (× 2.2); 0 without production time.
QString RecalculateAveragePriceSql(int month, int year);

// The day cell a record is counted in.
HouseholdDay DayOf(const HouseholdRecord& record);

// The day cell's statements: the row count, the remaining hours of the records, the cell update
// and the row insert.
QString HouseholdRowCountSql(const HouseholdDay& day);
QString HouseholdHoursSql(const HouseholdDay& day);
QString HouseholdCellUpdateSql(const HouseholdDay& day, const QString& hours);
QString HouseholdRowInsertSql(const HouseholdDay& day, const QString& hours);
DayCellStatements HouseholdDayCell(const HouseholdDay& day);
