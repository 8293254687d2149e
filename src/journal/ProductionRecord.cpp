/*
 * Builds the SQL text for production records (`smena`) and for their time-sheet rows (`h_tabel`),
 * with every value written into the statement as text, and computes prices. The record statements
 * take their fields from ProductionRecord. The time-sheet statements key a row by worker, shift,
 * month and year and address the day's cell as the column `d` plus the day number.
 */
#include "ProductionRecord.h"

#include "platform/data/SqlText.h"
#include "platform/data/Values.h"

double RaisedPrice(double basePrice, bool dayOff, int shift)
{
    // The day-off and shift surcharges multiply: base 10 on a day off in shift 3 gives 10 × 2 ×
    // 1.2 = 24, and in shift 4 gives 30. Other shifts keep the base.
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
    // Upper-casing first makes the match ignore case.
    return operationText.toUpper().contains(QStringLiteral("КРАСКА"));
}

QString DuplicateCountSql(const ProductionRecord& r, int excludedId)
{
    // Counts records with the same worker, operation, item, date, shift and colour. An
    // `excludedId` of 0 counts all of them; otherwise the record being edited is left out so that
    // it does not count as its own duplicate.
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
    // Built from the same six fields as the duplicate count, so two saves of the same combination
    // share one key.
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
    // Besides the record's fields, it writes today's date as the entry date, "no" into `ok`, and 0
    // into the prize, document and use columns.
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
    // An update also resets the prize, document and use columns to 0 and stamps today's date as
    // the entry date.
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

QString DeleteRecordSql(int id)
{
    return QStringLiteral("delete from accounts_dep.smena where id=") + QString::number(id);
}

QStringList RecordColumns()
{
    // The columns shared by the locked read and the dialog read.
    return {QStringLiteral("w_id"),   QStringLiteral("i_id"), QStringLiteral("o_id"),  QStringLiteral("cena"),
            QStringLiteral("kol_vo"), QStringLiteral("brak"), QStringLiteral("data"),  QStringLiteral("smena"),
            QStringLiteral("color"),  QStringLiteral("time")};
}

QString LockedRecordSql(int id)
{
    // "for update" locks the row until the caller's transaction ends.
    return QStringLiteral("select ") + RecordColumns().join(QStringLiteral(", "))
           + QStringLiteral(" from accounts_dep.smena where id=%1 for update").arg(id);
}

QString RecordForDialogSql(int id)
{
    // Left joins keep the record even when its person, product or operation is missing; those
    // names are then NULL.
    return QStringLiteral("select smena.id, smena.") + RecordColumns().join(QStringLiteral(", smena."))
           + QStringLiteral(", person.s_caption fio, izdel.marka, vid_oper.vid, oper.naimen from accounts_dep.smena "
                            "left join cmn_contractor.person person on person.id=smena.w_id "
                            "left join accounts_dep.izdel on izdel.id=smena.i_id "
                            "left join accounts_dep.oper on oper.id=smena.o_id "
                            "left join accounts_dep.vid_oper on vid_oper.id=oper.vid where smena.id=%1")
                 .arg(id);
}

QString LowestNormPriceSql(int operationId)
{
    // Gives NULL when the operation has no norms.
    return QStringLiteral("select min(price) as cena from accounts_dep.norm where o_id=") + QString::number(operationId);
}

QString ProductMarkSql(int itemId)
{
    return QStringLiteral("select marka from accounts_dep.izdel where id=") + QString::number(itemId);
}

namespace {

// "w_id=… and smena=… and month=… and year=…": the key of a worker's production row.
QString dayRowKey(const ProductionDay& d)
{
    // For worker 7 in shift 2 in month 3, this gives "w_id=7 and smena=2 and month=3 and year="
    // followed by the year.
    return QStringLiteral("w_id=%1 and smena=%2 and month=%3 and year=%4")
        .arg(d.workerId)
        .arg(d.shift)
        .arg(d.date.month())
        .arg(d.date.year());
}

}  // namespace

QString DayRowCountSql(const ProductionDay& d)
{
    return QStringLiteral("select count(w_id) as cnt from accounts_dep.h_tabel where ") + dayRowKey(d);
}

QString DayHoursSql(const ProductionDay& d)
{
    // Grouping on the filter's own fields yields one row, or no row when the day has no records.
    return QStringLiteral("select sum(time) as tim from accounts_dep.smena where w_id=%1 and smena=%2 and "
                          "data=to_date('%3', 'DD.MM.YYYY') group by w_id, smena, data")
        .arg(QString::number(d.workerId), QString::number(d.shift), db::dateText(d.date));
}

QString UpdateDayCellSql(const ProductionDay& d, const QString& hours)
{
    // The day number selects the column: day 9 writes `d9`.
    return QStringLiteral("update accounts_dep.h_tabel set d%1=%2 where ").arg(QString::number(d.date.day()), hours)
           + dayRowKey(d);
}

QString InsertDayRowSql(const ProductionDay& d, const QString& hours)
{
    // A new row gets only that day's cell; its other day columns are not set by this statement.
    return QStringLiteral("insert into accounts_dep.h_tabel(smena, w_id, month, year, d%1) values(%2, %3, %4, %5, %6)")
        .arg(QString::number(d.date.day()), QString::number(d.shift), QString::number(d.workerId),
             QString::number(d.date.month()), QString::number(d.date.year()), hours);
}
