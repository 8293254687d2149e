/*
 * Tests exporting the operations list to a spreadsheet with Button5. SheetCapture records every
 * workbook the export opens, and XlsxReader reads one back. The fixture resets the shared
 * ListExportsExcel before and after each test, so no spreadsheet application carries over from one
 * test to the next. Every operation becomes a row under a header row, whether or not it has norms.
 */
#include "PricesFixture.h"
#include "SheetCapture.h"
#include "XlsxReader.h"
#include "base/Excel.h"

#include <QFile>
#include <QTimer>

namespace {

class PriceListExportTest : public PricesTest {
protected:
    void SetUp() override
    {
        PricesTest::SetUp();
        ListExportsExcel.reset();
    }
    void TearDown() override
    {
        ListExportsExcel.reset();
        PricesTest::TearDown();
    }
    SheetCapture capture;
};

TEST_F(PriceListExportTest, EveryOperationIsARowOfThePriceList)
{
    QStringList captions;
    inList([&] {
        // What the button and its window say while the rows are written, as the pending events
        // see it: the whole window takes no command meanwhile, and closing it waits.
        QTimer::singleShot(0, Form4, [&] {
            captions << Form4->Button5->text() << QString::number(Form4->isBusy());
            // The close is attempted while the export is busy; the window is still showing
            // afterwards.
            Form4->close();
            captions << QString::number(Form4->isShowing());
        });
        Form4->Button5->click();
        captions << Form4->Button5->text() << QString::number(Form4->isBusy());
    });
    // During the export the caption counts rows out of six, and it still reads 6 из 6 after the
    // click returns, while isBusy is back to 0.
    EXPECT_EQ(captions, (QStringList{"Excel (1 из 6)", "1", "1", "Excel (6 из 6)", "0"}));
    EXPECT_TRUE(messages->all().isEmpty());
    ASSERT_EQ(capture.opened.size(), 1);
    ASSERT_TRUE(ListExportsExcel);  // held for the program's run
    EXPECT_TRUE(ListExportsExcel->visible());

    const XlsxReader book(capture.opened.first());
    struct Row {
        const char* marka;
        const char* vid;
        double cena;
        const char* category;
    };
    // Row 1 is the header. The price column holds cena_new, the stored price, not the lowest norm
    // price, so 57 shows 8.4 and 56 shows 0.
    const Row rows[] = {
        {"Марка", "Операция", -1, "Вид"},
        {"КР-101", "Гибка  ", 8.4, "Заготовки"},
        {"КР-101", "Резка", 0, "Готовая продукция"},
        {"КР-102", "Резка", 7.5, "Заготовки"},  // without norms, category 2
        {"ПЛ-200", "Покраска", 30, "Готовая продукция"},
        {"Ср. сдельная", "Ср. сдельная", 0, "Готовая продукция"},
        {"Хоз. работы", "Хоз. работы", 0, "Готовая продукция"},
    };
    ASSERT_EQ(book.lastRow(), 7);
    for (int r = 1; r <= 7; ++r) {
        const Row& expected = rows[r - 1];
        SCOPED_TRACE(r);
        EXPECT_EQ(book.cell(r, 1).text, QString::fromUtf8(expected.marka));
        EXPECT_EQ(book.cell(r, 2).text, QString::fromUtf8(expected.vid));
        // -1 marks the header row, whose price cell holds text.
        if (expected.cena < 0) {
            EXPECT_EQ(book.cell(r, 3).text, QString::fromUtf8("Цена"));
        } else {
            EXPECT_TRUE(book.cell(r, 3).isNumber);  // written as text, read as a number
            EXPECT_EQ(book.cell(r, 3).number, expected.cena);
        }
        EXPECT_EQ(book.cell(r, 4).text, QString::fromUtf8(expected.category));
        EXPECT_FALSE(book.has(r, 5));
        for (int column = 1; column <= 4; ++column) {
            EXPECT_FALSE(book.cell(r, column).bold);
            EXPECT_FALSE(book.cell(r, column).textFormat);
        }
    }
    EXPECT_FALSE(Form4->XLS_Rep.active());
}

TEST_F(PriceListExportTest, AnOperationWithoutAStoredPriceShowsZeroAndEachExportIsANewWorkbook)
{
    // An operation inserted without cena_new still gets a row, with 0 as its price.
    db->exec("insert into accounts_dep.oper(i_id, vid, naimen) values (36, 4, 1)");
    inList([&] {
        Form4->Button5->click();
        Form4->Button5->click();
    });
    ASSERT_EQ(capture.opened.size(), 2);
    // Each click opens a new workbook in the same held application.
    EXPECT_EQ(ListExportsExcel->workbookCount(), 2);
    const XlsxReader book(capture.opened[1]);
    ASSERT_EQ(book.lastRow(), 8);
    // The new ПЛ-200 Гибка row comes at row 5, after the КР rows and before Покраска.
    EXPECT_EQ(book.cell(5, 1).text, QString::fromUtf8("ПЛ-200"));
    EXPECT_EQ(book.cell(5, 2).text, QString::fromUtf8("Гибка  "));
    EXPECT_TRUE(book.cell(5, 3).isNumber);
    EXPECT_EQ(book.cell(5, 3).number, 0);
    EXPECT_EQ(book.cell(5, 4).text, QString::fromUtf8("Заготовки"));
}

TEST_F(PriceListExportTest, WithoutASpreadsheetTheExportStopsWithTheMessage)
{
    // A plain file sits where the output folder would be, so the folder cannot be created and the
    // spreadsheet cannot open.
    QFile blocker(capture.folder() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    sheet::Application::setOutputFolder(blocker.fileName() + "/inside");
    inList([&] {
        Form4->Button5->click();
        // After the failure the button has its plain caption again and is enabled.
        EXPECT_EQ(Form4->Button5->text(), "Excel");
        EXPECT_TRUE(Form4->Button5->isEnabled());
    });
    EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8("Невозможно открыть Microsoft Excel.")});
    EXPECT_TRUE(capture.opened.isEmpty());
    EXPECT_FALSE(Form4->XLS_Rep.active());
}

}  // namespace
