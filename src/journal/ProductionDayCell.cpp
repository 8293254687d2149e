#include "ProductionDayCell.h"

#include "platform/data/SqlText.h"

QString ProductionDayRowLockKey(int workerId, int shift, const QDate& date)
{
    return QStringLiteral("h_tabel production %1 %2 %3 %4").arg(workerId).arg(shift).arg(date.month()).arg(date.year());
}

void UpdateProductionDayCell(int workerId, int shift, const QDate& date, DayCellRow row)
{
    const QString worker = QString::number(workerId);
    const QString shiftText = QString::number(shift);
    const QString month = QString::number(date.month());
    const QString year = QString::number(date.year());
    const QString day = QString::number(date.day());
    DayCellStatements cell;
    cell.rowLockKey = ProductionDayRowLockKey(workerId, shift, date);
    cell.rowCountSql = QStringLiteral("select count(w_id) as cnt from accounts_dep.h_tabel where w_id=") + worker
                       + QStringLiteral(" and smena=") + shiftText + QStringLiteral(" and month=") + month
                       + QStringLiteral(" and year=") + year;
    cell.hoursSql = QStringLiteral("select sum(time) as tim from accounts_dep.smena where w_id=") + worker
                    + QStringLiteral(" and smena=") + shiftText + QStringLiteral(" and data=to_date('") + db::dateText(date)
                    + QStringLiteral("', 'DD.MM.YYYY') group by w_id, smena, data");
    cell.updateSql = [&](const QString& hours) {
        return QStringLiteral("update accounts_dep.h_tabel set d") + day + QLatin1Char('=') + hours
               + QStringLiteral(" where w_id=") + worker + QStringLiteral(" and smena=") + shiftText
               + QStringLiteral(" and month=") + month + QStringLiteral(" and year=") + year;
    };
    cell.insertSql = [&](const QString& hours) {
        return QStringLiteral("insert into accounts_dep.h_tabel(smena, w_id, month, year, d") + day
               + QStringLiteral(") values(") + shiftText + QStringLiteral(", ") + worker + QStringLiteral(", ") + month
               + QStringLiteral(", ") + year + QStringLiteral(", ") + hours + QLatin1Char(')');
    };
    UpdateDayCell(cell, row);
}

void UpdateProductionDayCellsAfterSave(const ProductionDay& saved, const std::optional<ProductionDay>& left)
{
    QStringList keys{ProductionDayRowLockKey(saved.workerId, saved.shift, saved.date)};
    if (left)
        keys << ProductionDayRowLockKey(left->workerId, left->shift, left->date);
    LockDayRows(keys);

    UpdateProductionDayCell(saved.workerId, saved.shift, saved.date, DayCellRow::CreatedWhenMissing);
    if (left && *left != saved)
        UpdateProductionDayCell(left->workerId, left->shift, left->date, DayCellRow::ExistingOnly);
}
