#include "ReportFixture.h"
#include "platform/report/Painting.h"
#include "platform/report/TrueTypeSubset.h"

#include <QFile>
#include <QPainterPath>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRawFont>
#include <QTemporaryDir>

// The report engine's own PDF writer: texts where the painter puts them, findable and copyable;
// grounds and lines; the fonts embedded with the glyphs used only.

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

QRectF inPoints(const QRectF& mm)
{
    return QRectF(mm.topLeft() * kPointsPerMm, mm.size() * kPointsPerMm);
}

// One A4 page: texts left, right and centred in 40 mm boxes, one bold, a grey ground, lines.
report::PreparedReport onePage()
{
    report::Report r("Проба");
    r.font = QFont("Arial", 10);
    report::Band& band = r.title();
    band.height = 40;
    band.addLabel("left", QString::fromUtf8("Слева 12"), {10, 5, 40, 5});
    band.addLabel("right", QString::fromUtf8("Справа 1234.50"), {60, 5, 40, 5}).setAlignment(Qt::AlignRight);
    band.addLabel("centre", QString::fromUtf8("В середине"), {110, 5, 40, 5}).setAlignment(Qt::AlignHCenter);
    band.addLabel("bold", QString::fromUtf8("Итого:"), {10, 15, 40, 5}).setBold();
    band.addLabel("ground", QString(), {60, 15, 40, 10}).setBackground(QColor(224, 224, 224));
    band.frame = report::Frame::of(report::Frame::Top | report::Frame::Bottom);
    return r.prepare(MemoryRows({}));
}

class PdfDocumentTest : public ::testing::Test {
protected:
    QString write(const report::PreparedReport& pages)
    {
        const QString path = dir.filePath("page.pdf");
        report::writePdf(pages, path);
        return path;
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(PdfDocumentTest, TextsStandWhereThePainterPutsThem)
{
    const report::PreparedReport pages = onePage();
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(write(pages)), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), 1);
    EXPECT_NEAR(pdf.pagePointSize(0).width(), 210 * kPointsPerMm, 0.1);
    EXPECT_NEAR(pdf.pagePointSize(0).height(), 297 * kPointsPerMm, 0.1);
    EXPECT_EQ(pdf.metaData(QPdfDocument::MetaDataField::Title).toString(), QString::fromUtf8("Проба"));

    for (const char* name : {"left", "right", "centre", "bold"}) {
        SCOPED_TRACE(name);
        const report::Placed* placed = pages.pages[0].text(name);
        ASSERT_TRUE(placed);
        const QRectF box = inPoints(placed->rect);
        // The text is on the page whole, and its glyphs stand in its box as aligned.
        const qsizetype at = pdf.getAllText(0).text().indexOf(placed->text);
        ASSERT_GE(at, 0);
        const QPdfSelection found = pdf.getSelectionAtIndex(0, int(at), int(placed->text.size()));
        EXPECT_EQ(found.text(), placed->text);
        const QRectF glyphs = found.boundingRectangle();
        EXPECT_GT(glyphs.top(), box.top() - 1);
        EXPECT_LT(glyphs.bottom(), box.bottom() + 1);
        if (placed->alignment & Qt::AlignRight)
            EXPECT_NEAR(glyphs.right(), box.right(), 1.5);
        else if (placed->alignment & Qt::AlignHCenter)
            EXPECT_NEAR(glyphs.center().x(), box.center().x(), 1.5);
        else
            EXPECT_NEAR(glyphs.left(), box.left(), 1.5);
    }
}

TEST_F(PdfDocumentTest, GroundsAndLinesAreWhereTheyWere)
{
    const report::PreparedReport pages = onePage();
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(write(pages)), QPdfDocument::Error::None);
    // Two pixels a millimetre.
    const QImage image = pdf.render(0, QSize(420, 594));
    const auto at = [&image](double xMm, double yMm) { return image.pixelColor(int(xMm * 2), int(yMm * 2)); };
    // The label's grey ground: the band stands at the 10 mm margins, the label 60 mm right of the
    // band's edge and 15 mm down, 40 × 10 mm. Nothing is painted around it.
    EXPECT_EQ(at(80, 30), QColor(224, 224, 224));
    EXPECT_EQ(at(108, 34), QColor(224, 224, 224));
    EXPECT_EQ(at(80, 23).alpha(), 0);
    EXPECT_EQ(at(112, 30).alpha(), 0);
    // The band's top and bottom lines, black, across the band's width.
    EXPECT_LT(at(150, 10).lightness(), 128);
    EXPECT_LT(at(150, 50).lightness(), 128);
    EXPECT_EQ(at(150, 45).alpha(), 0);
}

TEST_F(PdfDocumentTest, AFontKeepsOnlyTheGlyphsUsed)
{
    const QRawFont font = QRawFont::fromFont(QFont("Arial", 10));
    ASSERT_TRUE(font.isValid());
    const QList<quint32> used = font.glyphIndexesForString(QString::fromUtf8("Итого"));
    const QList<quint32> unused = font.glyphIndexesForString("Z");
    const QByteArray subset = report::trueTypeSubset(font, QSet<quint32>(used.begin(), used.end()));
    ASSERT_FALSE(subset.isEmpty());
    const QRawFont reread(subset, 10);
    ASSERT_TRUE(reread.isValid());
    for (quint32 g : used)
        EXPECT_FALSE(reread.pathForGlyph(g).isEmpty()) << g;
    EXPECT_TRUE(reread.pathForGlyph(unused.first()).isEmpty());
    EXPECT_FALSE(font.pathForGlyph(unused.first()).isEmpty());
    EXPECT_LT(subset.size(), font.fontTable("glyf").size());
}

TEST_F(PdfDocumentTest, ManyPagesOfOneFontShareIt)
{
    report::Report r("Список");
    r.detail().height = 6;
    r.detail().addField("fio", "fio", {0, 0.5, 80, 5});
    MemoryRows rows({"fio"});
    for (int i = 1; i <= 120; ++i)
        rows.add({QStringLiteral("Рабочий %1").arg(i)});
    const report::PreparedReport pages = r.prepare(rows);
    ASSERT_GT(pages.pageCount(), 2);
    QFile file(write(pages));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.count("/FontFile2"), 1);
    EXPECT_EQ(bytes.count("/Type /Page "), pages.pageCount());
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(file.fileName()), QPdfDocument::Error::None);
    EXPECT_EQ(pdf.pageCount(), pages.pageCount());
    EXPECT_TRUE(pdf.getAllText(pdf.pageCount() - 1).text().contains(QStringLiteral("Рабочий 120")));
}
