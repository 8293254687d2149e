/*
 * Drives the shift time sheet window, Form19, through the fixture. The tests cover opening it from
 * the journal menu or by date, the year and month it settles on, which workers each shift tab
 * lists, and how day columns and cells are styled. Most tests seed records and sheet rows, open
 * the window modally through inSheet or an expectation, and check grids and styles while it is
 * shown. The drawing test calls the cell handler directly with hand-built column definitions and
 * does not open the window.
 */
#include "ShiftSheetFixture.h"
#include "journal/Unit1.h"

#include <QAction>
#include <QDateEdit>
#include <QHeaderView>

// Opening the window, the shift lists, the day columns and the cell drawing.

namespace {

// Colours the window is expected to assign: red for weekend columns, silver for dimmed titles and
// empty hours, and a green background on long days.
const QColor kRed(255, 0, 0);
const QColor kSilver(192, 192, 192);
const QColor kMoneyGreen(192, 220, 192);

// Collects the box's texts in list order, so the first and last entries give the year range.
QStringList yearsOf(QComboBox* box)
{
    QStringList years;
    for (int i = 0; i < box->count(); ++i)
        years << box->itemText(i);
    return years;
}

}  // namespace

TEST_F(ShiftSheetTest, TheJournalsMenuOpensTheMonthOfTheJournalsDate)
{
    addRecord({2024, 3, 5}, 1, 1, 8);
    addSheetRow(1, 1, 3, 2024, "d5=8");
    // The journal date is the 20th, but the window shows the whole month, taking month and year
    // from that date.
    Form1->DateT->setDate({2024, 3, 20});
    bool shown = false;
    modal->expect(Form19, [&] {
        shown = true;
        EXPECT_EQ(Form19->ComboBox1->currentText(), QString::fromUtf8("Март"));
        EXPECT_EQ(Form19->ComboBox2->currentText(), "2024");
        EXPECT_EQ(Form19->caption(), QString::fromUtf8("Табель по времени"));
        EXPECT_EQ(listed(Form19->DBGrid1), QStringList{QString::fromUtf8("Белов Д.С.")});
        EXPECT_TRUE(Form19->PB->isHidden());
        QTest::keyClick(Form19, Qt::Key_Escape);
    });
    // Triggering menu item N13 opens the window modally; the expectation runs while it is shown
    // and Escape closes it. Afterwards no message was raised, and both H_Tabel datasets are
    // inactive again.
    Form1->MenuItem("N13")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(messages->count(), 0);
    EXPECT_FALSE(DataModule6->H_Tabel_1.active());
    EXPECT_FALSE(DataModule6->H_Tabel_3.active());
}

TEST_F(ShiftSheetTest, TheYearBoxRunsToNextYearAndAnOtherYearOpensOnTheCurrentOne)
{
    // The box runs from 2007 to next year, so its size depends on today: in 2025 it holds 2007 to
    // 2026, 20 entries.
    const int thisYear = QDate::currentDate().year();
    const QStringList years = yearsOf(Form19->ComboBox2);
    EXPECT_EQ(years.first(), "2007");
    EXPECT_EQ(years.last(), QString::number(thisYear + 1));
    EXPECT_EQ(years.size(), thisYear + 1 - 2007 + 1);

    struct Case {
        QDate date;
        int year;
    };
    // A date whose year is in the box opens on that year. 2006 lies before the first entry and
    // five years ahead lies past the last, so both fall back to the current year while keeping the
    // date's month.
    const Case cases[] = {
        {{thisYear, 1, 15}, thisYear}, {{thisYear + 1, 2, 1}, thisYear + 1}, {{2007, 12, 31}, 2007},
        {{2006, 6, 1}, thisYear},      {{thisYear + 5, 6, 1}, thisYear},
    };
    for (const Case& c : cases) {
        inSheet(c.date, [&] {
            EXPECT_EQ(Form19->Year(), c.year) << c.date.toString().toStdString();
            EXPECT_EQ(Form19->Month(), c.date.month());
        });
    }
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(ShiftSheetTest, EachTabListsTheWorkersOfItsShiftWithRecordsInTheMonth)
{
    // Белов: rows of shifts 1 and 3; Жуков: only overtime (shift 4); Алексеев: a row of shift 2
    // but his records were deleted.
    addRecord({2024, 3, 5}, 1, 1, 8);
    addRecord({2024, 3, 6}, 3, 1, 9);
    addSheetRow(1, 1, 3, 2024, "d5=8");
    addSheetRow(1, 3, 3, 2024, "d6=9");
    addRecord({2024, 3, 7}, 4, 2, 4);
    addSheetRow(2, 4, 3, 2024, "d7=4");
    addSheetRow(3, 2, 3, 2024, "d8=8");
    // A sheet row with no record of its shift in the month is not listed, so the second tab is
    // empty. Shift 4 has no tab among the three grids.
    inSheet({2024, 3, 1}, [&] {
        EXPECT_EQ(listed(Form19->DBGrid1), QStringList{QString::fromUtf8("Белов Д.С.")});
        EXPECT_EQ(listed(Form19->DBGrid2), QStringList());
        EXPECT_EQ(listed(Form19->DBGrid3), QStringList{QString::fromUtf8("Белов Д.С.")});
        EXPECT_EQ(cell(Form19->DBGrid3, 0, "d6"), "9");
        // summ totals the row's day cells; the single cell d6=9 gives 9.
        EXPECT_EQ(cell(Form19->DBGrid3, 0, "summ"), "9");
        EXPECT_EQ(Form19->PageControl1->tabText(2), QString::fromUtf8("Смена №3"));
    });
}

TEST_F(ShiftSheetTest, DecemberTakesItsRecordsUpToTheNewYear)
{
    addSheetRow(1, 1, 12, 2024, "d31=8");
    addSheetRow(2, 1, 12, 2024, "d1=8");
    addRecord({2024, 12, 31}, 1, 1, 8);
    addRecord({2025, 1, 1}, 1, 2, 8);  // the 1st of January belongs to the next month
    // The December record puts the first worker on the list with d31=8. The January 1st record
    // does not list the second worker, even though that worker has a December row.
    inSheet({2024, 12, 10}, [&] {
        EXPECT_EQ(listed(Form19->DBGrid1), QStringList{QString::fromUtf8("Белов Д.С.")});
        EXPECT_EQ(cell(Form19->DBGrid1, 0, "d31"), "8");
    });
}

// Days 29 to 31 stay visible in February 2023 but are read-only, with a silver title and text in
// the grid's base colour so their values blend in. Weekend days get red title and text; other days
// keep invalid, meaning default, colours.
TEST_F(ShiftSheetTest, TheDayColumnsShowWeekendsInRedAndDaysPastTheMonthBlank)
{
    // February 2023 began on a Wednesday: the 4th and 5th are a Saturday and a Sunday.
    inSheet({2023, 2, 1}, [&] {
        // Every check applies to each of the three shift grids.
        for (ui::DbGrid* grid : {Form19->DBGrid1, Form19->DBGrid2, Form19->DBGrid3}) {
            for (int day = 1; day <= 31; ++day) {
                const int index = grid->columnOfField(QStringLiteral("d%1").arg(day));
                const ui::GridColumn& column = grid->columns()[index];
                EXPECT_FALSE(grid->isColumnHidden(index)) << day;
                EXPECT_EQ(column.title, QString::number(day));
                if (day > 28) {
                    EXPECT_TRUE(column.readOnly) << day;
                    EXPECT_EQ(column.titleColor, kSilver) << day;
                    EXPECT_EQ(column.textColor, grid->palette().color(QPalette::Base)) << day;
                    continue;
                }
                const bool weekend = QDate(2023, 2, day).dayOfWeek() >= 6;
                EXPECT_FALSE(column.readOnly) << day;
                EXPECT_EQ(column.textColor, weekend ? kRed : QColor()) << day;
                EXPECT_EQ(column.titleColor, weekend ? kRed : QColor()) << day;
            }
        }
        EXPECT_EQ(Form19->DBGrid1->columns()[Form19->DBGrid1->columnOfField("d4")].textColor, kRed);
        // March has 31 days: the columns become ordinary again.
        Form19->ComboBox1->setCurrentIndex(2);
        // Choosing index 2, March, restyles the columns in place: the 31st on the second grid is
        // editable again and has a default title colour.
        const ui::GridColumn& last = Form19->DBGrid2->columns()[Form19->DBGrid2->columnOfField("d31")];
        EXPECT_FALSE(last.readOnly);
        EXPECT_EQ(last.titleColor, QColor());
    });
}

TEST_F(ShiftSheetTest, CellsAreDrawnByTheirHours)
{
    struct Case {
        QVariant hours;
        bool weekend;   // the column's text is red
        bool pastEnd;   // a day past the month's end
        bool selected;  // the focused cell, drawn in the highlight colours
        bool bold;
        QColor text;
        QColor ground;
    };
    const QColor base = Form19->DBGrid1->palette().color(QPalette::Base);
    // In this table, 8 hours or more is bold, and 9 or 12 hours also get green. 5 hours stays
    // plain. 0 or no hours turn the text silver except in weekend columns, where red stays. A
    // past-end cell keeps the base colour, and the focused cell gets neither bold nor green.
    const Case cases[] = {
        {8, false, false, false, true, QColor(), QColor()},
        {8, true, false, false, true, kRed, QColor()},
        {9, false, false, false, true, QColor(), kMoneyGreen},
        {12, true, false, false, true, kRed, kMoneyGreen},
        {0, false, false, false, false, kSilver, QColor()},
        {QVariant(), false, false, false, false, kSilver, QColor()},
        {0, true, false, false, false, kRed, QColor()},
        {QVariant(), false, true, false, false, base, QColor()},
        {5, false, false, false, false, QColor(), QColor()},
        {5, true, false, false, false, kRed, QColor()},
        {9, false, false, true, false, QColor(), QColor()},  // the focused cell keeps its look
    };
    for (const Case& c : cases) {
        ui::GridColumn column{.field = "d3"};
        column.readOnly = c.pastEnd;
        // The column's colour is prepared as the window would set it and is copied into the style,
        // so the handler starts from it.
        column.textColor = c.pastEnd ? base : (c.weekend ? kRed : QColor());
        ui::CellInfo info;
        info.def = &column;
        info.value = c.hours;
        info.selected = c.selected;
        ui::CellStyle style;
        style.textColor = column.textColor;
        // The handler reads the column through info.def and edits style in place; only the result
        // is checked.
        Form19->DBGrid1DrawColumnCell(info, style);
        const std::string what =
            c.hours.toString().toStdString() + (c.weekend ? " weekend" : "") + (c.pastEnd ? " past" : "");
        EXPECT_EQ(style.font.bold(), c.bold) << what;
        EXPECT_EQ(style.textColor, c.text) << what;
        EXPECT_EQ(style.background, c.ground) << what;
    }

    // The name and the total are not day cells.
    ui::GridColumn name{.field = "fio"};
    ui::CellInfo info;
    info.def = &name;
    info.value = 9;
    ui::CellStyle style;
    // A field outside the day columns gets no background, even when it holds 9.
    Form19->DBGrid1DrawColumnCell(info, style);
    EXPECT_FALSE(style.background.isValid());
}

TEST_F(ShiftSheetTest, TheGridPaintsItsCellsByTheRules)
{
    // Tuesday the 5th: 8 hours; Saturday the 9th: 10 hours; the 6th: no hours.
    addRecord({2024, 3, 5}, 1, 1, 8);
    addSheetRow(1, 1, 3, 2024, "d5=8, d9=10, d6=0");
    inSheet({2024, 3, 1}, [&] {
        ui::DbGrid* grid = Form19->DBGrid1;
        // With focus on the name cell, no day cell is drawn as selected, which would suppress bold
        // and green.
        grid->setCurrentIndex(grid->model().index(0, 0));  // the name's cell has the focus
        const auto styleOf = [&](const char* field) { return grid->cellStyle(0, grid->columnOfField(field)); };
        EXPECT_TRUE(styleOf("d5").font.bold());
        EXPECT_TRUE(styleOf("d9").font.bold());
        EXPECT_EQ(styleOf("d9").background, kMoneyGreen);
        EXPECT_EQ(styleOf("d9").textColor, kRed);
        EXPECT_EQ(styleOf("d6").textColor, kSilver);
        // The total has its own fixed background and a bold font; its 18 is 8 + 10 + 0.
        EXPECT_EQ(styleOf("summ").background, QColor(225, 228, 255));
        EXPECT_TRUE(styleOf("summ").font.bold());
        EXPECT_EQ(cell(grid, 0, "summ"), "18");
    });
}

TEST_F(ShiftSheetTest, RefreshShowsWhatOthersWroteAndTheExcelCaptionComesBack)
{
    addRecord({2024, 3, 5}, 1, 1, 8);
    addSheetRow(1, 1, 3, 2024, "d5=8");
    inSheet({2024, 3, 1}, [&] {
        EXPECT_EQ(Form19->Button2->text(), "Excel");
        addRecord({2024, 3, 5}, 1, 2, 8);
        addSheetRow(2, 1, 3, 2024, "d5=8");
        // Rows written by others while the window is open do not appear until Button5 requeries,
        // which adds the second worker.
        EXPECT_EQ(listed(Form19->DBGrid1).size(), 1);
        Form19->Button5->click();
        EXPECT_EQ(listed(Form19->DBGrid1),
                  QStringList({QString::fromUtf8("Белов Д.С."), QString::fromUtf8("Жуков Р.Г.")}));
        // The caption is changed here, and the next opening shows plain Excel again, so opening
        // resets it.
        Form19->Button2->setText("Excel (2 из 2)");
    });
    inSheet({2024, 3, 1}, [&] { EXPECT_EQ(Form19->Button2->text(), "Excel"); });
}
