/*
 * Builds a whole PDF file in memory from prepared pages, without Qt's paint engine. Each page's
 * items go through a PageContent, which writes content-stream operators in points with y flipped.
 * It asks a Fonts cache shared by all pages for each text's font, and that cache records every
 * glyph and character the pages use. Only after every page is done are the faces written: TrueType
 * or CFF faces as subsets behind Type 0 fonts, and faces without embeddable outlines as Type 3
 * fonts of drawn glyphs. Document hands out object numbers that can be referred to before their
 * objects are written, records their offsets, and ends the file with the cross-reference table and
 * trailer. A text whose font cannot be embedded, or a subset that comes back empty, makes the
 * whole result empty.
 */
#include "PdfDocument.h"

#include "FontFace.h"
#include "GlyphOutline.h"

#include <QHash>
#include <QMap>
#include <QPainterPath>
#include <QRawFont>
#include <QtEndian>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace report {

namespace {

// 72 points to the inch over 25.4 mm: 1 mm is about 2.835 points, so 210 mm of paper is about
// 595.28 points.
constexpr double kPointsPerMm = 72.0 / 25.4;

// ---- writing numbers and texts ----------------------------------------------------------------

// A number with at most two decimals, as PDF reads it ("12.5", "-3", "0.07").
void appendNumber(QByteArray& out, double v)
{
    // The value is rounded to hundredths: 12.345 becomes 1235, written "12.35"; 12.5 becomes 1250,
    // written "12.5" with the trailing zero dropped; 0.07 is written "0.07".
    qint64 hundredths = std::llround(v * 100);
    // The sign is written on its own so that the division and remainder below work on a positive
    // count; -0.004 rounds to 0 and is written "0", not "-0".
    if (hundredths < 0) {
        out += '-';
        hundredths = -hundredths;
    }
    out += QByteArray::number(hundredths / 100);
    const int rest = int(hundredths % 100);
    if (rest != 0) {
        out += '.';
        out += char('0' + rest / 10);
        if (rest % 10)
            out += char('0' + rest % 10);
    }
}

// Every number is followed by a space, so the operator can be appended straight after.
void appendNumbers(QByteArray& out, std::initializer_list<double> values)
{
    for (double v : values) {
        appendNumber(out, v);
        out += ' ';
    }
}

// Writes two hex digits of the low byte; higher bits are dropped. It is used for the one-byte
// codes of Type 3 fonts.
void appendHex8(QByteArray& out, quint32 v)
{
    static const char digits[] = "0123456789ABCDEF";
    out += digits[(v >> 4) & 15];
    out += digits[v & 15];
}

// Writes four hex digits of the low 16 bits, used for glyph ids and UTF-16 units.
void appendHex16(QByteArray& out, quint32 v)
{
    static const char digits[] = "0123456789ABCDEF";
    out += digits[(v >> 12) & 15];
    out += digits[(v >> 8) & 15];
    out += digits[(v >> 4) & 15];
    out += digits[v & 15];
}

// A text string of the document's information, in UTF-16 with its byte-order mark.
QByteArray textString(const QString& text)
{
    // Each QChar is one UTF-16 unit, so a character beyond the basic plane is written as its
    // surrogate pair.
    QByteArray out("<FEFF");
    for (const QChar c : text)
        appendHex16(out, c.unicode());
    out += '>';
    return out;
}

// Writes red, green and blue as fractions before the operator ("rg" for fill, "RG" for stroke);
// alpha is not written.
void appendColor(QByteArray& out, const QColor& c, const char* op)
{
    appendNumbers(out, {c.redF(), c.greenF(), c.blueF()});
    out += op;
    out += '\n';
}

// ---- fonts ------------------------------------------------------------------------------------

// One face embedded in the document, with the glyphs the pages use and the characters they show.
struct EmbeddedFace {
    // kUnused marks glyph ids the pages never showed; kNoCharacter marks a glyph that is shown but
    // has no known character.
    static constexpr char32_t kUnused = 0xFFFFFFFF;
    static constexpr char32_t kNoCharacter = 0;

    QRawFont face;  // at 1000 units per em, for the widths
    OutlineFormat format = OutlineFormat::None;
    FaceFacts facts;
    std::vector<char32_t> unicodeOf;  // by glyph: the character it shows, kNoCharacter, or kUnused

    // The first real character recorded for a glyph stays. A later one only replaces kNoCharacter,
    // so a glyph first met without a character still gets one once a text maps it.
    void use(quint32 glyph, char32_t character)
    {
        if (glyph >= unicodeOf.size())
            unicodeOf.resize(glyph + 1, kUnused);
        if (unicodeOf[glyph] == kUnused || unicodeOf[glyph] == kNoCharacter)
            unicodeOf[glyph] = character;
    }
    // Returns glyph ids in ascending order, which is the order in which widths and subsets take
    // them.
    QList<quint32> used() const
    {
        QList<quint32> glyphs;
        for (size_t g = 0; g < unicodeOf.size(); ++g)
            if (unicodeOf[g] != kUnused)
                glyphs << quint32(g);
        return glyphs;
    }
    QList<char32_t> characters() const
    {
        QList<char32_t> result;
        for (char32_t c : unicodeOf)
            if (c != kUnused && c != kNoCharacter)
                result << c;
        return result;
    }

    // A face drawn as outlines (format None: Type 3 fonts of 256 glyphs each): its glyphs in the
    // order first used; a glyph's place in that order is its font (place / 256) and code.
    std::vector<quint32> drawn;
    QHash<quint32, int> placeOf;
    // Gives each glyph its place at first use, and the same place afterwards. For example, the
    // 300th distinct glyph gets place 299, which is font 1, code 43.
    int placeFor(quint32 glyph)
    {
        auto it = placeOf.constFind(glyph);
        if (it == placeOf.cend()) {
            it = placeOf.insert(glyph, int(drawn.size()));
            drawn.push_back(glyph);
        }
        return *it;
    }
};

// A Type 3 font is shown with one-byte codes, so each holds 256 glyphs.
constexpr int kCodesPerFont = 256;

// A face as the document's font resource: with the bold or slant the painter adds to it.
struct PdfFont {
    // The face is owned by Fonts; several PdfFonts share it when only the added bold or slant
    // differs.
    EmbeddedFace* face = nullptr;
    Synthesis synthesis;
    QByteArray resourceName;  // "F1"
};

// A font as the items use it: its face at the item's size and the resource it is shown with.
struct SizedFont {
    QRawFont raw;  // at the font's size in points
    PdfFont* pdf = nullptr;
    double size = 0;
};

// Whether Qt gives the face's outlines (a letter that has one).
bool drawsOutlines(const QRawFont& raw)
{
    // A face counts as drawable when the glyph of "H" or "0" has a non-empty path; glyph 0 is the
    // missing-glyph placeholder and is skipped.
    if (!raw.isValid())
        return false;
    const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("H0"));
    for (quint32 g : glyphs)
        if (g != 0 && !raw.pathForGlyph(g).isEmpty())
            return true;
    return false;
}

class Fonts {
public:
    // The font of an item; nullptr when its face cannot be embedded.
    SizedFont* of(const QFont& font)
    {
        // A report has a few fonts: a look along them is quicker than any key of a font.
        for (const auto& [known, sized] : m_sized)
            if (known == font)
                return sized->pdf ? sized.get() : nullptr;
        auto sized = std::make_unique<SizedFont>();
        // A font sized in pixels is taken at 96 pixels to the inch: 16 px becomes 12 points.
        sized->size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
        sized->raw = QRawFont::fromFont(font);
        SizedFont* result = nullptr;
        if (EmbeddedFace* face = faceOf(sized->raw)) {
            // Setting the pixel size to the point size makes the raw font's advances and ascent
            // come out directly in points.
            sized->raw.setPixelSize(sized->size);
            sized->pdf = pdfFontOf(face, synthesisOf(font, face->facts));
            result = sized.get();
        }
        // A font that failed is kept with no PdfFont, so later items in that font return nullptr
        // at once without trying again.
        m_sized.emplace_back(font, std::move(sized));
        return result;
    }

    const std::vector<std::unique_ptr<EmbeddedFace>>& faces() const { return m_faces; }
    const std::vector<std::unique_ptr<PdfFont>>& pdfFonts() const { return m_pdfFonts; }

private:
    EmbeddedFace* faceOf(const QRawFont& raw)
    {
        // The key is family and style only, so fonts that differ in size or in added bold or slant
        // share one embedded face.
        const QString key = raw.familyName() + QLatin1Char('|') + raw.styleName();
        if (const auto known = m_byFace.constFind(key); known != m_byFace.cend())
            return *known;
        std::unique_ptr<EmbeddedFace> face;
        const OutlineFormat format = outlineFormat(raw);
        // A face without outlines to embed is drawn from the outlines Qt gives (none: a face of
        // bitmaps only, which goes to Qt's engine).
        if (format != OutlineFormat::None || drawsOutlines(raw)) {
            face = std::make_unique<EmbeddedFace>();
            face->face = raw;
            if (format == OutlineFormat::None) {
                // Its outlines as the face has them: without a bold or slant the painter adds for
                // the font that asked first (the document adds its own).
                QFont plain(raw.familyName());
                plain.setStyleName(raw.styleName());
                face->face = QRawFont::fromFont(plain);
            }
            // At 1000 pixels per em, advances and paths come out in thousandths of the em, the
            // unit that PDF widths and Type 3 glyph space use.
            face->face.setPixelSize(1000);
            face->format = format;
            face->facts = faceFacts(raw);
        }
        EmbeddedFace* result = face.get();
        m_byFace.insert(key, result);
        if (face)
            m_faces.push_back(std::move(face));
        return result;
    }

    PdfFont* pdfFontOf(EmbeddedFace* face, Synthesis synthesis)
    {
        for (const auto& known : m_pdfFonts)
            if (known->face == face && known->synthesis == synthesis)
                return known.get();
        auto font = std::make_unique<PdfFont>();
        font->face = face;
        font->synthesis = synthesis;
        // Resource names run F1, F2, … in the order the fonts are first needed.
        font->resourceName = "F" + QByteArray::number(qsizetype(m_pdfFonts.size()) + 1);
        m_pdfFonts.push_back(std::move(font));
        return m_pdfFonts.back().get();
    }

    std::vector<std::pair<QFont, std::unique_ptr<SizedFont>>> m_sized;
    QHash<QString, EmbeddedFace*> m_byFace;  // nullptr: a face that cannot be embedded
    std::vector<std::unique_ptr<EmbeddedFace>> m_faces;
    std::vector<std::unique_ptr<PdfFont>> m_pdfFonts;
};

// ---- page contents ----------------------------------------------------------------------------

class PageContent {
public:
    // The page height in points is needed to flip y, since PDF's origin is the bottom left corner.
    PageContent(Fonts& fonts, double pageHeight) : m_fonts(fonts), m_height(pageHeight) { m_out.reserve(64 * 1024); }

    // False when a text's font cannot be embedded.
    bool add(const Placed& p)
    {
        switch (p.shape) {
        // The fill operator "re" takes the lower left corner: a box with top 10 mm and height 5 mm
        // on 841.89-point paper has y = 841.89 − 15 × 2.835 ≈ 799.37.
        case Placed::Shape::Fill:
            endText();
            setFill(p.color);
            appendNumbers(
                m_out,
                {x(p.rect.left()), y(p.rect.bottom()), p.rect.width() * kPointsPerMm, p.rect.height() * kPointsPerMm});
            m_out += "re f\n";
            return true;
        case Placed::Shape::Line:
            // Path operators cannot stand inside a BT…ET text block, so any open block is closed
            // first.
            endText();
            addLine(p);
            return true;
        case Placed::Shape::Text:
            // An empty text counts as done and writes nothing.
            return p.text.isEmpty() || addText(p);
        }
        return true;
    }

    QByteArray finish()
    {
        // A text block still open at the page's end is closed, so the stream is well formed.
        endText();
        return m_out;
    }

private:
    double x(double mm) const { return mm * kPointsPerMm; }
    double y(double mm) const { return m_height - mm * kPointsPerMm; }

    // Fill, stroke, width and dash are remembered across the page, so an operator is written only
    // when its value changes.
    void setFill(const QColor& c)
    {
        if (c == m_fill)
            return;
        m_fill = c;
        appendColor(m_out, c, "rg");
    }

    void addLine(const Placed& p)
    {
        // A line is at least 0.1 point wide, so a very thin rule still shows.
        const double width = std::max(0.1, p.lineWidth * kPointsPerMm);
        if (p.color != m_stroke) {
            m_stroke = p.color;
            appendColor(m_out, p.color, "RG");
        }
        if (width != m_lineWidth) {
            m_lineWidth = width;
            appendNumber(m_out, width);
            m_out += " w\n";
        }
        // The dots are dashes as long as the width with gaps twice it: a 0.57-point dotted line
        // gives "[0.57 1.14] 0 d". The dash is written again when the style changes or a dotted
        // line's width does.
        if (p.lineStyle != m_lineStyle || (p.lineStyle == LineStyle::Dotted && width != m_dashWidth)) {
            m_lineStyle = p.lineStyle;
            m_dashWidth = width;
            if (p.lineStyle == LineStyle::Dotted) {
                m_out += '[';
                appendNumbers(m_out, {width, 2 * width});
                m_out += "] 0 d\n";
            } else {
                m_out += "[] 0 d\n";
            }
        }
        appendNumbers(m_out, {x(p.line.x1()), y(p.line.y1())});
        m_out += "m ";
        appendNumbers(m_out, {x(p.line.x2()), y(p.line.y2())});
        m_out += "l S\n";
    }

    bool addText(const Placed& p)
    {
        // A font that cannot be embedded fails the item, and with it the whole document.
        SizedFont* font = m_fonts.of(p.font);
        if (!font)
            return false;
        // The raw font is at the size in points, so the summed advances are the text's width in
        // points.
        const QList<quint32> glyphs = font->raw.glyphIndexesForString(p.text);
        const QList<QPointF> advances = font->raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
        double width = 0;
        for (const QPointF& a : advances)
            width += a.x();
        // Where the painter puts it: at the top of its box, run on past it when longer.
        double left = p.rect.left() * kPointsPerMm;
        const double boxWidth = p.rect.width() * kPointsPerMm;
        // Right or centred text is moved by what the box leaves over: with a 50-point box and a
        // 30-point text, centred text starts 10 points in. A longer text gives a negative share
        // and runs out on both sides or to the left.
        if (p.alignment & Qt::AlignRight)
            left += boxWidth - width;
        else if (p.alignment & Qt::AlignHCenter)
            left += (boxWidth - width) / 2;
        // The baseline sits one ascent below the box's top, both in points.
        const double baseline = y(p.rect.top()) - font->raw.ascent();

        // The characters the glyphs show, so that a reader gives the text back.
        EmbeddedFace& face = *font->pdf->face;
        // Characters are paired with glyphs when there is one glyph per UTF-16 unit, or else one
        // per code point. When neither count matches, the glyphs are recorded without characters.
        if (glyphs.size() == p.text.size()) {
            for (qsizetype i = 0; i < glyphs.size(); ++i)
                face.use(glyphs[i], p.text[i].unicode());
        } else {
            const QList<uint> characters = p.text.toUcs4();
            for (qsizetype i = 0; i < glyphs.size(); ++i)
                face.use(glyphs[i], characters.size() == glyphs.size() ? characters[i] : EmbeddedFace::kNoCharacter);
        }

        // Opening a text block clears the remembered font, so the next text names its font inside
        // the new block.
        if (!m_inText) {
            m_out += "BT\n";
            m_inText = true;
            m_textFont = nullptr;
        }
        const Synthesis synthesis = font->pdf->synthesis;
        const bool drawn = font->pdf->face->format == OutlineFormat::None;
        if (font != m_textFont) {
            m_textFont = font;
            if (!drawn)
                setFont(font->pdf->resourceName, font->size);
            // For added bold, the glyphs are filled and stroked (mode 2) with an outline a 24th of
            // the size: 0.5 point at 12 points. The line width remembered for lines is cleared,
            // since "w" has changed.
            if (synthesis.bold && !drawn) {
                // As the painter emboldens a face: its outline a 24th of the size wider.
                appendNumber(m_out, font->size / 24);
                m_out += " w 2 Tr\n";
                m_lineWidth = -1;
            } else {
                m_out += "0 Tr\n";
            }
        }
        setFill(p.color);
        // Only added bold strokes the glyphs, and the stroke takes the text's colour.
        if (synthesis.bold && p.color != m_stroke) {
            m_stroke = p.color;
            appendColor(m_out, p.color, "RG");
        }
        // The text matrix [1 0 slant 1 left baseline] shears x by y for an added slant and puts
        // the origin at the baseline's start.
        m_out += "1 0 ";
        m_out += synthesis.slant ? QByteArray::number(kSyntheticSlant) : QByteArray("0");
        m_out += " 1 ";
        appendNumbers(m_out, {left, baseline});
        m_out += "Tm\n";
        if (drawn) {
            // One byte a glyph, in runs of the font that holds it; each run goes on where the last
            // ended.
            int shownFont = -1;
            for (quint32 g : glyphs) {
                // Each glyph's font is its place divided by 256 and its code is the remainder, so
                // a text may switch Type 3 fonts in the middle. Each run is a separate Tj that
                // starts where the last one ended.
                const int place = face.placeFor(g);
                if (place / kCodesPerFont != shownFont) {
                    if (shownFont >= 0)
                        m_out += "> Tj\n";
                    shownFont = place / kCodesPerFont;
                    // These resource names, F<n>c<part>, are the ones drawnFonts gives its Type 3
                    // fonts.
                    setFont(font->pdf->resourceName + 'c' + QByteArray::number(shownFont), font->size);
                    m_out += '<';
                }
                appendHex8(m_out, place % kCodesPerFont);
            }
            if (shownFont >= 0)
                m_out += "> Tj\n";
            // The next text names its font again.
            m_textFont = nullptr;
            return true;
        }
        // For embedded faces, each glyph id is written as two bytes, which the Identity-H encoding
        // reads as the glyph's CID.
        m_out += '<';
        for (quint32 g : glyphs)
            appendHex16(m_out, g);
        m_out += "> Tj\n";
        return true;
    }

    void setFont(const QByteArray& resource, double size)
    {
        m_out += '/';
        m_out += resource;
        m_out += ' ';
        appendNumber(m_out, size);
        m_out += " Tf\n";
    }

    void endText()
    {
        if (m_inText) {
            m_out += "ET\n";
            m_inText = false;
        }
    }

    Fonts& m_fonts;
    double m_height;
    QByteArray m_out;
    // These start at PDF's own initial state (black fill and stroke, width 1, solid), so nothing
    // is written for a page that keeps them.
    QColor m_fill = Qt::black;
    QColor m_stroke = Qt::black;
    double m_lineWidth = 1;
    LineStyle m_lineStyle = LineStyle::Solid;
    double m_dashWidth = 0;
    bool m_inText = false;
    SizedFont* m_textFont = nullptr;
};

// ---- the document -----------------------------------------------------------------------------

class Document {
public:
    Document() { m_out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"; }

    // Numbers start at 1 and are handed out before their objects exist, so an object can refer to
    // one written later.
    int reserve() { return ++m_count; }

    void object(int number, const QByteArray& body)
    {
        // The byte offset of each object goes into the cross-reference table.
        m_offsets[number] = m_out.size();
        m_out += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
    }

    // A stream, compressed.
    void stream(int number, const QByteArray& data, const QByteArray& dictionary = QByteArray())
    {
        // qCompress puts a 4-byte length before the zlib data; dropping it leaves the stream that
        // FlateDecode reads. Level 1 trades size for speed.
        const QByteArray packed = qCompress(data, 1).mid(4);  // the zlib stream without Qt's length
        object(number,
               "<< /Length " + QByteArray::number(packed.size()) + " /Filter /FlateDecode" + dictionary
                   + " >>\nstream\n" + packed + "\nendstream");
    }

    QByteArray finish(int root, int info)
    {
        const qsizetype xref = m_out.size();
        // Object 0 is the free head of the list. A reserved number never written gets offset 0, so
        // each reserved number must be given an object.
        m_out += "xref\n0 " + QByteArray::number(m_count + 1) + "\n0000000000 65535 f \n";
        for (int n = 1; n <= m_count; ++n)
            m_out += QByteArray::number(m_offsets.value(n)).rightJustified(10, '0') + " 00000 n \n";
        m_out += "trailer\n<< /Size " + QByteArray::number(m_count + 1) + " /Root " + QByteArray::number(root)
            + " 0 R /Info " + QByteArray::number(info) + " 0 R >>\nstartxref\n" + QByteArray::number(xref)
            + "\n%%EOF\n";
        return m_out;
    }

private:
    QByteArray m_out;
    QMap<int, qsizetype> m_offsets;
    int m_count = 0;
};

QByteArray ref(int number)
{
    return QByteArray::number(number) + " 0 R";
}

// The name a subset of the face goes by: a tag of six capitals, then the face's name, and what
// the painter adds to it.
QByteArray fontName(const PdfFont& font, int index)
{
    // The tag is "TAB" and three letters from the index in base 26, lowest digit first: index 0
    // gives TABAAA, and index 27 gives TABBBA.
    QByteArray tag = "TAB";
    for (int i = 0, rest = index; i < 3; ++i, rest /= 26)
        tag += char('A' + rest % 26);
    const QRawFont& face = font.face->face;
    QString name = face.familyName();
    const QString style = face.styleName();
    // "Regular" and "Book" styles add nothing to the name.
    if (!style.isEmpty() && style != QLatin1String("Regular") && style != QLatin1String("Book"))
        name += QLatin1Char('-') + style;
    QByteArray ascii;
    // Only printable ASCII without spaces or PDF delimiters stays, so a family "My Face" becomes
    // "MyFace"; a name with nothing left becomes "Font".
    for (const QChar c : name)
        if (c.unicode() > 32 && c.unicode() < 127 && !QByteArrayLiteral("()<>[]{}/%#").contains(char(c.unicode())))
            ascii += char(c.unicode());
    QByteArray result = tag + '+' + (ascii.isEmpty() ? QByteArray("Font") : ascii);
    if (font.synthesis.bold || font.synthesis.slant)
        result += font.synthesis.bold ? (font.synthesis.slant ? "-BoldItalic" : "-Bold") : "-Italic";
    return result;
}

// The glyph → character map a reader uses to give the text back.
QByteArray toUnicode(const EmbeddedFace& face)
{
    QByteArray out =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // Glyphs without a known character are left out of the map; they still show but give no text
    // back.
    QList<quint32> glyphs;
    for (quint32 g : face.used())
        if (face.unicodeOf[g] != EmbeddedFace::kNoCharacter)
            glyphs << g;
    // Entries go in blocks of at most 100, as each beginbfchar block allows: 250 glyphs give
    // blocks of 100, 100 and 50.
    for (qsizetype from = 0; from < glyphs.size(); from += 100) {
        const qsizetype count = std::min<qsizetype>(100, glyphs.size() - from);
        out += QByteArray::number(count) + " beginbfchar\n";
        for (qsizetype i = from; i < from + count; ++i) {
            out += '<';
            appendHex16(out, glyphs[i]);
            out += "> <";
            const char32_t character = face.unicodeOf[glyphs[i]];
            const QString text = QString::fromUcs4(&character, 1);
            for (const QChar c : text)
                appendHex16(out, c.unicode());
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

// The widths of the glyphs used, in thousandths of the size (the painter's bold keeps them).
QByteArray widths(const EmbeddedFace& face)
{
    const QList<quint32> glyphs = face.used();
    // The face is at 1000 pixels per em, so the advances are already in thousandths.
    const QList<QPointF> advances = face.face.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    QByteArray out = "[";
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        out += QByteArray::number(glyphs[i]) + " [";
        appendNumber(out, advances.value(i).x());
        out += "] ";
    }
    out += ']';
    return out;
}

// The font's descriptor: the face's measures from its header, in thousandths, and its flags as
// the pages show it (a slant or a bold the painter adds counts).
QByteArray descriptor(const PdfFont& font, const QByteArray& name, int fontFile)
{
    const EmbeddedFace& face = *font.face;
    // The header table is read big-endian. A missing or short table reads as 0.
    const QByteArray head = face.face.fontTable("head");
    const auto i16 = [&head](int at) {
        return at + 2 <= head.size() ? qFromBigEndian<qint16>(head.constData() + at) : 0;
    };
    // Units per em sit at offset 18 and are at least 1. The bounding box is at offsets 36–42.
    const double unitsPerEm = std::max(1, int(quint16(i16(18))));
    // Font units are scaled to thousandths: with 2048 units per em, 2000 becomes 977.
    const auto scaled = [unitsPerEm](int v) { return QByteArray::number(std::lround(v * 1000.0 / unitsPerEm)); };
    enum : int { FixedPitch = 1, Serif = 2, Symbolic = 4, Italic = 64, ForceBold = 1 << 18 };
    const bool italic = face.facts.italic || font.synthesis.slant;
    // A weight class of 600 or more counts as bold.
    const bool bold = face.facts.bold || face.facts.weightClass >= 600 || font.synthesis.bold;
    // The glyphs are reached by their ids, not by a standard Latin encoding: symbolic.
    int flags = Symbolic;
    if (face.facts.fixedPitch)
        flags |= FixedPitch;
    if (face.facts.serif)
        flags |= Serif;
    if (italic)
        flags |= Italic;
    if (bold)
        flags |= ForceBold;
    double italicAngle = face.facts.italicAngle;
    // The angle is the slant's shear in degrees, negative for a lean to the right; an italic face
    // that gives no angle is taken as −12.
    if (font.synthesis.slant)
        italicAngle = -std::atan(kSyntheticSlant) * 180 / std::numbers::pi;
    else if (face.facts.italic && italicAngle == 0)
        italicAngle = -12;
    // The face's cap height, a fraction of the em, is used when known; otherwise Qt's cap height
    // at 1000 pixels is used.
    const double capHeight = face.facts.capHeight > 0 ? face.facts.capHeight * 1000 : face.face.capHeight();
    QByteArray out = "<< /Type /FontDescriptor /FontName /" + name + " /Flags " + QByteArray::number(flags)
        + " /FontBBox [" + scaled(i16(36)) + ' ' + scaled(i16(38)) + ' ' + scaled(i16(40)) + ' ' + scaled(i16(42))
        + "] /ItalicAngle ";
    appendNumber(out, italicAngle);
    // Qt gives the descent as a positive depth below the baseline, and the descriptor takes it as
    // a negative value.
    out += " /Ascent " + QByteArray::number(std::lround(face.face.ascent())) + " /Descent "
        + QByteArray::number(-std::lround(face.face.descent())) + " /CapHeight "
        + QByteArray::number(std::lround(capHeight)) + " /StemV " + (bold ? "120" : "80")
        + (face.format == OutlineFormat::TrueType ? " /FontFile2 " : " /FontFile3 ") + ref(fontFile) + " >>";
    return out;
}

// A face drawn as outlines: Type 3 fonts of 256 glyphs each, each glyph a procedure that fills
// its outline (and strokes it where the painter adds a bold); their resources' entries.
QByteArray drawnFonts(Document& doc, const PdfFont& font, const QByteArray& name)
{
    const EmbeddedFace& face = *font.face;
    // The stroke for added bold is a 24th of the em, in the same 1000-unit glyph space, matching
    // the size / 24 outline used for embedded faces.
    const double stroke = font.synthesis.bold ? 1000.0 / 24 : 0;
    const int descriptorObject = doc.reserve();
    // One descriptor serves every 256-glyph part of the face.
    doc.object(descriptorObject, descriptor(font, name, 0));
    QByteArray resources;
    for (int first = 0, part = 0; first < int(face.drawn.size()); first += kCodesPerFont, ++part) {
        const int count = std::min<int>(kCodesPerFont, int(face.drawn.size()) - first);
        const QList<quint32> glyphs(face.drawn.begin() + first, face.drawn.begin() + first + count);
        const QList<QPointF> advances = face.face.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
        QByteArray procedures, names, widthList;
        QByteArray characters;
        int mapped = 0;
        QRectF bounds;
        for (int code = 0; code < count; ++code) {
            QRectF box;
            const int procedure = doc.reserve();
            doc.stream(procedure,
                       glyphProcedure(face.face.pathForGlyph(glyphs[code]), advances.value(code).x(), stroke, &box));
            // The glyph boxes are united into the font's bounding box.
            bounds = bounds.united(box);
            // Glyphs are named g0…g255 within each part, and the Differences array maps code n to
            // gn.
            const QByteArray glyphName = "g" + QByteArray::number(code);
            procedures += '/' + glyphName + ' ' + ref(procedure) + ' ';
            names += '/' + glyphName + ' ';
            appendNumber(widthList, advances.value(code).x());
            widthList += ' ';
            const char32_t character = face.unicodeOf[glyphs[code]];
            // A glyph without a character is still drawn and still has a width, but gets no entry
            // in the map.
            if (character == EmbeddedFace::kNoCharacter)
                continue;
            characters += '<';
            appendHex8(characters, quint32(code));
            characters += "> <";
            for (const QChar c : QString::fromUcs4(&character, 1))
                appendHex16(characters, c.unicode());
            characters += ">\n";
            ++mapped;
        }
        // Type 3 codes are one byte, so the codespace runs from 00 to FF.
        const QByteArray unicode =
            "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
            "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
            "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
            "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n"
            + QByteArray::number(mapped) + " beginbfchar\n" + characters
            + "endbfchar\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        const int toUnicodeObject = doc.reserve();
        doc.stream(toUnicodeObject, unicode);
        QByteArray box;
        appendNumbers(box, {bounds.left(), bounds.top(), bounds.right(), bounds.bottom()});
        const int type3 = doc.reserve();
        // The matrix 0.001 maps the 1000-unit glyph space to the text size set by Tf.
        doc.object(type3,
                   "<< /Type /Font /Subtype /Type3 /Name /" + name + " /FontBBox [" + box.trimmed()
                       + "] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << " + procedures
                       + ">> /Encoding << /Type /Encoding /Differences [0 " + names + "] >> /FirstChar 0 /LastChar "
                       + QByteArray::number(count - 1) + " /Widths [" + widthList.trimmed() + "] /FontDescriptor "
                       + ref(descriptorObject) + " /ToUnicode " + ref(toUnicodeObject) + " /Resources << >> >>");
        resources += '/' + font.resourceName + 'c' + QByteArray::number(part) + ' ' + ref(type3) + ' ';
    }
    return resources;
}

}  // namespace

std::optional<QByteArray> pdfDocument(const PreparedReport& report)
{
    const QSizeF paper = report.page.paperSize();
    // The paper size in millimetres becomes the media box in points.
    const double width = paper.width() * kPointsPerMm;
    const double height = paper.height() * kPointsPerMm;

    // One Fonts object serves every page, so each face collects all the glyphs the document shows
    // before anything is subset.
    Fonts fonts;
    std::vector<QByteArray> contents;
    contents.reserve(report.pages.size());
    for (const Page& page : report.pages) {
        // A new PageContent per page starts the remembered state from PDF's defaults, as each
        // page's graphics state does.
        PageContent content(fonts, height);
        for (const Placed& p : page.items)
            if (!content.add(p))
                return std::nullopt;
        contents.push_back(content.finish());
    }

    std::vector<QByteArray> programs;
    for (const auto& face : fonts.faces()) {
        if (face->format == OutlineFormat::None) {
            // The empty placeholder keeps programs indexed like fonts.faces().
            programs.emplace_back();  // drawn as outlines
            continue;
        }
        // The subset holds only the glyphs and characters the pages showed; an empty result means
        // the face cannot be embedded.
        QByteArray file = subsetFont(face->face, face->format, face->used(), face->characters());
        // A CFF font goes into the document as its bare CFF program.
        if (face->format == OutlineFormat::Cff && !file.isEmpty())
            file = QRawFont(file, 10).fontTable("CFF ");
        if (file.isEmpty())
            return std::nullopt;
        programs.push_back(file);
    }

    Document doc;
    // The catalog, page tree and shared resources are numbered first, so every page can refer to
    // them before they are written.
    const int catalog = doc.reserve();
    const int pageTree = doc.reserve();
    const int resources = doc.reserve();
    std::vector<int> pageObjects;
    for (const QByteArray& content : contents) {
        const int pageObject = doc.reserve();
        const int stream = doc.reserve();
        pageObjects.push_back(pageObject);
        doc.object(pageObject,
                   "<< /Type /Page /Parent " + ref(pageTree) + " /Resources " + ref(resources) + " /Contents "
                       + ref(stream) + " >>");
        // Every page shares the one resource dictionary.
        doc.stream(stream, content);
    }

    // Each face's program, characters and widths once, whatever bold or slant its fonts add.
    struct FaceObjects {
        int program = 0;
        int unicode = 0;
        QByteArray widths;
    };
    QHash<const EmbeddedFace*, FaceObjects> faceObjects;
    for (size_t i = 0; i < fonts.faces().size(); ++i) {
        const EmbeddedFace& face = *fonts.faces()[i];
        if (face.format == OutlineFormat::None)
            continue;
        // Braced initialisation runs left to right, so the program is reserved before the
        // character map.
        FaceObjects objects{doc.reserve(), doc.reserve(), widths(face)};
        if (face.format == OutlineFormat::TrueType)
            doc.stream(objects.program, programs[i], " /Length1 " + QByteArray::number(programs[i].size()));
        else
            doc.stream(objects.program, programs[i], " /Subtype /CIDFontType0C");
        doc.stream(objects.unicode, toUnicode(face));
        faceObjects.insert(&face, objects);
    }

    QByteArray fontResources;
    for (size_t i = 0; i < fonts.pdfFonts().size(); ++i) {
        const PdfFont& font = *fonts.pdfFonts()[i];
        const QByteArray name = fontName(font, int(i));
        if (font.face->format == OutlineFormat::None) {
            fontResources += drawnFonts(doc, font, name);
            continue;
        }
        const FaceObjects& objects = faceObjects[font.face];
        const bool trueType = font.face->format == OutlineFormat::TrueType;
        const int type0 = doc.reserve();
        const int cidFont = doc.reserve();
        const int fontDescriptor = doc.reserve();
        // A CFF font's composite name carries its encoding.
        doc.object(type0,
                   "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + (trueType ? "" : "-Identity-H")
                       + " /Encoding /Identity-H /DescendantFonts [" + ref(cidFont) + "] /ToUnicode "
                       + ref(objects.unicode) + " >>");
        doc.object(cidFont,
                   "<< /Type /Font /Subtype /" + QByteArray(trueType ? "CIDFontType2" : "CIDFontType0") + " /BaseFont /"
                       + name + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                       + " /FontDescriptor " + ref(fontDescriptor) + (trueType ? " /CIDToGIDMap /Identity" : "")
                       + " /W " + objects.widths + " >>");
        doc.object(fontDescriptor, descriptor(font, name, objects.program));
        fontResources += '/' + font.resourceName + ' ' + ref(type0) + ' ';
    }
    // The resource dictionary is written only after every font object has been written.
    doc.object(resources, "<< /ProcSet [/PDF /Text] /Font << " + fontResources + ">> >>");

    QByteArray kids;
    for (int page : pageObjects)
        kids += ref(page) + ' ';
    QByteArray box;
    appendNumbers(box, {0, 0, width, height});
    doc.object(pageTree,
               "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(int(pageObjects.size()))
                   + " /MediaBox [" + box.trimmed() + "] >>");
    doc.object(catalog, "<< /Type /Catalog /Pages " + ref(pageTree) + " >>");
    // The information dictionary is numbered last, after everything the pages and fonts needed.
    const int info = doc.reserve();
    doc.object(
        info,
        "<< /Title " + textString(report.documentTitle()) + " /Creator " + textString(QStringLiteral("tabel")) + " >>");
    return doc.finish(catalog, info);
}

}  // namespace report
