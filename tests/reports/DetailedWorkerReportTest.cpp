/*
 * Drives the detailed report by workers through the summary window's Button1 and checks the
 * prepared pages. It covers the text of every band in order, the page setup, fills, fonts and
 * frames, a day without hours, the Blanks filter, two workers of one name and a PDF round trip.
 * Each test gets its pages from the fixture's press; whileShown runs its checks while the report
 * is on screen, and the query is checked closed once press returns.
 */
#include "PdfReader.h"
#include "ReportsFixture.h"
#include "platform/report/Painting.h"
#include "reports/Unit20.h"

#include <QTemporaryDir>

// "Детальный отчет по рабочим": the report form TForm20 over w_Report.

class DetailedWorkerReportTest : public ReportsTest {};

// Every sum without р/к in these bands is the sum with it divided by 1.2, and the hour price
// divides by the piece-work hours. For Белов: 51,50 / 1,2 = 42,92, 51,50 / 14 = 3,68 and 42,92 /
// 14 = 3,07, the 14 hours being 4 + 8 + 2 of his lines.
TEST_F(DetailedWorkerReportTest, EachWorkerWithHisLinesTotalsAndHouseholdTable)
{
    whileShown = [] {
        EXPECT_TRUE(Form20->w_Report.active());
        // The bonus names the record's price, although the operation has a price column too.
        EXPECT_EQ(Form20->w_Report.field("s_prize").asFloat(), 0);
    };
    const report::PreparedReport pages = press(Form18->Button1);
    // Checked after press returns: the report's query is closed once the preview is done.
    EXPECT_FALSE(Form20->w_Report.active());
    EXPECT_EQ(pages.page.size, QPageSize::A4);
    EXPECT_EQ(pages.page.orientation, QPageLayout::Portrait);
    EXPECT_EQ(pages.page.margins, QMarginsF(10, 10, 10, 10));
    EXPECT_EQ(pages.previewZoom, report::PreviewZoom::PageWidth);
    ASSERT_EQ(pages.pageCount(), 1);
    // Band texts join their cells with '|'. Белов's footer 1|20|51,50 sums his rejects 0 + 1 + 0,
    // quantities 4 + 10 + 6 and sums 20 + 22,50 + 9. Итого adds the five lines to 27 hours and
    // 1201,50; its 1001,25 is 1201,50 / 1,2, not the sum of the rounded cells (1001,26). The
    // report footer adds both workers: 45 = 20 + 25, 82,50 = 51,50 + 31,00, and 1232,50 = 82,50 +
    // 1000,00 + 150,00.
    EXPECT_EQ(bands(pages),
              QStringList({
                  "QRGroup1:    Детальный отчет по рабочим за период с 01.03.2024 по 01.04.2024",
                  "QRGroup3: Белов Д.С.|Часы|Брак|Количество|Сумма",
                  "DetailBand1: КР-101|Покраска|35|Готовая продукция|4|0|4|20,00",
                  "DetailBand1: КР-101|Резка|0|Готовая продукция|8|1|10|22,50",
                  "DetailBand1: КР-102|Резка|0|Заготовки|2|0|6|9,00",
                  "QRBand3: 1|20|51,50",
                  "QRBand3: Часы|Сумма с р/к (р.)|Сумма без р/к (р.)",
                  "QRBand3: Хоз. раб. (дн.)|8,00|800,00|666,67",
                  "QRBand3: Хоз. раб. (нч.)|2,00|200,00|166,67",
                  "QRBand3: Ср. сд. (дн.)|3,00|150,00|125,00",
                  "QRBand3: Ср. сд. (нч.)|0,00|0,00|0,00",
                  "QRBand3: Сдел.|14,00|51,50|42,92",
                  "QRBand3: Итого:|27,00|1201,50|1001,25",
                  "QRBand3: Цена ср. сд. за 1 ч.:|3,68|3,07",
                  "QRGroup3: Жуков Р.Г.|Часы|Брак|Количество|Сумма",
                  "DetailBand1: КР-101|Покраска|1|Готовая продукция|0|0|2|10,00",
                  "DetailBand1: КР-102|Резка|0|Готовая продукция|3|0|3|3,00",
                  "DetailBand1: ОС-20|Резка|0|Готовая продукция|6|2|20|18,00",
                  "QRBand3: 2|25|31,00",
                  "QRBand3: Часы|Сумма с р/к (р.)|Сумма без р/к (р.)",
                  // Without household work every household line shows 0.00.
                  "QRBand3: Хоз. раб. (дн.)|0,00|0,00|0,00",
                  "QRBand3: Хоз. раб. (нч.)|0,00|0,00|0,00",
                  "QRBand3: Ср. сд. (дн.)|0,00|0,00|0,00",
                  "QRBand3: Ср. сд. (нч.)|0,00|0,00|0,00",
                  "QRBand3: Сдел.|9,00|31,00|25,83",
                  "QRBand3: Итого:|9,00|31,00|25,83",
                  "QRBand3: Цена ср. сд. за 1 ч.:|3,44|2,87",
                  "QRBand2: 45|82,50",
                  "QRBand2: Хоз.р.:|1000,00|833,33",
                  "QRBand2: Ср.сд.:|150,00|125,00",
                  "QRBand2: Итого:|1232,50|1027,08",
                  "QRBand6: 1",
              }));
}

TEST_F(DetailedWorkerReportTest, TheBandsLookAsDesigned)
{
    const report::PreparedReport pages = press(Form18->Button1);
    ASSERT_EQ(pages.pageCount(), 1);
    const report::Page& page = pages.pages[0];
    // Colour of the first fill drawn in the band, or an invalid QColor when the band has none,
    // which the isValid checks below rely on.
    const auto fillOf = [&page](const QString& band) -> QColor {
        const QList<const report::Placed*> fills = page.shapesOf(band, report::Placed::Shape::Fill);
        return fills.isEmpty() ? QColor() : fills.first()->color;
    };
    EXPECT_EQ(fillOf("QRGroup1"), QColor(244, 244, 244));
    EXPECT_EQ(fillOf("QRGroup3"), QColor(224, 224, 224));
    EXPECT_FALSE(fillOf("QRBand3").isValid());  // the worker's table is not on grey
    EXPECT_FALSE(fillOf("QRBand2").isValid());  // the report footer is white
    EXPECT_TRUE(page.text("QRLabel1")->font.bold());
    EXPECT_TRUE(page.text("QRDBText1")->font.bold());
    // The report footer: framed on all four sides, bold, its labels on light grey.
    EXPECT_EQ(page.shapesOf("QRBand2", report::Placed::Shape::Line).size(), 4);
    for (const report::Placed& p : page.items) {
        if (p.band == "QRBand2" && p.shape == report::Placed::Shape::Text) {
            EXPECT_TRUE(p.font.bold()) << p.text.toStdString();
        }
    }
    int greyLabels = 0;
    for (const report::Placed& p : page.items)
        if (p.band == "QRBand2" && p.shape == report::Placed::Shape::Fill && p.color == QColor(239, 239, 239))
            ++greyLabels;
    EXPECT_EQ(greyLabels, 3);
    // The worker's totals on light grey; the page number near the right edge.
    EXPECT_EQ(page.shapesOf("QRExpr2", report::Placed::Shape::Fill).first()->color, QColor(239, 239, 239));
    const report::Placed* number = page.text("QRSysData1");
    ASSERT_TRUE(number);
    EXPECT_EQ(number->text, "1");
    EXPECT_EQ(number->alignment, Qt::AlignRight);
    // A4 is 210 mm wide, so with the 10 mm right margin the printable area ends at 200.
    EXPECT_NEAR(number->rect.right(), 200, 1e-9);
    // Bands in order down the page: header, worker, lines, footers, report footer, page footer.
    const QStringList order{"QRGroup1", "QRGroup3", "DetailBand1", "QRBand3", "QRBand2", "QRBand6"};
    // Tops must rise strictly from band to band; a band with no text keeps top at -1 and fails the
    // check.
    double previous = 0;
    for (const QString& band : order) {
        double top = -1;
        for (const report::Placed& p : page.items)
            if (p.band == band && p.shape == report::Placed::Shape::Text) {
                top = p.rect.top();
                break;
            }
        EXPECT_GT(top, previous) << band.toStdString();
        previous = top;
    }
}

// With 0,00 hours the hour-price cells come out empty and no message is shown.
TEST_F(DetailedWorkerReportTest, AWorkerWithoutRecordedHoursHasNoHourPrice)
{
    // Only Жуков's colour 1 record, of no hours, lies in the 12th of March.
    const report::PreparedReport pages = press(Form18->Button1, {2024, 3, 12}, {2024, 3, 13});
    EXPECT_EQ(messages->count(), 0);
    const QStringList lines = bandsNamed(pages, "QRBand3");
    ASSERT_EQ(lines.size(), 9);
    // Of the worker's nine footer lines, index 6 is Сдел. and index 8 the hour price; 8,33 is
    // 10,00 / 1,2.
    EXPECT_EQ(lines[6], "Сдел.|0,00|10,00|8,33");
    EXPECT_EQ(lines[8], "Цена ср. сд. за 1 ч.:||");
}

// Blanks narrows the lines to Белов's one blank, yet his household money stays whole: Итого is 8 +
// 2 + 3 + 0 + 2 = 15 hours and 800 + 200 + 150 + 9 = 1159,00, and 965,83 is 1159,00 / 1,2.
TEST_F(DetailedWorkerReportTest, BlanksOnlyStillCountTheWorkersWholeHouseholdMoney)
{
    const report::PreparedReport pages = press(Form18->Button1, kMarch, kApril, TForm18::Blanks);
    EXPECT_EQ(bandsNamed(pages, "QRGroup3"), QStringList({"Белов Д.С.|Часы|Брак|Количество|Сумма"}));
    EXPECT_EQ(bandsNamed(pages, "DetailBand1"), QStringList({"КР-102|Резка|0|Заготовки|2|0|6|9,00"}));
    const QStringList footer = bandsNamed(pages, "QRBand3");
    ASSERT_EQ(footer.size(), 9);
    EXPECT_EQ(footer[6], "Сдел.|2,00|9,00|7,50");
    EXPECT_EQ(footer[7], "Итого:|15,00|1159,00|965,83");
    EXPECT_EQ(bandsNamed(pages, "QRBand2"),
              QStringList({"6|9,00", "Хоз.р.:|1000,00|833,33", "Ср.сд.:|150,00|125,00", "Итого:|1159,00|965,83"}));
}

// A second worker of the same name but code 3 gets a group of his own, giving three groups and 3 ×
// 9 = 27 footer lines. The first Белов's footer is unchanged, and the newcomer's starts at index
// 9. His Итого at index 16 is 40,00 + 7,00 = 47,00, and 39,17 is 47,00 / 1,2.
TEST_F(DetailedWorkerReportTest, NamesakesAreTwoWorkers)
{
    addWorker(3, "Белов Д.С.");
    record("20.03.2024", 3, 23, 1, 0, "7", 1);
    household("20.03.2024", 3, 7777, 6, 1, "40", 0);
    const report::PreparedReport pages = press(Form18->Button1);
    EXPECT_EQ(bandsNamed(pages, "QRGroup3").size(), 3);
    const QStringList footers = bandsNamed(pages, "QRBand3");
    ASSERT_EQ(footers.size(), 27);
    EXPECT_EQ(footers[0], "1|20|51,50");
    EXPECT_EQ(footers[7], "Итого:|27,00|1201,50|1001,25");
    EXPECT_EQ(footers[9], "0|1|7,00");
    EXPECT_EQ(footers[11], "Хоз. раб. (дн.)|1,00|40,00|33,33");
    EXPECT_EQ(footers[16], "Итого:|2,00|47,00|39,17");
}

TEST_F(DetailedWorkerReportTest, WrittenAsPdfItReadsBack)
{
    const report::PreparedReport pages = press(Form18->Button1);
    // The PDF goes into a temporary folder that QTemporaryDir removes when the test ends; each
    // expected text goes through spaceless before it is searched for in the page text.
    QTemporaryDir dir;
    const QString path = dir.filePath("w.pdf");
    report::writePdf(pages, path);
    const PdfContents pdf = readPdf(path);
    ASSERT_TRUE(pdf.loaded);
    ASSERT_EQ(pdf.pageCount(), 1);
    for (const char* text : {"Детальный отчет по рабочим за период с 01.03.2024 по 01.04.2024", "Белов Д.С.",
                             "Цена ср. сд. за 1 ч.:", "1201,50", "1027,08"})
        EXPECT_TRUE(pdf.pageTexts[0].contains(spaceless(QString::fromUtf8(text)))) << text;
}
