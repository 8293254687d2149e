#include "ProductionDayCell.h"

#include "base/Unit6.h"
#include "platform/data/Values.h"

#include <QStringList>

namespace {

// Runs a statement through Control and reads its integer column (0 without a row).
int readNumber(const QString& sql, const QString& column)
{
    return int(db::toLargeInt(DataModule6->ControlValue(sql, column)));
}

}  // namespace

QString ProductionDayRowLockKey(int workerId, int shift, const QDate& date)
{
    return QStringLiteral("h_tabel production %1 %2 %3 %4").arg(workerId).arg(shift).arg(date.month()).arg(date.year());
}

void UpdateProductionDayCell(int workerId, int shift, const QDate& date, DayCellRow row)
{
    TDataModule6& dm = *DataModule6;
    const ProductionDay day{workerId, shift, date};
    dm.ADO_DB.lockKey(ProductionDayRowLockKey(workerId, shift, date));

    const bool create = row == DayCellRow::CreatedWhenMissing;
    const int rows = create ? readNumber(DayRowCountSql(day), QStringLiteral("cnt")) : 1;
    const int tim = readNumber(DayHoursSql(day), QStringLiteral("tim"));
    const QString hours = tim != 0 || create ? QString::number(tim) : QStringLiteral("NULL");
    dm.H_Tabel_ins.execute(rows != 0 ? UpdateDayCellSql(day, hours) : InsertDayRowSql(day, hours));
}

void UpdateProductionDayCellsAfterSave(const ProductionDay& saved, const std::optional<ProductionDay>& left)
{
    QStringList keys{ProductionDayRowLockKey(saved.workerId, saved.shift, saved.date)};
    if (left)
        keys << ProductionDayRowLockKey(left->workerId, left->shift, left->date);
    keys.sort();
    for (const QString& key : keys)
        DataModule6->ADO_DB.lockKey(key);

    UpdateProductionDayCell(saved.workerId, saved.shift, saved.date, DayCellRow::CreatedWhenMissing);
    if (left && *left != saved)
        UpdateProductionDayCell(left->workerId, left->shift, left->date, DayCellRow::ExistingOnly);
}
