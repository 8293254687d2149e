/*
 * Presses the workers report button in the summary window over the fixture's March data and checks
 * the printed bands line by line. Each worker is grouped, then each nomenclature group, with
 * detail lines of product kind, work kind, colour, quantity and sum. The group footer adds the
 * worker's household money of that group, and the worker footer adds all of it. The second money
 * column everywhere is the first divided by 1.2, as in 51,500 / 1.2 = 42,917.
 */
#include "ReportsFixture.h"
#include "reports/Unit16.h"

// "Отчет по рабочим": the report form TForm16 over t_Report.

class WorkerReportTest : public ReportsTest {};

TEST_F(WorkerReportTest, EachWorkerByNameWithHouseholdMoneyAsIsAndWithoutTheFactor)
{
    // t_Report is open only while the preview shows, and it is closed again afterwards.
    whileShown = [] { EXPECT_TRUE(Form16->t_Report.active()); };
    const report::PreparedReport pages = press(Form18->Button4);
    EXPECT_FALSE(Form16->t_Report.active());
    EXPECT_EQ(pages.page.orientation, QPageLayout::Portrait);
    EXPECT_EQ(pages.previewZoom, report::PreviewZoom::PageWidth);
    // In Белов's Кронштейны, cutting is (10 − 1) × 2.5 = 22,5 with no mass factor, painting is 4 ×
    // 5 = 20 and blanks are 6 × 1.5 = 9, so 4 + 9 + 6 = 19 pieces and 51,5 in all. The group's
    // total is 800 + 150 + 51,5 = 1001,5, and his own adds the night's 200 to make 1201,5. The
    // grand household line is 800 + 200 = 1000.
    EXPECT_EQ(bands(pages),
              QStringList({
                  "QRGroup1:    Отчет по рабочим за период с 01.03.2024 по 01.04.2024",
                  "QRGroup2: Белов Д.С.|Сумма без Р/К",
                  "QRGroup3: Кронштейны",
                  "DetailBand1: Готовая продукция|Покраска| (RAL: 35)|4|20,000",
                  "DetailBand1: Готовая продукция|Резка| |9|22,500",
                  "DetailBand1: Заготовки|Резка| |6|9,000",
                  // The name's household money: his of the name's group (8 h × 100, 3 h × 50).
                  "QRBand3: Хоз.р.:|800|Ср. сд.:|150|19|51,500|42,917",
                  "QRBand3: Итого:|1001,500|834,583",
                  // The worker's: with all his household money, the night's of another group too.
                  "QRBand4: 51,50|42,92",
                  "QRBand4: 1201,500|1001,250",
                  "QRGroup2: Жуков Р.Г.|Сумма без Р/К",
                  "QRGroup3: Кронштейны",
                  "DetailBand1: Готовая продукция|Покраска| (грунт)|2|10,000",
                  "DetailBand1: Готовая продукция|Резка| |3|3,000",
                  "QRBand3: Хоз.р.:|0|Ср. сд.:|0|5|13,000|10,833",
                  "QRBand3: Итого:|13,000|10,833",
                  "QRGroup3: Оси",
                  "DetailBand1: Готовая продукция|Резка| |18|18,000",
                  "QRBand3: Хоз.р.:|0|Ср. сд.:|0|18|18,000|15,000",
                  "QRBand3: Итого:|18,000|15,000",
                  "QRBand4: 31,00|25,83",
                  "QRBand4: 31,000|25,833",
                  "QRBand2: 82,50|68,75",
                  "QRBand2: Хоз.р.:|1000,00|833,33",
                  "QRBand2: Ср.сд.:|150,00|125,00",
                  "QRBand2: Итого:|1232,50|1027,08",
                  "QRBand6: 1",
              }));
    const report::Page& page = pages.pages[0];
    EXPECT_EQ(page.shapesOf("QRGroup2", report::Placed::Shape::Fill).first()->color, QColor(224, 224, 224));
    EXPECT_TRUE(page.shapesOf("QRGroup3", report::Placed::Shape::Fill).isEmpty());
    EXPECT_EQ(page.shapesOf("QRBand2", report::Placed::Shape::Fill).first()->color, QColor(220, 220, 220));
    // The worker's footer has its rule at the bottom and its totals on light grey; the name's
    // totals are not on grey.
    const QList<const report::Placed*> rule = page.shapesOf("QRBand4", report::Placed::Shape::Line);
    // The footer draws two lines, and the first is horizontal.
    ASSERT_EQ(rule.size(), 2);
    EXPECT_EQ(rule[0]->line.y1(), rule[0]->line.y2());
    EXPECT_EQ(page.shapesOf("QRExpr8", report::Placed::Shape::Fill).first()->color, QColor(239, 239, 239));
    EXPECT_TRUE(page.shapesOf("QRExpr4", report::Placed::Shape::Fill).isEmpty());
    EXPECT_TRUE(page.text("QRExpr4")->font.bold());
}

TEST_F(WorkerReportTest, BlanksOnlyStillAddTheWorkersHouseholdMoney)
{
    // Жуков has no blanks and so vanishes. Белов keeps only 6 × 1.5 = 9, yet his totals still add
    // his 800 + 150, and the grand total is 9 + 1000 + 150 = 1159.
    const report::PreparedReport pages = press(Form18->Button4, kMarch, kApril, TForm18::Blanks);
    EXPECT_EQ(bands(pages),
              QStringList({
                  "QRGroup1:    Отчет по рабочим за период с 01.03.2024 по 01.04.2024",
                  "QRGroup2: Белов Д.С.|Сумма без Р/К",
                  "QRGroup3: Кронштейны",
                  "DetailBand1: Заготовки|Резка| |6|9,000",
                  "QRBand3: Хоз.р.:|800|Ср. сд.:|150|6|9,000|7,500",
                  "QRBand3: Итого:|959,000|799,167",
                  "QRBand4: 9,00|7,50",
                  "QRBand4: 1159,000|965,833",
                  "QRBand2: 9,00|7,50",
                  "QRBand2: Хоз.р.:|1000,00|833,33",
                  "QRBand2: Ср.сд.:|150,00|125,00",
                  "QRBand2: Итого:|1159,00|965,83",
                  "QRBand6: 1",
              }));
}

TEST_F(WorkerReportTest, FinishedProductsOnly)
{
    const report::PreparedReport pages = press(Form18->Button4, kMarch, kApril, TForm18::FinishedProducts);
    const QStringList lines = bandsNamed(pages, "DetailBand1");
    // Five detail lines remain: Белов's painting and cutting, and Жуков's painting and his cutting
    // in both groups. Белов's footer is 20 + 22,5 = 42,5, plus 1150 of household money, making
    // 1192,5.
    EXPECT_EQ(lines.size(), 5);
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith(QString::fromUtf8("Готовая продукция|"))) << line.toStdString();
    EXPECT_EQ(bandsNamed(pages, "QRBand4"), QStringList({"42,50|35,42", "1192,500|993,750", "31,00|25,83", "31,000|25,833"}));
}

TEST_F(WorkerReportTest, NamesakesAreTwoWorkersEachWithHisHouseholdMoney)
{
    // A third worker with the same name gets his own group and footer instead of being merged into
    // Белов's: 1 × 7 = 7 of work plus 40 of household money makes 47.
    addWorker(3, "Белов Д.С.");
    record("20.03.2024", 3, 23, 1, 0, "7", 1);
    household("20.03.2024", 3, 7777, 6, 1, "40", 0);
    const report::PreparedReport pages = press(Form18->Button4);
    EXPECT_EQ(bandsNamed(pages, "QRGroup2"),
              QStringList({"Белов Д.С.|Сумма без Р/К", "Белов Д.С.|Сумма без Р/К", "Жуков Р.Г.|Сумма без Р/К"}));
    EXPECT_EQ(bandsNamed(pages, "QRBand4"), QStringList({"51,50|42,92", "1201,500|1001,250", "7,00|5,83", "47,000|39,167",
                                                         "31,00|25,83", "31,000|25,833"}));
}
