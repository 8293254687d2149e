/*
 * Checks the household pure functions with no database: the price with its day-off and night
 * marks, price text, and the exact SQL for insert, update, delete and the locking select. It also
 * checks the statements for a day's cell in h_tabel, the row lock key and the month recalculation
 * of average piecework prices. Where the default QLocale is switched, the test saves it first and
 * restores it at the end; EXPECT failures do not abort, so the restore still runs.
 */
#include "QtPrinters.h"
#include "household/HouseholdRecord.h"

#include <QLocale>
#include <gtest/gtest.h>

// The household statements and price rules as pure functions.

namespace {

// Group 5, household works, worker 12, 3 hours on 9 December 2026 at 240 an hour, a day off at
// night.
HouseholdRecord example()
{
    HouseholdRecord r;
    r.groupId = 5;
    r.kind = kHouseholdWorks;
    r.workerId = 12;
    r.date = QDate(2026, 12, 9);
    r.hours = 3;
    r.price = 240;
    r.holiday = true;
    r.night = true;
    return r;
}

// Worker 12's night hours of average piecework in group 5 on 9 March 2024.
HouseholdDay exampleDay()
{
    // The fields in order are worker, kind, night, group and date, the same order DayOf's result
    // is compared with.
    return HouseholdDay{12, kAveragePiecework, true, 5, QDate(2024, 3, 9)};
}

}  // namespace

TEST(HouseholdRecord, PricesOfEveryCase)
{
    struct Case {
        bool holiday;
        bool night;
        double price;
    };
    // Multiplicative, not additive: the day off doubles and night adds a fifth, so both give 100 ×
    // 2 × 1.2 = 240.
    const Case cases[] = {
        {false, false, 100},
        {false, true, 120},
        {true, false, 200},
        {true, true, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.holiday << c.night);
        EXPECT_DOUBLE_EQ(HouseholdPrice(100, c.holiday, c.night), c.price);
    }
    // 10.5 × 1.2 = 12.6, written with a point.
    EXPECT_EQ(HouseholdPriceText(HouseholdPrice(10.5, false, true)), "12.6");
}

TEST(HouseholdRecord, PriceTextTakesAPointWhateverTheNumberFormat)
{
    const QLocale before;
    // The Russian locale uses a comma, yet the text keeps a point, drops the fraction of a whole
    // number and keeps all three digits of 0.125.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(HouseholdPriceText(12.5), "12.5");
    EXPECT_EQ(HouseholdPriceText(240), "240");
    EXPECT_EQ(HouseholdPriceText(0.125), "0.125");
    QLocale::setDefault(before);
}

TEST(HouseholdRecord, InsertStatement)
{
    // The kind is written as id_o 7777, the date day first with month and year repeated, shift 1,
    // and both marks as 1.
    EXPECT_EQ(
        InsertHouseholdRecordSql(example()).toStdString(),
        "INSERT INTO accounts_dep.fatigue(id_nom, id_o, id_p, d_date, i_mnth, i_year, i_smena, cnt, price, i_holiday, "
        "i_night)VALUES(5, 7777 ,12, '09.12.2026', 12, 2026, 1, 3, 240, 1, 1)");
}

TEST(HouseholdRecord, DatesAreDayFirstWhateverTheNumberFormat)
{
    const QLocale before;
    // A US locale would put the month first; both statements must still put the day first.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    HouseholdRecord r = example();
    r.date = QDate(2024, 3, 1);
    EXPECT_TRUE(InsertHouseholdRecordSql(r).contains("'01.03.2024', 3, 2024,"));
    EXPECT_TRUE(HouseholdHoursSql(exampleDay()).contains("to_date('09.03.2024', 'DD.MM.YYYY')"));
    QLocale::setDefault(before);
}

TEST(HouseholdRecord, UpdateStatementLeavesTheDateAndShift)
{
    HouseholdRecord r = example();
    r.kind = kAveragePiecework;
    r.holiday = false;
    r.night = false;
    r.price = 12.35;
    // The update sets neither the date, month, year nor shift; piecework is written as id_o 7778
    // and the price as 12.35.
    EXPECT_EQ(
        UpdateHouseholdRecordSql(r, 901).toStdString(),
        "UPDATE accounts_dep.fatigue SET id_nom=5, id_o=7778, id_p=12, cnt=3, price=12.35, i_holiday=0, i_night=0 "
        "where id=901");
}

TEST(HouseholdRecord, DeleteStatement)
{
    EXPECT_EQ(DeleteHouseholdRecordSql(901).toStdString(), "delete from accounts_dep.fatigue where id=901");
    // "for update" locks the record's row until the transaction ends and reads back the fields the
    // dialog shows.
    EXPECT_EQ(HouseholdRecordPlaceSql(901).toStdString(),
              "select id_p, id_o, id_nom, cnt, price, i_holiday, i_night, d_date from accounts_dep.fatigue where id=901 "
              "for update");
}

TEST(HouseholdRecord, DayCellStatements)
{
    const HouseholdDay day = exampleDay();
    // The day's hours are summed over the fatigue records matching worker, kind, night, group and
    // date; the result is named tim.
    EXPECT_EQ(
        HouseholdHoursSql(day).toStdString(),
        "select sum(f.cnt) as tim from accounts_dep.fatigue f where f.id_p =12  and f.id_o=7778 and i_night=1 and "
        "id_nom=5 and f.d_date =to_date('09.03.2024', 'DD.MM.YYYY') group by f.id_p, f.d_date");
    EXPECT_EQ(
        HouseholdRowCountSql(day).toStdString(),
        "select count(w_id) as cnt from accounts_dep.h_tabel where w_id=12 and i_type=7778 and month=3 and year=2024 "
        "and id_nom=5 and i_night=1");
    // The cell column is d plus the day of the month, here d9. The value is put in as text, so
    // "NULL" empties the cell.
    EXPECT_EQ(
        HouseholdCellUpdateSql(day, "7").toStdString(),
        "update accounts_dep.h_tabel set d9=7 where w_id=12 and i_type=7778 and month=3 and year=2024 and i_night=1 "
        "and id_nom=5");
    EXPECT_EQ(
        HouseholdRowInsertSql(day, "7").toStdString(),
        "insert into accounts_dep.h_tabel(i_type, w_id, month, year, d9, i_night, id_nom) values(7778, 12, 3, 2024, 7, "
        "1, 5)");
    // The bundle's fields and functions must give the same text as the separate functions.
    const DayCellStatements cell = HouseholdDayCell(day);
    EXPECT_EQ(cell.hoursSql, HouseholdHoursSql(day));
    EXPECT_EQ(cell.rowCountSql, HouseholdRowCountSql(day));
    EXPECT_EQ(cell.updateSql("NULL"), HouseholdCellUpdateSql(day, "NULL"));
    EXPECT_EQ(cell.insertSql("0"), HouseholdRowInsertSql(day, "0"));
}

TEST(HouseholdRecord, LockKeyIsTheRowsKey)
{
    const HouseholdDay day = exampleDay();
    HouseholdDay sameRow = day;
    // Only the day differs, and the key stays the same: one key for the whole month row.
    sameRow.date = QDate(2024, 3, 20);  // another day of the month
    EXPECT_EQ(HouseholdDayRowLockKey(day), HouseholdDayRowLockKey(sameRow));
    // Changing any one of worker, kind, night, group, month or year gives another key.
    for (auto change : std::initializer_list<void (*)(HouseholdDay&)>{
             [](HouseholdDay& x) { x.workerId = 13; }, [](HouseholdDay& x) { x.kind = kHouseholdWorks; },
             [](HouseholdDay& x) { x.night = false; }, [](HouseholdDay& x) { x.groupId = 6; },
             [](HouseholdDay& x) { x.date = QDate(2024, 4, 9); },
             [](HouseholdDay& x) { x.date = QDate(2025, 3, 9); }}) {
        HouseholdDay changed = day;
        change(changed);
        EXPECT_NE(HouseholdDayRowLockKey(changed), HouseholdDayRowLockKey(day));
    }
}

TEST(HouseholdRecord, DayOfARecord)
{
    const HouseholdDay day = DayOf(example());
    // DayOf keeps worker, kind, night, group and date; hours, price and the day-off mark do not
    // enter it.
    EXPECT_EQ(day, (HouseholdDay{12, kHouseholdWorks, true, 5, QDate(2026, 12, 9)}));
}

TEST(HouseholdRecord, RecalculationOfAMonthWithoutTheProductsInItsSums)
{
    // Each average piecework record of March 2024 gets its person's March output priced with its
    // own marks and divided by their hours. The output is (kol_vo − brak) × price, and 0 is used
    // when there are no hours.
    EXPECT_EQ(
        RecalculateAveragePriceSql(3, 2024).toStdString(),
        "UPDATE accounts_dep.fatigue f SET price=coalesce((select case when coalesce(sum(s.time),0)::numeric(10,2)=0 "
        "then 0 else  coalesce(sum((s.kol_vo-s.brak)*(s.cena+s.cena*f.i_holiday+s.cena*f.i_night*0.2))/sum(time),0)"
        "::numeric(10,2) end as price  from accounts_dep.smena s, accounts_dep.person p where  s.data<'01.4.2024' and "
        "s.data>='01.3.2024' and p.id=s.w_id and p.id=f.id_p group by p.id order by fio),0) where i_mnth = 3 and "
        "i_year = 2024 and id_o =7778");
}

TEST(HouseholdRecord, RecalculationInDecemberRunsToTheNextYear)
{
    // December's upper bound is the first of January of the next year, while the records updated
    // stay those of month 12 of 2024.
    const std::string sql = RecalculateAveragePriceSql(12, 2024).toStdString();
    EXPECT_NE(sql.find("s.data<'01.1.2025' and s.data>='01.12.2024'"), std::string::npos) << sql;
    EXPECT_NE(sql.find("where i_mnth = 12 and i_year = 2024 and id_o =7778"), std::string::npos) << sql;
}
