#include "ProductionDayCell.h"

#include "base/Unit6.h"
#include "platform/data/SqlText.h"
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

QString ProductionMonthLockKey(int month, int year)
{
    return QStringLiteral("h_tabel production month %1 %2").arg(month).arg(year);
}

void UpdateProductionDayCell(int workerId, int shift, const QDate& date, DayCellRow row)
{
    TDataModule6& dm = *DataModule6;
    const QString worker = QString::number(workerId);
    const QString shiftText = QString::number(shift);
    const QString month = QString::number(date.month());
    const QString year = QString::number(date.year());
    const QString day = QString::number(date.day());
    dm.ADO_DB.lockKey(ProductionDayRowLockKey(workerId, shift, date));
    dm.ADO_DB.lockKeyShared(ProductionMonthLockKey(date.month(), date.year()));

    const bool create = row == DayCellRow::CreatedWhenMissing;
    const int rows = create ? readNumber(QStringLiteral("select count(w_id) as cnt from accounts_dep.h_tabel where w_id=") + worker
                                             + QStringLiteral(" and smena=") + shiftText + QStringLiteral(" and month=")
                                             + month + QStringLiteral(" and year=") + year,
                                         QStringLiteral("cnt"))
                            : 1;
    const int tim = readNumber(QStringLiteral("select sum(time) as tim from accounts_dep.smena where w_id=") + worker
                                   + QStringLiteral(" and smena=") + shiftText + QStringLiteral(" and data=to_date('")
                                   + db::dateText(date) + QStringLiteral("', 'DD.MM.YYYY') group by w_id, smena, data"),
                               QStringLiteral("tim"));

    const QString hours = tim != 0 || create ? QString::number(tim) : QStringLiteral("NULL");
    if (rows != 0) {
        dm.H_Tabel_ins.execute(QStringLiteral("update accounts_dep.h_tabel set d") + day + QLatin1Char('=') + hours
                               + QStringLiteral(" where w_id=") + worker + QStringLiteral(" and smena=") + shiftText
                               + QStringLiteral(" and month=") + month + QStringLiteral(" and year=") + year);
    } else {
        dm.H_Tabel_ins.execute(QStringLiteral("insert into accounts_dep.h_tabel(smena, w_id, month, year, d") + day
                               + QStringLiteral(") values(") + shiftText + QStringLiteral(", ") + worker
                               + QStringLiteral(", ") + month + QStringLiteral(", ") + year + QStringLiteral(", ")
                               + hours + QLatin1Char(')'));
    }
}

void UpdateProductionDayCellsAfterSave(const ProductionDay& saved, const std::optional<ProductionDay>& left)
{
    QStringList keys{ProductionDayRowLockKey(saved.workerId, saved.shift, saved.date)};
    if (left)
        keys << ProductionDayRowLockKey(left->workerId, left->shift, left->date);
    keys.sort();
    for (const QString& key : keys)
        DataModule6->ADO_DB.lockKey(key);
    QStringList months{ProductionMonthLockKey(saved.date.month(), saved.date.year())};
    if (left)
        months << ProductionMonthLockKey(left->date.month(), left->date.year());
    months.sort();
    for (const QString& key : months)
        DataModule6->ADO_DB.lockKeyShared(key);

    UpdateProductionDayCell(saved.workerId, saved.shift, saved.date, DayCellRow::CreatedWhenMissing);
    if (left && *left != saved)
        UpdateProductionDayCell(left->workerId, left->shift, left->date, DayCellRow::ExistingOnly);
}
