/*
 * Checks the product report (Button2) and the detailed product report (Button3) of the summary
 * window: the band texts, fills and alignments, the excluded end day and the Blanks filter. The
 * fixture's press prepares each report, whileShown checks its query open while shown, and the
 * query is checked closed afterwards.
 */
#include "ReportsFixture.h"
#include "reports/Unit17.h"
#include "reports/Unit21.h"

// "Отчет по продукции" (TForm17 over t_Report) and "Детальный отчет по продукции" (TForm21 over
// i_Report).

class ProductReportTest : public ReportsTest {};

// Each group footer sums its lines: Кронштейны has 1 + 2 + 10,5 + 12 = 25,5 boxes and 2 + 4 + 12 +
// 6 = 24 pieces. The report footer shows 25,5 + 18 = 43,5 boxes as 44.
TEST_F(ProductReportTest, OneLinePerNameKindProductKindAndColourWhateverTheMassFactors)
{
    whileShown = [] { EXPECT_TRUE(Form17->t_Report.active()); };
    const report::PreparedReport pages = press(Form18->Button2);
    EXPECT_FALSE(Form17->t_Report.active());
    // КР-101 (factor 0.5) and КР-102 (factor 2) of one name make one "Резка" line: 12 pieces,
    // 9 × 0.5 + 3 × 2 boxes.
    EXPECT_EQ(bands(pages), QStringList({
                                "QRGroup1:    Отчет по продукции за период с 01.03.2024 по 01.04.2024",
                                "QRGroup1: Коробки|Количество",
                                "QRGroup3: Кронштейны",
                                "DetailBand1: Готовая продукция|Покраска| (грунт)|1|2",
                                "DetailBand1: Готовая продукция|Покраска| (RAL: 35)|2|4",
                                "DetailBand1: Готовая продукция|Резка| |10,5|12",
                                "DetailBand1: Заготовки|Резка| |12|6",
                                "QRBand3: 25,5|24",
                                "QRGroup3: Оси",
                                "DetailBand1: Готовая продукция|Резка| |18|18",
                                "QRBand3: 18|18",
                                "QRBand2: Итого:|44|42",
                                "QRBand6: 1",
                            }));
    const report::Page& page = pages.pages[0];
    EXPECT_EQ(page.shapesOf("QRGroup3", report::Placed::Shape::Fill).first()->color, QColor(224, 224, 224));
    EXPECT_EQ(page.shapesOf("QRBand2", report::Placed::Shape::Fill).first()->color, QColor(220, 220, 220));
    EXPECT_EQ(page.text("QRDBText2")->alignment, Qt::AlignHCenter);  // the kind centred
    EXPECT_EQ(page.text("QRDBText3")->alignment, Qt::AlignHCenter);  // the mass
    EXPECT_EQ(page.text("QRDBText4")->alignment, Qt::AlignHCenter);  // the quantity
}

// The statement takes smena.data >= :data1 and < :data2, so a period from 1 February to 1 March
// holds 29 February and nothing of March.
TEST_F(ProductReportTest, TheEndDayIsNotInThePeriod)
{
    // The records of 1 April and of 29 February stay out of March; 29 February is in February.
    const QStringList march = bandsNamed(press(Form18->Button2), "QRBand2");
    EXPECT_EQ(march, QStringList({"Итого:|44|42"}));
    const QStringList february = bandsNamed(press(Form18->Button2, {2024, 2, 1}, kMarch), "DetailBand1");
    EXPECT_EQ(february, QStringList({"Готовая продукция|Резка| |50|50"}));
}

// The detailed report's boxes count the rejects too, as massa × sum(kol_vo): КР-101 Резка shows 10
// pieces and 5 boxes with 1 reject, while the product report counts 9 + 3 = 12 net pieces for the
// same line. Кронштейны's footer adds 1 reject, 26 boxes, 25 pieces and 64,50.
TEST_F(ProductReportTest, TheDetailedReportByProduct)
{
    whileShown = [] { EXPECT_TRUE(Form21->i_Report.active()); };
    const report::PreparedReport pages = press(Form18->Button3);
    EXPECT_FALSE(Form21->i_Report.active());
    EXPECT_EQ(bands(pages), QStringList({
                                "QRGroup1:    Детальный отчет по продукции за период с 01.03.2024 по 01.04.2024",
                                "QRGroup1: Брак|Коробки|Кол-во|Сумма",
                                "QRGroup3: Кронштейны",
                                "DetailBand1: КР-101|Покраска|1|Готовая продукция|0|1|2|10,000",
                                "DetailBand1: КР-101|Покраска|35|Готовая продукция|0|2|4|20,000",
                                "DetailBand1: КР-101|Резка|0|Готовая продукция|1|5|10|22,500",
                                "DetailBand1: КР-102|Резка|0|Готовая продукция|0|6|3|3,000",
                                "DetailBand1: КР-102|Резка|0|Заготовки|0|12|6|9,000",
                                "QRBand3: 1|26,00|25|64,50",
                                "QRGroup3: Оси",
                                "DetailBand1: ОС-20|Резка|0|Готовая продукция|2|20|20|18,000",
                                "QRBand3: 2|20,00|20|18,00",
                                "QRBand2: Итого:|3|46|45|82,50",
                                "QRBand6: 1",
                            }));
}

// Blanks filters both reports, leaving only the one line of kind Заготовки.
TEST_F(ProductReportTest, BlanksOnly)
{
    EXPECT_EQ(bandsNamed(press(Form18->Button3, kMarch, kApril, TForm18::Blanks), "DetailBand1"),
              QStringList({"КР-102|Резка|0|Заготовки|0|12|6|9,000"}));
    EXPECT_EQ(bandsNamed(press(Form18->Button2, kMarch, kApril, TForm18::Blanks), "DetailBand1"),
              QStringList({"Заготовки|Резка| |12|6"}));
}
