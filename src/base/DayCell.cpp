/*
 * Keeps a time-sheet day cell equal to the hours of its records, and locks sets of rows or months
 * in sorted order.
 */
#include "DayCell.h"

#include "TimeSheetWrites.h"
#include "Unit6.h"
#include "platform/data/DbError.h"
#include "platform/data/Values.h"

void UpdateDayCell(const DayCellStatements& cell, DayCellRow row)
{
    TDataModule6& dm = *DataModule6;
    dm.ADO_DB.lockKey(cell.rowLockKey);
    if (!cell.monthLockKey.isEmpty())
        dm.ADO_DB.lockKeyShared(cell.monthLockKey);

    const bool create = row == DayCellRow::CreatedWhenMissing;
    // A row that only has to exist is never counted: rows is taken as 1, so the update statement
    // is always chosen.
    const qint64 rows = create ? db::toLargeInt(dm.ControlValue(cell.rowCountSql, QStringLiteral("cnt"))) : 1;
    // The sum is read whole: a total the cell cannot hold is refused, never cut short.
    const qint64 tim = db::toLargeInt(dm.ControlValue(cell.hoursSql, QStringLiteral("tim")));
    if (tim > kMaxDayCellHours)
        throw db::DbError(
            QStringLiteral("Часов за день больше, чем вмещает табель (%1): запись невозможна.").arg(kMaxDayCellHours));

    // The hours as SQL text: 8 gives 8, while 0 gives NULL for an existing-only row but 0 when the
    // row is created.
    const QString hours = tim != 0 || create ? QString::number(tim) : QStringLiteral("NULL");
    WriteTimeSheetRows(rows != 0 ? cell.updateSql(hours) : cell.insertSql(hours));
}

void LockDayRows(QStringList rowLockKeys)
{
    // Sorting and then dropping duplicates fixes the order and locks each key once.
    rowLockKeys.sort();
    rowLockKeys.removeDuplicates();
    for (const QString& key : rowLockKeys)
        DataModule6->ADO_DB.lockKey(key);
}

void LockDayMonths(QStringList monthLockKeys)
{
    monthLockKeys.sort();
    monthLockKeys.removeDuplicates();
    for (const QString& key : monthLockKeys)
        DataModule6->ADO_DB.lockKeyShared(key);
}
