#include "ProductionRecord.h"

#include "platform/data/SqlText.h"
#include "platform/data/Values.h"

double RaisedPrice(double basePrice, bool dayOff, int shift)
{
    double price = basePrice;
    if (dayOff)
        price *= 2;
    if (shift == 3)
        price *= 1.2;
    else if (shift == 4)
        price *= 1.5;
    return price;
}

QString PriceText(double price)
{
    // Whatever separator a number format of the system might give, the statement takes a point.
    return db::floatToStr(db::roundTo(price, 4)).replace(QLatin1Char(','), QLatin1Char('.'));
}

bool IsPaintOperation(const QString& operationText)
{
    return operationText.toUpper().contains(QStringLiteral("КРАСКА"));
}

QString DuplicateCountSql(const ProductionRecord& r, int excludedId)
{
    QString sql = QStringLiteral("select count(id) as cnt from accounts_dep.SMENA where w_id=") + QString::number(r.workerId)
                  + QStringLiteral(" and o_id=") + QString::number(r.operId) + QStringLiteral(" and i_id=")
                  + QString::number(r.itemId) + QStringLiteral(" and data=to_date('") + db::dateText(r.date)
                  + QStringLiteral("', 'DD.MM.YYYY') and smena=") + QString::number(r.shift);
    if (excludedId != 0)
        sql += QStringLiteral(" and id<>") + QString::number(excludedId);
    return sql + QStringLiteral(" and color=") + QString::number(r.color);
}

QString RecordLockKey(const ProductionRecord& r)
{
    return QStringLiteral("smena record %1 %2 %3 %4 %5 %6")
        .arg(r.workerId)
        .arg(r.operId)
        .arg(r.itemId)
        .arg(db::dateText(r.date))
        .arg(r.shift)
        .arg(r.color);
}

QString InsertRecordSql(const ProductionRecord& r, const QDate& today)
{
    return QStringLiteral("insert into accounts_dep.SMENA(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time, "
                          "vvod,ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use) values(")
           + QString::number(r.workerId) + QStringLiteral(", ") + QString::number(r.itemId) + QStringLiteral(", ")
           + QString::number(r.operId) + QStringLiteral(", ") + PriceText(r.unitPrice) + QStringLiteral(",")
           + QString::number(r.quantity) + QStringLiteral(", ") + QString::number(r.rejects) + QStringLiteral(", to_date('")
           + db::dateText(r.date) + QStringLiteral("', 'DD.MM.YYYY HH24:MI:SS'), ") + QString::number(r.shift)
           + QStringLiteral(", ") + QString::number(r.color) + QStringLiteral(", ") + QString::number(r.hours)
           + QStringLiteral(", '") + db::dateText(today) + QStringLiteral("', '") + QStringLiteral("no")
           + QStringLiteral("', 0, ") + QStringLiteral("0, 0, 0, 0, 0") + QStringLiteral(")");
}

QString UpdateRecordSql(const ProductionRecord& r, const QDate& today, int id)
{
    return QStringLiteral("update accounts_dep.SMENA set w_id=") + QString::number(r.workerId) + QStringLiteral(", i_id=")
           + QString::number(r.itemId) + QStringLiteral(", o_id=") + QString::number(r.operId) + QStringLiteral(", cena=")
           + PriceText(r.unitPrice) + QStringLiteral(", kol_vo=") + QString::number(r.quantity)
           + QStringLiteral(", brak=") + QString::number(r.rejects) + QStringLiteral(", data=to_date('")
           + db::dateText(r.date) + QStringLiteral("', 'DD.MM.YYYY'), smena=") + QString::number(r.shift)
           + QStringLiteral(", color=") + QString::number(r.color) + QStringLiteral(", time=") + QString::number(r.hours)
           + QStringLiteral(", vvod='") + db::dateText(today) + QStringLiteral("', prize=0, id_doc=") + QStringLiteral("0")
           + QStringLiteral(", id_doc_item=0, f_gds_qty_use=0, id_gds_use=0, id_cons_use=0") + QStringLiteral(" where id=")
           + QString::number(id);
}
