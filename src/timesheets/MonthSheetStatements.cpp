/*
 * Builds the monthly sheets' statements as SQL text. The sheet queries are a head, the 31 day sums
 * and a tail, with the period left to parameters. The household rebuild's statements carry month,
 * year and dates written in. The rebuild collects each day's hours per key into a temporary table,
 * pivots them into one row per key, then brings the month's household rows into line by deleting,
 * updating and inserting. HouseholdRebuild packs these steps into a MonthRebuild; both temporary
 * tables are dropped at commit, so they live only inside the rebuild's transaction.
 */
#include "MonthSheetStatements.h"

#include "base/ChangeHistory.h"
#include "base/TimeSheetKeys.h"
#include "platform/data/SqlText.h"

#include <QDate>

namespace {

// The temporary tables' names, shared by the statements that create, fill and read them.
const QString kHouseholdDaySums = QStringLiteral("household_day_sums");
const QString kHouseholdRows = QStringLiteral("household_rows");

// A row of the month (h) and a row made of the day sums (r) with one key: worker, kind, night
// flag and group, an empty group matching an empty one.
const QString kSameHouseholdRow = QStringLiteral(
    "h.w_id=r.w_id and h.i_type=r.i_type and h.i_night=r.i_night and coalesce(h.id_nom, -1)=coalesce(r.id_nom, -1)");

// The month's household rows.
QString householdMonth(int month, int year)
{
    // smena=0 keeps the rebuild's delete, update and existence tests off production rows; 3 and
    // 2024 give "h.smena=0 and h.month=3 and h.year=2024".
    return QStringLiteral("h.smena=0 and h.month=%1 and h.year=%2").arg(month).arg(year);
}

// The lines of a sheet query with the day sums between its head and its tail.
QStringList withDaySums(QStringList head, bool commaAfterLast, const QStringList& tail)
{
    // With commaAfterLast false the d31 sum ends without a comma, so the tail's from clause
    // follows it directly.
    return head << DaySumLines(commaAfterLast) << tail;
}

}  // namespace

QString YearListSql(int currentYear)
{
    // union drops duplicates: rows in 2023 and 2024 with 2024 current give 2023 and 2024 once
    // each.
    return QStringLiteral(
               "select distinct ht.year from accounts_dep.h_tabel ht where ht.year is not null union select %1 "
               "order by year")
        .arg(currentYear);
}

QStringList DaySumLines(bool commaAfterLast)
{
    QStringList lines;
    // The first arg fills both %1, the summed cell and its alias, and the second fills %2. That is
    // a comma on days 1 … 30, and on day 31 only when asked.
    for (int day = 1; day <= 31; ++day)
        lines << QStringLiteral("sum(h.d%1)\tas\td%1%2")
                     .arg(day)
                     .arg(day < 31 || commaAfterLast ? QStringLiteral(",") : QString());
    return lines;
}

QStringList PieceworkSheetLines()
{
    // The correlated subqueries take the worker's records from :d_date2 (the 1st, inclusive) to
    // :d_date1 (the next 1st, exclusive). average_price is 0 when the hours sum to 0 or to
    // nothing, so it never divides by zero.
    return withDaySums(
        {
            QStringLiteral("select p.s_caption fio, p.id,h.i_type,"),
            QStringLiteral("(select sum(s.time) from accounts_dep.smena s where s.data<:d_date1 and s.data>=:d_date2 "
                           "and s.w_id=p.id) i_time,"),
            QStringLiteral("(select sum((s.kol_vo-s.brak)*s.cena)::numeric(10,2)from accounts_dep.smena s where "
                           "s.data<:d_date3 and s.data>=:d_date4 and s.w_id=p.id) f_price,"),
            QStringLiteral("(select case when coalesce(sum(s.time),0)::numeric(10,2)=0 then 0 else "
                           "coalesce(sum((s.kol_vo-s.brak)*s.cena)/sum(time),0)::numeric(10,2) end from "
                           "accounts_dep.smena s where s.data<:d_date5 and s.data>=:d_date6 and s.w_id=p.id) "
                           "average_price,"),
        },
        false,
        {
            QStringLiteral("from  cmn_contractor.person p, accounts_dep.h_tabel h"),
            QStringLiteral("where h.year=:i_year and h.month=:i_month and h.w_id=p.id and i_type=0"),
            QStringLiteral("group by p.id, p.s_caption, h.i_type"),
            QStringLiteral("order by fio"),
        });
}

QStringList HouseholdSheetLines(int kind)
{
    // The kind is written in as a number, used for f.id_o in the totals and for i_type in the
    // filter. Matching f.i_night to h.i_night gives a worker's day and night lines their own
    // totals.
    const QString k = QString::number(kind);
    return withDaySums(
        {
            QStringLiteral("select p.s_caption fio, p.id,h.i_type, case when h.i_night=0 then 'дн.' else 'ноч.' end "
                           "as s_night, h.i_night,"),
            QStringLiteral("(select sum(f.cnt) from accounts_dep.fatigue f where f.d_date<:d_date1 and "
                           "f.d_date>=:d_date2 and f.id_p=p.id and f.id_o=%1 and f.i_night=h.i_night) i_time,")
                .arg(k),
            QStringLiteral("(select sum(f.cnt*f.price)::numeric(10,2) from accounts_dep.fatigue f where "
                           "f.d_date<:d_date3 and f.d_date>=:d_date4 and f.id_p=p.id and f.id_o=%1 and "
                           "f.i_night=h.i_night) f_price,")
                .arg(k),
            QStringLiteral("(select case when coalesce(sum(f.cnt),0)::numeric(10,2)=0 then 0 else "
                           "coalesce(sum((f.cnt*f.price))/sum(f.cnt),0)::numeric(10,2) end "),
            QStringLiteral("from accounts_dep.fatigue f where f.d_date<:d_date5 and f.d_date>=:d_date6 and "
                           "f.id_p=p.id and f.id_o=%1 and f.i_night=h.i_night) average_price,")
                .arg(k),
        },
        false,
        {
            QStringLiteral("from  cmn_contractor.person p, accounts_dep.h_tabel h"),
            QStringLiteral("where h.year=:i_year and h.month=:i_month and h.w_id=p.id and i_type=%1 ").arg(k),
            QStringLiteral("group by p.id, p.s_caption, h.i_type, h.i_night"),
            QStringLiteral("order by fio"),
        });
}

QStringList GeneralSheetLines()
{
    // The household parts use :d_date7 and :d_date8, which BindMonthPeriod fills like 1 and 2.
    // With no i_type filter, every row kind of the month is summed.
    return withDaySums(
        {
            QStringLiteral("select p.s_caption fio, p.id,"),
            QStringLiteral("coalesce((select sum(s.time) from accounts_dep.smena s where s.data<:d_date1 and "
                           "s.data>=:d_date2 and s.w_id=p.id),0)+"),
            QStringLiteral("coalesce((select sum(f.cnt) from accounts_dep.fatigue f where f.d_date<:d_date7 and "
                           "f.d_date>=:d_date8 and f.id_p=p.id),0) i_time,"),
            QStringLiteral("coalesce((select sum((s.kol_vo-s.brak)*s.cena)::numeric(10,2)from accounts_dep.smena s "
                           "where s.data<:d_date3 and s.data>=:d_date4 and s.w_id=p.id),0)+ "),
            QStringLiteral("coalesce((select sum(f.cnt*f.price)::numeric(10,2)from accounts_dep.fatigue f where "
                           "f.d_date<:d_date5 and f.d_date>=:d_date6 and f.id_p=p.id),0) f_price,"),
        },
        false,
        {
            QStringLiteral("from  cmn_contractor.person p, accounts_dep.h_tabel h"),
            QStringLiteral("where h.year=:i_year and h.month=:i_month and h.w_id=p.id"),
            QStringLiteral("group by p.id, p.s_caption"),
            QStringLiteral("order by fio"),
            QString(),
        });
}

QString PieceworkTotalSql()
{
    // Only records with s.cena>0 and s.kol_vo>0 count; with none in the period the sum is null.
    return QStringLiteral(
        "select sum((s.kol_vo-s.brak)*s.cena)::numeric(100,2) as price from accounts_dep.smena s where "
        "s.data<:d_date1 and s.data>=:d_date2 and s.cena>0 and s.kol_vo>0");
}

QString HouseholdTotalSql(int kind)
{
    return QStringLiteral(
               "select sum(f.cnt*f.price)::numeric(100,2) as price from accounts_dep.fatigue f where "
               "f.d_date<:d_date1 and f.d_date>=:d_date2 and f.cnt>0 and f.price>0 and f.id_o=%1")
        .arg(kind);
}

QStringList AllTotalLines()
{
    // The two parts are added before the cast, and null plus a number is null in SQL, so a part
    // with no record empties the total.
    return {
        QStringLiteral("select("),
        QStringLiteral("((select sum((s.kol_vo-s.brak)*s.cena) from accounts_dep.smena s where s.data<:d_date1 and "
                       "s.data>=:d_date2 and s.cena>0 and s.kol_vo>0)+"),
        QStringLiteral("(select sum(f.cnt*f.price) from accounts_dep.fatigue f where f.d_date<:d_date3 and "
                       "f.d_date>=:d_date4 and f.cnt>0 and f.price>0))::numeric(20,2)) price"),
    };
}

// ---- the household rebuild ------------------------------------------------------------------

QString CreateHouseholdDaySumsSql()
{
    return QStringLiteral(
               "create temp table %1(w_id integer, i_type integer, i_night integer, id_nom numeric(15,0), day "
               "integer, tim bigint) on commit drop")
        .arg(kHouseholdDaySums);
}

QString CollectHouseholdDaySumsSql(int day, int month, int year)
{
    // One insert per day; the date goes in as text read with the DD.MM.YYYY pattern. A null night
    // flag is grouped as 0, so it shares a row with flag 0, and records without a group form one
    // group.
    return QStringLiteral(
               "insert into %1 select id_p, id_o, coalesce(i_night, 0), id_nom, %2, coalesce(sum(cnt), 0) from "
               "accounts_dep.fatigue where d_date=to_date('%3', 'DD.MM.YYYY') and id_p is not null and id_o is not "
               "null group by id_p, id_o, coalesce(i_night, 0), id_nom")
        .arg(kHouseholdDaySums)
        .arg(day)
        .arg(db::dateText(QDate(year, month, day)));
}

QString CreateHouseholdRowsSql()
{
    // Named cells d1 … d31 give the create-as-select its columns. A day with no collected sum,
    // such as one past the month's end, is null.
    return QStringLiteral(
               "create temp table %1 on commit drop as select w_id, i_type, i_night, id_nom, %2 from %3 group by "
               "w_id, i_type, i_night, id_nom")
        .arg(kHouseholdRows, DayCellsOfDaySums(true), kHouseholdDaySums);
}

QString DeleteLeftHouseholdRowsSql(int month, int year)
{
    // coalesce(id_nom, -1) in the key lets a row without a group match a made row without a group,
    // which equality on null would not.
    return QStringLiteral("delete from accounts_dep.h_tabel h where %1 and not exists (select 1 from %2 r where %3)")
        .arg(householdMonth(month, year), kHouseholdRows, kSameHouseholdRow);
}

QString UpdateChangedHouseholdRowsSql(int month, int year)
{
    QStringList cells;
    QStringList rowCells;
    QStringList madeCells;
    for (int day = 1; day <= 31; ++day) {
        cells << QStringLiteral("d%1=r.d%1").arg(day);
        rowCells << QStringLiteral("h.d%1").arg(day);
        madeCells << QStringLiteral("r.d%1").arg(day);
    }
    // is distinct from treats two nulls as equal, so only changed rows are written. h.d3 null
    // against r.d3 null is no change; h.d3 null against r.d3 = 0 is a change.
    return QStringLiteral(
               "update accounts_dep.h_tabel h set %1 from %2 r where %3 and %4 and (%5) is distinct from (%6)")
        .arg(cells.join(QStringLiteral(", ")), kHouseholdRows, householdMonth(month, year), kSameHouseholdRow,
             rowCells.join(QStringLiteral(", ")), madeCells.join(QStringLiteral(", ")));
}

QString InsertMissingHouseholdRowsSql(int month, int year)
{
    QStringList madeCells;
    for (int day = 1; day <= 31; ++day)
        madeCells << QStringLiteral("r.d%1").arg(day);
    // Single args fill %1, %2 and %3, then the multi-arg call fills %4 … %7 in order; the column
    // list and madeCells must keep the same day order. Keys the month already has are skipped, so
    // rows kept by the delete are not doubled.
    return QStringLiteral(
               "insert into accounts_dep.h_tabel(i_type, w_id, i_night, month, year, id_nom, %1) select r.i_type, "
               "r.w_id, r.i_night, %2, %3, r.id_nom, %4 from %5 r where not exists (select 1 from "
               "accounts_dep.h_tabel h where %6 and %7)")
        .arg(DayCellColumns())
        .arg(month)
        .arg(year)
        .arg(madeCells.join(QStringLiteral(", ")), kHouseholdRows, householdMonth(month, year), kSameHouseholdRow);
}

QString BeginHouseholdRebuildSql(int month, int year)
{
    return BeginRebuildSummarySql(QStringLiteral("h_tabel"), month, year,
                                  QStringLiteral("Перестроение табеля хоз. работ"));
}

MonthRebuild HouseholdRebuild(int month, int year)
{
    MonthRebuild rebuild;
    rebuild.monthLockKey = HouseholdMonthLockKey(month, year);
    // The month's real length, e.g. 29 for February 2024 and 30 for April.
    rebuild.days = QDate(year, month, 1).daysInMonth();
    rebuild.prepare = QStringList{BeginHouseholdRebuildSql(month, year), CreateHouseholdDaySumsSql()};
    // month and year are captured by value; the statement is built for the day it is given.
    rebuild.collectDay = [month, year](int day) { return CollectHouseholdDaySumsSql(day, month, year); };
    rebuild.finish = QStringList{CreateHouseholdRowsSql(), DeleteLeftHouseholdRowsSql(month, year),
                                 UpdateChangedHouseholdRowsSql(month, year), InsertMissingHouseholdRowsSql(month, year),
                                 EndSummarySql()};
    return rebuild;
}

QString DayCellColumns()
{
    QStringList cells;
    for (int day = 1; day <= 31; ++day)
        cells << QStringLiteral("d%1").arg(day);
    return cells.join(QStringLiteral(", "));
}

QString DayCellsOfDaySums(bool named)
{
    QStringList sums;
    // max only picks a value: with each day collected once, the grouping leaves at most one sum
    // per key and day. Unnamed cells suit the inserts whose column list names them.
    for (int day = 1; day <= 31; ++day)
        sums << QStringLiteral("max(tim) filter (where day=%1)").arg(day)
                + (named ? QStringLiteral(" as d%1").arg(day) : QString());
    return sums.join(QStringLiteral(", "));
}
