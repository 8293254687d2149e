#include "PdfReader.h"
#include "ReportFixture.h"
#include "TestFaces.h"
#include "platform/report/FontFace.h"
#include "platform/report/Painting.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>

// The report engine's own PDF writer: texts where the painter puts them, findable and copyable;
// grounds and lines; the fonts embedded with the glyphs used only, TrueType and CFF alike, bold
// and italic as the painter draws them. Every face is asked for by a file of a font package the
// set-up installs (TestFaces.h), never by what "Arial" happens to be on the machine.

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

QRectF inPoints(const QRectF& mm)
{
    return QRectF(mm.topLeft() * kPointsPerMm, mm.size() * kPointsPerMm);
}

struct FaceCase {
    const char* what;
    const char* file;
    const char* family;
    report::OutlineFormat format;
    const char* embeddedAs;  // what the font file's dictionary holds
};

const FaceCase kFaces[] = {
    {"TrueType", test_faces::kTrueTypeFile, "Tabel TrueType", report::OutlineFormat::TrueType, "/Length1"},
    {"CFF", test_faces::kCffFile, "Tabel CFF", report::OutlineFormat::Cff, "/Subtype /CIDFontType0C"},
    // Neither: drawn from its outlines.
    {"Type 1", test_faces::kType1File, "Tabel Type1", report::OutlineFormat::None, "/Subtype /Type3"},
};

// One A4 page: texts left, right and centred in 40 mm boxes, one bold, a grey ground, lines.
report::PreparedReport onePage(const QString& family)
{
    report::Report r("Проба");
    r.font = QFont(family, 10);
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

// A tall "I" in the font: its slant and its stroke show in its ink. 36 points are 51 pixels at
// four pixels a millimetre: the painter still draws them as it draws a preview's glyphs (from 64
// pixels on it draws outlines, and adds no bold).
report::PreparedReport tallLetter(const QFont& font)
{
    report::Report r;
    report::Band& band = r.title();
    band.height = 40;
    QFont big = font;
    big.setPointSize(36);
    band.addLabel("I", "I", {10, 5, 60, 30}).setFont(big);
    return r.prepare(MemoryRows({}));
}

// The ink of the top left 100 × 60 mm of a page at four pixels a millimetre.
QImage inkOfPdf(const QString& path)
{
    QPdfDocument pdf;
    if (pdf.load(path) != QPdfDocument::Error::None)
        return {};
    QImage page = pdf.render(0, QSize(840, 1188));
    QImage white(page.size(), QImage::Format_ARGB32);
    white.fill(Qt::white);
    QPainter(&white).drawImage(0, 0, page);
    return white.copy(0, 0, 400, 240);
}

QImage inkOfPainting(const report::PreparedReport& pages)
{
    QImage image(840, 1188, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    report::paintPage(painter, pages.pages[0], 4 * 25.4);
    painter.end();
    return image.copy(0, 0, 400, 240);
}

// How the ink leans (x moved per y, positive leaning right) and how much of it there is.
struct Ink {
    double slant = 0;
    int pixels = 0;
};

Ink inkOf(const QImage& image)
{
    Ink ink;
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ++ink.pixels;
                if (top < 0)
                    top = y;
                bottom = y;
            }
    if (top < 0)
        return ink;
    const auto middleAt = [&image](int y) {
        double sum = 0;
        int n = 0;
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                sum += x;
                ++n;
            }
        return n ? sum / n : 0.0;
    };
    const int upper = top + (bottom - top) / 4, lower = bottom - (bottom - top) / 4;
    ink.slant = (middleAt(upper) - middleAt(lower)) / double(lower - upper);
    return ink;
}

// The descriptors' flags and italic angles of a written document.
struct Descriptor {
    int flags = 0;
    double italicAngle = 0;
};

QList<Descriptor> descriptorsOf(const QByteArray& pdf)
{
    static const QRegularExpression pattern(
        QStringLiteral("/Type /FontDescriptor [^>]*/Flags (\\d+) [^>]*/ItalicAngle (-?[\\d.]+)"));
    QList<Descriptor> result;
    for (auto it = pattern.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result.append({m.captured(1).toInt(), m.captured(2).toDouble()});
    }
    return result;
}

class PdfDocumentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        for (const FaceCase& face : kFaces) {
            const QString family = face.format == report::OutlineFormat::None
                ? test_faces::registerType1Face()
                : test_faces::registerFace(face.file, face.family);
            ASSERT_EQ(family, face.family) << face.file << " (installed by scripts/setup)";
        }
    }

    QString write(const report::PreparedReport& pages, const QString& name = "page.pdf")
    {
        const QString path = dir.filePath(name);
        report::writePdf(pages, path);
        return path;
    }
    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(PdfDocumentTest, EachKindOfFaceIsEmbeddedWithTextsWhereThePainterPutsThem)
{
    for (const FaceCase& face : kFaces) {
        SCOPED_TRACE(face.what);
        ASSERT_EQ(report::outlineFormat(QRawFont::fromFont(QFont(face.family))), face.format);
        const report::PreparedReport pages = onePage(face.family);
        const QString path = write(pages);
        const QByteArray bytes = bytesOf(path);
        EXPECT_EQ(bytes.count(face.embeddedAs), 1);
        EXPECT_FALSE(bytes.contains("Producer")) << "painted through Qt's PDF engine";

        QPdfDocument pdf;
        ASSERT_EQ(pdf.load(path), QPdfDocument::Error::None);
        ASSERT_EQ(pdf.pageCount(), 1);
        EXPECT_NEAR(pdf.pagePointSize(0).width(), 210 * kPointsPerMm, 0.1);
        EXPECT_NEAR(pdf.pagePointSize(0).height(), 297 * kPointsPerMm, 0.1);
        EXPECT_EQ(pdf.metaData(QPdfDocument::MetaDataField::Title).toString(), QString::fromUtf8("Проба"));
        const QImage image = pdf.render(0, QSize(420, 594));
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
            // And their outlines are drawn there (two pixels a millimetre).
            int ink = 0;
            for (int y = int(placed->rect.top() * 2); y < int(placed->rect.bottom() * 2); ++y)
                for (int x = int(placed->rect.left() * 2); x < int(placed->rect.right() * 2); ++x)
                    ink += image.pixelColor(x, y).alpha() > 0 && image.pixelColor(x, y).lightness() < 128;
            EXPECT_GT(ink, 10);
        }
    }
}

TEST_F(PdfDocumentTest, GroundsAndLinesAreWhereTheyWere)
{
    const report::PreparedReport pages = onePage(kFaces[0].family);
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

TEST_F(PdfDocumentTest, AFaceKeepsOnlyTheGlyphsUsed)
{
    for (const FaceCase& face : kFaces) {
        if (face.format == report::OutlineFormat::None)
            continue;
        SCOPED_TRACE(face.what);
        const QRawFont font = QRawFont::fromFont(QFont(face.family, 10));
        ASSERT_TRUE(font.isValid());
        const QList<quint32> used = font.glyphIndexesForString(QString::fromUtf8("Итого"));
        const QList<quint32> unused = font.glyphIndexesForString("Z");
        const QByteArray subset = report::subsetFont(font, face.format, used, {U'И', U'т', U'о', U'г'});
        ASSERT_FALSE(subset.isEmpty());
        const QRawFont reread(subset, font.pixelSize());
        ASSERT_TRUE(reread.isValid());
        // The ids stay as they were: the pages' glyphs draw as before, the others are empty.
        for (quint32 g : used)
            EXPECT_EQ(reread.pathForGlyph(g), font.pathForGlyph(g)) << g;
        EXPECT_TRUE(reread.pathForGlyph(unused.first()).isEmpty());
        EXPECT_FALSE(font.pathForGlyph(unused.first()).isEmpty());
        const char* outlines = face.format == report::OutlineFormat::TrueType ? "glyf" : "CFF ";
        EXPECT_LT(reread.fontTable(outlines).size() * 4, font.fontTable(outlines).size());
    }
}

TEST_F(PdfDocumentTest, ManyPagesOfOneFontShareIt)
{
    report::Report r("Список");
    r.font = QFont(kFaces[1].family, 10);
    r.detail().height = 6;
    r.detail().addField("fio", "fio", {0, 0.5, 80, 5});
    MemoryRows rows({"fio"});
    for (int i = 1; i <= 120; ++i)
        rows.add({QStringLiteral("Рабочий %1").arg(i)});
    const report::PreparedReport pages = r.prepare(rows);
    ASSERT_GT(pages.pageCount(), 2);
    const QString path = write(pages);
    const QByteArray bytes = bytesOf(path);
    EXPECT_EQ(bytes.count("/FontFile3"), 1);
    EXPECT_EQ(bytes.count("/Type /Page "), pages.pageCount());
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(path), QPdfDocument::Error::None);
    EXPECT_EQ(pdf.pageCount(), pages.pageCount());
    EXPECT_TRUE(pdf.getAllText(pdf.pageCount() - 1).text().contains(QStringLiteral("Рабочий 120")));
}

// Bold and italic as the preview paints them: the face's own where it has them, else the bold and
// the slant the painter adds, both in the ink and in the font's flags.
TEST_F(PdfDocumentTest, BoldAndItalicAsThePainterDrawsThem)
{
    enum : int { Italic = 64, ForceBold = 1 << 18 };
    struct Case {
        const char* family;
        bool bold;
        bool italic;
        bool slanted;  // the ink leans
        bool bolder;   // the ink is wider than the plain face's
        int flags;     // of Italic and ForceBold
    } const cases[] = {
        {"Liberation Sans", false, true, true, false, Italic},  // a face of its own
        {"Tabel TrueType", false, true, true, false, Italic},   // a slant the painter adds
        {"Tabel CFF", false, true, true, false, Italic},
        {"Tabel TrueType", true, false, false, true, ForceBold},  // a bold the painter adds
        {"Tabel CFF", true, true, true, true, Italic | ForceBold},
        {"Tabel TrueType", false, false, false, false, 0},
        // A Type 1 face records no weight: the painter slants it but adds no bold.
        {"Tabel Type1", true, true, true, false, Italic},
        {"Tabel Type1", false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 bold %2 italic %3").arg(c.family).arg(c.bold).arg(c.italic).toStdString());
        QFont font(c.family);
        font.setBold(c.bold);
        font.setItalic(c.italic);
        QFont upright(c.family);
        const report::PreparedReport pages = tallLetter(font);
        const QString path = write(pages, "letter.pdf");
        const Ink pdf = inkOf(inkOfPdf(path));
        const Ink painted = inkOf(inkOfPainting(pages));
        const report::PreparedReport plainPages = tallLetter(upright);
        const Ink plain = inkOf(inkOfPdf(write(plainPages, "plain.pdf")));
        const Ink paintedPlain = inkOf(inkOfPainting(plainPages));
        ASSERT_GT(pdf.pixels, 0);
        ASSERT_GT(paintedPlain.pixels, 0);
        // The slant the preview shows (about 0.21 of the height), or none.
        EXPECT_NEAR(pdf.slant, painted.slant, 0.05);
        if (c.slanted) {
            EXPECT_GT(pdf.slant, 0.12);
        } else {
            EXPECT_LT(std::abs(pdf.slant), 0.03);
        }
        // A bold stroke about as much wider than the plain one as the preview's (the two draw the
        // edges of a stroke a little differently).
        const double bolder = double(pdf.pixels) / plain.pixels;
        EXPECT_NEAR(bolder, double(painted.pixels) / paintedPlain.pixels, 0.25);
        if (c.bolder) {
            EXPECT_GT(bolder, 1.2);
        } else {
            EXPECT_LT(bolder, 1.1);
        }

        const QList<Descriptor> descriptors = descriptorsOf(bytesOf(path));
        ASSERT_EQ(descriptors.size(), 1);
        EXPECT_EQ(descriptors[0].flags & (Italic | ForceBold), c.flags);
        if (c.italic) {
            EXPECT_NEAR(descriptors[0].italicAngle, -12, 1);
        } else {
            EXPECT_EQ(descriptors[0].italicAngle, 0);
        }
    }
}

// A face drawn from its outlines takes 256 glyphs a font: the 257th goes on in a second font, and
// the text still reads back whole.
TEST_F(PdfDocumentTest, MoreThan256GlyphsOfAFaceDrawnFromItsOutlines)
{
    const QRawFont face = QRawFont::fromFont(QFont("Tabel Type1", 10));
    QString text;
    for (char32_t c = 0x21; c < 0x500 && text.size() < 300; ++c)
        if (QChar::isPrint(c) && face.supportsCharacter(c) && c != U'\u00AD')
            text += QChar(c);
    ASSERT_EQ(text.size(), 300);
    report::Report r("Буквы");
    r.font = QFont("Tabel Type1", 8);
    r.title().height = 60;
    for (int line = 0; line < 6; ++line)
        r.title().addLabel(QStringLiteral("line%1").arg(line), text.mid(line * 50, 50), {0, line * 8.0, 190, 6});
    const QString path = write(r.prepare(MemoryRows({})));
    const QByteArray bytes = bytesOf(path);
    EXPECT_EQ(bytes.count("/Subtype /Type3"), 2);
    const PdfContents pdf = readPdf(path);
    ASSERT_TRUE(pdf.loaded);
    EXPECT_EQ(pdf.pageTexts[0], spaceless(text));
}
