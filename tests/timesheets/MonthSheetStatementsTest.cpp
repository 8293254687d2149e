/*
 * Checks, word for word, the SQL that the monthly sheets and the sheet by groups run, and the
 * month period helpers that bind their dates. Most tests split a statement into its head, the 31
 * day sums from DaySumLines and its tail, so any change to a builder's wording fails here even
 * when the results would stay the same. The household rebuild test fixes the whole order of its
 * statements: the begin call, a temp table of day sums, one collect per day of the month, a temp
 * table of rows, then delete, update and insert, then end_summary. The last tests pin the lock
 * keys and show that binding fills every dated parameter from a single MonthPeriod.
 */
#include "QtPrinters.h"
#include "household/HouseholdRecord.h"
#include "journal/ProductionDayCell.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "timesheets/GroupSheetStatements.h"
#include "timesheets/MonthSheet.h"
#include "timesheets/MonthSheetStatements.h"

#include <gtest/gtest.h>

// The monthly sheets' statements, word for word.

TEST(MonthSheetStatements, TheYearListHoldsTheCurrentYear)
{
    // The given year is added by a union, so 2026 is listed even when h_tabel has no rows for it;
    // the union also keeps a year that has rows from appearing twice.
    EXPECT_EQ(YearListSql(2026),
              "select distinct ht.year from accounts_dep.h_tabel ht where ht.year is not null union select 2026 order by "
              "year");
}

TEST(MonthSheetStatements, TheDaySumsAreTabSeparated)
{
    // One select item per day column, each summed over the worker's rows; the flag only decides
    // whether the 31st line ends with a comma, so that more select items can follow it.
    const QStringList days = DaySumLines(false);
    ASSERT_EQ(days.size(), 31);
    EXPECT_EQ(days.first(), "sum(h.d1)\tas\td1,");
    EXPECT_EQ(days[9], "sum(h.d10)\tas\td10,");
    EXPECT_EQ(days.last(), "sum(h.d31)\tas\td31");
    EXPECT_EQ(DaySumLines(true).last(), "sum(h.d31)\tas\td31,");
}

TEST(MonthSheetStatements, ThePieceworkSheet)
{
    const QStringList lines = PieceworkSheetLines();
    // 39 lines are 4 head lines, the 31 day sums and 4 tail lines.
    ASSERT_EQ(lines.size(), 39);
    // Each subquery takes its own pair of date parameters: the odd one is the upper bound, used
    // with "<", and the even one is the lower bound, used with ">=". Together they give the
    // half-open month [first of the month, first of the next month). A sum of zero hours gives an
    // average of 0 instead of dividing by zero.
    EXPECT_EQ(lines.mid(0, 4),
              QStringList({
                  "select p.s_caption fio, p.id,h.i_type,",
                  "(select sum(s.time) from accounts_dep.smena s where s.data<:d_date1 and s.data>=:d_date2 and "
                  "s.w_id=p.id) i_time,",
                  "(select sum((s.kol_vo-s.brak)*s.cena)::numeric(10,2)from accounts_dep.smena s where "
                  "s.data<:d_date3 and s.data>=:d_date4 and s.w_id=p.id) f_price,",
                  "(select case when coalesce(sum(s.time),0)::numeric(10,2)=0 then 0 else "
                  "coalesce(sum((s.kol_vo-s.brak)*s.cena)/sum(time),0)::numeric(10,2) end from accounts_dep.smena s "
                  "where s.data<:d_date5 and s.data>=:d_date6 and s.w_id=p.id) average_price,",
              }));
    EXPECT_EQ(lines.mid(4, 31), DaySumLines(false));
    // Only rows of i_type 0 are piecework rows, and a worker's several rows are summed into one
    // line.
    EXPECT_EQ(lines.mid(35), QStringList({
                                 "from  cmn_contractor.person p, accounts_dep.h_tabel h",
                                 "where h.year=:i_year and h.month=:i_month and h.w_id=p.id and i_type=0",
                                 "group by p.id, p.s_caption, h.i_type",
                                 "order by fio",
                             }));
}

TEST(MonthSheetStatements, TheHouseholdSheetsOfEitherKind)
{
    const QStringList lines = HouseholdSheetLines(7778);
    // 40 lines are 5 head lines, the 31 day sums and 4 tail lines. The work kind is written into
    // the text as a literal, and day and night records are kept apart by matching f.i_night to the
    // row's h.i_night.
    ASSERT_EQ(lines.size(), 40);
    EXPECT_EQ(lines.mid(0, 5),
              QStringList({
                  "select p.s_caption fio, p.id,h.i_type, case when h.i_night=0 then 'дн.' else 'ноч.' end as "
                  "s_night, h.i_night,",
                  "(select sum(f.cnt) from accounts_dep.fatigue f where f.d_date<:d_date1 and f.d_date>=:d_date2 and "
                  "f.id_p=p.id and f.id_o=7778 and f.i_night=h.i_night) i_time,",
                  "(select sum(f.cnt*f.price)::numeric(10,2) from accounts_dep.fatigue f where f.d_date<:d_date3 and "
                  "f.d_date>=:d_date4 and f.id_p=p.id and f.id_o=7778 and f.i_night=h.i_night) f_price,",
                  "(select case when coalesce(sum(f.cnt),0)::numeric(10,2)=0 then 0 else "
                  "coalesce(sum((f.cnt*f.price))/sum(f.cnt),0)::numeric(10,2) end ",
                  "from accounts_dep.fatigue f where f.d_date<:d_date5 and f.d_date>=:d_date6 and f.id_p=p.id and "
                  "f.id_o=7778 and f.i_night=h.i_night) average_price,",
              }));
    EXPECT_EQ(lines.mid(5, 31), DaySumLines(false));
    // Grouping by h.i_night as well gives a worker one line for day work and one for night work.
    EXPECT_EQ(lines.mid(36), QStringList({
                                 "from  cmn_contractor.person p, accounts_dep.h_tabel h",
                                 "where h.year=:i_year and h.month=:i_month and h.w_id=p.id and i_type=7778 ",
                                 "group by p.id, p.s_caption, h.i_type, h.i_night",
                                 "order by fio",
                             }));
    // The two household kinds differ only in the number written into the text.
    EXPECT_EQ(HouseholdSheetLines(7777).join("\n"), lines.join("\n").replace("7778", "7777"));
}

TEST(MonthSheetStatements, TheGeneralSheet)
{
    const QStringList lines = GeneralSheetLines();
    // 41 lines: 5 head lines, the 31 day sums and 5 tail lines, the last of them empty.
    ASSERT_EQ(lines.size(), 41);
    // Hours and money each add the shift sum to the household sum, and each side is coalesced to 0
    // so that a worker with only one kind of work still gets a total. The household hours use
    // d_date7 and d_date8.
    EXPECT_EQ(lines.mid(0, 5),
              QStringList({
                  "select p.s_caption fio, p.id,",
                  "coalesce((select sum(s.time) from accounts_dep.smena s where s.data<:d_date1 and s.data>=:d_date2 "
                  "and s.w_id=p.id),0)+",
                  "coalesce((select sum(f.cnt) from accounts_dep.fatigue f where f.d_date<:d_date7 and "
                  "f.d_date>=:d_date8 and f.id_p=p.id),0) i_time,",
                  "coalesce((select sum((s.kol_vo-s.brak)*s.cena)::numeric(10,2)from accounts_dep.smena s where "
                  "s.data<:d_date3 and s.data>=:d_date4 and s.w_id=p.id),0)+ ",
                  "coalesce((select sum(f.cnt*f.price)::numeric(10,2)from accounts_dep.fatigue f where "
                  "f.d_date<:d_date5 and f.d_date>=:d_date6 and f.id_p=p.id),0) f_price,",
              }));
    EXPECT_EQ(lines.mid(5, 31), DaySumLines(false));
    // With no i_type filter, rows of every kind are summed into one line per person.
    EXPECT_EQ(lines.mid(36), QStringList({
                                 "from  cmn_contractor.person p, accounts_dep.h_tabel h",
                                 "where h.year=:i_year and h.month=:i_month and h.w_id=p.id",
                                 "group by p.id, p.s_caption",
                                 "order by fio",
                                 "",
                             }));
}

TEST(MonthSheetStatements, TheFootersTotals)
{
    // The footer totals count only records with a positive price and a positive quantity.
    EXPECT_EQ(PieceworkTotalSql(),
              "select sum((s.kol_vo-s.brak)*s.cena)::numeric(100,2) as price from accounts_dep.smena s where "
              "s.data<:d_date1 and s.data>=:d_date2 and s.cena>0 and s.kol_vo>0");
    EXPECT_EQ(HouseholdTotalSql(7777),
              "select sum(f.cnt*f.price)::numeric(100,2) as price from accounts_dep.fatigue f where f.d_date<:d_date1 "
              "and f.d_date>=:d_date2 and f.cnt>0 and f.price>0 and f.id_o=7777");
    EXPECT_TRUE(HouseholdTotalSql(7778).endsWith("f.id_o=7778"));
    // The two sums are added without coalesce, so a month with records of only one kind gives an
    // empty total, as the general sheet test shows for April.
    EXPECT_EQ(AllTotalLines(),
              QStringList({
                  "select(",
                  "((select sum((s.kol_vo-s.brak)*s.cena) from accounts_dep.smena s where s.data<:d_date1 and "
                  "s.data>=:d_date2 and s.cena>0 and s.kol_vo>0)+",
                  "(select sum(f.cnt*f.price) from accounts_dep.fatigue f where f.d_date<:d_date3 and "
                  "f.d_date>=:d_date4 and f.cnt>0 and f.price>0))::numeric(20,2)) price",
              }));
}

TEST(MonthSheetStatements, TheSheetByGroups)
{
    const QStringList lines = GroupSheetLines();
    // 44 lines: a leading empty line, 7 more head lines, the 31 day sums and 5 tail lines.
    ASSERT_EQ(lines.size(), 44);
    // Hours and money are matched on the night flag and on the group (f.id_nom=h.id_nom). The
    // average_price subquery matches on the night flag alone. f_price_nom sums the money of every
    // worker in the row's group.
    EXPECT_EQ(lines.mid(0, 8),
              QStringList({
                  "",
                  "select distinct Trim(i.s_caption) as s_nom, Trim(p.s_caption) as fio, h.id_nom, ",
                  "case when h.i_night=0 then 'дн.' else 'ноч.' end as s_night, h.i_night,",
                  "(select sum(f.cnt) from accounts_dep.fatigue f where f.d_date<:d_date1 and f.d_date>=:d_date2 and "
                  "f.id_p=p.id and f.id_o=7778 and f.i_night=h.i_night and f.id_nom=h.id_nom) i_time,",
                  "(select sum(f.cnt*f.price)::numeric(10,2) from accounts_dep.fatigue f where f.d_date<:d_date3 and "
                  "f.d_date>=:d_date4 and f.id_p=p.id and f.id_o=7778 and f.i_night=h.i_night and "
                  "f.id_nom=h.id_nom) f_price,",
                  "(select case when coalesce(sum(f.cnt),0)::numeric(10,2)=0 then 0 else "
                  "coalesce(sum((f.cnt*f.price))/sum(f.cnt),0)::numeric(10,2) end ",
                  "from accounts_dep.fatigue f where f.d_date<:d_date5 and f.d_date>=:d_date6 and f.id_p=p.id and "
                  "f.id_o=7778 and f.i_night=h.i_night) average_price,",
                  "(select sum(coalesce(f3.cnt*f3.price,0))::numeric(10,2) from accounts_dep.fatigue f3 where "
                  "f3.d_date<:d_date7 and f3.d_date>=:d_date8 and f3.id_nom=h.id_nom and f3.id_o=7778) "
                  "f_price_nom,",
              }));
    // The flag is true here because "p.id, h.i_type" follows the 31st day in the select list.
    EXPECT_EQ(lines.mid(8, 31), DaySumLines(true));
    EXPECT_EQ(lines.mid(39), QStringList({
                                 "p.id, h.i_type\t",
                                 "from  cmn_contractor.person p, accounts_dep.h_tabel h, cmn_classifier.item i",
                                 "where h.year=:i_year and h.month=:i_month and h.w_id=p.id and i_type=7778 and "
                                 "h.id_nom=i.id",
                                 "group by p.id, p.s_caption, h.i_type, h.i_night, h.id_nom, i.s_caption",
                                 "order by s_nom, fio",
                             }));
}

TEST(MonthSheetStatements, TheHouseholdRebuildCollectsTheDaySumsThenWritesWhatDiffers)
{
    // "on commit drop" removes the table when the transaction ends, so every rebuild statement
    // that reads it has to run in the same transaction.
    EXPECT_EQ(CreateHouseholdDaySumsSql(),
              "create temp table household_day_sums(w_id integer, i_type integer, i_night integer, id_nom "
              "numeric(15,0), day integer, tim bigint) on commit drop");
    // Day 5 of March 2024: the day number is written as a literal and the date as '05.03.2024'.
    // Quantities are summed per worker, kind, night flag (NULL taken as 0) and group, and records
    // without a worker or a kind are skipped.
    EXPECT_EQ(CollectHouseholdDaySumsSql(5, 3, 2024),
              "insert into household_day_sums select id_p, id_o, coalesce(i_night, 0), id_nom, 5, coalesce(sum(cnt), "
              "0) from accounts_dep.fatigue where d_date=to_date('05.03.2024', 'DD.MM.YYYY') and id_p is not null "
              "and id_o is not null group by id_p, id_o, coalesce(i_night, 0), id_nom");
    // Turns the day sums into d1..d31 with one max(tim) filter per day. Each key has at most one
    // sum per day, so max just picks it, and a day without records stays NULL.
    EXPECT_EQ(CreateHouseholdRowsSql(),
              "create temp table household_rows on commit drop as select w_id, i_type, i_night, id_nom, " +
                  DayCellsOfDaySums(true) + " from household_day_sums group by w_id, i_type, i_night, id_nom");
    // The group is compared through coalesce(..., -1), so two rows whose group is NULL count as
    // the same row.
    const QString sameRow =
        "h.w_id=r.w_id and h.i_type=r.i_type and h.i_night=r.i_night and coalesce(h.id_nom, -1)=coalesce(r.id_nom, -1)";
    // Household rows (smena=0) of the month that have no computed counterpart are deleted.
    EXPECT_EQ(DeleteLeftHouseholdRowsSql(3, 2024),
              "delete from accounts_dep.h_tabel h where h.smena=0 and h.month=3 and h.year=2024 and not exists "
              "(select 1 from household_rows r where " + sameRow + ")");
    // Only rows whose 31 cells differ are written. "is distinct from" treats NULL as a value, so a
    // NULL cell that becomes 0, or the other way round, still counts as a change.
    const QString update = UpdateChangedHouseholdRowsSql(12, 2024);
    EXPECT_TRUE(update.startsWith("update accounts_dep.h_tabel h set d1=r.d1, d2=r.d2, d3=r.d3, ")) << update.toStdString();
    EXPECT_TRUE(update.contains(", d31=r.d31 from household_rows r where h.smena=0 and h.month=12 and h.year=2024 and " +
                                sameRow + " and (h.d1, h.d2, "))
        << update.toStdString();
    EXPECT_TRUE(update.endsWith(", h.d31) is distinct from (r.d1, r.d2, r.d3, r.d4, r.d5, r.d6, r.d7, r.d8, r.d9, "
                                "r.d10, r.d11, r.d12, r.d13, r.d14, r.d15, r.d16, r.d17, r.d18, r.d19, r.d20, r.d21, "
                                "r.d22, r.d23, r.d24, r.d25, r.d26, r.d27, r.d28, r.d29, r.d30, r.d31)"))
        << update.toStdString();
    // Computed rows with no stored row of the same key are inserted with the month and year as
    // literals.
    const QString insert = InsertMissingHouseholdRowsSql(12, 2024);
    EXPECT_TRUE(insert.startsWith("insert into accounts_dep.h_tabel(i_type, w_id, i_night, month, year, id_nom, " +
                                  DayCellColumns() + ") select r.i_type, r.w_id, r.i_night, 12, 2024, r.id_nom, r.d1, "))
        << insert.toStdString();
    EXPECT_TRUE(insert.endsWith(", r.d31 from household_rows r where not exists (select 1 from accounts_dep.h_tabel h "
                                "where h.smena=0 and h.month=12 and h.year=2024 and " + sameRow + ")"))
        << insert.toStdString();
    EXPECT_TRUE(DayCellColumns().startsWith("d1, d2, d3, "));
    EXPECT_TRUE(DayCellColumns().endsWith(", d30, d31"));
    EXPECT_TRUE(DayCellsOfDaySums().startsWith("max(tim) filter (where day=1), max(tim) filter (where day=2), "));
    EXPECT_TRUE(DayCellsOfDaySums(true).endsWith(", max(tim) filter (where day=31) as d31"));

    // February 2024 is a leap month, so the rebuild collects 29 days and its lock key is that
    // month's household key.
    const MonthRebuild february = HouseholdRebuild(2, 2024);
    EXPECT_EQ(february.monthLockKey, HouseholdMonthLockKey(2, 2024));
    EXPECT_EQ(february.days, 29);
    EXPECT_EQ(BeginHouseholdRebuildSql(2, 2024),
              "select accounts_dep.begin_summary('rebuild', 'h_tabel', 2, 2024, 'Перестроение табеля хоз. работ')");
    // The expected order: the begin call and the temp table first, one collect per day, then the
    // rows table, and delete, update and insert before end_summary.
    QStringList expected{BeginHouseholdRebuildSql(2, 2024), CreateHouseholdDaySumsSql()};
    for (int day = 1; day <= 29; ++day)
        expected << CollectHouseholdDaySumsSql(day, 2, 2024);
    expected << CreateHouseholdRowsSql() << DeleteLeftHouseholdRowsSql(2, 2024)
             << UpdateChangedHouseholdRowsSql(2, 2024) << InsertMissingHouseholdRowsSql(2, 2024)
             << "select accounts_dep.end_summary()";
    EXPECT_EQ(february.statements(), expected);
}

TEST(MonthSheetStatements, EachFamilysMonthHasALockOfItsOwnThatItsDayCellsShare)
{
    // The key differs by family (household or production), by month and by year.
    EXPECT_NE(HouseholdMonthLockKey(3, 2024), ProductionMonthLockKey(3, 2024));
    EXPECT_NE(HouseholdMonthLockKey(3, 2024), HouseholdMonthLockKey(4, 2024));
    EXPECT_NE(HouseholdMonthLockKey(3, 2024), HouseholdMonthLockKey(3, 2025));
    // A day cell dated 9 March 2024 takes the household key of March 2024, the same key the
    // month's rebuild uses.
    const HouseholdDay day{12, kAveragePiecework, true, 5, QDate(2024, 3, 9)};
    EXPECT_EQ(HouseholdDayCell(day).monthLockKey, HouseholdMonthLockKey(3, 2024));
}

TEST(MonthPeriod, WeekendsAndTheMonthsEnd)
{
    // With the 1st on a Friday, the 2nd and 3rd are the first weekend and the 31st is a Sunday.
    const MonthPeriod march{3, 2024};  // its 1st a Friday
    EXPECT_FALSE(march.isWeekend(1));
    EXPECT_TRUE(march.isWeekend(2));
    EXPECT_TRUE(march.isWeekend(3));
    EXPECT_FALSE(march.isWeekend(4));
    EXPECT_TRUE(march.isWeekend(31));
    EXPECT_EQ(march.days(), 31);
    const MonthPeriod december{12, 2024};
    // December's next bound crosses into the next year.
    EXPECT_EQ(december.next(), QDate(2025, 1, 1));
    for (int day = 1; day <= 31; ++day)
        EXPECT_EQ(december.isWeekend(day), QDate(2024, 12, day).dayOfWeek() >= 6) << day;
    // 2023 is not a leap year.
    EXPECT_EQ((MonthPeriod{2, 2023}).days(), 28);
}

TEST(MonthPeriod, BindsEveryDateOfASheetToItsBound)
{
    db::Connection connection;  // never opened: the statement is only bound
    db::Query sheet(connection);
    sheet.sql().setLines(GroupSheetLines());
    DeclareMonthPeriod(sheet);
    BindMonthPeriod(sheet, {12, 2024});
    // Ten parameters: the eight dates d_date1..d_date8 plus i_month and i_year.
    EXPECT_EQ(sheet.params().count(), 10);
    for (int n = 1; n <= 8; ++n) {
        const db::Parameter& date = sheet.param(QStringLiteral("d_date%1").arg(n));
        EXPECT_EQ(date.dataType(), db::FieldType::Date) << n;
        // Odd parameters get the first of the next month and even ones the first of the month,
        // each as the value's text shows it.
        EXPECT_EQ(date.value().toString(), n % 2 == 0 ? "01.12.2024" : "01.1.2025") << n;
    }
    EXPECT_EQ(sheet.param("i_month").value().toInt(), 12);
    EXPECT_EQ(sheet.param("i_year").value().toInt(), 2024);
    EXPECT_EQ(sheet.param("i_year").dataType(), db::FieldType::Integer);
}
