#pragma once

#include <QDate>
#include <QString>

// The keys of the time sheet (accounts_dep.h_tabel) that the journal, the household journal and
// the time-sheet windows share: which row a day cell stands in, the kinds of hourly work, and the
// locks under which copies of the program take turns to write a row or a whole month.

// The two kinds of hourly work: ids of accounts_dep.vid_oper (and of the operations and products
// kept for them), fatigue.id_o, h_tabel.i_type of a household row.
constexpr int kHouseholdWorks = 7777;    // "хоз. работы"
constexpr int kAveragePiecework = 7778;  // "среднесдельная"

// Whether an id is one of the two kinds kept for hourly work.
constexpr bool IsHourlyKind(qint64 id)
{
    return id == kHouseholdWorks || id == kAveragePiecework;
}

// A worker's day in the production time sheet: the cell d<day> of his row for the shift, month
// and year.
struct ProductionDay {
    int workerId = 0;
    int shift = 0;
    QDate date;

    bool operator==(const ProductionDay&) const = default;
};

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

// The key under which copies of the program take turns to write a worker's row of a shift and month.
QString ProductionDayRowLockKey(int workerId, int shift, const QDate& date);
// The same for one household row of a month.
QString HouseholdDayRowLockKey(const HouseholdDay& day);

// The keys of a month's production rows, and of its household rows, as a whole. Every day-cell
// write holds its month's key shared (writers of the month do not wait for each other); the
// month's rebuild holds it alone, so that a record saved or deleted while the month is rebuilt is
// neither missed by the rebuild nor overwritten by it.
QString ProductionMonthLockKey(int month, int year);
QString HouseholdMonthLockKey(int month, int year);
