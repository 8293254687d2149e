/*
 * Pins down, line for line, the SQL texts behind the summary reports and the export, and the
 * window's small helpers: the default period, the title, how period parameters are bound, the
 * product-kind filter and the export's operation text. Only one query is built, and only so that
 * its parameters can be inspected. Every statement bounds the period as a date >= :data1 and <
 * :data2, so the end day is excluded.
 */
#include "QtPrinters.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "reports/ReportPeriod.h"
#include "reports/ReportStatements.h"
#include "reports/Unit18.h"

#include <gtest/gtest.h>

// The statements of the summary reports word for word, and the small rules of the window.

TEST(ReportStatements, TheWorkerReportJoinsTheHouseholdSumsOncePerWorker)
{
    // The w subquery makes one row per worker, izdel.nom, vid, oper.naimen and colour, with
    // quantity and sum net of rejects. g is grouped by id_p and id_nom and h by id_p alone, the
    // very keys they join on, so each w row meets at most one row of each and no line is doubled.
    // Coalesce turns a missing match into 0. f_sum7_all and f_sum8_all are scalar subqueries over
    // the whole period, the same on every row.
    EXPECT_EQ(
        WorkerReportLines(),
        QStringList({
            "select w.fio, w.w_id, w.kolvo, w.vid, w.summa, w.nom, w.naimen, w.color,",
            "coalesce(g.f_sum7,0)::numeric(10,2) f_sum7, coalesce(g.f_sum8,0)::numeric(10,2) f_sum8,",
            "coalesce(h.f_sum78,0)::numeric(10,2) f_sum78,",
            "(select coalesce(sum(f.cnt*f.price),0)::numeric(10,2) from accounts_dep.fatigue f where "
            "f.d_date<:data2 and f.d_date>=:data1 and f.id_o=7777) f_sum7_all,",
            "(select coalesce(sum(f.cnt*f.price),0)::numeric(10,2) from accounts_dep.fatigue f where "
            "f.d_date<:data2 and f.d_date>=:data1 and f.id_o=7778) f_sum8_all",
            "from (select person.s_caption fio, smena.w_id, sum(smena.kol_vo-smena.brak)::numeric(10,2) as kolvo, "
            "vid_oper.vid,",
            "sum((kol_vo-brak)*smena.cena)::numeric(10,2) as summa, izdel.nom, izdel.id_nom, oper.naimen, color",
            "from cmn_contractor.person person,accounts_dep.smena,accounts_dep.izdel,accounts_dep.vid_oper,",
            "accounts_dep.oper where w_id=s_code::integer and izdel.id=smena.i_id and vid_oper.id=oper.vid",
            "and oper.id=smena.o_id and smena.data<:data2 and smena.data>=:data1",
            "group by fio, izdel.nom, vid_oper.vid, smena.w_id, izdel.id_nom, oper.naimen, color) w",
            "left join (select f.id_p, f.id_nom, sum(f.cnt*f.price) filter (where f.id_o=7777) f_sum7,",
            "sum(f.cnt*f.price) filter (where f.id_o=7778) f_sum8 from accounts_dep.fatigue f",
            "where f.d_date<:data2 and f.d_date>=:data1 group by f.id_p, f.id_nom) g on g.id_p=w.w_id and "
            "g.id_nom=w.id_nom",
            "left join (select f.id_p, sum(f.cnt*f.price) f_sum78 from accounts_dep.fatigue f",
            "where f.d_date<:data2 and f.d_date>=:data1 group by f.id_p) h on h.id_p=w.w_id",
            "order by w.fio, w.w_id, w.nom, w.vid, w.naimen, w.color",
        }));
}

TEST(ReportStatements, TheProductReportAndTheExportSumTheMassOfEachProduct)
{
    // Both statements group and order alike and count pieces net of rejects. They differ only in
    // spacing and in the mass, which the report rounds to two places and the export leaves
    // unrounded.
    EXPECT_EQ(ProductReportLines(),
              QStringList({
                  "select sum(smena.kol_vo-smena.brak)::numeric as kolvo, vid_oper.vid,",
                  "izdel.nom, oper.naimen, color,  round(sum(izdel.massa*(smena.kol_vo-smena.brak))::numeric,2) as "
                  "mass",
                  "from accounts_dep.smena,accounts_dep.izdel,accounts_dep.vid_oper, accounts_dep.oper where "
                  "izdel.id=smena.i_id and vid_oper.id=oper.vid",
                  "and oper.id=smena.o_id and smena.data<:data2 and smena.data>=:data1 ",
                  "group by izdel.nom,color, oper.naimen, vid_oper.vid order by izdel.nom, vid_oper.vid, oper.naimen, "
                  "color",
              }));
    EXPECT_EQ(ProductExportLines(),
              QStringList({
                  "select sum(smena.kol_vo-smena.brak)::numeric as kolvo, vid_oper.vid,",
                  "izdel.nom, oper.naimen, color,sum(izdel.massa*(smena.kol_vo-smena.brak)) as mass ",
                  "from accounts_dep.smena,accounts_dep.izdel,accounts_dep.vid_oper, accounts_dep.oper where "
                  "izdel.id=smena.i_id and vid_oper.id=oper.vid",
                  "and oper.id=smena.o_id and smena.data<:data2 and smena.data>=:data1 ",
                  "group by izdel.nom,color, oper.naimen, vid_oper.vid order by izdel.nom, vid_oper.vid, oper.naimen, "
                  "color",
              }));
}

TEST(ReportStatements, TheDetailedWorkerReportNamesTheRecordsPriceForTheBonus)
{
    // Unlike the worker report, kolvo here is sum(kol_vo) with the rejects left in, while summa
    // and s_prize are net of them; s_prize takes prize as a percentage of the record's sum. The
    // person, izdel and vid_oper joins are inner, so a group whose worker, product or kind has no
    // row drops out. h splits the fatigue rows by id_o and i_night into eight sums, four of cnt ×
    // price and four of cnt alone, with one h row per worker.
    EXPECT_EQ(
        DetailedWorkerReportLines(),
        QStringList({
            "select person.s_caption fio, w.w_id, izdel.marka, vid_oper.vid, w.naimen, w.sum_time, w.kolvo, w.brk, "
            "w.summa, w.color, w.s_prize,",
            "coalesce(h.f_sum7,0)::numeric(10,2) f_sum7, coalesce(h.f_sum7_n,0)::numeric(10,2) f_sum7_n,",
            "coalesce(h.f_sum8,0)::numeric(10,2) f_sum8, coalesce(h.f_sum8_n,0)::numeric(10,2) f_sum8_n,",
            "coalesce(h.f_sum7h,0)::numeric(10,2) f_sum7h, coalesce(h.f_sum7h_n,0)::numeric(10,2) f_sum7h_n,",
            "coalesce(h.f_sum8h,0)::numeric(10,2) f_sum8h, coalesce(h.f_sum8h_n,0)::numeric(10,2) f_sum8h_n,",
            "(select coalesce(sum(f.cnt*f.price),0)::numeric(10,2) from accounts_dep.fatigue f where "
            "f.d_date<:data2 and f.d_date>=:data1 and f.id_o=7777) f_sum7_all,",
            "(select coalesce(sum(f.cnt*f.price),0)::numeric(10,2) from accounts_dep.fatigue f where "
            "f.d_date<:data2 and f.d_date>=:data1 and f.id_o=7778) f_sum8_all",
            "from (select smena.w_id, smena.i_id, oper.vid, oper.naimen, color, sum(time) as sum_time,",
            "sum(smena.kol_vo)::numeric(10,2) as kolvo, sum(smena.brak) as brk, sum((kol_vo-brak)*",
            "smena.cena)::numeric(10,2) as summa, sum(prize*(kol_vo-brak)*smena.cena/100)::numeric(10,2) as s_prize",
            "from accounts_dep.smena, accounts_dep.oper where smena.o_id=oper.id ",
            "and smena.data<:data2 and smena.data>=:data1 ",
            "group by smena.w_id, smena.i_id, oper.vid, oper.naimen, color) w ",
            "join cmn_contractor.person person on w.w_id=person.s_code::integer ",
            "join accounts_dep.izdel on izdel.id=w.i_id ",
            "join accounts_dep.vid_oper on vid_oper.id=w.vid ",
            "left join (select f.id_p,",
            "sum(f.cnt*f.price) filter (where f.id_o=7777 and f.i_night=0) f_sum7,",
            "sum(f.cnt*f.price) filter (where f.id_o=7777 and f.i_night=1) f_sum7_n,",
            "sum(f.cnt*f.price) filter (where f.id_o=7778 and f.i_night=0) f_sum8,",
            "sum(f.cnt*f.price) filter (where f.id_o=7778 and f.i_night=1) f_sum8_n,",
            "sum(f.cnt) filter (where f.id_o=7777 and f.i_night=0) f_sum7h,",
            "sum(f.cnt) filter (where f.id_o=7777 and f.i_night=1) f_sum7h_n,",
            "sum(f.cnt) filter (where f.id_o=7778 and f.i_night=0) f_sum8h,",
            "sum(f.cnt) filter (where f.id_o=7778 and f.i_night=1) f_sum8h_n",
            "from accounts_dep.fatigue f where f.d_date<:data2 and f.d_date>=:data1 group by f.id_p) h on "
            "h.id_p=w.w_id ",
            "order by fio, w.w_id, izdel.marka, vid_oper.vid, w.naimen, w.color",
        }));
}

TEST(ReportStatements, TheDetailedProductReport)
{
    // mass is izdel.massa times the summed kol_vo, rejects included, rounded to two places; massa
    // is in the group by so it can stand outside the aggregate.
    EXPECT_EQ(DetailedProductReportLines(),
              QStringList({
                  "select izdel.marka, vid_oper.vid vid, oper.naimen, izdel.nom,",
                  "sum(smena.kol_vo)::numeric as kolvo, sum(smena.brak) as brk, ",
                  "sum((kol_vo-brak)*smena.cena) as summa, color, round((izdel.massa*sum(smena.kol_vo))::numeric,2) as "
                  "mass ",
                  "from accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper where "
                  "smena.o_id=oper.id and smena.i_id=izdel.id ",
                  "and smena.o_id=oper.id and oper.vid=vid_oper.id and smena.data<:data2 and ",
                  "smena.data>=:data1 group by izdel.nom, marka, vid_oper.vid, oper.naimen, color,massa ",
                  "order by izdel.nom,marka, vid_oper.vid, oper.naimen, color",
              }));
}

// The period runs from the first day of the previous month to the first day of the given month,
// that end being excluded by the statements. In January it reaches back into December of the
// previous year.
TEST(ReportPeriod, TheDefaultIsTheWholePreviousMonth)
{
    EXPECT_EQ(DefaultReportPeriod({2025, 1, 15}).start, QDate(2024, 12, 1));
    EXPECT_EQ(DefaultReportPeriod({2025, 1, 15}).end, QDate(2025, 1, 1));
    EXPECT_EQ(DefaultReportPeriod({2024, 3, 31}).start, QDate(2024, 2, 1));
    EXPECT_EQ(DefaultReportPeriod({2024, 3, 31}).end, QDate(2024, 3, 1));
    EXPECT_EQ(DefaultReportPeriod({2024, 12, 1}).start, QDate(2024, 11, 1));
}

// The prefix is kept as given, blanks included, and the dates follow as dd.MM.yyyy joined by " по
// ".
TEST(ReportPeriod, TheTitleHasThreeLeadingBlanksAndDaysAsDdMmYyyy)
{
    EXPECT_EQ(ReportTitle("   Отчет по рабочим за период с ", {{2024, 3, 1}, {2024, 4, 1}}),
              "   Отчет по рабочим за период с 01.03.2024 по 01.04.2024");
}

// Only parameters named data with a number are set: an odd number gets the start as a Date and an
// even one the end. So data12 gets 1 April and is not taken for data1. Any other parameter stays
// unset, with type Unknown.
TEST(ReportPeriod, OddParametersTakeTheFirstDayEvenOnesTheEnd)
{
    db::Connection connection;
    db::Query q(connection);
    q.sql().add("select 1 where :data1<:data2 and :data3<:data4 and :data1<>:data12 and :other=1");
    DeclarePeriodParameters(q);
    SetPeriodParameters(q, {{2024, 3, 1}, {2024, 4, 1}});
    for (const char* name : {"data1", "data3"}) {
        EXPECT_EQ(q.param(name).value().toDate(), QDate(2024, 3, 1)) << name;
        EXPECT_EQ(q.param(name).dataType(), db::FieldType::Date) << name;
    }
    for (const char* name : {"data2", "data4", "data12"})
        EXPECT_EQ(q.param(name).value().toDate(), QDate(2024, 4, 1)) << name;
    EXPECT_FALSE(q.param("other").value().isValid());
    EXPECT_EQ(q.param("other").dataType(), db::FieldType::Unknown);
}

// AllKinds gives an empty filter, so no row is dropped; naimen is the product-kind code that
// ProductKindText turns into the kind column's text.
TEST(SummaryWindowRules, TheProductKindFilters)
{
    EXPECT_EQ(ProductKindFilter(TForm18::AllKinds), "");
    EXPECT_EQ(ProductKindFilter(TForm18::FinishedProducts), "naimen=0");
    EXPECT_EQ(ProductKindFilter(TForm18::Blanks), "naimen=1");
    EXPECT_EQ(ProductKindText(0), "Готовая продукция");
    EXPECT_EQ(ProductKindText(1), "Заготовки");
}

// Colours 0 and -2 add nothing, 1 adds " (грунт)" and 35 adds " (цвет: 35)"; the product report
// prints that colour as RAL: 35 instead.
TEST(SummaryWindowRules, TheExportsColourTexts)
{
    EXPECT_EQ(ExportOperationText("Покраска", 0), "Покраска");
    EXPECT_EQ(ExportOperationText("Покраска", -2), "Покраска");
    EXPECT_EQ(ExportOperationText("Покраска", 1), "Покраска (грунт)");
    EXPECT_EQ(ExportOperationText("Покраска", 35), "Покраска (цвет: 35)");
}
