/*
 * Assembles the group time-sheet statement as lines of text. First comes the select list: the
 * group's and worker's names, the day/night flag, and per-worker sums taken from the fatigue
 * records of the average-piecework operation. Then come the day sums shared with the month sheet.
 * The statement ends with the source tables, the month's filter, the grouping and the order.
 */
#include "GroupSheetStatements.h"

#include "MonthSheetStatements.h"
#include "base/TimeSheetKeys.h"

QStringList GroupSheetLines()
{
    QStringList lines{
        QString(),
        QStringLiteral("select distinct Trim(i.s_caption) as s_nom, Trim(p.s_caption) as fio, h.id_nom, "),
        QStringLiteral("case when h.i_night=0 then 'дн.' else 'ноч.' end as s_night, h.i_night,"),
        QStringLiteral("(select sum(f.cnt) from accounts_dep.fatigue f where f.d_date<:d_date1 and f.d_date>=:d_date2 "
                       "and f.id_p=p.id and f.id_o=%1 and f.i_night=h.i_night and f.id_nom=h.id_nom) i_time,")
            .arg(kAveragePiecework),
        QStringLiteral("(select sum(f.cnt*f.price)::numeric(10,2) from accounts_dep.fatigue f where "
                       "f.d_date<:d_date3 and f.d_date>=:d_date4 and f.id_p=p.id and f.id_o=%1 and "
                       "f.i_night=h.i_night and f.id_nom=h.id_nom) f_price,")
            .arg(kAveragePiecework),
        QStringLiteral("(select case when coalesce(sum(f.cnt),0)::numeric(10,2)=0 then 0 else "
                       "coalesce(sum((f.cnt*f.price))/sum(f.cnt),0)::numeric(10,2) end "),
        QStringLiteral("from accounts_dep.fatigue f where f.d_date<:d_date5 and f.d_date>=:d_date6 and f.id_p=p.id "
                       "and f.id_o=%1 and f.i_night=h.i_night) average_price,")
            .arg(kAveragePiecework),
        QStringLiteral("(select sum(coalesce(f3.cnt*f3.price,0))::numeric(10,2) from accounts_dep.fatigue f3 where "
                       "f3.d_date<:d_date7 and f3.d_date>=:d_date8 and f3.id_nom=h.id_nom and f3.id_o=%1) "
                       "f_price_nom,")
            .arg(kAveragePiecework),
    };
    // The day sums sit between the subqueries and "p.id, h.i_type", which closes the select list.
    lines << DaySumLines(true);
    lines << QStringLiteral("p.id, h.i_type\t")
          << QStringLiteral("from  cmn_contractor.person p, accounts_dep.h_tabel h, cmn_classifier.item i")
          << QStringLiteral("where h.year=:i_year and h.month=:i_month and h.w_id=p.id and i_type=%1 and h.id_nom=i.id")
                 .arg(kAveragePiecework)
          << QStringLiteral("group by p.id, p.s_caption, h.i_type, h.i_night, h.id_nom, i.s_caption")
          << QStringLiteral("order by s_nom, fio");
    return lines;
}
