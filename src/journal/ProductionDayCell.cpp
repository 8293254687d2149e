/*
 * Keeps the production time sheet (`h_tabel`) in step with the production records (`smena`).
 * UpdateProductionDayCell builds the statements for one worker, shift and date from the SQL
 * builders of ProductionRecord, adds the row and month lock keys, and hands them to UpdateDayCell.
 * LockedRecordDay reads where a record stands, under its row lock.
 * UpdateProductionDayCellsAfterSave locks the rows, then the months, of the saved day and of the
 * day left behind, and only then updates the cells.
 */
#include "ProductionDayCell.h"

#include "platform/data/Dataset.h"

void UpdateProductionDayCell(int workerId, int shift, const QDate& date, DayCellRow row)
{
    // The day is captured by value in the lambdas, which UpdateDayCell calls with the hours text
    // it derived.
    const ProductionDay day{workerId, shift, date};
    DayCellStatements cell;
    cell.rowLockKey = ProductionDayRowLockKey(workerId, shift, date);
    cell.monthLockKey = ProductionMonthLockKey(date.month(), date.year());
    cell.rowCountSql = DayRowCountSql(day);
    cell.hoursSql = DayHoursSql(day);
    cell.updateSql = [day](const QString& hours) { return UpdateDayCellSql(day, hours); };
    cell.insertSql = [day](const QString& hours) { return InsertDayRowSql(day, hours); };
    UpdateDayCell(cell, row);
}

std::optional<ProductionDay> LockedRecordDay(int id, const FilledFrom& filledFrom)
{
    std::optional<ProductionDay> day;
    // `day` is set only inside the callback, so it stays empty when no row is read.
    ReadLockedRow(LockedRecordSql(id), filledFrom, [&day](db::Dataset& record) {
        day = ProductionDay{record.field(QStringLiteral("w_id")).asInteger(),
                            record.field(QStringLiteral("smena")).asInteger(),
                            record.field(QStringLiteral("data")).asDate()};
    });
    return day;
}

void UpdateProductionDayCellsAfterSave(const ProductionDay& saved, const std::optional<ProductionDay>& left)
{
    // The saved day's key comes first and the left day's second; the two keys are the same when
    // the record did not move.
    QStringList keys{ProductionDayRowLockKey(saved.workerId, saved.shift, saved.date)};
    if (left)
        keys << ProductionDayRowLockKey(left->workerId, left->shift, left->date);
    LockDayRows(keys);
    QStringList months{ProductionMonthLockKey(saved.date.month(), saved.date.year())};
    if (left)
        months << ProductionMonthLockKey(left->date.month(), left->date.year());
    LockDayMonths(months);

    // The saved day's row is created when missing, since the record now has hours there.
    UpdateProductionDayCell(saved.workerId, saved.shift, saved.date, DayCellRow::CreatedWhenMissing);
    // When the record stayed on the same day, the first update already covered it. When it moved,
    // the old cell is recounted without creating a row.
    if (left && *left != saved)
        UpdateProductionDayCell(left->workerId, left->shift, left->date, DayCellRow::ExistingOnly);
}
