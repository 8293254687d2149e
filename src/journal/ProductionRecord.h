#pragma once

#include "base/DayCell.h"
#include "base/TimeSheetKeys.h"

#include <QDate>
#include <QString>
#include <QStringList>

// One production record (a row of accounts_dep.smena) as the record dialog writes it, and the
// statements of the journal: those that test, insert, update and delete a record, read what the
// dialog shows, and keep the worker's day cell in the time sheet. Built as text from the values.
struct ProductionRecord {
    int workerId = 0;      // w_id
    int itemId = 0;        // i_id
    int operId = 0;        // o_id
    double unitPrice = 0;  // cena, the final unit price
    qint64 quantity = 0;   // kol_vo
    qint64 rejects = 0;    // brak
    QDate date;            // data
    int shift = 1;         // smena: 1 … 3, 4 overtime
    qint64 color = 0;      // 0 for no colour
    qint64 hours = 0;      // time
};

// The largest values the record's columns hold: brak is a smallint, kol_vo and color integers;
// time holds the hours of one day at most (kMaxRecordHours).
constexpr qint64 kMaxRejects = 32767;
constexpr qint64 kMaxInteger = 2147483647;

// The unit price of an operation for a record: its base price doubled on a day off, then raised
// by a fifth in the third shift or by half in overtime (so a day-off overtime record costs three
// times the base price).
double RaisedPrice(double basePrice, bool dayOff, int shift);

// A price as the statements write it: rounded to 4 decimals, general format, a point as separator.
QString PriceText(double price);

// A paint operation: its text holds "КРАСКА" in any letter case. Only those take a colour.
bool IsPaintOperation(const QString& operationText);

// The duplicate test: records of the same worker, operation, product, date, shift and colour,
// the record being changed (excludedId, when not 0) left out.
QString DuplicateCountSql(const ProductionRecord& record, int excludedId = 0);

// The key under which copies of the program take turns to test and write such a record.
QString RecordLockKey(const ProductionRecord& record);

// The new record, entered on the given day ("no" not accepted yet).
QString InsertRecordSql(const ProductionRecord& record, const QDate& today);

// The changed record, changed on the given day; its acceptance mark stays.
QString UpdateRecordSql(const ProductionRecord& record, const QDate& today, int id);

// The record deleted from the journal.
QString DeleteRecordSql(int id);

// The columns of a record the dialog fills and its change writes (vvod and the zeros aside).
QStringList RecordColumns();

// A record's columns as they stand now (RecordColumns, where it stands among them: w_id, smena,
// data), its row locked until the transaction ends.
QString LockedRecordSql(int id);

// A record as the journal's lists show it to the dialog (id, the record's columns, fio, marka,
// vid, naimen), for filling the dialog with the record as it is now.
QString RecordForDialogSql(int id);

// An operation's lowest norm price (column cena) and a product's mark (column marka).
QString LowestNormPriceSql(int operationId);
QString ProductMarkSql(int itemId);

// ---- the worker's day in the production time sheet ----------------------------------------

// Whether the worker's row of that shift and month exists (column cnt).
QString DayRowCountSql(const ProductionDay& day);
// The hours of the worker's records of that date and shift (column tim; no row without records).
QString DayHoursSql(const ProductionDay& day);
// The cell set to hours, a number or NULL.
QString UpdateDayCellSql(const ProductionDay& day, const QString& hours);
// The row created with that one cell.
QString InsertDayRowSql(const ProductionDay& day, const QString& hours);
