#include "ProductionDayCell.h"

#include "app/Unit6.h"
#include "platform/data/SqlText.h"

void UpdateProductionDayCell(int workerId, int shift, const QDate& date)
{
    TDataModule6& dm = *DataModule6;
    const QString worker = QString::number(workerId);
    const QString shiftText = QString::number(shift);
    dm.ADO_DB.lockKey(QStringLiteral("h_tabel production %1 %2 %3 %4")
                          .arg(worker, shiftText)
                          .arg(date.month())
                          .arg(date.year()));

    dm.Control.close();
    dm.Control.sql().clear();
    dm.Control.sql().add(QStringLiteral("select sum(time) as tim from accounts_dep.smena where w_id=") + worker
                         + QStringLiteral(" and smena=") + shiftText + QStringLiteral(" and data=to_date('")
                         + db::dateText(date) + QStringLiteral("', 'DD.MM.YYYY') group by w_id, smena, data"));
    dm.Control.open();
    const int tim = dm.Control.field(QStringLiteral("tim")).asInteger();
    dm.Control.close();

    const QString hours = tim != 0 ? QString::number(tim) : QStringLiteral("NULL");
    dm.H_Tabel_ins.sql().clear();
    dm.H_Tabel_ins.sql().add(QStringLiteral("update accounts_dep.h_tabel set d") + QString::number(date.day())
                             + QLatin1Char('=') + hours + QStringLiteral(" where w_id=") + worker
                             + QStringLiteral(" and smena=") + shiftText + QStringLiteral(" and month=")
                             + QString::number(date.month()) + QStringLiteral(" and year=")
                             + QString::number(date.year()));
    dm.H_Tabel_ins.execute();
}
