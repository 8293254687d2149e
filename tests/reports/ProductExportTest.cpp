#include "ReportsFixture.h"
#include "SheetCapture.h"
#include "XlsxReader.h"
#include "base/Excel.h"

#include <QFile>
#include <QTimer>

// "Excel (k из N)": the product export of the summary reports window.

namespace {

class ProductExportTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        ListExportsExcel.reset();
    }
    void TearDown() override
    {
        ListExportsExcel.reset();
        ReportsTest::TearDown();
    }

    // Exports the period and kind; the rows of the workbook shown, "a|b|c|d|e" each.
    QStringList exportRows(const QDate& start, const QDate& end, int kind = TForm18::AllKinds)
    {
        const qsizetype before = capture.opened.size();
        inReports(QDate(2024, 4, 15), [&] {
            Form18->DTPicker1->setDate(start);
            Form18->DTPicker2->setDate(end);
            Form18->RadioGroup1->setItemIndex(kind);
            Form18->Button6->click();
        });
        EXPECT_FALSE(Form18->XLS_Rep.active());
        if (capture.opened.size() != before + 1) {
            ADD_FAILURE() << "workbooks shown: " << capture.opened.size() - before;
            return {};
        }
        const XlsxReader book(capture.opened.last());
        QStringList rows;
        for (int r = 1; r <= book.lastRow(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 5; ++c)
                cells << book.cell(r, c).text;
            EXPECT_FALSE(book.has(r, 6));
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    SheetCapture capture;
};

const QString kHeaders = QStringLiteral("Наименование|Операция|Вид продукции|Коробки|Кол-во");

}  // namespace

TEST_F(ProductExportTest, OneRowPerNameKindProductKindAndColour)
{
    EXPECT_EQ(exportRows(kMarch, kApril), QStringList({
                                              kHeaders,
                                              "Кронштейны|Покраска (грунт)|Готовая продукция|1|2",
                                              "Кронштейны|Покраска (цвет: 35)|Готовая продукция|2|4",
                                              "Кронштейны|Резка|Готовая продукция|10.5|12",
                                              "Кронштейны|Резка|Заготовки|12|6",
                                              "Оси|Резка|Готовая продукция|18|18",
                                          }));
    EXPECT_TRUE(messages->all().isEmpty());
    EXPECT_EQ(Form18->Button6->text(), "Excel (5 из 5)");
    ASSERT_TRUE(ListExportsExcel);  // held for the program's run
    EXPECT_TRUE(ListExportsExcel->visible());
    // The mass and the quantity are written as text and read as numbers; nothing bold.
    const XlsxReader book(capture.opened.last());
    EXPECT_TRUE(book.cell(4, 4).isNumber);
    EXPECT_EQ(book.cell(4, 4).number, 10.5);
    EXPECT_TRUE(book.cell(4, 5).isNumber);
    EXPECT_EQ(book.cell(4, 5).number, 12);
    EXPECT_FALSE(book.cell(1, 1).bold);
    EXPECT_FALSE(book.cell(1, 1).textFormat);
}

TEST_F(ProductExportTest, BlanksOnly)
{
    EXPECT_EQ(exportRows(kMarch, kApril, TForm18::Blanks),
              QStringList({kHeaders, "Кронштейны|Резка|Заготовки|12|6"}));
    EXPECT_EQ(Form18->Button6->text(), "Excel (1 из 1)");
}

TEST_F(ProductExportTest, AnEmptyPeriodHasTheHeadersOnly)
{
    EXPECT_EQ(exportRows({2023, 1, 1}, {2023, 2, 1}), QStringList({kHeaders}));
    EXPECT_EQ(Form18->Button6->text(), "Excel (0 из 0)");
}

TEST_F(ProductExportTest, TheWindowTakesNoOtherCommandWhileItExports)
{
    QStringList seen;
    inReports(QDate(2024, 4, 15), [&] {
        Form18->DTPicker1->setDate(kMarch);
        Form18->DTPicker2->setDate(kApril);
        // What the window shows while the rows are written, as the pending events see it.
        QTimer::singleShot(0, Form18, [&] {
            seen << Form18->Button6->text() << QString::number(Form18->Button1->isEnabled())
                 << QString::number(Form18->Button5->isEnabled());
            Form18->Close();  // refused while busy
            seen << QString::number(Form18->isVisible());
        });
        Form18->Button6->click();
        seen << Form18->Button6->text() << QString::number(Form18->Button1->isEnabled());
    });
    // The caption says how many rows come before the first is written.
    EXPECT_EQ(seen, (QStringList{"Excel (0 из 5)", "0", "0", "1", "Excel (5 из 5)", "1"}));
}

TEST_F(ProductExportTest, WithoutASpreadsheetNothingIsWritten)
{
    // No workbook can be written: the export ends after the message, the query closed, the
    // caption as it was.
    QFile blocker(capture.folder() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    sheet::Application::setOutputFolder(blocker.fileName() + "/inside");
    inReports(QDate(2024, 4, 15), [&] { Form18->Button6->click(); });
    EXPECT_EQ(capture.opened.size(), 0);
    EXPECT_FALSE(Form18->XLS_Rep.active());
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, QString::fromUtf8("Невозможно открыть Microsoft Excel."));
    EXPECT_EQ(Form18->Button6->text(), "Excel (0 из 0)");
    EXPECT_TRUE(Form18->Button6->isEnabled());
}
