/*
 * Builds the shift sheet's statements: the printed sheet's query as fixed lines, and the
 * production rebuild. The rebuild deletes the month's shift rows, collects each day's hours per
 * shift and worker into a temporary table, and inserts one row per shift and worker from it. All
 * of this runs between the history entry's opening and closing.
 */
#include "ShiftSheetStatements.h"

#include "MonthSheetStatements.h"
#include "base/ChangeHistory.h"
#include "base/TimeSheetKeys.h"
#include "platform/data/SqlText.h"

#include <QDate>

QStringList PrintedSheetLines()
{
    // The person is joined through s_code cast to t_integer against h_tabel.w_id.
    return {
        QStringLiteral("select person.s_caption fio,sum(d1) as sd1,sum(d2) as sd2,sum(d3) as sd3,sum(d4) as sd4,"),
        QStringLiteral("sum(d5) as sd5,sum(d6) as sd6,sum(d7) as sd7,sum(d8) as sd8,sum(d9) as sd9,"),
        QStringLiteral("sum(d10) as sd10,sum(d11) as sd11,sum(d12) as sd12,sum(d13) as sd13,"),
        QStringLiteral("sum(d14) as sd14,sum(d15) as sd15,sum(d16) as sd16,sum(d17) as sd17,"),
        QStringLiteral("sum(d18) as sd18,sum(d19) as sd19,sum(d20) as sd20,sum(d21) as sd21,"),
        QStringLiteral("sum(d22) as sd22,sum(d23) as sd23,sum(d24) as sd24,sum(d25) as sd25,"),
        QStringLiteral("sum(d26) as sd26,sum(d27) as sd27,sum(d28) as sd28,sum(d29) as sd29,"),
        QStringLiteral(
            "sum(d30) as sd30,sum(d31) as sd31 from accounts_dep.h_tabel, cmn_contractor.person person where"),
        QStringLiteral("h_tabel.w_id=person.s_code::t_integer and month=:mnth and"),
        // Grouped by the person as well as by the name: two workers of one name are two lines.
        QStringLiteral("year=:yea group by person.id, fio order by fio, person.id"),
    };
}

QString BeginProductionRebuildSql(int month, int year)
{
    return BeginRebuildSummarySql(QStringLiteral("h_tabel"), month, year,
                                  QStringLiteral("Перестроение табеля по сменам"));
}

QString DeleteProductionRowsSql(int month, int year)
{
    // Unlike the household rebuild, production rows are all deleted and written again rather than
    // compared; smena>0 spares the household rows.
    return QStringLiteral("delete from accounts_dep.h_tabel where smena>0 and month=%1 and year=%2")
        .arg(month)
        .arg(year);
}

namespace {

// A name of its own, apart from the household rebuild's tables.
const QString kDaySums = QStringLiteral("production_day_sums");

}  // namespace

QString CreateDaySumsSql()
{
    return QStringLiteral("create temp table %1(smena integer, w_id integer, day integer, tim bigint) on commit drop")
        .arg(kDaySums);
}

QString CollectDaySumsSql(int day, int month, int year)
{
    // Only records of one date are read, so each call adds at most one sum per shift and worker
    // for that day.
    return QStringLiteral(
               "insert into %1 select smena, w_id, %2, coalesce(sum(time), 0) from accounts_dep.smena "
               "where data=to_date('%3', 'DD.MM.YYYY') and smena>0 and w_id is not null group by smena, w_id")
        .arg(kDaySums)
        .arg(day)
        .arg(db::dateText(QDate(year, month, day)));
}

QString InsertProductionRowsSql(int month, int year)
{
    // The day cells are unnamed because the insert's column list names them; both lists run d1 …
    // d31 in order.
    return QStringLiteral(
               "insert into accounts_dep.h_tabel(smena, w_id, month, year, %1) select smena, w_id, %2, %3, %4 "
               "from %5 group by smena, w_id")
        .arg(DayCellColumns())
        .arg(month)
        .arg(year)
        .arg(DayCellsOfDaySums(), kDaySums);
}

MonthRebuild ProductionRebuild(int month, int year)
{
    MonthRebuild rebuild;
    rebuild.monthLockKey = ProductionMonthLockKey(month, year);
    rebuild.days = QDate(year, month, 1).daysInMonth();
    // The delete sits in prepare within the same transaction as the insert, so a failed rebuild
    // leaves the old rows.
    rebuild.prepare =
        QStringList{BeginProductionRebuildSql(month, year), DeleteProductionRowsSql(month, year), CreateDaySumsSql()};
    rebuild.collectDay = [month, year](int day) { return CollectDaySumsSql(day, month, year); };
    rebuild.finish = QStringList{InsertProductionRowsSql(month, year), EndSummarySql()};
    return rebuild;
}

QStringList RebuildStatements(int month, int year)
{
    return ProductionRebuild(month, year).statements();
}
