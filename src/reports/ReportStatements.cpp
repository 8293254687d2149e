/*
 * Builds the SQL text of the summary reports and of their export as lists of lines, one function
 * per report, each handed to SetPeriodStatement by its form. Every statement bounds the period
 * with the named parameters :data1 and :data2. The worker statements sum the period's shift
 * records (smena) in a derived table w. They join the household records (fatigue) summed per
 * worker in separate derived tables, so each household figure is computed once per worker rather
 * than once per line. Two helpers assemble the repeated household sum expressions from a kind
 * constant and a column alias.
 */
#include "ReportStatements.h"

#include "base/TimeSheetKeys.h"

namespace {

// The whole workshop's household money of one kind in the period.
QString WorkshopHouseholdSum(int kind, const QString& name)
{
    // A scalar subquery, so the same workshop-wide value repeats on every row of the result.
    // coalesce makes a period with no records of that kind give 0.00 rather than null. The alias
    // text follows the closing parenthesis, so a caller includes the trailing comma when another
    // column comes next, as in "f_sum7_all,".
    return QStringLiteral(
               "(select coalesce(sum(f.cnt*f.price),0)::numeric(10,2) from accounts_dep.fatigue f where "
               "f.d_date<:data2 and f.d_date>=:data1 and f.id_o=%1) %2")
        .arg(kind)
        .arg(name);
}

// A worker's household money or hours (what) of one kind, by day (night 0) or by night (1).
QString HouseholdKindSum(const char* what, int kind, int night, const char* name)
{
    // Expands to a filtered aggregate, which only works inside a select over fatigue aliased f.
    // For example ("f.cnt", kAveragePiecework, 1, "f_sum8h_n") gives sum(f.cnt) filter (where
    // f.id_o=<kind> and f.i_night=1) f_sum8h_n. A worker with no matching records gets null, which
    // the outer select turns to 0 with coalesce.
    return QStringLiteral("sum(%1) filter (where f.id_o=%2 and f.i_night=%3) %4")
        .arg(QLatin1String(what))
        .arg(kind)
        .arg(night)
        .arg(QLatin1String(name));
}

}  // namespace

QStringList WorkerReportLines()
{
    // w holds the net quantity (kol_vo minus brak) and its money per worker, name, kind, product
    // kind and colour. g sums household money per worker and nomenclature group (id_nom) and
    // matches on both, so every line of a name carries its group's figures. h sums all the
    // worker's household money whatever the group. The left joins keep workers without household
    // records, their sums coalesced to 0. w_id=s_code::integer casts the person's code to compare
    // it with the worker number.
    return {
        QStringLiteral("select w.fio, w.w_id, w.kolvo, w.vid, w.summa, w.nom, w.naimen, w.color,"),
        QStringLiteral("coalesce(g.f_sum7,0)::numeric(10,2) f_sum7, coalesce(g.f_sum8,0)::numeric(10,2) f_sum8,"),
        QStringLiteral("coalesce(h.f_sum78,0)::numeric(10,2) f_sum78,"),
        WorkshopHouseholdSum(kHouseholdWorks, QStringLiteral("f_sum7_all,")),
        WorkshopHouseholdSum(kAveragePiecework, QStringLiteral("f_sum8_all")),
        QStringLiteral("from (select person.s_caption fio, smena.w_id, sum(smena.kol_vo-smena.brak)::numeric(10,2) "
                       "as kolvo, vid_oper.vid,"),
        QStringLiteral("sum((kol_vo-brak)*smena.cena)::numeric(10,2) as summa, izdel.nom, izdel.id_nom, oper.naimen, "
                       "color"),
        QStringLiteral(
            "from cmn_contractor.person person,accounts_dep.smena,accounts_dep.izdel,accounts_dep.vid_oper,"),
        QStringLiteral("accounts_dep.oper where w_id=s_code::integer and izdel.id=smena.i_id and vid_oper.id=oper.vid"),
        QStringLiteral("and oper.id=smena.o_id and smena.data<:data2 and smena.data>=:data1"),
        QStringLiteral("group by fio, izdel.nom, vid_oper.vid, smena.w_id, izdel.id_nom, oper.naimen, color) w"),
        QStringLiteral("left join (select f.id_p, f.id_nom, sum(f.cnt*f.price) filter (where f.id_o=%1) f_sum7,")
            .arg(kHouseholdWorks),
        QStringLiteral("sum(f.cnt*f.price) filter (where f.id_o=%1) f_sum8 from accounts_dep.fatigue f")
            .arg(kAveragePiecework),
        QStringLiteral("where f.d_date<:data2 and f.d_date>=:data1 group by f.id_p, f.id_nom) g "
                       "on g.id_p=w.w_id and g.id_nom=w.id_nom"),
        QStringLiteral("left join (select f.id_p, sum(f.cnt*f.price) f_sum78 from accounts_dep.fatigue f"),
        QStringLiteral("where f.d_date<:data2 and f.d_date>=:data1 group by f.id_p) h on h.id_p=w.w_id"),
        QStringLiteral("order by w.fio, w.w_id, w.nom, w.vid, w.naimen, w.color"),
    };
}

QStringList ProductReportLines()
{
    // Sums across all workers, grouped by name, colour, product kind (naimen) and operation kind
    // only. mass multiplies each record's massa by its net quantity before summing and rounding,
    // so products of one name with different factors still fold into one line. naimen is selected
    // because the window's product-kind filter reads it from the result.
    return {
        QStringLiteral("select sum(smena.kol_vo-smena.brak)::numeric as kolvo, vid_oper.vid,"),
        QStringLiteral("izdel.nom, oper.naimen, color,  round(sum(izdel.massa*(smena.kol_vo-smena.brak))::numeric,2) "
                       "as mass"),
        QStringLiteral("from accounts_dep.smena,accounts_dep.izdel,accounts_dep.vid_oper, accounts_dep.oper where "
                       "izdel.id=smena.i_id and vid_oper.id=oper.vid"),
        QStringLiteral("and oper.id=smena.o_id and smena.data<:data2 and smena.data>=:data1 "),
        QStringLiteral("group by izdel.nom,color, oper.naimen, vid_oper.vid order by izdel.nom, vid_oper.vid, "
                       "oper.naimen, color"),
    };
}

QStringList DetailedWorkerReportLines()
{
    // kolvo here is the gross quantity with the rejects apart in brk, while summa and s_prize use
    // the net quantity. prize is a percentage of the net money: prize 10 on a net 50 at price 2.00
    // gives 10*50*2.00/100 = 10.00. The names are attached by inner joins after grouping, so a
    // group whose worker, product or kind has no matching row drops out.
    return {
        QStringLiteral("select person.s_caption fio, w.w_id, izdel.marka, vid_oper.vid, w.naimen, w.sum_time, w.kolvo, "
                       "w.brk, w.summa, w.color, w.s_prize,"),
        QStringLiteral("coalesce(h.f_sum7,0)::numeric(10,2) f_sum7, coalesce(h.f_sum7_n,0)::numeric(10,2) f_sum7_n,"),
        QStringLiteral("coalesce(h.f_sum8,0)::numeric(10,2) f_sum8, coalesce(h.f_sum8_n,0)::numeric(10,2) f_sum8_n,"),
        QStringLiteral("coalesce(h.f_sum7h,0)::numeric(10,2) f_sum7h, coalesce(h.f_sum7h_n,0)::numeric(10,2) "
                       "f_sum7h_n,"),
        QStringLiteral("coalesce(h.f_sum8h,0)::numeric(10,2) f_sum8h, coalesce(h.f_sum8h_n,0)::numeric(10,2) "
                       "f_sum8h_n,"),
        WorkshopHouseholdSum(kHouseholdWorks, QStringLiteral("f_sum7_all,")),
        WorkshopHouseholdSum(kAveragePiecework, QStringLiteral("f_sum8_all")),
        // The period's records summed by worker, product, kind, product kind and colour by their
        // numbers first (a product's mark and a kind's name are unique), named afterwards.
        QStringLiteral("from (select smena.w_id, smena.i_id, oper.vid, oper.naimen, color, sum(time) as sum_time,"),
        QStringLiteral("sum(smena.kol_vo)::numeric(10,2) as kolvo, sum(smena.brak) as brk, sum((kol_vo-brak)*"),
        // The bonus names the record's price: oper has a column cena too.
        QStringLiteral("smena.cena)::numeric(10,2) as summa, sum(prize*(kol_vo-brak)*smena.cena/100)::numeric(10,2) "
                       "as s_prize"),
        QStringLiteral("from accounts_dep.smena, accounts_dep.oper where smena.o_id=oper.id "),
        QStringLiteral("and smena.data<:data2 and smena.data>=:data1 "),
        QStringLiteral("group by smena.w_id, smena.i_id, oper.vid, oper.naimen, color) w "),
        QStringLiteral("join cmn_contractor.person person on w.w_id=person.s_code::integer "),
        QStringLiteral("join accounts_dep.izdel on izdel.id=w.i_id "),
        QStringLiteral("join accounts_dep.vid_oper on vid_oper.id=w.vid "),
        // The worker's household money and hours by kind (7777 household works, 7778 average
        // piecework), by day (i_night 0) and by night (1).
        QStringLiteral("left join (select f.id_p,"),
        HouseholdKindSum("f.cnt*f.price", kHouseholdWorks, 0, "f_sum7,"),
        HouseholdKindSum("f.cnt*f.price", kHouseholdWorks, 1, "f_sum7_n,"),
        HouseholdKindSum("f.cnt*f.price", kAveragePiecework, 0, "f_sum8,"),
        HouseholdKindSum("f.cnt*f.price", kAveragePiecework, 1, "f_sum8_n,"),
        HouseholdKindSum("f.cnt", kHouseholdWorks, 0, "f_sum7h,"),
        HouseholdKindSum("f.cnt", kHouseholdWorks, 1, "f_sum7h_n,"),
        HouseholdKindSum("f.cnt", kAveragePiecework, 0, "f_sum8h,"),
        HouseholdKindSum("f.cnt", kAveragePiecework, 1, "f_sum8h_n"),
        QStringLiteral("from accounts_dep.fatigue f where f.d_date<:data2 and f.d_date>=:data1 group by f.id_p) h "
                       "on h.id_p=w.w_id "),
        QStringLiteral("order by fio, w.w_id, izdel.marka, vid_oper.vid, w.naimen, w.color"),
    };
}

QStringList DetailedProductReportLines()
{
    // Grouping by massa as well keeps one factor per line, so mass is that factor times the summed
    // gross quantity. For example, massa 0.5 with kol_vo 10 and 30 gives 0.5*40 = 20.00. kolvo is
    // gross, while summa uses the net quantity.
    return {
        QStringLiteral("select izdel.marka, vid_oper.vid vid, oper.naimen, izdel.nom,"),
        QStringLiteral("sum(smena.kol_vo)::numeric as kolvo, sum(smena.brak) as brk, "),
        QStringLiteral("sum((kol_vo-brak)*smena.cena) as summa, color, round((izdel.massa*sum(smena.kol_vo))::"
                       "numeric,2) as mass "),
        QStringLiteral("from accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper where "
                       "smena.o_id=oper.id and smena.i_id=izdel.id "),
        QStringLiteral("and smena.o_id=oper.id and oper.vid=vid_oper.id and smena.data<:data2 and "),
        QStringLiteral("smena.data>=:data1 group by izdel.nom, marka, vid_oper.vid, oper.naimen, color,massa "),
        QStringLiteral("order by izdel.nom,marka, vid_oper.vid, oper.naimen, color"),
    };
}

QStringList ProductExportLines()
{
    // The same grouping and columns as the product report, but mass is left unrounded. The export
    // writes it as the database gives it.
    return {
        QStringLiteral("select sum(smena.kol_vo-smena.brak)::numeric as kolvo, vid_oper.vid,"),
        QStringLiteral("izdel.nom, oper.naimen, color,sum(izdel.massa*(smena.kol_vo-smena.brak)) as mass "),
        QStringLiteral("from accounts_dep.smena,accounts_dep.izdel,accounts_dep.vid_oper, accounts_dep.oper where "
                       "izdel.id=smena.i_id and vid_oper.id=oper.vid"),
        QStringLiteral("and oper.id=smena.o_id and smena.data<:data2 and smena.data>=:data1 "),
        QStringLiteral("group by izdel.nom,color, oper.naimen, vid_oper.vid order by izdel.nom, vid_oper.vid, "
                       "oper.naimen, color"),
    };
}
