#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// One day cell d<day> of a time-sheet row (accounts_dep.h_tabel), kept equal to the hours of the
// records it sums. The production rows and the household rows word their statements each in
// their own way; the steps are the same.

// What becomes of a cell whose row does not exist yet.
enum class DayCellRow {
    ExistingOnly,        // nothing: no record is left there (a delete, a record moved away)
    CreatedWhenMissing,  // the row is created: a record has just been saved there
};

// The statements of one cell, as its kind of row words them.
struct DayCellStatements {
    QString rowLockKey;  // the row's key, under which copies of the program take turns
    // The key of the row's month as a whole, held shared after the row's (none when empty): a
    // rebuild of the month holds it alone, so the cell is written wholly before or after it.
    QString monthLockKey;
    QString rowCountSql;  // counts the row: column cnt
    QString hoursSql;     // the hours of the records: column tim, no row when there are none
    // The cell set to the hours (a number, or NULL to empty it) in the existing row, and the row
    // created with that cell.
    std::function<QString(const QString& hours)> updateSql;
    std::function<QString(const QString& hours)> insertSql;
};

// The most hours one record may hold, production or household: the hours of one day.
constexpr qint64 kMaxRecordHours = 24;

// The most hours a cell holds: the day columns are integers.
constexpr qint64 kMaxDayCellHours = 2147483647;

// Brings the cell up to date with its records, inside the caller's transaction, holding the
// row's lock until that transaction ends: copies writing the same row at once each see the
// other's records, and the row is created once. A cell of a row that exists only is emptied
// (NULL) when no hours are left, while the other days of the row keep theirs; a cell whose row
// is created when missing holds the total as it is, 0 included. Hours beyond what the cell
// holds are refused with a DbError, which rolls the caller's transaction back.
void UpdateDayCell(const DayCellStatements& cell, DayCellRow row);

// Takes the locks of several rows in one fixed order, so that two actions locking the same rows
// never wait on each other crosswise.
void LockDayRows(QStringList rowLockKeys);
// The same for the shared locks of their months, taken after the rows'.
void LockDayMonths(QStringList monthLockKeys);
