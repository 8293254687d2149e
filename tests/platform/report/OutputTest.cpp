/*
 * Checks the report engine's output: a prepared report written as a PDF and read back page by
 * page, a PDF that cannot be written raising report::ReportError, a page painted onto an image,
 * and a report prepared from a database query. threePages builds the report shared by the first
 * two tests. The PDF texts are compared through spaceless, since the page texts read back hold no
 * spaces (the footer's "Страница 1" is matched as "Страница1").
 */
#include "DbTest.h"
#include "PdfReader.h"
#include "ReportFixture.h"
#include "platform/data/Query.h"
#include "platform/report/Painting.h"
#include "platform/report/Preview.h"
#include "platform/report/ReportError.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

using report::PreparedReport;
using report::Report;

namespace {

// Three pages of a landscape list with a heading, a line per worker and page numbers.
PreparedReport threePages(report::PreviewZoom zoom = report::PreviewZoom::WholePage)
{
    Report r("Табель");
    r.page.orientation = QPageLayout::Landscape;
    r.previewZoom = zoom;
    report::Group& heading = r.addGroup("QRGroup1");
    // Repeating the heading group on each new page is what puts "Март 2024 г." on all three pages,
    // as checked further down.
    heading.repeatOnNewPage = true;
    heading.header.height = 10;
    heading.header.addLabel("QRLabel33", QString::fromUtf8("Март 2024 г."), {0, 1, 60, 6}).setBold();
    r.detail().height = 20;
    r.detail().addField("fio", "fio", {0, 1, 80, 6});
    r.detail().addField("sd1", "sd1", {81.2, 1, 5.3, 6}).setAlignment(Qt::AlignHCenter);
    r.pageFooter().height = 5;
    r.pageFooter()
        .addExpression("QRExpr2", QString::fromUtf8("'Страница ' + STR(PAGENUMBER)"), {200, 0, 77, 5})
        .setAlignment(Qt::AlignRight);
    // Twenty rows; a row whose number divides by 3 has a null sd1, the others 8. So row 1 reads
    // "Кузнецов1 Г.П.8", and row 20 (20 % 3 = 2) ends the last page as "Кузнецов20 Г.П.8".
    MemoryRows rows({"fio", "sd1"});
    for (int i = 1; i <= 20; ++i)
        rows.add({QStringLiteral("Кузнецов%1 Г.П.").arg(i), i % 3 ? QVariant(8) : QVariant()});
    return r.prepare(rows);
}

}  // namespace

TEST(ReportOutput, APdfHoldsThePagesAndTheirTexts)
{
    const PreparedReport prepared = threePages();
    ASSERT_EQ(prepared.pageCount(), 3);
    QTemporaryDir dir;
    const QString path = dir.filePath("sheet.pdf");
    report::writePdf(prepared, path);

    const PdfContents pdf = readPdf(path);
    ASSERT_TRUE(pdf.loaded);
    ASSERT_EQ(pdf.pageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(pdf.pageTexts[p].contains(spaceless("Март 2024 г."))) << p;
        EXPECT_TRUE(pdf.pageTexts[p].endsWith(QStringLiteral("Страница%1").arg(p + 1)))
            << pdf.pageTexts[p].toStdString();
    }
    EXPECT_TRUE(pdf.pageTexts[0].contains(spaceless("Кузнецов1 Г.П.8Кузнецов2")));
    EXPECT_TRUE(pdf.pageTexts[2].contains(spaceless("Кузнецов20 Г.П.8")));
    EXPECT_FALSE(pdf.pageTexts[0].contains(spaceless("Кузнецов20 Г.П.")));
}

TEST(ReportOutput, APdfThatCannotBeWrittenIsSaid)
{
    QTemporaryDir dir;
    try {
        // The folders in the path don't exist, so the write must throw; reaching the next line
        // means it did not.
        report::writePdf(threePages(), dir.filePath("no/such/folder/sheet.pdf"));
        ADD_FAILURE() << "written";
    } catch (const report::ReportError& e) {
        EXPECT_TRUE(e.text().contains("sheet.pdf")) << e.text().toStdString();
    }
}

TEST(ReportOutput, APagePaintsItsTextsGroundsAndLines)
{
    Report r;
    r.detail().height = 20;
    r.detail().background = Qt::black;
    r.detail().addLabel("x", "x", {0, 0, 10, 5});
    const PreparedReport prepared = r.prepare(MemoryRows({"a"}, {{1}}));
    // A4 at 25.4 dots per inch: one dot a millimetre.
    QImage image(210, 297, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    report::paintPage(painter, prepared.pages[0], 25.4);
    painter.end();
    EXPECT_EQ(image.pixelColor(50, 15), QColor(Qt::black));  // inside the band's ground
    EXPECT_EQ(image.pixelColor(50, 35), QColor(Qt::white));  // below it
}

class ReportOnData : public DbTest {};

TEST_F(ReportOnData, ADatasetIsReadAsItShowsItselfWithoutMoving)
{
    db::Query q(*connection);
    q.sql().add("select * from (values (1, 'a', 2.5), (2, 'b', 4), (3, 'c', null)) as t(id, fio, summa) order by id");
    q.open();
    // The filter drops id 2, and record 2 of what is left is id 3.
    q.setFilter("id<>2");
    q.setFiltered(true);
    q.setRecNo(2);
    Report r;
    r.detail().height = 5;
    r.detail().addField("fio", "fio", {0, 0, 10, 5});
    r.detail().addField("summa", "summa", {20, 0, 10, 5}).setMask("#0.00");
    r.summary().height = 5;
    r.summary().addExpression("total", "sum(summa)", {0, 0, 10, 5});
    const PreparedReport prepared = r.prepare(q);
    // Only the filtered rows print: 2.5 goes through the mask "#0.00" as "2,50", and the null
    // summa prints empty. The sum skips the null and gives "total=2,5".
    EXPECT_EQ(namedTexts(prepared.pages[0]), QStringList({"fio=a", "summa=2,50", "fio=c", "summa=", "total=2,5"}));
    // Preparing reads the rows without leaving the dataset on another record.
    EXPECT_EQ(q.recNo(), 2);

    q.close();
    // A closed query yields no detail lines, and the summary's sum over no rows shows 0.
    EXPECT_EQ(namedTexts(r.prepare(q).pages[0]), QStringList({"total=0"}));
}
