/*
 * Checks, string for string, the SQL that the shift-sheet statement builders produce. One test
 * fixes the printed-sheet query, which sums every day column per person for a month and year bound
 * as parameters. The other fixes each step of a month's rebuild, then the order in which
 * RebuildStatements joins them: begin a summary, delete the month's production rows, create a temp
 * table of day sums, one collecting insert per calendar day, the pivoting insert, and end the
 * summary.
 */
#include "QtPrinters.h"
#include "timesheets/ShiftSheetStatements.h"

#include <gtest/gtest.h>

// The query is compared as a list of lines, so a builder that wraps the same SQL at other points
// fails this test.
TEST(ShiftSheetStatements, ThePrintedSheetsQueryGroupsByThePerson)
{
    EXPECT_EQ(PrintedSheetLines(),
              QStringList({
                  "select person.s_caption fio,sum(d1) as sd1,sum(d2) as sd2,sum(d3) as sd3,sum(d4) as sd4,",
                  "sum(d5) as sd5,sum(d6) as sd6,sum(d7) as sd7,sum(d8) as sd8,sum(d9) as sd9,",
                  "sum(d10) as sd10,sum(d11) as sd11,sum(d12) as sd12,sum(d13) as sd13,",
                  "sum(d14) as sd14,sum(d15) as sd15,sum(d16) as sd16,sum(d17) as sd17,",
                  "sum(d18) as sd18,sum(d19) as sd19,sum(d20) as sd20,sum(d21) as sd21,",
                  "sum(d22) as sd22,sum(d23) as sd23,sum(d24) as sd24,sum(d25) as sd25,",
                  "sum(d26) as sd26,sum(d27) as sd27,sum(d28) as sd28,sum(d29) as sd29,",
                  "sum(d30) as sd30,sum(d31) as sd31 from accounts_dep.h_tabel, cmn_contractor.person person where",
                  "h_tabel.w_id=person.s_code::t_integer and month=:mnth and",
                  "year=:yea group by person.id, fio order by fio, person.id",
              }));
}

TEST(ShiftSheetStatements, TheRebuildCollectsTheDaySumsThenWritesTheMonthsRows)
{
    // Only rows with a shift above zero are deleted, so household rows, which have shift 0,
    // survive a rebuild.
    EXPECT_EQ(DeleteProductionRowsSql(3, 2024),
              "delete from accounts_dep.h_tabel where smena>0 and month=3 and year=2024");
    // The temp table is dropped at commit, so the rebuild's statements must run in one transaction
    // for the later inserts to find it.
    EXPECT_EQ(
        CreateDaySumsSql(),
        "create temp table production_day_sums(smena integer, w_id integer, day integer, tim bigint) on commit drop");
    // Day and month are zero-padded into a DD.MM.YYYY literal: day 5 of month 3 gives
    // '05.03.2024'. A group whose times are all null sums to 0, and records with shift 0 or no
    // worker are left out.
    EXPECT_EQ(CollectDaySumsSql(5, 3, 2024),
              "insert into production_day_sums select smena, w_id, 5, coalesce(sum(time), 0) from accounts_dep.smena "
              "where data=to_date('05.03.2024', 'DD.MM.YYYY') and smena>0 and w_id is not null group by smena, w_id");
    EXPECT_EQ(CollectDaySumsSql(31, 12, 2024),
              "insert into production_day_sums select smena, w_id, 31, coalesce(sum(time), 0) from accounts_dep.smena "
              "where data=to_date('31.12.2024', 'DD.MM.YYYY') and smena>0 and w_id is not null group by smena, w_id");
    // Pivots the day sums into one row per shift and worker. Each dN takes the max over that day's
    // single sum, so days without records stay null: a sum of 8 on day 5 gives d5=8 and nulls
    // elsewhere.
    EXPECT_EQ(
        InsertProductionRowsSql(2, 2023),
        "insert into accounts_dep.h_tabel(smena, w_id, month, year, d1, d2, d3, d4, d5, d6, d7, d8, d9, d10, d11, d12, "
        "d13, d14, d15, d16, d17, d18, d19, d20, d21, d22, d23, d24, d25, d26, d27, d28, d29, d30, d31) select smena, "
        "w_id, 2, 2023, max(tim) filter (where day=1), max(tim) filter (where day=2), max(tim) filter (where day=3), "
        "max(tim) filter (where day=4), max(tim) filter (where day=5), max(tim) filter (where day=6), max(tim) filter "
        "(where day=7), max(tim) filter (where day=8), max(tim) filter (where day=9), max(tim) filter (where day=10), "
        "max(tim) filter (where day=11), max(tim) filter (where day=12), max(tim) filter (where day=13), max(tim) "
        "filter (where day=14), max(tim) filter (where day=15), max(tim) filter (where day=16), max(tim) filter "
        "(where day=17), max(tim) filter (where day=18), max(tim) filter (where day=19), max(tim) filter (where "
        "day=20), max(tim) filter (where day=21), max(tim) filter (where day=22), max(tim) filter (where day=23), "
        "max(tim) filter (where day=24), max(tim) filter (where day=25), max(tim) filter (where day=26), max(tim) "
        "filter (where day=27), max(tim) filter (where day=28), max(tim) filter (where day=29), max(tim) filter "
        "(where day=30), max(tim) filter (where day=31) from production_day_sums group by smena, w_id");

    EXPECT_EQ(BeginProductionRebuildSql(2, 2023),
              "select accounts_dep.begin_summary('rebuild', 'h_tabel', 2, 2023, 'Перестроение табеля по сменам')");

    const QStringList february = RebuildStatements(2, 2023);
    // February 2023 has 28 days: begin, delete, create, 28 collections, pivot and end make 33
    // statements. The collections sit at indices 3 to 30, so day 28 lands at index 30.
    ASSERT_EQ(february.size(), 1 + 1 + 1 + 28 + 1 + 1);
    EXPECT_EQ(february.first(), BeginProductionRebuildSql(2, 2023));
    EXPECT_EQ(february[1], DeleteProductionRowsSql(2, 2023));
    EXPECT_EQ(february[2], CreateDaySumsSql());
    EXPECT_EQ(february[30], CollectDaySumsSql(28, 2, 2023));
    EXPECT_EQ(february[31], InsertProductionRowsSql(2, 2023));
    EXPECT_EQ(february.last(), "select accounts_dep.end_summary()");
}
