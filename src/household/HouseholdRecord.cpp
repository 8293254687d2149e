/*
 * Builds, as text, the statements of the household works journal and of the household time-sheet
 * cell its records add up to. A record's price comes from HouseholdPrice and is written through
 * HouseholdPriceText. DayOf gives the cell a record counts in. HouseholdDayCell bundles that
 * cell's lock keys, count, hours, update and insert statements for the shared day-cell code.
 */
#include "HouseholdRecord.h"

#include "platform/data/SqlText.h"
#include "platform/data/Values.h"

namespace {

QString number(qint64 n)
{
    return QString::number(n);
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

double HouseholdPrice(double normPrice, bool holiday, bool night)
{
    // Multiplying in this order gives, for a norm price of 100, 200 on a day off, 120 at night and
    // 240 for a day-off night.
    double price = normPrice;
    if (holiday)
        price *= 2;
    if (night)
        price *= 1.2;
    return price;
}

QString HouseholdPriceText(double price)
{
    // The machine's number format may use a comma as the decimal separator, which SQL would not
    // read as a number: "12,5" becomes "12.5".
    return db::floatToStr(price).replace(QLatin1Char(','), QLatin1Char('.'));
}

QString InsertHouseholdRecordSql(const HouseholdRecord& r)
{
    // i_mnth and i_year are taken from the record's date, and every record gets the same shift,
    // kHouseholdShift.
    return QStringLiteral(
               "INSERT INTO accounts_dep.fatigue(id_nom, id_o, id_p, d_date, i_mnth, i_year, i_smena, cnt, price, "
               "i_holiday, i_night)VALUES(")
        + number(r.groupId) + QStringLiteral(", ") + number(r.kind) + QStringLiteral(" ,") + number(r.workerId)
        + QStringLiteral(", '") + db::dateText(r.date) + QStringLiteral("', ") + number(r.date.month())
        + QStringLiteral(", ") + number(r.date.year()) + QStringLiteral(", ") + number(kHouseholdShift)
        + QStringLiteral(", ") + number(r.hours) + QStringLiteral(", ") + HouseholdPriceText(r.price)
        + QStringLiteral(", ") + flag(r.holiday) + QStringLiteral(", ") + flag(r.night) + QStringLiteral(")");
}

QString UpdateHouseholdRecordSql(const HouseholdRecord& r, int id)
{
    // d_date, i_mnth, i_year and i_smena are not in the SET list, so a change never moves the
    // record to another day.
    return QStringLiteral("UPDATE accounts_dep.fatigue SET id_nom=") + number(r.groupId) + QStringLiteral(", id_o=")
        + number(r.kind) + QStringLiteral(", id_p=") + number(r.workerId) + QStringLiteral(", cnt=") + number(r.hours)
        + QStringLiteral(", price=") + HouseholdPriceText(r.price) + QStringLiteral(", i_holiday=") + flag(r.holiday)
        + QStringLiteral(", i_night=") + flag(r.night) + QStringLiteral(" where id=") + number(id);
}

QString DeleteHouseholdRecordSql(int id)
{
    return QStringLiteral("delete from accounts_dep.fatigue where id=") + number(id);
}

QStringList HouseholdRecordColumns()
{
    return {QStringLiteral("id_p"),  QStringLiteral("id_o"),      QStringLiteral("id_nom"), QStringLiteral("cnt"),
            QStringLiteral("price"), QStringLiteral("i_holiday"), QStringLiteral("i_night")};
}

QString HouseholdRecordRowSql(int id)
{
    // d_date is appended after the dialog's columns, so the row also tells which day the record
    // stands on.
    return QStringLiteral("select ") + HouseholdRecordColumns().join(QStringLiteral(", "))
           + QStringLiteral(", d_date from accounts_dep.fatigue where id=") + number(id);
}

QString HouseholdRecordPlaceSql(int id)
{
    return HouseholdRecordRowSql(id) + QStringLiteral(" for update");
}

QString RecalculateAveragePriceSql(int month, int year)
{
    // The month's range ends at the first of the next month, so December wraps: month 12 of year Y
    // runs to month 1 of year Y+1.
    const int nextMonth = month == 12 ? 1 : month + 1;
    const int nextYear = month == 12 ? year + 1 : year;
    // For each average-piecework record f of the month, the worker's shift rows in the range are
    // summed as good pieces (kol_vo - brak) times price, scaled by 1 + i_holiday + 0.2 × i_night,
    // then divided by the summed time. For example, 1000 of piecework money over 50 hours gives
    // 20, or 40 for a day-off record. A zero time sum gives 0, and a worker with no shift rows
    // also gets 0 through the outer coalesce.
    return QStringLiteral(
               "UPDATE accounts_dep.fatigue f SET price=coalesce((select case when "
               "coalesce(sum(s.time),0)::numeric(10,2)=0 then 0 else  "
               "coalesce(sum((s.kol_vo-s.brak)*(s.cena+s.cena*f.i_holiday+s.cena*f.i_night*0.2))/sum(time),0)"
               "::numeric(10,2) end as price  from accounts_dep.smena s, accounts_dep.person p where  s.data<'")
        + db::firstOfMonthText(nextMonth, nextYear) + QStringLiteral("' and s.data>='")
        + db::firstOfMonthText(month, year)
        + QStringLiteral("' and p.id=s.w_id and p.id=f.id_p group by p.id order by fio),0) where i_mnth = ")
        + number(month) + QStringLiteral(" and i_year = ") + number(year) + QStringLiteral(" and id_o =")
        + number(kAveragePiecework);
}

HouseholdDay DayOf(const HouseholdRecord& r)
{
    // The cell key is the worker, kind, night flag, group and date, so records differing in any of
    // these count in different cells.
    return HouseholdDay{r.workerId, r.kind, r.night, r.groupId, r.date};
}

QString HouseholdRowCountSql(const HouseholdDay& d)
{
    // Counts the time-sheet rows of the cell's worker, kind, month, year, group and night flag;
    // the day itself is a column, not part of the match.
    return QStringLiteral("select count(w_id) as cnt from accounts_dep.h_tabel where w_id=") + number(d.workerId)
        + QStringLiteral(" and i_type=") + number(d.kind) + QStringLiteral(" and month=") + number(d.date.month())
        + QStringLiteral(" and year=") + number(d.date.year()) + QStringLiteral(" and id_nom=") + number(d.groupId)
        + QStringLiteral(" and i_night=") + flag(d.night);
}

QString HouseholdHoursSql(const HouseholdDay& d)
{
    // The date text is parsed back with the DD.MM.YYYY pattern. Grouping by worker and date leaves
    // at most one row, and none once no matching record remains on that day.
    return QStringLiteral("select sum(f.cnt) as tim from accounts_dep.fatigue f where f.id_p =") + number(d.workerId)
        + QStringLiteral("  and f.id_o=") + number(d.kind) + QStringLiteral(" and i_night=") + flag(d.night)
        + QStringLiteral(" and id_nom=") + number(d.groupId) + QStringLiteral(" and f.d_date =to_date('")
        + db::dateText(d.date) + QStringLiteral("', 'DD.MM.YYYY') group by f.id_p, f.d_date");
}

QString HouseholdCellUpdateSql(const HouseholdDay& d, const QString& hours)
{
    // The day picks the column, so a record on the 7th updates d7 of the month's row.
    return QStringLiteral("update accounts_dep.h_tabel set d") + number(d.date.day()) + QLatin1Char('=') + hours
        + QStringLiteral(" where w_id=") + number(d.workerId) + QStringLiteral(" and i_type=") + number(d.kind)
        + QStringLiteral(" and month=") + number(d.date.month()) + QStringLiteral(" and year=") + number(d.date.year())
        + QStringLiteral(" and i_night=") + flag(d.night) + QStringLiteral(" and id_nom=") + number(d.groupId);
}

QString HouseholdRowInsertSql(const HouseholdDay& d, const QString& hours)
{
    // A new row gets only the one day column filled; the other day columns are left to the table's
    // defaults.
    return QStringLiteral("insert into accounts_dep.h_tabel(i_type, w_id, month, year, d") + number(d.date.day())
        + QStringLiteral(", i_night, id_nom) ") + QStringLiteral("values(") + number(d.kind) + QStringLiteral(", ")
        + number(d.workerId) + QStringLiteral(", ") + number(d.date.month()) + QStringLiteral(", ")
        + number(d.date.year()) + QStringLiteral(", ") + hours + QStringLiteral(", ") + flag(d.night)
        + QStringLiteral(", ") + number(d.groupId) + QStringLiteral(")");
}

DayCellStatements HouseholdDayCell(const HouseholdDay& day)
{
    DayCellStatements cell;
    cell.rowLockKey = HouseholdDayRowLockKey(day);
    cell.monthLockKey = HouseholdMonthLockKey(day.date.month(), day.date.year());
    cell.rowCountSql = HouseholdRowCountSql(day);
    cell.hoursSql = HouseholdHoursSql(day);
    // The lambdas capture the day by value, so the statements can be built later, after the
    // caller's HouseholdDay is gone.
    cell.updateSql = [day](const QString& hours) { return HouseholdCellUpdateSql(day, hours); };
    cell.insertSql = [day](const QString& hours) { return HouseholdRowInsertSql(day, hours); };
    return cell;
}
