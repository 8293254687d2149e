/*
 * Checks the journal record's pure helpers against fixed expected values: its SQL statement
 * builders, lock key, raised-price rule, price text, paint-operation test and the whole-number
 * parser behind the digit boxes. One example record feeds the statement tests, and each test
 * copies it and alters a few fields to show which field reaches which clause. The price-text test
 * changes the process-wide default locale and restores it at its end, so later tests keep their
 * number formatting.
 */
#include "journal/ProductionRecord.h"
#include "platform/ui/DigitInput.h"
#include "QtPrinters.h"

#include <QLocale>
#include <gtest/gtest.h>

// The record's statements and price rules as pure functions.

namespace {

// Worker 12, product 34, operation 56, price 10.5, quantity 3, no rejects, shift 1, no colour,
// 8 hours on 9 December 2026.
ProductionRecord example()
{
    ProductionRecord r;
    r.workerId = 12;
    r.itemId = 34;
    r.operId = 56;
    r.unitPrice = 10.5;
    r.quantity = 3;
    r.rejects = 0;
    r.date = QDate(2026, 12, 9);
    r.shift = 1;
    r.color = 0;
    r.hours = 8;
    return r;
}

// The entry date is passed apart from the record's own date. It fills vvod in both insert and
// update, so the update test can move the record's date while vvod stays the same.
const QDate kEntered(2026, 12, 9);

}  // namespace

TEST(ProductionRecord, InsertStatementOfTheExample)
{
    // Every column after vvod is a constant in the insert rather than a record field: ok is 'no'
    // and the remaining columns are 0. The spacing, as in "10.5,3", must match character for
    // character.
    EXPECT_EQ(InsertRecordSql(example(), kEntered).toStdString(),
              "insert into accounts_dep.SMENA(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time, vvod,ok, "
              "prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use) values(12, 34, 56, 10.5,3, 0, "
              "to_date('09.12.2026', 'DD.MM.YYYY HH24:MI:SS'), 1, 0, 8, '09.12.2026', 'no', 0, 0, 0, 0, 0, 0)");
}

TEST(ProductionRecord, UpdateStatementOfTheExample)
{
    // Changing shift, colour, rejects and date shows that each lands in its own set clause. The
    // update's to_date format has no time part, and the where clause takes the id passed in, 901.
    ProductionRecord r = example();
    r.shift = 4;
    r.color = 7;
    r.rejects = 1;
    r.date = QDate(2026, 3, 1);
    EXPECT_EQ(UpdateRecordSql(r, kEntered, 901).toStdString(),
              "update accounts_dep.SMENA set w_id=12, i_id=34, o_id=56, cena=10.5, kol_vo=3, brak=1, "
              "data=to_date('01.03.2026', 'DD.MM.YYYY'), smena=4, color=7, time=8, vvod='09.12.2026', prize=0, "
              "id_doc=0, id_doc_item=0, f_gds_qty_use=0, id_gds_use=0, id_cons_use=0 where id=901");
}

TEST(ProductionRecord, DuplicateTestLeavesOutTheRecordBeingChanged)
{
    // Without an id, the count covers every record sharing worker, operation, product, date, shift
    // and colour.
    EXPECT_EQ(DuplicateCountSql(example()).toStdString(),
              "select count(id) as cnt from accounts_dep.SMENA where w_id=12 and o_id=56 and i_id=34 and "
              "data=to_date('09.12.2026', 'DD.MM.YYYY') and smena=1 and color=0");
    // With an id, an id<>901 term sits between smena and color, so a record being edited is not
    // counted as its own duplicate.
    EXPECT_EQ(DuplicateCountSql(example(), 901).toStdString(),
              "select count(id) as cnt from accounts_dep.SMENA where w_id=12 and o_id=56 and i_id=34 and "
              "data=to_date('09.12.2026', 'DD.MM.YYYY') and smena=1 and id<>901 and color=0");
}

TEST(ProductionRecord, LockKeyIsTheDuplicateKey)
{
    const ProductionRecord r = example();
    ProductionRecord other = r;
    other.quantity = 9;
    other.hours = 1;
    other.unitPrice = 3;
    EXPECT_EQ(RecordLockKey(r), RecordLockKey(other));  // what the duplicate test ignores
    // Each lambda moves one of the six duplicate-test fields by one step, and the key must change
    // every time, so the lock key follows the same columns that DuplicateCountSql filters on.
    for (auto change : std::initializer_list<void (*)(ProductionRecord&)>{
             [](ProductionRecord& x) { x.workerId = 13; }, [](ProductionRecord& x) { x.operId = 57; },
             [](ProductionRecord& x) { x.itemId = 35; }, [](ProductionRecord& x) { x.date = x.date.addDays(1); },
             [](ProductionRecord& x) { x.shift = 2; }, [](ProductionRecord& x) { x.color = 1; }}) {
        ProductionRecord changed = r;
        change(changed);
        EXPECT_NE(RecordLockKey(changed), RecordLockKey(r));
    }
}

TEST(ProductionRecord, PriceRules)
{
    struct Case {
        bool dayOff;
        int shift;
        double factor;
    };
    // Shifts 1 and 2 keep the price, shift 3 multiplies it by 1.2 and shift 4 by 1.5, and a day
    // off doubles that. For example, shift 4 on a day off gives 10.5 × 3 = 31.5.
    const Case cases[] = {{false, 1, 1}, {false, 2, 1}, {false, 3, 1.2}, {false, 4, 1.5},
                          {true, 1, 2},  {true, 2, 2},  {true, 3, 2.4},  {true, 4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day off " << c.dayOff << ", shift " << c.shift);
        // The check allows a few ULPs of difference, because a product such as 10.5 × 1.2 is not
        // exact in binary.
        EXPECT_DOUBLE_EQ(RaisedPrice(10.5, c.dayOff, c.shift), 10.5 * c.factor);
    }
}

TEST(ProductionRecord, PriceTextIsRoundedToFourDecimalsWithAPoint)
{
    // The current default is saved because setDefault affects the whole process. The checks are
    // EXPECTs rather than ASSERTs, so the restore at the end runs even when a check fails.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));  // a decimal comma in the system's format
    EXPECT_EQ(PriceText(12.5), "12.5");
    // 10.5 × 1.2 is not exactly 12.6 as a double; rounding to four decimals and dropping trailing
    // zeros gives "12.6".
    EXPECT_EQ(PriceText(10.5 * 1.2), "12.6");
    EXPECT_EQ(PriceText(1.23456), "1.2346");
    // Expected to round up at the fourth decimal rather than truncate.
    EXPECT_EQ(PriceText(2.00005), "2.0001");
    // Whole values come out with no decimal point at all.
    EXPECT_EQ(PriceText(7), "7");
    EXPECT_EQ(PriceText(0), "0");
    ProductionRecord r = example();
    r.unitPrice = 12.5;
    // The insert uses this same text, so the point survives in the statement under the comma
    // locale.
    EXPECT_TRUE(InsertRecordSql(r, kEntered).contains(", 12.5,3, 0,"));
    QLocale::setDefault(before);
}

TEST(ProductionRecord, PaintOperationsInAnyLetterCase)
{
    // The paint word is found anywhere inside the joined operation text, whatever its letter case.
    // An empty QString is not a paint operation.
    EXPECT_TRUE(IsPaintOperation(QString::fromUtf8("ПЛ-200; Покраска; Готовая продукция")));
    EXPECT_TRUE(IsPaintOperation(QString::fromUtf8("покраска")));
    EXPECT_TRUE(IsPaintOperation(QString::fromUtf8("КрАсКа")));
    EXPECT_FALSE(IsPaintOperation(QString::fromUtf8("КР-101; Резка; Заготовки")));
    EXPECT_FALSE(IsPaintOperation(QString()));
}

TEST(DigitInput, WholeNumbersUpToTheColumnsMaximum)
{
    // kMaxRejects accepts 32767 and refuses 32768, the signed 16-bit limit; kMaxInteger draws the
    // same line at the signed 32-bit limit.
    EXPECT_EQ(ui::wholeNumber("0", kMaxRejects), 0);
    // Surrounding spaces are trimmed and leading zeros are ignored. Leading zeros also do not
    // count against length, as the 25-character "…12" shows.
    EXPECT_EQ(ui::wholeNumber(" 007 ", kMaxRejects), 7);
    EXPECT_EQ(ui::wholeNumber("32767", kMaxRejects), 32767);
    EXPECT_EQ(ui::wholeNumber("32768", kMaxRejects), std::nullopt);
    EXPECT_EQ(ui::wholeNumber("2147483647", kMaxInteger), 2147483647);
    EXPECT_EQ(ui::wholeNumber("2147483648", kMaxInteger), std::nullopt);
    EXPECT_EQ(ui::wholeNumber("0000000000000000000000012", kMaxInteger), 12);
    // A value beyond any integer type gives nullopt rather than wrapping around.
    EXPECT_EQ(ui::wholeNumber("99999999999999999999999", kMaxInteger), std::nullopt);
    EXPECT_EQ(ui::wholeNumber("", kMaxInteger), std::nullopt);
    // An empty text, a sign and an inner space are each refused.
    EXPECT_EQ(ui::wholeNumber("-1", kMaxInteger), std::nullopt);
    EXPECT_EQ(ui::wholeNumber("1 2", kMaxInteger), std::nullopt);
    EXPECT_EQ(ui::wholeNumber(QString::fromUtf8("١٢"), kMaxInteger), std::nullopt);  // digits of another script
}

TEST(ProductionRecord, StatementsOfTheJournalAndTheDayCell)
{
    // Worker 12 and shift 3 pick the h_tabel row together with the date's month and year; the day
    // of month, 5, picks column d5.
    const ProductionDay day{12, 3, QDate(2024, 3, 5)};
    // The cell value is pasted in as the given text, so passing "NULL" clears the cell.
    const std::pair<QString, const char*> cases[] = {
        {DeleteRecordSql(81), "delete from accounts_dep.smena where id=81"},
        {LockedRecordSql(81), "select w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time from accounts_dep.smena "
                              "where id=81 for update"},
        {RecordForDialogSql(81),
         "select smena.id, smena.w_id, smena.i_id, smena.o_id, smena.cena, smena.kol_vo, smena.brak, smena.data, smena.smena, "
         "smena.color, smena.time, person.s_caption fio, izdel.marka, vid_oper.vid, oper.naimen from accounts_dep.smena "
         "left join cmn_contractor.person person on person.id=smena.w_id left join accounts_dep.izdel on izdel.id=smena.i_id "
         "left join accounts_dep.oper on oper.id=smena.o_id left join accounts_dep.vid_oper on vid_oper.id=oper.vid "
         "where smena.id=81"},
        {LowestNormPriceSql(56), "select min(price) as cena from accounts_dep.norm where o_id=56"},
        {ProductMarkSql(34), "select marka from accounts_dep.izdel where id=34"},
        {DayRowCountSql(day), "select count(w_id) as cnt from accounts_dep.h_tabel where w_id=12 and smena=3 and month=3 and year=2024"},
        {DayHoursSql(day), "select sum(time) as tim from accounts_dep.smena where w_id=12 and smena=3 and "
                           "data=to_date('05.03.2024', 'DD.MM.YYYY') group by w_id, smena, data"},
        {UpdateDayCellSql(day, "8"), "update accounts_dep.h_tabel set d5=8 where w_id=12 and smena=3 and month=3 and year=2024"},
        {UpdateDayCellSql(day, "NULL"), "update accounts_dep.h_tabel set d5=NULL where w_id=12 and smena=3 and month=3 and year=2024"},
        {InsertDayRowSql(day, "8"), "insert into accounts_dep.h_tabel(smena, w_id, month, year, d5) values(3, 12, 3, 2024, 8)"},
    };
    for (const auto& [built, expected] : cases)
        EXPECT_EQ(built.toStdString(), expected);
}
