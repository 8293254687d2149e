/*
 * Tests the Form24 entry dialog, opened from the Form25 journal through the fixture helpers. It
 * covers the kind box and its norm prices, the live sum, input the dialog refuses and the record
 * and sheet cell a save writes. inHouseholdJournal opens the journal on a day with a day-off flag;
 * adding or changing opens the dialog in that mode. save reports success or failure, and cancel
 * closes the dialog.
 */
#include "HouseholdFixture.h"

#include <QLocale>

// The entry dialog: its kinds and prices, what it refuses, and the record it writes.

TEST_F(HouseholdTest, TheKindBoxOffersTheTwoKindsAtTheirLowestNormPrice)
{
    // A product's operation of the household kind carries no hourly norm.
    addProduct(40, "КР-101", 5);
    // The price is set to 1, below 100, yet the box still shows 100, so this product operation's
    // norm is not one the box draws from.
    addOperation(41, 40, kHouseholdWorks);
    db->exec("update accounts_dep.norm set price=1 where o_id=41");
    inHouseholdJournal(kTuesday, false, [&] {
        adding([&] {
            EXPECT_EQ(Form24->caption(), QString::fromUtf8("Хоз. работы/среднесдельная (24)"));
            ASSERT_EQ(Form24->cb_type_work->count(), 2);
            EXPECT_EQ(Form24->cb_type_work->itemText(0), QString::fromUtf8("Хоз. работы"));
            EXPECT_EQ(Form24->cb_type_work->itemText(1), QString::fromUtf8("Ср. сдельная"));
            // A new record starts on household works.
            EXPECT_EQ(Form24->cb_type_work->keyValue().toInt(), kHouseholdWorks);
            EXPECT_EQ(Form24->DBEdit1->text(), "100");
            // The price comes from the norm and cannot be typed.
            EXPECT_FALSE(Form24->DBEdit1->isEnabled());
            Form24->cb_type_work->setKeyValue(kAveragePiecework);
            EXPECT_EQ(Form24->DBEdit1->text(), "50");
            cancel();
        });
    });
}

TEST_F(HouseholdTest, TheSumFollowsTheHoursTyped)
{
    // Switching the kind shows this price, so this norm is the one the average piecework kind
    // uses.
    db->exec("update accounts_dep.norm set price=10.25 where o_id=7778");
    inHouseholdJournal(kTuesday, false, [&] {
        adding([&] {
            EXPECT_EQ(Form24->Edit6->text(), "0");
            EXPECT_EQ(Form24->DBEdit2->text(), "0");
            Form24->Edit6->setText("3");
            // The sum is hours times price: 3 × 100 = 300, then 3 × 10.25 = 30.75 with the
            // locale's comma. Empty hours give 0.
            EXPECT_EQ(Form24->DBEdit2->text(), "300");
            Form24->cb_type_work->setKeyValue(kAveragePiecework);
            EXPECT_EQ(Form24->DBEdit1->text(), "10,25");
            EXPECT_EQ(Form24->DBEdit2->text(), "30,75");
            Form24->Edit6->clear();
            EXPECT_EQ(Form24->DBEdit2->text(), "0");
            cancel();
        });
    });
}

TEST_F(HouseholdTest, ANewRecordStartsEmpty)
{
    inHouseholdJournal(kTuesday, false, [&] {
        adding([&] {
            // This filled dialog is cancelled; the next one must open without any of its values.
            fill(2, 6, kAveragePiecework, 5, true);
            cancel();
        });
        EXPECT_EQ(records(), 0);
        adding([&] {
            EXPECT_EQ(Form24->Tag, TForm24::AddTag);
            EXPECT_EQ(Form24->Edit1->text(), "");
            EXPECT_EQ(Form24->Edit2->text(), "");
            EXPECT_EQ(Form24->Edit6->text(), "0");
            EXPECT_EQ(Form24->WorkerId, 0);
            EXPECT_EQ(Form24->GroupId, 0);
            EXPECT_FALSE(Form24->CBox1->isChecked());
            EXPECT_TRUE(Form24->CBox1->isEnabled());
            EXPECT_EQ(Form24->cb_type_work->keyValue().toInt(), kHouseholdWorks);
            cancel();
        });
    });
}

TEST_F(HouseholdTest, PricesForDaysOffAndNightsOfBothKinds)
{
    struct Case {
        int kind;
        bool dayOff;
        bool night;
        double price;
    };
    // A night raises the base price by 1.2 and a day off doubles it: for example 100 × 2 × 1.2 =
    // 240.
    const Case cases[] = {
        {kHouseholdWorks, false, false, 100},  {kHouseholdWorks, false, true, 120},
        {kHouseholdWorks, true, false, 200},   {kHouseholdWorks, true, true, 240},
        {kAveragePiecework, false, false, 50}, {kAveragePiecework, false, true, 60},
        {kAveragePiecework, true, false, 100}, {kAveragePiecework, true, true, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " day off " << c.dayOff << " night " << c.night);
        // Each case reopens the journal with that case's day-off flag.
        inHouseholdJournal(kTuesday, c.dayOff, [&] { addThroughDialog(1, 5, c.kind, 3, c.night); });
        const int id = lastRecord();
        EXPECT_DOUBLE_EQ(recordValue(id, "price").toDouble(), c.price);
        EXPECT_EQ(recordValue(id, "id_o").toInt(), c.kind);
        EXPECT_EQ(recordValue(id, "i_holiday").toInt(), c.dayOff ? 1 : 0);
        EXPECT_EQ(recordValue(id, "i_night").toInt(), c.night ? 1 : 0);
    }
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(HouseholdTest, ADayOffNightRecordOfThreeHoursAtANormOfOneHundred)
{
    // The 2-hour night record from the day off shares a cell with the new 3 hours, giving 5.
    addHousehold(kSaturday, 1, kHouseholdWorks, 5, 2, true, true, "240");
    addHousehold(kSaturday, 1, kHouseholdWorks, 5, 5, false, true, "100");  // day hours: another row
    inHouseholdJournal(kSaturday, true, [&] {
        addThroughDialog(1, 5, kHouseholdWorks, 3, true);
        // The list shows it at once.
        EXPECT_EQ(Form25->fatigue.recordCount(), 3);
    });
    const QVariantList row = db->rows(QStringLiteral("select id_nom, id_o, id_p, d_date, i_mnth, i_year, i_smena, cnt, "
                                                     "price, i_holiday, i_night from accounts_dep.fatigue where id=%1")
                                          .arg(lastRecord()))
                                 .first();
    // Month 3 and year 2024 come from the record's date; cnt is 3 and price is 240 at the day-off
    // night rate.
    const QVariantList expected{5, 7777, 1, kSaturday, 3, 2024, 1, 3, 240, 1, 1};
    ASSERT_EQ(row.size(), expected.size());
    // Compares through db::compareValues, where 0 means equal, instead of comparing QVariants
    // directly.
    for (int i = 0; i < row.size(); ++i)
        EXPECT_EQ(db::compareValues(row[i], expected[i]), 0) << i << ": " << row[i].toString().toStdString();
    // The day's total of such records (no row existed: it is created).
    EXPECT_EQ(cellOf(1, kHouseholdWorks, true, 5, kSaturday).toInt(), 5);
    EXPECT_EQ(sheetRows(), 1);
    EXPECT_EQ(messages->count(), 0);
}

// The record was saved on a day off at 240. Changing it in a journal opened as a working day
// rewrites i_holiday to 0 and the price to the night rate of 120, leaves the date alone and sets
// the cell to the new 6 hours.
TEST_F(HouseholdTest, AChangeTakesTheJournalsDayOffStateAndKeepsTheDate)
{
    const int id = addHousehold(kSaturday, 1, kHouseholdWorks, 5, 4, true, true, "240");
    inHouseholdJournal(kSaturday, false, [&] {
        ASSERT_TRUE(Form25->fatigue.locate("id", id));
        changing([&] {
            Form24->Edit6->setText("6");
            EXPECT_TRUE(save());
        });
    });
    EXPECT_EQ(recordValue(id, "i_holiday").toInt(), 0);
    EXPECT_DOUBLE_EQ(recordValue(id, "price").toDouble(), 120);  // the night norm price
    EXPECT_EQ(recordValue(id, "i_night").toInt(), 1);
    EXPECT_EQ(recordValue(id, "cnt").toInt(), 6);
    EXPECT_EQ(recordValue(id, "d_date").toDate(), kSaturday);
    EXPECT_EQ(cellOf(1, kHouseholdWorks, true, 5, kSaturday).toInt(), 6);
}

TEST_F(HouseholdTest, IncompleteOrBadInputIsRefusedAndNothingIsWritten)
{
    struct Case {
        const char* what;
        int worker;  // 0: none chosen
        int group;   // 0: none chosen
        const char* hours;
        const char* message;
    };
    // Hours must be a whole number from 1 to 24. 2147483648 is one past the largest 32-bit int.
    const Case cases[] = {
        {"no worker", 0, 5, "3", "Все поля должны быть заполнены!"},
        {"no group", 1, 0, "3", "Все поля должны быть заполнены!"},
        {"no hours", 1, 5, "", "Нужно завести количество!"},
        {"zero hours", 1, 5, "0", "Нужно завести количество!"},
        {"more than a day", 1, 5, "25", "Количество часов должно быть целым числом не больше 24!"},
        {"beyond the column", 1, 5, "2147483648", "Количество часов должно быть целым числом не больше 24!"},
        {"pasted text", 1, 5, "3 ч", "Количество часов должно быть целым числом не больше 24!"},
    };
    inHouseholdJournal(kTuesday, false, [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            messages->clear();
            adding([&] {
                if (c.worker)
                    chooseWorker(c.worker);
                if (c.group)
                    chooseGroup(c.group);
                Form24->Edit6->setText(QString::fromUtf8(c.hours));
                EXPECT_FALSE(save());
                ASSERT_EQ(messages->count(), 1);
                EXPECT_EQ(messages->last().text, QString::fromUtf8(c.message));
                EXPECT_EQ(messages->last().caption, QString::fromUtf8("Ошибка"));
                EXPECT_EQ(messages->last().icon, ui::Icon::Error);
                cancel();
            });
        }
        // A whole day is the most.
        adding([&] {
            fill(1, 5, kHouseholdWorks, 24);
            EXPECT_TRUE(save());
        });
    });
    EXPECT_EQ(records(), 1);
    EXPECT_EQ(sheetRows(), 1);
}

TEST_F(HouseholdTest, PastedTextIsKeptOutOfTheHoursBox)
{
    inHouseholdJournal(kTuesday, false, [&] {
        adding([&] {
            Form24->Edit6->clear();
            // Typed input keeps only digits, so "1ч2" becomes "12". setText bypasses this, which
            // is how the "3 ч" case in the previous test reaches save.
            typeInto(Form24->Edit6, QString::fromUtf8("1ч2"));
            EXPECT_EQ(Form24->Edit6->text(), "12");
            cancel();
        });
    });
}

TEST_F(HouseholdTest, APriceWithFractionsIsWrittenWithAPointInAnyNumberFormat)
{
    db->exec("update accounts_dep.norm set price=10.5 where o_id=7778");
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    inHouseholdJournal(kTuesday, false, [&] {
        adding([&] {
            fill(1, 5, kAveragePiecework, 2, true);
            EXPECT_EQ(Form24->DBEdit1->text(), "10,5");  // shown with the comma
            EXPECT_TRUE(save());
        });
    });
    QLocale::setDefault(before);
    // The stored price is 10.5 × 1.2 = 12.6 for a night, written with a point whatever the locale.
    EXPECT_EQ(db->scalar("select price::text from accounts_dep.fatigue").toString(), "12.6");
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(HouseholdTest, AChangeOfARecordDeletedMeanwhileWritesNothing)
{
    const int id = addHousehold(kTuesday, 1, kHouseholdWorks, 5, 4);
    inHouseholdJournal(kTuesday, false, [&] {
        changing([&] {
            // The record is deleted straight in the database while the dialog is open. The save
            // must refuse, leave no transaction open and create no sheet row.
            db->exec(QStringLiteral("delete from accounts_dep.fatigue where id=%1").arg(id));
            EXPECT_FALSE(save());
            ASSERT_EQ(messages->count(), 1);
            EXPECT_EQ(messages->last().text,
                      QString::fromUtf8("Позиция удалена из журнала, пока её изменяли: запись невозможна."));
            EXPECT_FALSE(DataModule6->ADO_DB.inTransaction());
            cancel();
        });
    });
    EXPECT_EQ(records(), 0);
    EXPECT_EQ(sheetRows(), 0);
}

TEST_F(HouseholdTest, TheWorkerAndGroupPickersFillTheBoxes)
{
    // Group 7 is flagged, so the group picker must not offer it.
    addGroup(7, "Старые", 1);
    inHouseholdJournal(kTuesday, false, [&] {
        adding([&] {
            // In Form5, worker 2 is located and picked with Button2; afterwards the Workers query
            // is closed.
            modal->expect(Form5, [] {
                EXPECT_EQ(Form5->Tag, TForm5::HouseholdEntryTag);
                EXPECT_EQ(Form5->Button2->text(), QString::fromUtf8("Выбрать"));
                ASSERT_TRUE(DataModule6->Workers.locate("id", 2));
                Form5->Button2->click();
            });
            Form24->Button3->click();
            EXPECT_FALSE(DataModule6->Workers.active());
            EXPECT_EQ(Form24->Edit1->text(), QString::fromUtf8("Жуков Р.Г."));
            EXPECT_EQ(Form24->WorkerId, 2);
            modal->expect(Form26, [] {
                EXPECT_EQ(Form26->Tag, TForm26::HouseholdEntryTag);
                EXPECT_FALSE(Form26->item.locate("id", 7));  // not in use
                ASSERT_TRUE(Form26->item.locate("id", 6));
                Form26->Button3->click();
            });
            Form24->Button4->click();
            EXPECT_EQ(Form24->Edit2->text(), QString::fromUtf8("Оси"));
            EXPECT_EQ(Form24->GroupId, 6);
            // Leaving a picker without a choice changes nothing.
            modal->expect(Form5, [] { Form5->Button4->click(); });
            Form24->Button3->click();
            EXPECT_EQ(Form24->WorkerId, 2);
            cancel();
        });
    });
}
