/*
 * Tests how a report definition is laid out into pages. A Report holds groups with headers and
 * footers, a detail band, title, summary and page footer, each with items placed in millimetres
 * relative to its band. prepare runs the bands over in-memory rows and yields pages of placed
 * texts and shapes in page coordinates, which the tests find by item or band name. The cases cover
 * page breaks with repeated headings, an empty data set, nested group sums, keeping a group header
 * with its first line, frames and fills, child bands, and naming the item in errors.
 */
#include "ReportFixture.h"
#include "platform/report/ReportError.h"

using report::Frame;
using report::LineStyle;
using report::Placed;
using report::PreparedReport;
using report::Report;

namespace {

// A month sheet's shape: A4 landscape, 10 mm margins, a heading repeated on every page, one line
// per row, the page number at the foot.
void buildSheet(Report& r)
{
    // Band and item rectangles are left, top, width, height in millimetres within the band; the
    // page margins are added on placing.
    r.name = "QuickRep1";
    r.page.orientation = QPageLayout::Landscape;
    report::Group& heading = r.addGroup("QRGroup1");
    heading.repeatOnNewPage = true;
    heading.header.height = 6.6;
    heading.header.frame = Frame::of(Frame::Top | Frame::Bottom);
    heading.header.addLabel("QRLabel33", QString::fromUtf8("Данные за:"), {0, 0.8, 20.1, 4.5}).setBold();
    report::Band& detail = r.detail();
    detail.name = "QRBand1";
    detail.height = 6.3;
    detail.addField("QRDBText32", "fio", {0, 0.8, 80.4, 4.5});
    report::Band& foot = r.pageFooter();
    foot.name = "QRBand2";
    foot.height = 4.5;
    foot.addExpression("QRExpr2", "PAGENUMBER", {252.7, 0, 25.7, 4.5}).setAlignment(Qt::AlignRight);
}

// The count is zero-padded to three digits, so "Рабочий 001" sorts and compares as text.
MemoryRows workers(int count)
{
    MemoryRows rows({"fio"});
    for (int i = 1; i <= count; ++i)
        rows.add({QStringLiteral("Рабочий %1").arg(i, 3, 10, QLatin1Char('0'))});
    return rows;
}

// Rows of the worker report's kind: name, product, money.
MemoryRows sales()
{
    // Rows are already ordered by name, then product, so each group's rows come together.
    return MemoryRows({"fio", "nom", "summa"},
                      {
                          {"A", "x", 10.0},
                          {"A", "x", 20.0},
                          {"A", "y", 1.5},
                          {"B", "y", 5.0},
                          {"C", "y", 1.0},
                          {"C", "y", 2.0},
                      });
}

}  // namespace

TEST(ReportLayout, TheHeadingStartsEveryPageAndEveryPageEndsWithItsNumber)
{
    Report r;
    buildSheet(r);
    // 210 mm of paper, 20 of margins, 4.5 of page footer and 6.6 of heading leave 28 lines a page.
    const PreparedReport prepared = r.prepare(workers(60));
    ASSERT_EQ(prepared.pageCount(), 3);
    const int linesPerPage[] = {28, 28, 4};
    int next = 1;
    for (int p = 0; p < 3; ++p) {
        const report::Page& page = prepared.pages[p];
        EXPECT_EQ(page.number, p + 1);
        const QStringList texts = namedTexts(page);
        EXPECT_EQ(texts.first(), QString::fromUtf8("QRLabel33=Данные за:")) << p;
        EXPECT_EQ(texts.last(), QStringLiteral("QRExpr2=%1").arg(p + 1)) << p;
        const QList<const Placed*> lines = page.textsOf("QRDBText32");
        ASSERT_EQ(lines.size(), linesPerPage[p]);
        for (int i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i]->text, QStringLiteral("Рабочий %1").arg(next++, 3, 10, QLatin1Char('0')));
            EXPECT_NEAR(lines[i]->rect.top(), 10 + 6.6 + 6.3 * i + 0.8, 1e-9);
            EXPECT_NEAR(lines[i]->rect.left(), 10, 1e-9);
            EXPECT_NEAR(lines[i]->rect.width(), 80.4, 1e-9);
        }
        // The page number stands at the foot of the page: 210 − 10 − 4.5.
        const Placed* number = page.text("QRExpr2");
        // Its left is the margin plus the item's 252.7 mm, so 262.7.
        EXPECT_EQ(number->rect, QRectF(10 + 252.7, 195.5, 25.7, 4.5));
        EXPECT_EQ(number->alignment, Qt::AlignRight);
        EXPECT_TRUE(page.text("QRLabel33")->font.bold());
        // With no font given, a label prints in Arial at 10 points.
        EXPECT_EQ(page.text("QRLabel33")->font.family(), "Arial");
        EXPECT_EQ(page.text("QRLabel33")->font.pointSizeF(), 10);
    }
}

TEST(ReportLayout, AnEmptyReportStillGivesAPage)
{
    Report r;
    buildSheet(r);
    report::Group& byName = r.addGroup("QRGroup2", "fio");
    byName.header.height = 5;
    byName.header.addField("QRDBText1", "fio", {0, 0, 50, 5});
    r.title().height = 5;
    r.title().addLabel("QRLabel1", "Title", {0, 0, 50, 5});
    r.summary().height = 5;
    r.summary().addExpression("QRExpr3", "sum(fio)", {0, 0, 50, 5}).setMask("#0.00");

    // With no rows the page still has the title, the repeated heading, the summary and the page
    // number; the fio group's header prints nothing, and the sum shows 0,00.
    const PreparedReport prepared = r.prepare(MemoryRows({"fio"}));
    ASSERT_EQ(prepared.pageCount(), 1);
    EXPECT_EQ(namedTexts(prepared.pages[0]),
              QStringList({"QRLabel1=Title", QString::fromUtf8("QRLabel33=Данные за:"), "QRExpr3=0,00", "QRExpr2=1"}));
}

// Three nested groups over sales(): the outer one has no expression, the fio group uses the
// dataset-qualified name, and each footer sums only its own group.
TEST(ReportLayout, GroupSumsRestartWithEachGroupAndTheSummaryAddsEverything)
{
    Report r;
    r.dataName = "t_Report";
    report::Group& whole = r.addGroup("QRGroup1");
    whole.header.height = 5;
    whole.header.addLabel("QRLabel1", "Title", {0, 0, 50, 5});
    whole.footer.height = 5;
    whole.footer.addExpression("Whole", "sum(summa)", {0, 0, 30, 5}).setMask("#0.00");
    report::Group& byName = r.addGroup("QRGroup2", "t_Report.fio");
    byName.header.height = 5;
    byName.header.addField("Name", "fio", {0, 0, 30, 5});
    byName.footer.height = 5;
    byName.footer.addExpression("NameSum", "sum(summa)", {0, 0, 30, 5}).setMask("#0.00");
    byName.footer.addExpression("NameWithLast", "fio + ' ' + STR(summa)", {40, 0, 30, 5});
    report::Group& byProduct = r.addGroup("QRGroup3", "nom");
    byProduct.header.height = 5;
    byProduct.header.addField("Product", "nom", {0, 0, 30, 5});
    byProduct.footer.height = 5;
    byProduct.footer.addExpression("ProductSum", "sum(summa)", {0, 0, 30, 5}).setMask("#0.000");
    r.detail().height = 5;
    r.detail().addField("Summa", "summa", {0, 0, 30, 5}).setMask("#0");
    r.detail().addExpression("Running", "sum(summa)", {40, 0, 30, 5});
    r.summary().height = 5;
    r.summary().addExpression("Total", "sum(summa)", {0, 0, 30, 5}).setMask("#0.00");

    // Running is the detail's sum over the whole report: 10, 30, 31.5, 36.5, 37.5, 39.5. The "#0"
    // mask prints 1.5 as "2". A footer's plain field reads the group's last row, so A's STR(summa)
    // is 1.5.
    const PreparedReport prepared = r.prepare(sales());
    ASSERT_EQ(prepared.pageCount(), 1);
    // B and C both have a product "y" after A's: a change of the outer group closes the inner one too.
    EXPECT_EQ(namedTexts(prepared.pages[0]),
              QStringList({
                  "QRLabel1=Title",   "Name=A",
                  "Product=x",        "Summa=10",
                  "Running=10",       "Summa=20",
                  "Running=30",       "ProductSum=30,000",
                  "Product=y",        "Summa=2",
                  "Running=31,5",     "ProductSum=1,500",
                  "NameSum=31,50",    "NameWithLast=A 1,5",
                  "Name=B",           "Product=y",
                  "Summa=5",          "Running=36,5",
                  "ProductSum=5,000", "NameSum=5,00",
                  "NameWithLast=B 5", "Name=C",
                  "Product=y",        "Summa=1",
                  "Running=37,5",     "Summa=2",
                  "Running=39,5",     "ProductSum=3,000",
                  "NameSum=3,00",     "NameWithLast=C 2",
                  "Whole=39,50",      "Total=39,50",
              }));
}

TEST(ReportLayout, AGroupHeaderNeverStandsAloneAtTheFootOfAPage)
{
    Report r;
    r.page.margins = {10, 10, 10, 10};
    report::Group& byName = r.addGroup("QRGroup2", "fio");
    byName.header.height = 20;
    byName.header.addField("Name", "fio", {0, 0, 30, 5});
    r.detail().height = 20;
    r.detail().addField("Product", "nom", {0, 0, 30, 5});
    // A portrait page ends at 287 mm: A's header and three lines take 10 … 90, B's header and
    // seven lines 90 … 250. C's header alone would fit (250 … 270), its first line not (… 290).
    MemoryRows rows({"fio", "nom"},
                    {{"A", "1"},
                     {"A", "2"},
                     {"A", "3"},
                     {"B", "4"},
                     {"B", "5"},
                     {"B", "6"},
                     {"B", "7"},
                     {"B", "8"},
                     {"B", "9"},
                     {"B", "10"},
                     {"C", "11"}});
    const PreparedReport prepared = r.prepare(rows);
    ASSERT_EQ(prepared.pageCount(), 2);
    EXPECT_EQ(textsOf(prepared, "Name"), QStringList({"A", "B", "C"}));
    ASSERT_EQ(prepared.pages[1].textsOf("Name").size(), 1);
    EXPECT_EQ(prepared.pages[1].text("Name")->text, "C");
    // C's header moves to the next page together with its first line, at the top margin.
    EXPECT_EQ(prepared.pages[1].text("Name")->rect.top(), 10);
    EXPECT_EQ(prepared.pages[1].text("Product")->text, "11");
    EXPECT_EQ(prepared.pages[0].textsOf("Product").last()->rect.top(), 230);
}

TEST(ReportLayout, BandsAndItemsCarryTheirGroundsAndLines)
{
    Report r;
    report::Band& detail = r.detail();
    detail.name = "QRBand1";
    detail.height = 6.3;
    detail.background = QColor(224, 224, 224);
    detail.frame = Frame::of(Frame::Top | Frame::Bottom, LineStyle::Dotted, Qt::gray);
    detail.addField("QRDBText1", "sd1", {71.2, 0.8, 5.3, 4.5})
        .setAlignment(Qt::AlignHCenter)
        .setBackground(Qt::white)
        .setFrame(Frame::of(Frame::Left | Frame::Right, LineStyle::Dotted, Qt::gray));
    const PreparedReport prepared = r.prepare(MemoryRows({"sd1"}, {{8}}));
    const report::Page& page = prepared.pages[0];

    const QList<const Placed*> bandFill = page.shapesOf("QRBand1", Placed::Shape::Fill);
    ASSERT_EQ(bandFill.size(), 1);
    // The band fill spans the page between the margins: 210 - 20 = 190 mm wide at (10, 10).
    EXPECT_EQ(bandFill[0]->rect, QRectF(10, 10, 190, 6.3));
    EXPECT_EQ(bandFill[0]->color, QColor(224, 224, 224));
    const QList<const Placed*> itemFill = page.shapesOf("QRDBText1", Placed::Shape::Fill);
    ASSERT_EQ(itemFill.size(), 1);
    // Item coordinates shift by the margins: 71.2 + 10 = 81.2 across and 0.8 + 10 = 10.8 down.
    EXPECT_EQ(itemFill[0]->rect, QRectF(81.2, 10.8, 5.3, 4.5));
    EXPECT_EQ(itemFill[0]->color, QColor(Qt::white));

    const QList<const Placed*> itemLines = page.shapesOf("QRDBText1", Placed::Shape::Line);
    ASSERT_EQ(itemLines.size(), 2);
    // The left and right lines run from the item's top, 10.8, to its bottom, 15.3; the right one
    // is at 81.2 + 5.3 = 86.5.
    EXPECT_EQ(itemLines[0]->line, QLineF(81.2, 10.8, 81.2, 15.3));
    EXPECT_NEAR(itemLines[1]->line.x1(), 86.5, 1e-9);
    for (const Placed* line : itemLines) {
        EXPECT_EQ(line->lineStyle, LineStyle::Dotted);
        EXPECT_EQ(line->color, QColor(Qt::gray));
    }
    const QList<const Placed*> bandLines = page.shapesOf("QRBand1", Placed::Shape::Line);
    ASSERT_EQ(bandLines.size(), 2);
    EXPECT_EQ(bandLines[0]->line, QLineF(10, 10, 200, 10));
    // The band's top and bottom lines run across its full width at 10 and at 10 + 6.3 = 16.3.
    EXPECT_EQ(bandLines[1]->line, QLineF(10, 16.3, 200, 16.3));
    EXPECT_EQ(page.text("QRDBText1")->text, "8");
    EXPECT_EQ(page.text("QRDBText1")->alignment, Qt::AlignHCenter);
}

TEST(ReportLayout, AChildBandFollowsItsBandWherever)
{
    Report r;
    report::Group& whole = r.addGroup("QRGroup1");
    whole.header.height = 10;
    whole.header.addLabel("Title", "T", {0, 0, 10, 5});
    report::Band& child = whole.header.addChild("QRChildBand1");
    child.height = 3;
    child.addLabel("Under", "U", {0, 0, 10, 3});
    r.detail().height = 5;
    r.detail().addField("Line", "fio", {0, 0, 10, 5});
    const PreparedReport prepared = r.prepare(MemoryRows({"fio"}, {{"a"}}));
    const report::Page& page = prepared.pages[0];
    EXPECT_EQ(namedTexts(page), QStringList({"Title=T", "Under=U", "Line=a"}));
    // The header spans 10 to 20 mm, so its child starts at 20, and the child's 3 mm put the detail
    // at 23.
    EXPECT_EQ(page.text("Under")->rect.top(), 20);
    EXPECT_EQ(page.text("Line")->rect.top(), 23);
}

TEST(ReportLayout, AnItemThatCannotBePreparedIsNamed)
{
    struct Case {
        const char* expression;
        bool field;
        const char* says;
    };
    // A field item with an unknown column reports through the expression message too, prefixed by
    // the report and item names.
    const Case cases[] = {
        {"sd1+", false, "Отчёт «QuickRep1», «QRExpr1»: Выражение «sd1+»: ожидается значение"},
        {"sd40", true, "Отчёт «QuickRep1», «QRExpr1»: Выражение «sd40»: в данных нет поля «sd40»."},
    };
    for (const Case& c : cases) {
        Report r("QuickRep1");
        r.detail().height = 5;
        if (c.field)
            r.detail().addField("QRExpr1", c.expression, {0, 0, 10, 5});
        else
            r.detail().addExpression("QRExpr1", c.expression, {0, 0, 10, 5});
        try {
            r.prepare(MemoryRows({"sd1"}, {{1}}));
            ADD_FAILURE() << "prepared " << c.expression;
        } catch (const report::ReportError& e) {
            EXPECT_TRUE(e.text().startsWith(QString::fromUtf8(c.says))) << e.text().toStdString();
        }
    }
    Report grouped("QuickRep1");
    // A grouping expression containing sum is refused even when there are no rows.
    grouped.addGroup("QRGroup2", "sum(fio)");
    EXPECT_THROW(grouped.prepare(MemoryRows({"fio"})), report::ReportError);
}

TEST(ReportLayout, ItemsAreFoundByName)
{
    Report r;
    buildSheet(r);
    ASSERT_NE(r.item("QRLabel33"), nullptr);
    // item() returns the definition's own item, so a text set on it shows in the prepared page; an
    // unknown name gives nullptr.
    r.item("QRLabel33")->setText(QString::fromUtf8("Март 2024 г."));
    EXPECT_EQ(r.prepare(workers(1)).pages[0].text("QRLabel33")->text, QString::fromUtf8("Март 2024 г."));
    EXPECT_EQ(r.item("nothing"), nullptr);
}
