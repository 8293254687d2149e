/*
 * Tests the spreadsheet export helpers. These work on an `ExcelApp` handle: `ExcelOpen`, then
 * `ExcelWriteCell` calls, then `ExcelSetVisible`. Each returns 1 on success and -1 on failure, and
 * a failure also shows an error box. Showing the application is what produces the file:
 * `SheetCapture` records each file opened, and `XlsxReader` reads it back so cells, formats and
 * column widths can be checked. A last test pins down which typed texts count as numbers.
 */
#include "MessageRecorder.h"
#include "SheetCapture.h"
#include "XlsxReader.h"
#include "base/Excel.h"

#include <QFile>
#include <gtest/gtest.h>

// Every test gets its own message recorder and file capture.
class ExcelTest : public ::testing::Test {
protected:
    MessageRecorder messages;
    SheetCapture capture;
};

TEST_F(ExcelTest, AWorkbookIsWrittenAndReadBack)
{
    ExcelApp app;
    // An empty name asks for a new workbook; a named file fails, as a later test shows.
    ASSERT_EQ(ExcelOpen(app, ""), 1);
    ExcelSetVisible(app, false);
    // Plain cells: texts that read as numbers become numbers.
    EXPECT_EQ(ExcelWriteCell(app, 1, 1, 1, QString::fromUtf8("Марка")), 1);
    ExcelWriteCell(app, 1, 2, 1, "12.5");
    ExcelWriteCell(app, 1, 3, 1, "12,5");
    // Written plainly, "007" becomes the number 7; the text-format write on row 2 keeps it as
    // "007".
    ExcelWriteCell(app, 1, 4, 1, "007");
    ExcelWriteCell(app, 1, 5, 1, "");  // writes nothing
    ExcelWriteCell(app, 1, 6, 1, "1.2.3");
    // The formatted form: text format keeps the digits as typed, bold, fitted columns.
    ExcelWriteCell(app, 1, 1, 2, "007", true, true, true);
    // The three flags, as the checks below bear out, are text format, column fitting and bold. "8"
    // with only fitting set stays a plain number, is not bold, and its column 2 is fitted narrow.
    ExcelWriteCell(app, 1, 2, 2, "8", false, true, false);
    ExcelWriteCell(app, 1, 1, 3, QString::fromUtf8("Кузнецов Юрий Александрович"), true, true, false);
    EXPECT_TRUE(capture.opened.isEmpty());  // hidden while it is filled
    ExcelSetVisible(app, true);

    // Showing the application opens exactly one file, the workbook just filled.
    ASSERT_EQ(capture.opened.size(), 1);
    const XlsxReader book(capture.opened.first());
    EXPECT_EQ(book.sheetNames(), QStringList{QString::fromUtf8("Лист1")});
    EXPECT_EQ(book.cell(1, 1).text, QString::fromUtf8("Марка"));
    EXPECT_FALSE(book.cell(1, 1).isNumber);
    EXPECT_TRUE(book.cell(1, 2).isNumber);
    EXPECT_EQ(book.cell(1, 2).number, 12.5);
    EXPECT_EQ(book.cell(1, 3).number, 12.5);
    EXPECT_EQ(book.cell(1, 4).number, 7);
    EXPECT_FALSE(book.has(1, 5));
    EXPECT_FALSE(book.cell(1, 6).isNumber);
    EXPECT_EQ(book.cell(2, 1).text, "007");
    EXPECT_FALSE(book.cell(2, 1).isNumber);
    EXPECT_TRUE(book.cell(2, 1).textFormat);
    EXPECT_TRUE(book.cell(2, 1).bold);
    EXPECT_TRUE(book.cell(2, 2).isNumber);
    EXPECT_FALSE(book.cell(2, 2).bold);
    EXPECT_FALSE(book.cell(1, 1).bold);
    // The fitted column is as wide as its longest text; a column never fitted keeps the default.
    EXPECT_GT(book.columnWidth(1), 25);
    EXPECT_LT(book.columnWidth(2), 10);
    EXPECT_EQ(book.columnWidth(3), 0);
    // A successful export shows no box at all.
    EXPECT_TRUE(messages.all().isEmpty());
}

TEST_F(ExcelTest, FailedWritesSayWhereAndTheExportGoesOn)
{
    // A default-constructed handle has no application, so even sheet 1 is reported as a bad sheet
    // number.
    ExcelApp none;
    EXPECT_EQ(ExcelWriteCell(none, 1, 1, 1, "x"), -1);
    EXPECT_EQ(messages.last().caption, QString::fromUtf8("Ошибочный номер листа Microsoft Excel"));

    ExcelApp app;
    ASSERT_EQ(ExcelOpen(app, ""), 1);
    // A new workbook has only its first sheet, so sheet 2 is refused and the message names sheet,
    // column and row.
    EXPECT_EQ(ExcelWriteCell(app, 2, 3, 4, "x"), -1);
    EXPECT_EQ(messages.last().text, QString::fromUtf8("Ошибка при записи: лист 2, столбец 3, строка 4"));
    EXPECT_EQ(messages.last().caption, QString::fromUtf8("Ошибочный номер листа Microsoft Excel"));
    EXPECT_EQ(messages.last().icon, ui::Icon::Error);
    // Row 0 is out of range on a valid sheet, which gives the general caption instead of the
    // sheet-number one.
    EXPECT_EQ(ExcelWriteCell(app, 1, 1, 0, "x", true, true, true), -1);
    EXPECT_EQ(messages.last().text, QString::fromUtf8("Ошибка при записи: лист 1, столбец 1, строка 0"));
    EXPECT_EQ(messages.last().caption, QString::fromUtf8("Ошибка Microsoft Excel"));
    // After the refused writes the same handle still writes, so an export can carry on past a bad
    // cell.
    EXPECT_EQ(ExcelWriteCell(app, 1, 1, 1, "x"), 1);
    // Showing an empty handle does nothing and still reports success.
    EXPECT_EQ(ExcelSetVisible(none, true), 1);
}

TEST_F(ExcelTest, OpeningFailsWithTheApplicationsMessages)
{
    ExcelApp app;
    EXPECT_EQ(ExcelOpen(app, "/tmp/some.xlsx"), -1);
    EXPECT_EQ(messages.last().text, QString::fromUtf8("Ошибка открытия файла Microsoft Excel."));
    EXPECT_EQ(messages.last().caption, QString::fromUtf8("Ошибка"));

    // `reset` empties the handle so the next `ExcelOpen` starts from nothing.
    app.reset();
    // A plain file is created, and the output folder is then set to a path beneath it. That path
    // cannot be a directory, so starting the application fails.
    QFile blocker(capture.folder() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    sheet::Application::setOutputFolder(blocker.fileName() + "/inside");
    EXPECT_EQ(ExcelOpen(app, ""), -1);
    EXPECT_EQ(messages.last().text, QString::fromUtf8("Невозможно открыть Microsoft Excel."));
    // A failed open leaves the handle empty.
    EXPECT_FALSE(app);
}

TEST_F(ExcelTest, ARunningApplicationIsAttachedAndOnlyNewWorkbooksAreOpened)
{
    // Two separate handles, opened one after the other.
    ExcelApp programWide, another;
    ASSERT_EQ(ExcelOpen(programWide, ""), 1);
    ExcelWriteCell(programWide, 1, 1, 1, "first");
    ExcelSetVisible(programWide, true);
    ASSERT_EQ(ExcelOpen(another, ""), 1);
    // The second open attaches to the application already running, so both handles are equal and
    // it holds two workbooks.
    EXPECT_EQ(another, programWide);
    EXPECT_EQ(another->workbookCount(), 2);
    ExcelWriteCell(another, 1, 1, 1, "second");
    ExcelSetVisible(another, true);
    ASSERT_EQ(capture.opened.size(), 2);
    // Only the new workbook is captured the second time, and it carries its own cell.
    EXPECT_EQ(XlsxReader(capture.opened[1]).cell(1, 1).text, "second");
}

TEST_F(ExcelTest, WithoutASpreadsheetProgramTheUserIsToldWhereTheFileIs)
{
    // With no desktop program to open the file, it is still written and one box tells its path.
    capture.desktopHasProgram = false;
    ExcelApp app;
    ASSERT_EQ(ExcelOpen(app, ""), 1);
    ExcelWriteCell(app, 1, 1, 1, "x");
    ExcelSetVisible(app, true);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains(capture.opened.first()));
    EXPECT_TRUE(QFile::exists(capture.opened.first()));
}

// Accepts surrounding spaces, a comma as decimal mark, a sign, a bare leading or trailing point,
// an exponent and leading zeros. Rejects empty text, a lone point, a bare exponent, trailing
// letters, two points, a space after the sign and a space between digits.
TEST(SheetText, ReadsAsANumberAsASpreadsheetReadsTypedText)
{
    struct Case {
        const char* text;
        bool number;
        double value;
    };
    const Case cases[] = {
        {"12", true, 12},       {" 12.5 ", true, 12.5}, {"12,5", true, 12.5}, {"-7", true, -7},  {"+.5", true, 0.5},
        {"5.", true, 5},        {"1e3", true, 1000},    {"2.5E-1", true, 0.25}, {"", false, 0},   {".", false, 0},
        {"1e", false, 0},       {"12a", false, 0},      {"1.2.3", false, 0},  {"- 1", false, 0}, {"0012", true, 12},
        {"КР-101", false, 0},   {"1 000", false, 0},
    };
    for (const Case& c : cases) {
        // The value starts at −1 and is checked only for number cases, so a parse that claims
        // success without writing the value is caught.
        double value = -1;
        EXPECT_EQ(sheet::readsAsNumber(QString::fromUtf8(c.text), &value), c.number) << c.text;
        if (c.number) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}
