/*
 * Tests the Excel export. exportMonth presses the export button with the window open on a month.
 * It can queue a callback that runs from the event loop during the export. It then reads the one
 * workbook SheetCapture recorded through XlsxReader. The checks cover the title and heading rows,
 * one row per worker with days as numbers and empty days left unwritten, namesakes as two rows, an
 * empty month, and the window refusing other commands while it exports.
 */
#include "SheetCapture.h"
#include "ShiftSheetFixture.h"
#include "XlsxReader.h"

#include <QTimer>

// "Excel": the printed sheet's lines as a new workbook.

class SheetExportTest : public ShiftSheetTest {
protected:
    // Holds each workbook the export opens, for the whole test.
    SheetCapture sheets;

    // Presses "Excel" in the window open on the month; the workbook written.
    std::unique_ptr<XlsxReader> exportMonth(const QDate& month, const std::function<void()>& meanwhile = {})
    {
        inSheet(month, [&] {
            if (meanwhile)
                QTimer::singleShot(0, Form19, meanwhile);
            Form19->Button2->click();
        });
        // Exactly one workbook is expected; otherwise the failure is recorded and nullptr
        // returned, which callers check with ASSERT_TRUE.
        if (sheets.opened.size() != 1) {
            ADD_FAILURE() << "workbooks opened: " << sheets.opened.size();
            return nullptr;
        }
        return std::make_unique<XlsxReader>(sheets.opened.last());
    }
};

TEST_F(SheetExportTest, TheSheetHoldsTheTitleTheDaysAndALinePerWorker)
{
    addSheetRow(1, 1, 2, 2023, "d1=8, d2=4");
    addSheetRow(1, 0, 2, 2023, "d2=4, d28=9", 7778);
    addSheetRow(2, 3, 2, 2023, "");
    const auto book = exportMonth({2023, 2, 1});
    ASSERT_TRUE(book);
    // Row 1 holds the month title. Row 2 holds the headings, with days in columns 2 to 32 and the
    // total in column 33.
    EXPECT_EQ(book->cell(1, 1).text, QString::fromUtf8("Февраль 2023"));
    EXPECT_TRUE(book->cell(1, 1).bold);
    EXPECT_TRUE(book->cell(1, 1).textFormat);
    EXPECT_EQ(book->cell(2, 1).text, QString::fromUtf8("Фамилия И.О."));
    EXPECT_TRUE(book->cell(2, 1).textFormat);
    for (int day = 1; day <= 31; ++day) {
        EXPECT_EQ(book->cell(2, day + 1).text, QString::number(day));
        EXPECT_TRUE(book->cell(2, day + 1).isNumber) << day;
        EXPECT_TRUE(book->cell(2, day + 1).bold);
    }
    EXPECT_EQ(book->cell(2, 33).text, QString::fromUtf8("Итого"));
    EXPECT_TRUE(book->cell(2, 33).bold);

    EXPECT_EQ(book->cell(3, 1).text, QString::fromUtf8("Белов Д.С."));
    EXPECT_TRUE(book->cell(3, 1).textFormat);
    EXPECT_FALSE(book->cell(3, 1).bold);
    // Days 1 and 2 are 8 each, day 2 adding 4 + 4 from the two rows, and day 28 in column 29 is 9,
    // so the total is 8 + 8 + 9 = 25.
    EXPECT_EQ(book->cell(3, 2).text, "8");
    EXPECT_TRUE(book->cell(3, 2).isNumber);
    EXPECT_EQ(book->cell(3, 3).text, "8");
    EXPECT_FALSE(book->has(3, 4));  // empty days are not written
    EXPECT_EQ(book->cell(3, 29).text, "9");
    EXPECT_EQ(book->cell(3, 33).text, "25");
    EXPECT_EQ(book->cell(4, 1).text, QString::fromUtf8("Жуков Р.Г."));
    EXPECT_FALSE(book->has(4, 2));
    EXPECT_EQ(book->cell(4, 33).text, "0");  // the total always, 0 included
    EXPECT_EQ(book->lastRow(), 4);
    // The caption reports rows written of rows to write, here both workers.
    EXPECT_EQ(Form19->Button2->text(), "Excel (2 из 2)");
    EXPECT_FALSE(Form15->H_Tabel.active());
}

TEST_F(SheetExportTest, NamesakesAreTwoRows)
{
    db->exec("insert into accounts_dep.person(id, fio) values (4, 'Белов Д.С.')");
    addSheetRow(1, 1, 3, 2024, "d5=8");
    addSheetRow(4, 2, 3, 2024, "d5=6");
    const auto book = exportMonth({2024, 3, 1});
    ASSERT_TRUE(book);
    EXPECT_EQ(book->cell(3, 1).text, QString::fromUtf8("Белов Д.С."));
    EXPECT_EQ(book->cell(3, 6).text, "8");
    EXPECT_EQ(book->cell(4, 1).text, QString::fromUtf8("Белов Д.С."));
    EXPECT_EQ(book->cell(4, 6).text, "6");
}

TEST_F(SheetExportTest, AnEmptyMonthWritesTheHeadingsOnly)
{
    const auto book = exportMonth({2024, 3, 1});
    ASSERT_TRUE(book);
    EXPECT_EQ(book->cell(2, 33).text, QString::fromUtf8("Итого"));
    EXPECT_EQ(book->lastRow(), 2);
    // With no workers the caption reads 0 of 0.
    EXPECT_EQ(Form19->Button2->text(), "Excel (0 из 0)");
}

TEST_F(SheetExportTest, WhileTheExportRunsTheWindowTakesNoOtherCommand)
{
    addRecord({2024, 3, 5}, 1, 1, 8);
    addSheetRow(1, 1, 3, 2024, "d5=8");
    addSheetRow(2, 1, 3, 2024, "d5=8");
    bool tried = false;
    const auto book = exportMonth({2024, 3, 1}, [&] {
        tried = true;
        // A rebuild, another export, Esc and the window's close: none is taken.
        EXPECT_FALSE(Form19->Button1->isEnabled());
        EXPECT_FALSE(Form19->ComboBox1->isEnabled());
        // These clicks, Esc and close come while the export runs; none may take effect, and the
        // window must stay showing.
        Form19->Button1->click();
        Form19->Button2->click();
        QTest::keyClick(Form19, Qt::Key_Escape);
        Form19->close();
        EXPECT_TRUE(Form19->isShowing());
    });
    ASSERT_TRUE(book);
    EXPECT_TRUE(tried);
    // Still one workbook: the second click started no export.
    EXPECT_EQ(sheets.opened.size(), 1);
    EXPECT_EQ(messages->count(), 0);
    // Worker 2 has a row but no record, so a rebuild would have deleted it; two rows prove that
    // none ran.
    EXPECT_EQ(sheetRows(3, 2024).size(), 2);  // no rebuild ran
    EXPECT_TRUE(Form19->Button1->isEnabled());
}
