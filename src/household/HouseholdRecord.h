#pragma once

#include "base/DayCell.h"

#include <QDate>
#include <QString>

// One household work record (a row of accounts_dep.fatigue) as the entry dialog writes it, the
// statements of the household works journal, and the household time-sheet cell the records sum.
// Built as text from the values.

// The two kinds of hourly work (ids of accounts_dep.vid_oper, fatigue.id_o, h_tabel.i_type).
constexpr int kHouseholdWorks = 7777;    // "хоз. работы"
constexpr int kAveragePiecework = 7778;  // "среднесдельная"

// The shift every household record takes.
constexpr int kHouseholdShift = 1;

// The most hours one record may hold: the hours of one day.
constexpr qint64 kMaxRecordHours = 24;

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

// Where a record stood before a change or a delete, read under the record's row lock: columns
// id_p, id_o, i_night, id_nom, d_date; no row when it is gone.
QString HouseholdRecordPlaceSql(int id);

// The month's average-piecework prices from the production records: every 7778 record of the
// month gets its worker's piecework money of the month per hour of production time, raised for
// a day off (× 2), a night (× 1.2) or both (× 2.2); 0 without production time.
QString RecalculateAveragePriceSql(int month, int year);

// A worker's day in the household time sheet: the cell d<day> of his row for the kind, night
// flag, group, month and year.
struct HouseholdDay {
    int workerId = 0;
    int kind = 0;
    bool night = false;
    int groupId = 0;
    QDate date;

    bool operator==(const HouseholdDay&) const = default;
};

HouseholdDay DayOf(const HouseholdRecord& record);

// The key under which copies of the program take turns to write one household row of a month.
QString HouseholdDayRowLockKey(const HouseholdDay& day);

// The key of a month's household rows as a whole. Every household day-cell write holds it shared
// (writers of the month do not wait for each other); the month's household rebuild holds it
// alone, so that a record saved or deleted meanwhile is neither missed nor overwritten by it.
QString HouseholdMonthLockKey(int month, int year);

// The day cell's statements: the row count, the remaining hours of the records, the cell update
// and the row insert.
QString HouseholdRowCountSql(const HouseholdDay& day);
QString HouseholdHoursSql(const HouseholdDay& day);
QString HouseholdCellUpdateSql(const HouseholdDay& day, const QString& hours);
QString HouseholdRowInsertSql(const HouseholdDay& day, const QString& hours);
DayCellStatements HouseholdDayCell(const HouseholdDay& day);
