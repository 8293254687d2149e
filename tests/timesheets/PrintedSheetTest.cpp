/*
 * Tests the month's printed sheet. The print helper presses the print button with the sheet window
 * open and captures the one preview that comes up. It also checks that the window takes no other
 * command meanwhile and that the report dataset is closed afterwards. The lines helper flattens
 * each page's worker lines into '|'-joined strings so whole lines can be compared. The tests check
 * where the day columns sit on landscape A4 paper, how a worker's rows add up, that namesakes stay
 * apart, headings repeated on each page, an empty month, and a PDF written from the prepared
 * pages.
 */
#include "PdfReader.h"
#include "PreviewCapture.h"
#include "ShiftSheetFixture.h"
#include "platform/report/Painting.h"

#include <QTemporaryDir>

// "Печать": the month's sheet prepared on the report form and shown in the preview.

namespace {

// The left edges of the day columns on the paper: the design's table plus the 10 mm margin.
const double kDayLefts[31] = {81.2,  87.8,  93.7,  100.0, 106.1, 112.4, 118.8, 125.4, 131.8, 137.6, 143.1,
                              148.7, 154.3, 159.8, 165.4, 170.9, 176.5, 182.0, 187.6, 193.1, 198.7, 204.3,
                              209.8, 215.4, 220.9, 226.5, 232.0, 237.6, 243.2, 248.7, 254.3};

}  // namespace

// Fixture adding the print and line-flattening helpers to the shift sheet fixture.
class PrintedSheetTest : public ShiftSheetTest {
protected:
    // Presses "Печать" in the window open on the month; the pages the preview showed.
    report::PreparedReport print(const QDate& month)
    {
        // The preview capture keeps each prepared report shown in preview, and its whileShown
        // callback runs while a preview is up, so the checks inside see the window in the middle
        // of the print.
        PreviewCapture preview;
        inSheet(month, [&] {
            preview.whileShown = [&] {
                // During the preview the report dataset on Form15 is open and both the rebuild and
                // export buttons are disabled.
                EXPECT_TRUE(Form15->H_Tabel.active());
                EXPECT_FALSE(Form19->Button1->isEnabled());  // the window takes nothing meanwhile
                EXPECT_FALSE(Form19->Button2->isEnabled());
            };
            Form19->Button6->click();
            // Once the click returns, the rebuild button is enabled again.
            EXPECT_TRUE(Form19->Button1->isEnabled());
        });
        // No message may come up; on failure the texts shown are printed, joined by spaces.
        EXPECT_EQ(messages->count(), 0) << messages->texts().join(" ").toStdString();
        EXPECT_FALSE(Form15->H_Tabel.active());
        // Exactly one preview is expected; otherwise the failure is recorded and an empty report
        // is returned, so the caller's assertions fail instead of reading an absent element.
        if (preview.shown.size() != 1) {
            ADD_FAILURE() << "previews shown: " << preview.shown.size();
            return {};
        }
        return preview.shown.front();
    }

    // The worker lines of the pages: name, the 31 day cells, the total.
    QStringList lines(const report::PreparedReport& pages)
    {
        QStringList result;
        for (const report::Page& page : pages.pages) {
            // QRDBText32 holds one worker name per line; entry i of every day field and of the
            // total on the same page belongs to the same line, so all these lists must run in
            // parallel.
            const QList<const report::Placed*> names = page.textsOf("QRDBText32");
            for (int i = 0; i < names.size(); ++i) {
                QStringList line{names[i]->text};
                for (int day = 1; day <= 31; ++day)
                    line << page.textsOf(QStringLiteral("QRDBText%1").arg(day))[i]->text;
                // The total comes last, so a line has 33 fields: name, 31 days, total.
                line << page.textsOf("QRExpr1")[i]->text;
                result << line.join('|');
            }
        }
        return result;
    }
};

TEST_F(PrintedSheetTest, TheDayColumnsStandWhereTheDesignPutsThem)
{
    // One row with hours on the first and last day, so both ends of the day columns are filled.
    addSheetRow(1, 1, 3, 2024, "d1=8, d31=9");
    const report::PreparedReport pages = print({2024, 3, 1});
    ASSERT_EQ(pages.pageCount(), 1);
    // The preview's caption and the PDF's name: the sheet and its month.
    EXPECT_EQ(pages.caption, QString::fromUtf8("Табель по времени за март 2024 г."));
    EXPECT_EQ(pages.page.orientation, QPageLayout::Landscape);
    EXPECT_EQ(pages.page.paperSize(), QSizeF(297, 210));
    EXPECT_EQ(pages.previewZoom, report::PreviewZoom::WholePage);
    const report::Page& page = pages.pages[0];
    for (int day = 1; day <= 31; ++day) {
        const report::Placed* title = page.text(QStringLiteral("QRLabel%1").arg(day));
        const report::Placed* value = page.text(QStringLiteral("QRDBText%1").arg(day));
        ASSERT_TRUE(title && value) << day;
        // Example: day 1 sits at 10 + 81.2 = 91.2 mm and day 31 at 10 + 254.3 = 264.3 mm from the
        // paper's left edge.
        EXPECT_NEAR(title->rect.left(), 10 + kDayLefts[day - 1], 1e-9) << day;
        EXPECT_NEAR(value->rect.left(), 10 + kDayLefts[day - 1], 1e-9) << day;
        EXPECT_NEAR(title->rect.width(), 5.3, 1e-9);
        EXPECT_NEAR(value->rect.width(), 5.3, 1e-9);
        EXPECT_NEAR(title->rect.top(), 10.8, 1e-9);
        // The value cells start at 10 + 6.6 + 0.8 = 17.4 mm, the same top as the name cell
        // QRDBText32 checked below.
        EXPECT_NEAR(value->rect.top(), 10 + 6.6 + 0.8, 1e-9);
        EXPECT_NEAR(value->rect.height(), 4.5, 1e-9);
        EXPECT_EQ(title->text, QString::number(day));
        EXPECT_TRUE(title->font.bold());
        EXPECT_EQ(title->alignment, Qt::AlignHCenter);
        EXPECT_EQ(value->alignment, Qt::AlignHCenter);
        EXPECT_EQ(value->font.pointSize(), 9);
        // Odd days have dotted lines on both sides; even days none.
        EXPECT_EQ(page.shapesOf(value->name, report::Placed::Shape::Line).size(), day % 2 ? 2 : 0) << day;
        // Every day title has two lines, odd or even.
        EXPECT_EQ(page.shapesOf(title->name, report::Placed::Shape::Line).size(), 2) << day;
    }
    // QRLabel33 carries the month and starts at the corner of the 10 mm margins.
    EXPECT_EQ(page.text("QRLabel33")->text, QString::fromUtf8("Март 2024 г."));
    EXPECT_EQ(page.text("QRLabel33")->rect.topLeft(), QPointF(10, 10.8));
    EXPECT_EQ(page.text("QRLabel32")->text, QString::fromUtf8("Итого"));
    // The total heading and total column share the left edge 274.6 mm, past day 31's column, which
    // ends at 264.3 + 5.3 = 269.6 mm.
    EXPECT_NEAR(page.text("QRLabel32")->rect.left(), 274.6, 1e-9);
    EXPECT_NEAR(page.text("QRLabel32")->rect.top(), 10.3, 1e-9);
    EXPECT_NEAR(page.text("QRExpr1")->rect.left(), 274.6, 1e-9);
    EXPECT_TRUE(page.text("QRExpr1")->font.bold());
    // QRExpr2 is right-aligned, with its right edge at 262.7 + 25.7 = 288.4 mm.
    EXPECT_EQ(page.text("QRExpr2")->rect, QRectF(262.7, 195.5, 25.7, 4.5));
    EXPECT_EQ(page.text("QRExpr2")->alignment, Qt::AlignRight);
    EXPECT_EQ(page.text("QRDBText32")->rect, QRectF(10, 17.4, 80.4, 4.5));
}

TEST_F(PrintedSheetTest, ALineAddsAllTheWorkersRowsOfTheMonthAndCountsEmptyDaysAsNothing)
{
    // Белов: shifts 1 and 3, overtime, a household row; Жуков: a row without hours.
    addSheetRow(1, 1, 2, 2023, "d1=8, d2=4");
    addSheetRow(1, 3, 2, 2023, "d2=4, d28=9");
    addSheetRow(1, 4, 2, 2023, "d3=2");
    addSheetRow(1, 0, 2, 2023, "d1=1", 7777);
    addSheetRow(2, 1, 2, 2023, "");
    addSheetRow(3, 1, 3, 2023, "d1=8");  // another month
    const report::PreparedReport pages = print({2023, 2, 1});
    // 24 separators stand for the empty cells of days 4 to 27, between day 3's value and day 28's.
    const QString emptyFrom4To27 = QStringLiteral("|").repeated(24);
    // For Белов, day 1 is 8 + 1 = 9 and day 2 is 4 + 4 = 8 across all his February rows, so the
    // total is 9 + 8 + 2 + 9 = 28. Жуков's empty row gives 31 empty cells and a total of 0. Worker
    // 3's March row does not appear.
    EXPECT_EQ(lines(pages),
              QStringList({
                  "Белов Д.С.|9|8|2" + emptyFrom4To27 + "|9|||" + "|28",
                  "Жуков Р.Г.|" + QStringLiteral("|").repeated(30) + "|0",
              }));
}

TEST_F(PrintedSheetTest, NamesakesPrintAsTwoLines)
{
    // A fourth person with exactly Белов's name, so two lines with the same name show that lines
    // are kept by worker.
    db->exec("insert into accounts_dep.person(id, fio) values (4, 'Белов Д.С.')");
    addSheetRow(1, 1, 3, 2024, "d5=8");
    addSheetRow(4, 1, 3, 2024, "d5=6, d6=6");
    const QStringList printed = lines(print({2024, 3, 1}));
    ASSERT_EQ(printed.size(), 2);
    // Worker 1's line has day 5 = 8 and a total of 8; worker 4's has days 5 and 6 = 6 each and a
    // total of 12.
    EXPECT_TRUE(printed[0].startsWith(QString::fromUtf8("Белов Д.С.|||||8||")));
    EXPECT_TRUE(printed[0].endsWith("|8"));
    EXPECT_TRUE(printed[1].startsWith(QString::fromUtf8("Белов Д.С.|||||6|6||")));
    EXPECT_TRUE(printed[1].endsWith("|12"));
}

TEST_F(PrintedSheetTest, ALongListHasTheHeadingAndItsNumberOnEveryPage)
{
    // Sixty workers numbered 101 to 160, each with 8 hours on March 1, are enough to fill three
    // pages.
    db->exec(
        "insert into accounts_dep.person(id, fio) select g, 'Рабочий ' || lpad(g::text, 3, '0') from "
        "generate_series(101, 160) g");
    db->exec(
        "insert into accounts_dep.h_tabel(w_id, month, year, smena, d1) select g, 3, 2024, 1, 8 from "
        "generate_series(101, 160) g");
    const report::PreparedReport pages = print({2024, 3, 1});
    ASSERT_EQ(pages.pageCount(), 3);
    int next = 101;
    for (const report::Page& page : pages.pages) {
        const QStringList texts = page.texts();
        // On each page the first text is the month heading, the second the title of day 1, and the
        // last the page number.
        EXPECT_EQ(texts.first(), QString::fromUtf8("Март 2024 г.")) << page.number;
        EXPECT_EQ(texts[1], "1");
        EXPECT_EQ(texts.last(), QString::number(page.number));
        // Names continue across pages in order, with no gap or repeat; next reaches 161 once all
        // sixty are printed.
        for (const report::Placed* name : page.textsOf("QRDBText32"))
            EXPECT_EQ(name->text, QStringLiteral("Рабочий %1").arg(next++));
    }
    EXPECT_EQ(next, 161);
}

TEST_F(PrintedSheetTest, AnEmptyMonthStillGivesAPage)
{
    // With no rows the page still carries the month heading and page number 1, but no worker
    // lines.
    const report::PreparedReport pages = print({2024, 3, 1});
    ASSERT_EQ(pages.pageCount(), 1);
    const report::Page& page = pages.pages[0];
    EXPECT_EQ(page.texts().first(), QString::fromUtf8("Март 2024 г."));
    EXPECT_EQ(page.texts().last(), "1");
    EXPECT_TRUE(page.textsOf("QRDBText32").isEmpty());
}

TEST_F(PrintedSheetTest, ThePrintWrittenAsPdfReadsBack)
{
    addSheetRow(1, 1, 3, 2024, "d5=8, d6=10");
    addSheetRow(2, 2, 3, 2024, "d7=7");
    const report::PreparedReport pages = print({2024, 3, 1});
    QTemporaryDir dir;
    const QString path = dir.filePath("tabel.pdf");
    // The PDF goes into a temporary directory that is removed when dir goes out of scope.
    report::writePdf(pages, path);
    const PdfContents pdf = readPdf(path);
    ASSERT_TRUE(pdf.loaded);
    ASSERT_EQ(pdf.pageCount(), 1);
    // Checks are by containment, so the order in which the PDF yields the page's text does not
    // matter.
    EXPECT_TRUE(pdf.pageTexts[0].contains(spaceless("Март 2024 г."))) << pdf.pageTexts[0].toStdString();
    EXPECT_TRUE(pdf.pageTexts[0].contains(spaceless("Белов Д.С."))) << pdf.pageTexts[0].toStdString();
    EXPECT_TRUE(pdf.pageTexts[0].contains(spaceless("Жуков Р.Г."))) << pdf.pageTexts[0].toStdString();
    EXPECT_TRUE(pdf.pageTexts[0].contains(spaceless("Итого")));
}
