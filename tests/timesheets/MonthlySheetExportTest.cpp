/*
 * Tests the "Excel" button of the monthly sheet. exportMonth opens the window in a mode, runs an
 * optional step before the click and schedules an optional one for while the export runs, presses
 * the button and reads the single workbook that SheetCapture recorded. The workbook's layout as
 * checked: row 1 holds the title, row 2 the headings, column 1 the name, column 2 day or night,
 * columns 3 to 33 the days, and columns 34 to 36 hours, money and the hourly price. twoWorkers
 * fills February 2024 for the tests that need lines.
 */
#include "MonthSheetFixture.h"
#include "SheetCapture.h"
#include "XlsxReader.h"

#include <QTimer>

// "Excel" of the monthly sheet: the mode's sheet as a new workbook, hours before money.

class MonthlySheetExportTest : public MonthSheetTest {
protected:
    // Collects the workbooks the export opens; it is cleared before each export so that exactly
    // one can be expected.
    SheetCapture sheets;

    // Presses "Excel" in the window open in the mode on the month; the workbook written.
    std::unique_ptr<XlsxReader> exportMonth(int tag, const QDate& month, const std::function<void()>& meanwhile = {},
                                            const std::function<void()>& before = {})
    {
        sheets.opened.clear();
        inMonthSheet(tag, month, [&] {
            if (before)
                before();
            // A zero-delay timer runs the step only once the event loop turns after the click, so
            // it sees the window in the middle of the export; with Form27 as the context, it is
            // dropped if the window goes away first.
            if (meanwhile)
                QTimer::singleShot(0, Form27, meanwhile);
            Form27->Button2->click();
        });
        // Anything but exactly one workbook fails the test, and the caller gets null.
        if (sheets.opened.size() != 1) {
            ADD_FAILURE() << "workbooks opened: " << sheets.opened.size();
            return nullptr;
        }
        return std::make_unique<XlsxReader>(sheets.opened.last());
    }

    // Two workers: Белов with production and household hours by day and by night, Жуков with
    // production rows but no records in the month.
    void twoWorkers()
    {
        addRecord({2024, 2, 5}, 1, 1, 8);
        addSheetRow(1, 1, 2, 2024, "d5=8");
        addSheetRow(2, 2, 2, 2024, "d6=4");
        // Белов's household work: 3 hours at 110 by day on the 5th and 2 hours at 100 by night on
        // the 6th, with sheet rows that match.
        addHousehold({2024, 2, 5}, 1, kHouseholdWorks, 5, 3, 110);
        addHousehold({2024, 2, 6}, 1, kHouseholdWorks, 5, 2, 100, 1);
        addHouseholdRow(1, kHouseholdWorks, 0, 5, 2, 2024, "d5=3");
        addHouseholdRow(1, kHouseholdWorks, 1, 5, 2, 2024, "d6=2");
    }
};

TEST_F(MonthlySheetExportTest, TheSheetHoldsTheTitleTheDaysAndALinePerSheetLine)
{
    twoWorkers();
    // HouseholdWorks mode, so the sheet has day and night lines.
    const auto book = exportMonth(TForm27::HouseholdWorksTag, {2024, 2, 10});
    ASSERT_TRUE(book);
    EXPECT_EQ(book->cell(1, 1).text, QString::fromUtf8("Февраль 2024"));
    EXPECT_TRUE(book->cell(1, 1).bold);
    EXPECT_TRUE(book->cell(1, 1).textFormat);
    EXPECT_EQ(book->cell(2, 1).text, QString::fromUtf8("Фамилия И.О."));
    EXPECT_FALSE(book->has(2, 2));
    for (int day = 1; day <= 31; ++day) {
        // Day d goes to column d+2, and all 31 day headings are written even for February.
        EXPECT_EQ(book->cell(2, day + 2).text, QString::number(day));
        EXPECT_TRUE(book->cell(2, day + 2).isNumber) << day;
        EXPECT_TRUE(book->cell(2, day + 2).bold) << day;
    }
    EXPECT_EQ(book->cell(2, 34).text, QString::fromUtf8("Итого (ч.)"));
    EXPECT_EQ(book->cell(2, 35).text, QString::fromUtf8("Итого (р.)"));
    EXPECT_EQ(book->cell(2, 36).text, QString::fromUtf8("Час (р.)"));
    for (int column : {1, 34, 35, 36}) {
        EXPECT_TRUE(book->cell(2, column).textFormat) << column;
        EXPECT_TRUE(book->cell(2, column).bold) << column;
    }
    EXPECT_GT(book->columnWidth(1), 0);  // every column fitted

    // Lines in the sheet's order: by name, day or night as the server gives them.
    const int day = book->cell(3, 2).text == QString::fromUtf8("дн.") ? 3 : 4;
    const int night = 7 - day;
    EXPECT_EQ(book->cell(day, 1).text, QString::fromUtf8("Белов Д.С."));
    EXPECT_TRUE(book->cell(day, 1).textFormat);
    EXPECT_FALSE(book->cell(day, 1).bold);
    // The 5th falls in column 5+2=7.
    EXPECT_EQ(book->cell(day, 7).text, "3");  // the 5th
    EXPECT_TRUE(book->cell(day, 7).isNumber);
    EXPECT_FALSE(book->has(day, 8));  // empty days are not written
    EXPECT_EQ(book->cell(day, 34).text, "3");
    // 3 hours at 110 give 330, and 330 / 3 gives the hourly price of 110.
    EXPECT_EQ(book->cell(day, 35).text, "330");
    EXPECT_TRUE(book->cell(day, 35).isNumber);
    EXPECT_EQ(book->cell(day, 36).text, "110");
    EXPECT_EQ(book->cell(night, 2).text, QString::fromUtf8("ноч."));
    EXPECT_TRUE(book->cell(night, 2).textFormat);
    EXPECT_EQ(book->cell(night, 8).text, "2");
    EXPECT_EQ(book->cell(night, 36).text, "100");
    // Two lines below the two heading rows end on row 4.
    EXPECT_EQ(book->lastRow(), 4);
    EXPECT_EQ(Form27->Button2->text(), "Excel");  // back when the window closed
}

TEST_F(MonthlySheetExportTest, EachModeExportsItsOwnColumns)
{
    twoWorkers();
    struct Case {
        int tag;
        bool dayNight;
        bool hourPrice;
        int lines;
    };
    // Column 36 is written only in the modes that show average_price, and night marks only in the
    // household modes. AveragePiecework has no lines because twoWorkers adds no rows of that kind.
    const Case cases[] = {
        {TForm27::PieceworkTag, false, true, 2},
        {TForm27::HouseholdWorksTag, true, true, 2},
        {TForm27::AveragePieceworkTag, true, true, 0},
        {TForm27::GeneralTag, false, false, 2},
    };
    for (const Case& c : cases) {
        const auto book = exportMonth(c.tag, {2024, 2, 1});
        ASSERT_TRUE(book) << c.tag;
        EXPECT_EQ(book->has(2, 36), c.hourPrice) << c.tag;
        EXPECT_EQ(book->lastRow(), 2 + c.lines) << c.tag;
        bool nightWritten = false;
        for (int row = 3; row <= book->lastRow(); ++row)
            nightWritten = nightWritten || book->has(row, 2);
        // A night mark is looked for in column 2 of every written line.
        EXPECT_EQ(nightWritten, c.dayNight && c.lines > 0) << c.tag;
    }
    // The piecework sheet: Жуков has hours but no records, so no totals; the average 0 is written.
    const auto book = exportMonth(TForm27::PieceworkTag, {2024, 2, 1});
    ASSERT_TRUE(book);
    EXPECT_EQ(book->cell(4, 1).text, QString::fromUtf8("Жуков Р.Г."));
    EXPECT_EQ(book->cell(4, 8).text, "4");
    EXPECT_FALSE(book->has(4, 34));
    EXPECT_FALSE(book->has(4, 35));
    // Жуков has piecework rows but no records, so his hours and money are empty while the average,
    // being 0, is still written.
    EXPECT_EQ(book->cell(4, 36).text, "0");
    EXPECT_EQ(book->cell(3, 34).text, "8");
    EXPECT_EQ(book->cell(3, 35).text, "25");
    // 25 / 8 = 3.125, written rounded as 3.13.
    EXPECT_EQ(book->cell(3, 36).text, "3.13");
}

TEST_F(MonthlySheetExportTest, AnEmptySheetWritesTheHeadingsOnly)
{
    bool counted = false;
    const auto book = exportMonth(TForm27::AveragePieceworkTag, {2024, 3, 1}, [&] {
        counted = true;
        // During the export the button shows its progress as done out of all lines, here 0 of 0.
        EXPECT_EQ(Form27->Button2->text(), "Excel (0 из 0)");
    });
    ASSERT_TRUE(book);
    EXPECT_EQ(book->cell(1, 1).text, QString::fromUtf8("Март 2024"));
    EXPECT_EQ(book->cell(2, 36).text, QString::fromUtf8("Час (р.)"));
    EXPECT_EQ(book->lastRow(), 2);
    EXPECT_TRUE(counted);
}

TEST_F(MonthlySheetExportTest, WhileTheExportRunsTheWindowTakesNoOtherCommandAndKeepsItsLine)
{
    twoWorkers();
    bool tried = false;
    const auto book = exportMonth(
        TForm27::PieceworkTag, {2024, 2, 1},
        [&] {
            tried = true;
            EXPECT_TRUE(Form27->Button2->text().startsWith("Excel ("));
            // A rebuild, another export, a month, Esc and the window's close: none is taken.
            EXPECT_FALSE(Form27->Button3->isEnabled());
            EXPECT_FALSE(Form27->ComboBox1->isEnabled());
            EXPECT_FALSE(Form27->cb_year->isEnabled());
            // Each of these attempts must be ignored, and the window must still be showing after
            // the close.
            Form27->Button3->click();
            Form27->Button2->click();
            QTest::keyClick(Form27, Qt::Key_Escape);
            Form27->close();
            EXPECT_TRUE(Form27->isShowing());
        },
        [] { Form27->H_Tabel0.setRecNo(2); });
    ASSERT_TRUE(book);
    EXPECT_TRUE(tried);
    EXPECT_EQ(sheets.opened.size(), 1);
    EXPECT_EQ(messages->count(), 0);
    // Two household rows remain, as twoWorkers left them, so the rebuild button click did nothing.
    EXPECT_EQ(householdRows(2, 2024).size(), 2);  // no rebuild ran
}

TEST_F(MonthlySheetExportTest, AfterTheExportTheGridStandsOnTheLineItStoodOn)
{
    twoWorkers();
    inMonthSheet(TForm27::PieceworkTag, {2024, 2, 1}, [&] {
        Form27->H_Tabel0.setRecNo(2);
        Form27->Button2->click();
        // The progress text stays at "2 из 2" until the window closes.
        EXPECT_EQ(Form27->Button2->text(), "Excel (2 из 2)");
        EXPECT_EQ(Form27->H_Tabel0.recNo(), 2);
        // Record 2 is grid row 1, counted from zero.
        EXPECT_EQ(Form27->DBGrid->currentIndex().row(), 1);
        EXPECT_TRUE(Form27->Button3->isEnabled());
    });
    EXPECT_EQ(sheets.opened.size(), 1);
}
