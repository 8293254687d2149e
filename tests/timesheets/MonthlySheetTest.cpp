/*
 * Tests the monthly sheet window in its four modes, opened from the journal's menu or through
 * ShowInMode. It checks which dataset each mode shows, the captions, the visible columns, and the
 * name column, which widens by 20 for each hidden day past the month's end. It also checks the
 * year list with the current year always present, weekend colouring, each sheet's lines and footer
 * totals, the December bound, and that a chosen year or a refresh reads the sheet again. Grid
 * lines are compared as text through the fixture's lines(), with cells in the order name, night
 * mark, days, money, hours and hourly price.
 */
#include "MonthSheetFixture.h"
#include "journal/Unit1.h"

#include <QAction>
#include <algorithm>

// The monthly sheet in its four modes: opening, the year list, the day columns, the lines and
// totals of each sheet, the footer's totals.

namespace {

// Weekend days' text and titles.
const QColor kRed(255, 0, 0);
// Titles of the days hidden past the month's end.
const QColor kSilver(192, 192, 192);

QStringList yearsOf(QComboBox* box)
{
    QStringList years;
    for (int i = 0; i < box->count(); ++i)
        years << box->itemText(i);
    return years;
}

// Takes the list by value and returns it sorted, for comparisons where the server's line order is
// not fixed.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The grid column bound to the field, looked up by its field name.
const ui::GridColumn& columnOf(ui::DbGrid* grid, const QString& field)
{
    return grid->columns()[grid->columnOfField(field)];
}

}  // namespace

TEST_F(MonthSheetTest, TheJournalsMenuOpensEachModeOnTodaysMonth)
{
    struct Case {
        QAction* item;
        int tag;
        const char* caption;
        db::Query* sheet;
        int nameWidth;
        bool dayNight;
        bool hourPrice;
    };
    // Each menu item with its mode, caption, dataset, base name width, and whether the night and
    // hourly price columns show.
    const Case cases[] = {
        {Form1->MenuItem("N9"), TForm27::PieceworkTag, "Табель сделка (27)", &Form27->H_Tabel0, 238, false, true},
        {Form1->MenuItem("N14"), TForm27::HouseholdWorksTag, "Табель хоз. работы (27)", &Form27->H_Tabel7777, 208, true,
         true},
        {Form1->MenuItem("N18"), TForm27::AveragePieceworkTag, "Табель ср. сдельная (27)", &Form27->H_Tabel7778, 208,
         true, true},
        {Form1->MenuItem("N17"), TForm27::GeneralTag, "Общий табель (27)", &Form27->H_Tabel_all, 304, false, false},
    };
    const QDate today = QDate::currentDate();
    // Days past the month's end, for example 1 in a 30-day month, each add 20 to the name width.
    const int pastEnd = 31 - today.daysInMonth();
    for (const Case& c : cases) {
        bool shown = false;
        modal->expect(Form27, [&] {
            shown = true;
            EXPECT_EQ(Form27->Tag, c.tag);
            EXPECT_EQ(Form27->caption(), QString::fromUtf8(c.caption));
            EXPECT_EQ(Form27->cur_tabel, c.sheet);
            EXPECT_EQ(Form27->DBGrid->dataset(), c.sheet);
            EXPECT_TRUE(c.sheet->active());
            EXPECT_EQ(Form27->Month(), today.month());
            EXPECT_EQ(Form27->Year(), today.year());
            EXPECT_EQ(columnOf(Form27->DBGrid, "fio").width, c.nameWidth + 20 * pastEnd) << c.tag;
            EXPECT_EQ(columnOf(Form27->DBGrid, "s_night").visible, c.dayNight) << c.tag;
            EXPECT_EQ(columnOf(Form27->DBGrid, "average_price").visible, c.hourPrice) << c.tag;
            EXPECT_TRUE(Form27->PB->isHidden());
            // Escape closes the window, which ends the modal step.
            QTest::keyClick(Form27, Qt::Key_Escape);
        });
        c.item->trigger();
        EXPECT_TRUE(shown) << c.tag;
        // Closing the window closes the mode's dataset and the year query.
        EXPECT_FALSE(c.sheet->active());
        EXPECT_FALSE(Form27->q_year.active());
        // Closed, the window is as the other modes expect it.
        EXPECT_EQ(columnOf(Form27->DBGrid, "s_night").visible, true);
        EXPECT_EQ(columnOf(Form27->DBGrid, "average_price").visible, true);
        if (c.tag == TForm27::PieceworkTag || c.tag == TForm27::GeneralTag) {
            EXPECT_EQ(columnOf(Form27->DBGrid, "fio").width, 208);
        }
    }
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(MonthSheetTest, TheYearBoxListsTheYearsWithRowsAndAlwaysTheCurrentOne)
{
    addSheetRow(1, 1, 3, 2019, "d5=8");
    addHouseholdRow(2, kHouseholdWorks, 0, 5, 7, 2023, "d3=4");
    // A record in 2030, a year that has no sheet rows yet.
    addHousehold({2030, 5, 6}, 1, kHouseholdWorks, 5, 6);
    // The first opening in a year without rows yet: the year is chosen, and the rebuild works.
    inMonthSheet(TForm27::HouseholdWorksTag, {2030, 5, 10}, [&] {
        // 2030 is listed only because it is today's year.
        EXPECT_EQ(yearsOf(Form27->cb_year), QStringList({"2019", "2023", "2030"}));
        EXPECT_EQ(Form27->cb_year->currentText(), "2030");
        EXPECT_EQ(Form27->ComboBox1->currentText(), QString::fromUtf8("Май"));
        Form27->Button3->click();
        // The rebuild turns the 6 hours at the default price of 100 into a day line: 6 on the 6th,
        // 600 in money, 6 hours, 100 per hour.
        EXPECT_EQ(lines(Form27->DBGrid), QStringList{QString::fromUtf8("Белов Д.С.|дн.|6|600|6|100")});
    });
    EXPECT_EQ(messages->count(), 0) << messages->last().text.toStdString();
    // The rebuild wrote the row for the worker, kind, day flag and group, with 6 on the 6th.
    EXPECT_EQ(householdRows(5, 2030), QStringList{"w1 t7777 n0 g5: 6=6"});
    // The year listed once when it has rows.
    inMonthSheet(TForm27::PieceworkTag, {2023, 1, 2}, [&] {
        // 2023 has rows and is today's year, yet it is listed once.
        EXPECT_EQ(yearsOf(Form27->cb_year), QStringList({"2019", "2023", "2030"}));
        EXPECT_EQ(Form27->Year(), 2023);
    });
}

TEST_F(MonthSheetTest, DaysPastTheMonthsEndAreHiddenAndTheNameColumnWidens)
{
    struct Case {
        int tag;
        QDate month;
        int nameWidth;
    };
    // February 2024 hides 2 days (+40), February 2023 hides 3 (+60), April hides 1 (+20), and
    // March hides none.
    const Case cases[] = {
        {TForm27::HouseholdWorksTag, {2024, 2, 1}, 208 + 40},
        {TForm27::PieceworkTag, {2023, 2, 1}, 238 + 60},
        {TForm27::GeneralTag, {2024, 4, 1}, 304 + 20},
        {TForm27::AveragePieceworkTag, {2024, 3, 1}, 208},
    };
    for (const Case& c : cases) {
        inMonthSheet(c.tag, c.month, [&] {
            const int days = c.month.daysInMonth();
            EXPECT_EQ(columnOf(Form27->DBGrid, "fio").width, c.nameWidth) << c.tag;
            for (int day = 1; day <= 31; ++day) {
                const int index = Form27->DBGrid->columnOfField(QStringLiteral("d%1").arg(day));
                EXPECT_EQ(Form27->DBGrid->isColumnHidden(index), day > days) << c.tag << " " << day;
                if (day > days) {
                    EXPECT_EQ(Form27->DBGrid->columns()[index].titleColor, kSilver);
                }
            }
        });
    }
    // Another month chosen in the window: its days shown again.
    inMonthSheet(TForm27::HouseholdWorksTag, {2024, 2, 1}, [&] {
        // Index 0 is January, whose 31 days restore every column and the base width.
        Form27->ComboBox1->setCurrentIndex(0);
        EXPECT_EQ(columnOf(Form27->DBGrid, "fio").width, 208);
        EXPECT_FALSE(Form27->DBGrid->isColumnHidden(Form27->DBGrid->columnOfField("d31")));
    });
}

TEST_F(MonthSheetTest, WeekendsAreRedInTextAndTitle)
{
    // March 2024 began on a Friday.
    inMonthSheet(TForm27::PieceworkTag, {2024, 3, 15}, [&] {
        // With the 1st on a Friday, every Saturday and Sunday of March 2024.
        const QList<int> weekends{2, 3, 9, 10, 16, 17, 23, 24, 30, 31};
        for (int day = 1; day <= 31; ++day) {
            const ui::GridColumn& column = columnOf(Form27->DBGrid, QStringLiteral("d%1").arg(day));
            const QColor expected = weekends.contains(day) ? kRed : QColor();
            EXPECT_EQ(column.textColor, expected) << day;
            EXPECT_EQ(column.titleColor, expected) << day;
        }
        const QColor ground(225, 228, 255);
        // The three total columns share one background colour and are bold.
        for (const char* total : {"f_price", "i_time", "average_price"}) {
            EXPECT_EQ(columnOf(Form27->DBGrid, total).color, ground) << total;
            EXPECT_TRUE(columnOf(Form27->DBGrid, total).bold) << total;
        }
    });
}

TEST_F(MonthSheetTest, ThePieceworkSheetSumsEveryShiftAndTakesItsTotalsFromTheRecords)
{
    addRecord({2024, 3, 5}, 1, 1, 8);
    addRecord({2024, 3, 6}, 3, 1, 9);
    // April's record falls outside the half-open March period.
    addRecord({2024, 4, 1}, 1, 1, 8);  // the next month
    addSheetRow(1, 1, 3, 2024, "d5=8");
    addSheetRow(1, 3, 3, 2024, "d6=9, d5=1");
    addSheetRow(2, 2, 3, 2024, "d7=4");  // no records of his in the month
    // A row of the household kind is left out of the piecework sheet by its i_type=0 filter.
    addSheetRow(3, 0, 3, 2024, "d8=6", kHouseholdWorks);
    addHousehold({2024, 3, 8}, 3, kHouseholdWorks, 5, 6, 150);
    addHousehold({2024, 3, 9}, 3, kAveragePiecework, 5, 2, 40);
    inMonthSheet(TForm27::PieceworkTag, {2024, 3, 1}, [&] {
        // Белов's two rows add up: 8+1=9 on the 5th and 9 on the 6th; 17 hours give 50 / 17 ≈
        // 2,94. Жуков has no records, so only his day and the 0 average show.
        EXPECT_EQ(lines(Form27->DBGrid),
                  QStringList({QString::fromUtf8("Белов Д.С.|9|9|50|17|2,94"), QString::fromUtf8("Жуков Р.Г.|4|0")}));
        EXPECT_EQ(Form27->DBText3->text(), "50");    // "Сделка:"
        // Household 6 × 150 = 900, average piecework 2 × 40 = 80, and 50 + 900 + 80 = 1030 in all.
        EXPECT_EQ(Form27->DBText2->text(), "900");   // "Хоз. работы:"
        EXPECT_EQ(Form27->DBText1->text(), "80");    // "Ср. сдел.:"
        EXPECT_EQ(Form27->DBText4->text(), "1030");  // "Итого:"
    });
}

TEST_F(MonthSheetTest, TheHouseholdSheetsGiveALineByDayAndByNight)
{
    addHouseholdRow(1, kHouseholdWorks, 0, 5, 3, 2024, "d5=4");
    addHouseholdRow(1, kHouseholdWorks, 0, 6, 3, 2024, "d5=2");
    addHouseholdRow(1, kHouseholdWorks, 1, 5, 3, 2024, "d6=3");
    addHouseholdRow(2, kAveragePiecework, 0, 5, 3, 2024, "d7=5");
    addHousehold({2024, 3, 5}, 1, kHouseholdWorks, 5, 4, 100);
    addHousehold({2024, 3, 5}, 1, kHouseholdWorks, 6, 2, 150);
    addHousehold({2024, 3, 6}, 1, kHouseholdWorks, 5, 3, 120, 1);
    addHousehold({2024, 3, 7}, 2, kAveragePiecework, 5, 5, 30);
    inMonthSheet(TForm27::HouseholdWorksTag, {2024, 3, 1}, [&] {
        // Sorted because the server decides the order of day and night. By day, groups 5 and 6 add
        // up: 4 + 2 = 6 hours, 4 × 100 + 2 × 150 = 700, 700 / 6 ≈ 116,67. By night, 3 × 120 = 360.
        EXPECT_EQ(sorted(lines(Form27->DBGrid)),
                  QStringList({QString::fromUtf8("Белов Д.С.|дн.|6|700|6|116,67"),
                               QString::fromUtf8("Белов Д.С.|ноч.|3|360|3|120")}));
    });
    inMonthSheet(TForm27::AveragePieceworkTag, {2024, 3, 1}, [&] {
        // 5 hours at 30 give 150, and only the AveragePiecework rows show in that mode.
        EXPECT_EQ(lines(Form27->DBGrid), QStringList({QString::fromUtf8("Жуков Р.Г.|дн.|5|150|5|30")}));
    });
}

TEST_F(MonthSheetTest, TheGeneralSheetAddsBothKindsAndItsFooterNeedsBoth)
{
    addRecord({2024, 3, 5}, 1, 1, 8);
    addSheetRow(1, 1, 3, 2024, "d5=8");
    addHouseholdRow(2, kHouseholdWorks, 0, 5, 3, 2024, "d5=4");
    addHouseholdRow(2, kAveragePiecework, 1, 5, 3, 2024, "d5=1");
    addHousehold({2024, 3, 5}, 2, kHouseholdWorks, 5, 4, 100);
    addHousehold({2024, 3, 5}, 2, kAveragePiecework, 5, 1, 20, 1);
    addRecord({2024, 4, 5}, 1, 1, 8);  // April: production alone
    addSheetRow(1, 1, 4, 2024, "d5=8");
    inMonthSheet(TForm27::GeneralTag, {2024, 3, 1}, [&] {
        EXPECT_EQ(lines(Form27->DBGrid),
                  QStringList({QString::fromUtf8("Белов Д.С.|8|25|8"), QString::fromUtf8("Жуков Р.Г.|5|420|5")}));
        EXPECT_EQ(Form27->DBText4->text(), "445");
        // Index 3 is April.
        Form27->ComboBox1->setCurrentIndex(3);
        EXPECT_EQ(lines(Form27->DBGrid), QStringList({QString::fromUtf8("Белов Д.С.|8|25|8")}));
        EXPECT_EQ(Form27->DBText3->text(), "25");
        EXPECT_EQ(Form27->DBText4->text(), "");  // no household records: the sum is empty
    });
}

// Only the record of 31 December counts; those of 1 January and 30 November lie outside December's
// period.
TEST_F(MonthSheetTest, DecembersPeriodEndsOnTheFirstOfJanuary)
{
    addSheetRow(1, 1, 12, 2024, "d31=8");
    addRecord({2024, 12, 31}, 1, 1, 8);
    addRecord({2025, 1, 1}, 1, 1, 7);
    addRecord({2024, 11, 30}, 1, 1, 6);
    inMonthSheet(TForm27::PieceworkTag, {2024, 12, 20}, [&] {
        // 25 / 8 = 3.125, shown as 3,13.
        EXPECT_EQ(lines(Form27->DBGrid), QStringList({QString::fromUtf8("Белов Д.С.|8|25|8|3,13")}));
        EXPECT_EQ(Form27->DBText3->text(), "25");
    });
}

TEST_F(MonthSheetTest, AChosenYearAppliesAtOnceAndRefreshReadsTheSheetAgain)
{
    addSheetRow(1, 1, 3, 2023, "d5=8");
    addSheetRow(2, 1, 3, 2024, "d5=8");
    inMonthSheet(TForm27::PieceworkTag, {2024, 3, 1}, [&] {
        EXPECT_EQ(lines(Form27->DBGrid), QStringList({QString::fromUtf8("Жуков Р.Г.|8|0")}));
        // Choosing the year reloads the sheet without pressing anything else.
        chooseYear(Form27->cb_year, 2023);
        EXPECT_EQ(lines(Form27->DBGrid), QStringList({QString::fromUtf8("Белов Д.С.|8|0")}));
        addSheetRow(3, 2, 3, 2023, "d6=4");
        // The row added after opening shows only once the sheet is read again.
        Form27->Button5->click();
        EXPECT_EQ(lines(Form27->DBGrid),
                  QStringList({QString::fromUtf8("Алексеев А.В.|4|0"), QString::fromUtf8("Белов Д.С.|8|0")}));
        // Progress text is set by hand to check that closing the window gives back the plain
        // "Excel".
        Form27->Button2->setText("Excel (2 из 2)");
    });
    EXPECT_EQ(Form27->Button2->text(), "Excel");
    EXPECT_EQ(messages->count(), 0);
}
