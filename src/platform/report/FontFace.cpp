/*
 * Inspects a QRawFont's own tables to decide how its outlines can be embedded: TrueType, a CFF
 * that is not CID-keyed, or not at all. It also reads style facts from the OS/2, head and post
 * tables, or from the style name when those tables are missing. synthesisOf compares those facts
 * with the requested QFont to decide whether bold or slant must be faked. subsetFont rebuilds a
 * HarfBuzz face from the tables for the format outlineFormat chose and cuts it down to the given
 * glyph ids and characters while keeping the ids.
 */
#include "FontFace.h"

#include <QFont>
#include <QRawFont>
#include <QtEndian>
#include <cmath>
#include <hb-subset.h>
#include <memory>

namespace report {

namespace {

// Reads big-endian as font files store numbers, and a read past the end gives 0 instead of
// touching memory beyond the data.
quint16 u16(const QByteArray& data, qsizetype at)
{
    return at + 2 <= data.size() ? qFromBigEndian<quint16>(data.constData() + at) : 0;
}

quint32 u32(const QByteArray& data, qsizetype at)
{
    return at + 4 <= data.size() ? qFromBigEndian<quint32>(data.constData() + at) : 0;
}

// Whether a CFF program's top dictionary names a registry, ordering and supplement: a font keyed
// by CID, whose glyphs a PDF reaches through its charset rather than by their ids.
bool keyedByCid(const QByteArray& cff)
{
    const auto byte = [&cff](qsizetype at) { return at < cff.size() ? quint8(cff[at]) : 0; };
    // Header, then the name index (skipped), then the top dictionary index.
    qsizetype at = byte(2);
    // A count of 0 means the index is only its 2-byte count. Offsets are counted from the byte
    // before the data, hence the -1. With count 1 and offSize 1, the offsets sit at index+3 and
    // index+4, dataStart is index+4, and the first object begins at dataStart+1.
    const auto skipIndex = [&](qsizetype index, qsizetype& dataStart, qsizetype& firstEnd) -> qsizetype {
        const quint16 count = u16(cff, index);
        if (count == 0)
            return index + 2;
        const int offSize = byte(index + 2);
        const auto offset = [&](int i) {
            quint32 v = 0;
            for (int b = 0; b < offSize; ++b)
                v = (v << 8) | byte(index + 3 + qsizetype(i) * offSize + b);
            return qsizetype(v);
        };
        dataStart = index + 3 + qsizetype(count + 1) * offSize - 1;
        firstEnd = dataStart + offset(1);
        return dataStart + offset(count);
    };
    qsizetype dataStart = 0, firstEnd = 0;
    at = skipIndex(at, dataStart, firstEnd);
    skipIndex(at, dataStart, firstEnd);
    // Steps through the first top dictionary by CFF operand encoding: 12 escapes a two-byte
    // operator, 0–21 are operators, 28 and 29 start 3- and 5-byte integers, 30 starts a
    // nibble-coded real, and 247–254 start 2-byte integers.
    for (qsizetype p = dataStart + 1; p < firstEnd && p < cff.size();) {
        const int b0 = byte(p);
        if (b0 == 12) {
            if (byte(p + 1) == 30)
                return true;  // ROS
            p += 2;
        } else if (b0 <= 21) {
            p += 1;
        } else if (b0 == 28) {
            p += 3;
        } else if (b0 == 29) {
            p += 5;
        } else if (b0 == 30) {
            // A real ends at the byte that holds an 0xF nibble, and the ++p after the loop steps
            // past that byte.
            for (++p; p < firstEnd && (byte(p) & 0x0F) != 0x0F && (byte(p) & 0xF0) != 0xF0; ++p) {
            }
            ++p;
        } else if (b0 >= 247 && b0 <= 254) {
            p += 2;
        } else {
            p += 1;
        }
    }
    return false;
}

// HarfBuzz's objects released with their owners.
struct BlobDeleter {
    void operator()(hb_blob_t* b) const { hb_blob_destroy(b); }
};
struct FaceDeleter {
    void operator()(hb_face_t* f) const { hb_face_destroy(f); }
};
struct InputDeleter {
    void operator()(hb_subset_input_t* i) const { hb_subset_input_destroy(i); }
};
using Blob = std::unique_ptr<hb_blob_t, BlobDeleter>;
using Face = std::unique_ptr<hb_face_t, FaceDeleter>;

// Copies the bytes, so the result stays valid after the blob is destroyed.
QByteArray bytesOf(hb_blob_t* blob)
{
    unsigned int length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    return QByteArray(data, qsizetype(length));
}

// The face as HarfBuzz reads it, made of the tables Qt gives (Qt does not tell the face's file).
Face harfBuzzFace(const QRawFont& font, OutlineFormat format)
{
    // The tables every face needs, plus the outline tables of its format. Tables that Qt can't
    // supply are skipped below.
    QList<const char*> tags = {"head", "hhea", "hmtx", "maxp", "OS/2", "post", "name", "cmap"};
    if (format == OutlineFormat::TrueType)
        tags << "glyf"
             << "loca"
             << "cvt "
             << "fpgm"
             << "prep"
             << "gasp";
    else
        tags << "CFF ";
    Face builder(hb_face_builder_create());
    for (const char* tag : tags) {
        const QByteArray table = font.fontTable(tag);
        if (table.isEmpty())
            continue;
        // Duplicate mode makes HarfBuzz copy the table, so the QByteArray may go away at the end
        // of this iteration.
        Blob blob(
            hb_blob_create(table.constData(), unsigned(table.size()), HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr));
        hb_face_builder_add_table(builder.get(), hb_tag_from_string(tag, 4), blob.get());
    }
    // Serialises the builder into one font file and opens face 0 of it. Once created, the face
    // holds its own reference to that file.
    Blob file(hb_face_reference_blob(builder.get()));
    return Face(hb_face_create(file.get(), 0));
}

}  // namespace

OutlineFormat outlineFormat(const QRawFont& face)
{
    // Without head and hmtx the face can't be embedded. glyf together with loca means TrueType. A
    // CFF table must be more than its 4-byte header and must not be CID-keyed. Anything else gives
    // None, and subsetFont then returns nothing.
    if (!face.isValid() || face.fontTable("head").isEmpty() || face.fontTable("hmtx").isEmpty())
        return OutlineFormat::None;
    if (!face.fontTable("glyf").isEmpty() && !face.fontTable("loca").isEmpty())
        return OutlineFormat::TrueType;
    const QByteArray cff = face.fontTable("CFF ");
    if (cff.size() > 4 && !keyedByCid(cff))
        return OutlineFormat::Cff;
    return OutlineFormat::None;
}

FaceFacts faceFacts(const QRawFont& face)
{
    FaceFacts facts;
    const QByteArray os2 = face.fontTable("OS/2");
    const QByteArray post = face.fontTable("post");
    const QByteArray head = face.fontTable("head");
    // OS/2 layout: fsSelection is at offset 62 (bit 0 italic, bit 9 oblique, bit 5 bold),
    // usWeightClass at 4, the family class's high byte at 30, and PANOSE at 32, where kind 2 is
    // Latin text and byte 33 is its serif style.
    if (os2.size() >= 78) {
        const quint16 selection = u16(os2, 62);
        facts.italic = selection & (1 | 512);  // italic or oblique
        facts.bold = selection & 32;
        facts.weightClass = u16(os2, 4);
        facts.hasWeightClass = true;
        // The family class (1–7 serifs, 8 sans) or, without one, the PANOSE serif style.
        const int familyClass = u16(os2, 30) >> 8;
        const int serifStyle = quint8(os2[33]);
        facts.serif = (familyClass >= 1 && familyClass <= 7)
            || (familyClass == 0 && quint8(os2[32]) == 2 && serifStyle >= 2 && serifStyle <= 10);
        // sCapHeight exists from OS/2 version 2 on and is given as a share of unitsPerEm. For
        // example, 1409 over 2048 is about 0.688. The max keeps a missing head from dividing by
        // zero.
        if (u16(os2, 0) >= 2 && os2.size() >= 90)
            facts.capHeight = qint16(u16(os2, 88)) / double(std::max<quint16>(1, u16(head, 18)));
    } else if (head.size() >= 54) {
        const quint16 macStyle = u16(head, 44);
        facts.bold = macStyle & 1;
        facts.italic = macStyle & 2;
        facts.weightClass = facts.bold ? 700 : 400;
    } else {
        // A face without these tables (Type 1) says it in its style's name.
        const QString style = face.styleName();
        facts.italic = style.contains(QLatin1String("Italic"), Qt::CaseInsensitive)
            || style.contains(QLatin1String("Oblique"), Qt::CaseInsensitive);
        for (const char* heavy : {"Bold", "Black", "Heavy", "Demi", "Semibold"})
            facts.bold = facts.bold || style.contains(QLatin1String(heavy), Qt::CaseInsensitive);
        facts.weightClass = facts.bold ? 700 : 400;
    }
    // italicAngle is 16.16 fixed point, so 0xFFF40000 gives -12.0. A nonzero isFixedPitch at
    // offset 12 marks a monospaced face.
    if (post.size() >= 16) {
        facts.italicAngle = qint32(u32(post, 4)) / 65536.0;
        facts.fixedPitch = u32(post, 12) != 0;
    }
    return facts;
}

Synthesis synthesisOf(const QFont& asked, const FaceFacts& face)
{
    Synthesis s;
    // Bold is faked only when at least Bold is asked for, and the face is not already bold, not
    // monospaced, and reports an OS/2 weight below 700. Qt's QT_NO_SYNTHESIZED_* variables turn
    // off either kind of faking.
    s.bold = asked.weight() >= QFont::Bold && !face.bold && !face.fixedPitch && face.hasWeightClass
        && face.weightClass < 700 && !qEnvironmentVariableIsSet("QT_NO_SYNTHESIZED_BOLD");
    s.slant =
        asked.style() != QFont::StyleNormal && !face.italic && !qEnvironmentVariableIsSet("QT_NO_SYNTHESIZED_ITALIC");
    return s;
}

QByteArray subsetFont(const QRawFont& face, OutlineFormat format, const QList<quint32>& glyphs,
                      const QList<char32_t>& characters)
{
    if (format == OutlineFormat::None)
        return {};
    const Face source = harfBuzzFace(face, format);
    std::unique_ptr<hb_subset_input_t, InputDeleter> input(hb_subset_input_create_or_fail());
    if (!source || !input)
        return {};
    // These sets belong to the input and are released with it.
    hb_set_t* glyphSet = hb_subset_input_set(input.get(), HB_SUBSET_SETS_GLYPH_INDEX);
    for (quint32 g : glyphs)
        hb_set_add(glyphSet, g);
    hb_set_t* unicodes = hb_subset_input_set(input.get(), HB_SUBSET_SETS_UNICODE);
    for (char32_t c : characters)
        hb_set_add(unicodes, c);
    // The ids stay as the pages wrote them.
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS);
    const Face subset(hb_subset_or_fail(source.get(), input.get()));
    if (!subset)
        return {};
    // The bytes of a whole font file holding only the kept glyphs. An empty result means the
    // subset could not be made.
    return bytesOf(Blob(hb_face_reference_blob(subset.get())).get());
}

}  // namespace report
