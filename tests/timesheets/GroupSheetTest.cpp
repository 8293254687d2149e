/*
 * Tests Form31, the sheet that lists a month's average-piecework rows by nomenclature group,
 * through its grid and its Excel export. twoGroups seeds sheet rows and household records with the
 * same hours and a price each, so each line's money is its hours times its price. inGroupSheet
 * opens the window on a month and runs checks while it is shown. exportMonth clicks Button2 there,
 * takes the one workbook SheetCapture saw opened, and reads it back with XlsxReader for
 * cell-by-cell checks.
 */
#include "MonthSheetFixture.h"
#include "SheetCapture.h"
#include "XlsxReader.h"
#include "journal/Unit1.h"

#include <QAction>

// The sheet by nomenclature groups: the month's average-piecework rows in groups with their
// footers, the day columns, and the export with the groups' subtotals and the grand total.

namespace {

// Weekend day columns are expected in kRed, and the titles of days past the month's end in
// kSilver.
const QColor kRed(255, 0, 0);
const QColor kSilver(192, 192, 192);

}  // namespace

class GroupSheetTest : public MonthSheetTest {
protected:
    // gtest builds a new fixture for each test, so opened starts empty and holds only the
    // workbooks this test's export opened.
    SheetCapture sheets;

    // March 2024: "Кронштейны" with Белов and Жуков, "Оси" with Алексеев, all by day; a household
    // works row (7777) and a row without a group, which the sheet leaves out.
    void twoGroups()
    {
        // Rows and records pair up by worker and day. Белов's 4 hours at 50 give 200 and Жуков's 3
        // at 40 give 120, so Кронштейны totals 320. Алексеев's 8 at 30 give 240 for Оси, and the
        // export's grand total is 320 + 240 = 560.
        addHouseholdRow(1, kAveragePiecework, 0, 5, 3, 2024, "d5=4");
        addHouseholdRow(2, kAveragePiecework, 0, 5, 3, 2024, "d7=3");
        addHouseholdRow(3, kAveragePiecework, 0, 6, 3, 2024, "d5=8");
        addHouseholdRow(1, kHouseholdWorks, 0, 5, 3, 2024, "d9=8");
        // Written directly with no group value; it is the row the sheet must leave out.
        db->exec(
            "insert into accounts_dep.h_tabel(w_id, i_type, i_night, month, year, d9) values (2, 7778, 0, 3, 2024, 5)");
        addHousehold({2024, 3, 5}, 1, kAveragePiecework, 5, 4, 50);
        addHousehold({2024, 3, 7}, 2, kAveragePiecework, 5, 3, 40);
        addHousehold({2024, 3, 5}, 3, kAveragePiecework, 6, 8, 30);
        // Worker 1's household works record at 100 adds nothing to either group's money: the
        // totals above leave it out.
        addHousehold({2024, 3, 9}, 1, kHouseholdWorks, 5, 8, 100);
    }

    // Presses "Excel" in the window open on the month; the workbook written.
    std::unique_ptr<XlsxReader> exportMonth(const QDate& month, QString* caption = nullptr)
    {
        // The caption is read inside the window after the click, so it carries what the export
        // left on the button.
        inGroupSheet(month, [&] {
            Form31->Button2->click();
            if (caption)
                *caption = Form31->Button2->text();
        });
        // Any number of opened workbooks other than one is reported as a non-fatal failure and
        // returns null, so callers ASSERT_TRUE the result before reading it.
        if (sheets.opened.size() != 1) {
            ADD_FAILURE() << "workbooks opened: " << sheets.opened.size();
            return nullptr;
        }
        return std::make_unique<XlsxReader>(sheets.opened.last());
    }
};

TEST_F(GroupSheetTest, TheJournalsMenuOpensTodaysMonth)
{
    const QDate today = QDate::currentDate();
    bool shown = false;
    // Runs while Form31 is shown from the menu; Escape closes it so that the trigger below
    // returns.
    modal->expect(Form31, [&] {
        shown = true;
        EXPECT_EQ(Form31->caption(), QString::fromUtf8("Табель по номенклатурным группам (31)"));
        EXPECT_EQ(Form31->Month(), today.month());
        EXPECT_EQ(Form31->Year(), today.year());
        EXPECT_TRUE(Form31->H_Tabel.active());
        const ui::DbGrid* grid = Form31->DBGridEh1;
        EXPECT_TRUE(grid->isColumnHidden(grid->columnOfField("s_nom")));
        EXPECT_EQ(grid->columns()[grid->columnOfField("s_night")].width, 50);
        EXPECT_EQ(grid->columns()[grid->columnOfField("s_night")].title, "!");
        QTest::keyClick(Form31, Qt::Key_Escape);
    });
    Form1->MenuItem("N19")->trigger();
    EXPECT_TRUE(shown);
    // Closing the window closes both of its datasets.
    EXPECT_FALSE(Form31->H_Tabel.active());
    EXPECT_FALSE(Form31->q_year.active());
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(GroupSheetTest, EachGroupHasItsLinesAndAFooterWithItsMoney)
{
    twoGroups();
    inGroupSheet({2024, 3, 20}, [&] {
        // Each group is a header line, its workers' lines and an ИТОГО: line with the group's
        // money.
        EXPECT_EQ(lines(Form31->DBGridEh1),
                  QStringList({
                      QString::fromUtf8("Кронштейны"),
                      QString::fromUtf8("Белов Д.С.|дн.|4|200|4|50"),
                      QString::fromUtf8("Жуков Р.Г.|дн.|3|120|3|40"),
                      QString::fromUtf8("ИТОГО:|320"),
                      QString::fromUtf8("Оси"),
                      QString::fromUtf8("Алексеев А.В.|дн.|8|240|8|30"),
                      QString::fromUtf8("ИТОГО:|240"),
                  }));
        const ui::DbGrid* grid = Form31->DBGridEh1;
        // Row 3 is the first group's footer: the header is row 0, Белов row 1 and Жуков row 2.
        EXPECT_TRUE(grid->viewCellStyle(3, grid->columnOfField("f_price")).font.bold());
        // f_price_nom carries the group's sum, 200 + 120, on the dataset's current record.
        EXPECT_EQ(Form31->H_Tabel.field("f_price_nom").asFloat(), 320);
    });
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(GroupSheetTest, AWorkerByDayAndByNightHasTwoLinesInTheGroup)
{
    // Same worker and group, once by day and once by night: two rows and two records, 4 hours at
    // 50 and 2 hours at 60.
    addHouseholdRow(1, kAveragePiecework, 0, 6, 3, 2024, "d5=4");
    addHouseholdRow(1, kAveragePiecework, 1, 6, 3, 2024, "d6=2");
    addHousehold({2024, 3, 5}, 1, kAveragePiecework, 6, 4, 50);
    addHousehold({2024, 3, 6}, 1, kAveragePiecework, 6, 2, 60, 1);
    inGroupSheet({2024, 3, 1}, [&] {
        const QStringList shown = lines(Form31->DBGridEh1);
        ASSERT_EQ(shown.size(), 4);
        EXPECT_EQ(shown.first(), QString::fromUtf8("Оси"));
        // The order of the day and night lines is not assumed, so both are looked for among the
        // two lines between header and footer.
        EXPECT_EQ(QStringList(shown.mid(1, 2)).join(" / ").contains(QString::fromUtf8("Белов Д.С.|дн.|4|200|4|50")),
                  true);
        EXPECT_EQ(QStringList(shown.mid(1, 2)).join(" / ").contains(QString::fromUtf8("Белов Д.С.|ноч.|2|120|2|60")),
                  true);
        // The footer is 200 + 120 = 320.
        EXPECT_EQ(shown.last(), QString::fromUtf8("ИТОГО:|320"));
    });
}

TEST_F(GroupSheetTest, DaysPastTheMonthsEndStayShownBlankWithSilverTitles)
{
    // February 2024 began on a Thursday: the 3rd and 4th are a Saturday and a Sunday.
    inGroupSheet({2024, 2, 1}, [&] {
        ui::DbGrid* grid = Form31->DBGridEh1;
        const QColor ground = grid->palette().color(QPalette::Base);
        // All 31 day columns stay visible. Days 30 and 31 lie past February 2024's 29 days, so
        // their text takes the grid's Base colour and their titles turn silver.
        for (int day = 1; day <= 31; ++day) {
            const int index = grid->columnOfField(QStringLiteral("d%1").arg(day));
            const ui::GridColumn& column = grid->columns()[index];
            EXPECT_FALSE(grid->isColumnHidden(index)) << day;
            // Weekdays expect an invalid QColor, the column default, while Saturdays and Sundays
            // are red in both text and title.
            const QColor text = day > 29 ? ground : (QDate(2024, 2, day).dayOfWeek() >= 6 ? kRed : QColor());
            EXPECT_EQ(column.textColor, text) << day;
            EXPECT_EQ(column.titleColor, day > 29 ? kSilver : text) << day;
        }
        EXPECT_EQ(grid->columns()[grid->columnOfField("d3")].textColor, kRed);
    });
}

TEST_F(GroupSheetTest, DecembersPeriodEndsOnTheFirstOfJanuaryAndAChosenYearAppliesAtOnce)
{
    // 31 December falls inside December's period, but 1 January 2025 and 30 November 2024 do not.
    // The line therefore shows 4 hours and 4 × 50 = 200.
    addHouseholdRow(1, kAveragePiecework, 0, 5, 12, 2024, "d31=4");
    addHousehold({2024, 12, 31}, 1, kAveragePiecework, 5, 4, 50);
    addHousehold({2025, 1, 1}, 1, kAveragePiecework, 5, 7, 50);
    addHousehold({2024, 11, 30}, 1, kAveragePiecework, 5, 6, 50);
    // A December 2023 row and record that appear only once the year box is set to 2023.
    addHouseholdRow(2, kAveragePiecework, 0, 6, 12, 2023, "d1=8");
    addHousehold({2023, 12, 1}, 2, kAveragePiecework, 6, 8, 10);
    inGroupSheet({2024, 12, 3}, [&] {
        EXPECT_EQ(lines(Form31->DBGridEh1),
                  QStringList({QString::fromUtf8("Кронштейны"), QString::fromUtf8("Белов Д.С.|дн.|4|200|4|50"),
                               QString::fromUtf8("ИТОГО:|200")}));
        // Choosing the year reloads the grid with no further step, giving 8 × 10 = 80.
        chooseYear(Form31->cb_year, 2023);
        EXPECT_EQ(lines(Form31->DBGridEh1),
                  QStringList({QString::fromUtf8("Оси"), QString::fromUtf8("Жуков Р.Г.|дн.|8|80|8|10"),
                               QString::fromUtf8("ИТОГО:|80")}));
    });
}

TEST_F(GroupSheetTest, TheExportWritesTheGroupsTheirSubtotalsAndTheGrandTotal)
{
    twoGroups();
    QString caption;
    const auto book = exportMonth({2024, 3, 1}, &caption);
    ASSERT_TRUE(book);
    EXPECT_EQ(caption, "Excel (6 из ...)");
    // Row 1 is the bold month title and row 2 the header.
    EXPECT_EQ(book->cell(1, 1).text, QString::fromUtf8("Март 2024"));
    EXPECT_TRUE(book->cell(1, 1).bold);
    EXPECT_EQ(book->cell(2, 1).text, QString::fromUtf8("Номенклатурная гр."));
    EXPECT_EQ(book->cell(2, 2).text, QString::fromUtf8("Фамилия И.О."));
    // The third header column is left without a cell.
    EXPECT_FALSE(book->has(2, 3));
    for (int day = 1; day <= 31; ++day) {
        // Day d sits in column d + 3 as a bold number, and columns 35 to 37 follow with the
        // totals.
        EXPECT_EQ(book->cell(2, day + 3).text, QString::number(day));
        EXPECT_TRUE(book->cell(2, day + 3).isNumber);
        EXPECT_TRUE(book->cell(2, day + 3).bold);
    }
    EXPECT_EQ(book->cell(2, 35).text, QString::fromUtf8("Итого (ч.)"));
    EXPECT_EQ(book->cell(2, 36).text, QString::fromUtf8("Итого (р.)"));
    EXPECT_EQ(book->cell(2, 37).text, QString::fromUtf8("Час (р.)"));
    // The price-per-hour header is written in text format.
    EXPECT_TRUE(book->cell(2, 37).textFormat);

    // The first group's name alone is bold.
    EXPECT_EQ(book->cell(3, 1).text, QString::fromUtf8("Кронштейны"));
    EXPECT_TRUE(book->cell(3, 1).bold);
    EXPECT_EQ(book->cell(4, 2).text, QString::fromUtf8("Белов Д.С."));
    EXPECT_EQ(book->cell(4, 3).text, QString::fromUtf8("дн."));
    EXPECT_TRUE(book->cell(4, 3).textFormat);
    // Column 8 is day 5, with Белов's 4 hours; day 6 has no cell at all rather than an empty one.
    EXPECT_EQ(book->cell(4, 8).text, "4");
    EXPECT_FALSE(book->has(4, 9));
    EXPECT_EQ(book->cell(4, 35).text, "4");
    EXPECT_EQ(book->cell(4, 36).text, "200");
    EXPECT_EQ(book->cell(4, 37).text, "50");
    EXPECT_FALSE(book->cell(4, 36).bold);
    EXPECT_EQ(book->cell(5, 2).text, QString::fromUtf8("Жуков Р.Г."));
    // Column 10 is day 7, with Жуков's 3 hours.
    EXPECT_EQ(book->cell(5, 10).text, "3");
    EXPECT_EQ(book->cell(6, 2).text, QString::fromUtf8("ИТОГО:"));
    EXPECT_TRUE(book->cell(6, 2).bold);
    // Row 6 is Кронштейны's subtotal, 200 + 120, written as a bold number.
    EXPECT_EQ(book->cell(6, 36).text, "320");
    EXPECT_TRUE(book->cell(6, 36).isNumber);
    EXPECT_TRUE(book->cell(6, 36).bold);
    EXPECT_EQ(book->cell(7, 1).text, QString::fromUtf8("Оси"));
    // The second group's name is not bold but is in text format.
    EXPECT_FALSE(book->cell(7, 1).bold);
    EXPECT_TRUE(book->cell(7, 1).textFormat);
    EXPECT_EQ(book->cell(8, 2).text, QString::fromUtf8("Алексеев А.В."));
    EXPECT_EQ(book->cell(8, 36).text, "240");
    EXPECT_EQ(book->cell(9, 2).text, QString::fromUtf8("ИТОГО:"));
    EXPECT_EQ(book->cell(9, 36).text, "240");
    EXPECT_EQ(book->cell(10, 1).text, QString::fromUtf8("ИТОГО:"));
    EXPECT_TRUE(book->cell(10, 1).bold);
    // Row 10 is the grand total, 320 + 240 = 560, and no row follows it.
    EXPECT_EQ(book->cell(10, 36).text, "560");
    EXPECT_TRUE(book->cell(10, 36).bold);
    EXPECT_EQ(book->lastRow(), 10);
}

TEST_F(GroupSheetTest, TheExportOfAnEmptySheetWritesZeroTotals)
{
    QString caption;
    const auto book = exportMonth({2024, 3, 1}, &caption);
    ASSERT_TRUE(book);
    EXPECT_EQ(caption, "Excel (0 из ...)");
    EXPECT_EQ(book->cell(2, 37).text, QString::fromUtf8("Час (р.)"));
    // With no data, row 3 has no cells, row 4 carries a subtotal of 0 and row 5 the grand total of
    // 0.
    for (int column = 1; column <= 37; ++column)
        EXPECT_FALSE(book->has(3, column)) << column;
    EXPECT_EQ(book->cell(4, 2).text, QString::fromUtf8("ИТОГО:"));
    EXPECT_EQ(book->cell(4, 36).text, "0");
    EXPECT_EQ(book->cell(5, 1).text, QString::fromUtf8("ИТОГО:"));
    EXPECT_EQ(book->cell(5, 36).text, "0");
    EXPECT_EQ(book->lastRow(), 5);
}

TEST_F(GroupSheetTest, AfterTheExportTheGridStandsOnTheLineItStoodOn)
{
    twoGroups();
    inGroupSheet({2024, 3, 1}, [&] {
        // Puts the dataset on record 2. After the export, both the dataset and the grid must be
        // back there, with Button5 enabled.
        Form31->H_Tabel.setRecNo(2);
        EXPECT_EQ(Form31->DBGridEh1->currentIndex().row(), 2);
        Form31->Button2->click();
        EXPECT_EQ(Form31->H_Tabel.recNo(), 2);
        EXPECT_EQ(Form31->DBGridEh1->currentIndex().row(), 2);
        EXPECT_TRUE(Form31->Button5->isEnabled());
    });
    // The export opened exactly one workbook and showed no message.
    EXPECT_EQ(sheets.opened.size(), 1);
    EXPECT_EQ(messages->count(), 0);
}
