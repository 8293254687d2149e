/*
 * Tests the household journal's recalculation of average-piecework prices. Production records are
 * inserted straight into accounts_dep.smena alongside household records. The test presses
 * Form25->Button1 in the journal opened on a given day, then reads each record's stored price
 * back. The cases cover the hourly average, the raises for days off and nights, rounding to cents,
 * zero hours, other months and years, and keeping the journal's current row.
 */
#include "HouseholdFixture.h"

// "Расчитать ср.сд.": the month's average-piecework prices from the workers' production records.

namespace {

class AveragePieceworkTest : public HouseholdTest {
protected:
    // Worker 3 never gets production records and serves the zero case. Every production record
    // uses product 10 and operation 20.
    void SetUp() override
    {
        HouseholdTest::SetUp();
        addWorker(3, "Алексеев А.В.");
        addProduct(10, "КР-101", 5);
        addKind(1, "Резка");
        addOperation(20, 10, 1);
    }

    // A production record: (quantity − rejects) × price money over the hours.
    void addProduction(const QDate& date, int worker, int quantity, int rejects, double price, int hours)
    {
        // The record is written unaccepted ('no'), with its date day first as the database reads
        // it.
        db->exec(QStringLiteral(
                     "insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, ok) "
                     "values ('%1', 1, %2, 10, 20, %3, %4, %5, %6, 'no')")
                     .arg(date.toString("dd.MM.yyyy"))
                     .arg(worker)
                     .arg(price)
                     .arg(quantity)
                     .arg(rejects)
                     .arg(hours));
    }

    // The day both opens the journal and chooses which month is recalculated.
    void recalculate(const QDate& day)
    {
        inHouseholdJournal(day, false, [&] { Form25->Button1->click(); });
    }

    double price(int id) { return recordValue(id, "price").toDouble(); }
};

}  // namespace

TEST_F(AveragePieceworkTest, PricesAreTheMonthsPieceworkMoneyPerHourRaisedForDaysOffAndNights)
{
    // Worker 1 in March: (10 − 1) × 12.5 + 20 × 3 = 172.5 over 5 + 7 = 12 hours: 14.375 an hour.
    addProduction(QDate(2024, 3, 1), 1, 10, 1, 12.5, 5);
    addProduction(QDate(2024, 3, 31), 1, 20, 0, 3, 7);
    // The records of 29 February and 1 April sit on either side of March; their large sums would
    // show if the month's bounds leaked.
    addProduction(QDate(2024, 2, 29), 1, 100, 0, 100, 1);  // other months do not count
    addProduction(QDate(2024, 4, 1), 1, 100, 0, 100, 1);
    struct Case {
        bool holiday;
        bool night;
        double price;
    };
    // Prices are rounded to two places with halves going up: 14.375 becomes 14.38 and 31.625
    // becomes 31.63.
    const Case cases[] = {
        {false, false, 14.38},  // 14.375
        {false, true, 17.25},   // × 1.2
        {true, false, 28.75},   // × 2
        {true, true, 31.63},    // × 2.2 = 31.625
    };
    QList<int> ids;
    // Four average-piecework records for the same worker and day differ only in the night and
    // day-off flags, each starting at price "0".
    for (const Case& c : cases)
        ids << addHousehold(kTuesday, 1, kAveragePiecework, 5, 8, c.night, c.holiday, "0");
    const int household = addHousehold(kTuesday, 1, kHouseholdWorks, 5, 8, false, false, "100");
    // An April record at price 1 must keep that price, since only March is recalculated.
    const int april = addHousehold(QDate(2024, 4, 2), 1, kAveragePiecework, 5, 8, false, false, "1");
    recalculate(kTuesday);
    for (int i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "holiday " << cases[i].holiday << " night " << cases[i].night);
        EXPECT_DOUBLE_EQ(price(ids[i]), cases[i].price);
    }
    EXPECT_DOUBLE_EQ(price(household), 100);  // household works keep their prices
    EXPECT_DOUBLE_EQ(price(april), 1);        // and so does another month
    EXPECT_EQ(messages->count(), 0);
}

// Worker 1 earns 10 × 10 = 100 over 4 hours, so 25 an hour. Worker 2 has money but no hours and
// gets 0, not a division by zero. Worker 3 has no records and also gets 0. Both replace their
// starting 7.
TEST_F(AveragePieceworkTest, AWorkerWithoutProductionTimeGetsZero)
{
    addProduction(QDate(2024, 3, 4), 1, 10, 0, 10, 4);
    addProduction(QDate(2024, 3, 4), 2, 10, 0, 10, 0);  // money but no hours
    const int withTime = addHousehold(kTuesday, 1, kAveragePiecework, 5, 8, false, false, "0");
    const int withoutTime = addHousehold(kTuesday, 2, kAveragePiecework, 5, 8, false, false, "7");
    const int withoutRecords = addHousehold(kTuesday, 3, kAveragePiecework, 5, 8, false, false, "7");
    recalculate(kTuesday);
    EXPECT_DOUBLE_EQ(price(withTime), 25);
    EXPECT_DOUBLE_EQ(price(withoutTime), 0);
    EXPECT_DOUBLE_EQ(price(withoutRecords), 0);
}

// December counts from the 1st to the 31st: 10 × 10 + 10 × 20 = 300 over 2 + 2 = 4 hours gives 75.
// The 1 January and 30 November records, at 1000 each, stay out, and so does December of the year
// before.
TEST_F(AveragePieceworkTest, DecemberRunsToTheFirstOfJanuary)
{
    addProduction(QDate(2024, 12, 1), 1, 10, 0, 10, 2);
    addProduction(QDate(2024, 12, 31), 1, 10, 0, 20, 2);
    addProduction(QDate(2025, 1, 1), 1, 1000, 0, 1000, 1);  // the next year
    addProduction(QDate(2024, 11, 30), 1, 1000, 0, 1000, 1);
    const int december = addHousehold(QDate(2024, 12, 20), 1, kAveragePiecework, 5, 8, false, false, "0");
    const int lastYear = addHousehold(QDate(2023, 12, 20), 1, kAveragePiecework, 5, 8, false, false, "3");
    recalculate(QDate(2024, 12, 2));
    EXPECT_DOUBLE_EQ(price(december), 75);  // 300 over 4 hours
    EXPECT_DOUBLE_EQ(price(lastYear), 3);
}

// The second record is made current before recalculating, and must still be current afterwards.
// The first row then shows 25 an hour and a sum of 200, which is 25 × 8.
TEST_F(AveragePieceworkTest, TheListShowsTheNewPricesOnTheSameRow)
{
    addProduction(QDate(2024, 3, 4), 1, 10, 0, 10, 4);
    addHousehold(kTuesday, 1, kAveragePiecework, 5, 8, false, false, "0");
    const int second = addHousehold(kTuesday, 2, kAveragePiecework, 5, 8, false, false, "0");
    inHouseholdJournal(kTuesday, false, [&] {
        ASSERT_TRUE(Form25->fatigue.locate("id", second));
        Form25->Button1->click();
        EXPECT_EQ(Form25->fatigue.recNo(), 2);
        EXPECT_EQ(shownCell(0, "price"), "25");
        EXPECT_EQ(shownCell(0, "summ"), "200");
    });
}
