/*
 * Builds a smaller TrueType file from a font's own tables. It reads glyph positions through loca
 * and keeps the used glyphs, glyph 0 and every composite component they reach. It then rewrites
 * glyf and loca with long offsets, copies the other tables the glyphs need, and lays everything
 * out behind a tag-sorted directory with per-table checksums and the file-wide adjustment in head.
 */
#include "TrueTypeSubset.h"

#include <QList>
#include <QRawFont>
#include <QtEndian>
#include <algorithm>
#include <map>

namespace report {

namespace {

// Big-endian reads, as TrueType stores numbers; a read past the end gives 0, so a short table
// reads as zeros.
quint16 u16(const QByteArray& data, qsizetype at)
{
    return at + 2 <= data.size() ? qFromBigEndian<quint16>(data.constData() + at) : 0;
}

quint32 u32(const QByteArray& data, qsizetype at)
{
    return at + 4 <= data.size() ? qFromBigEndian<quint32>(data.constData() + at) : 0;
}

void put16(QByteArray& data, qsizetype at, quint16 v)
{
    qToBigEndian<quint16>(v, data.data() + at);
}

void put32(QByteArray& data, qsizetype at, quint32 v)
{
    qToBigEndian<quint32>(v, data.data() + at);
}

void append16(QByteArray& data, quint16 v)
{
    char b[2];
    qToBigEndian<quint16>(v, b);
    data.append(b, 2);
}

void append32(QByteArray& data, quint32 v)
{
    char b[4];
    qToBigEndian<quint32>(v, b);
    data.append(b, 4);
}

// Sum of the table as big-endian 32-bit words after zero padding to a multiple of four (a 6-byte
// table gets 2 zero bytes); the sum wraps modulo 2^32.
quint32 checksum(const QByteArray& table)
{
    quint32 sum = 0;
    QByteArray padded = table;
    padded.append(QByteArray((4 - padded.size() % 4) % 4, '\0'));
    for (qsizetype i = 0; i < padded.size(); i += 4)
        sum += u32(padded, i);
    return sum;
}

// The glyphs a composite glyph is made of.
QList<quint32> componentsOf(const QByteArray& glyph)
{
    enum : quint16 {
        ArgsAreWords = 0x0001,
        HaveScale = 0x0008,
        MoreComponents = 0x0020,
        HaveXYScale = 0x0040,
        HaveTwoByTwo = 0x0080,
    };
    QList<quint32> components;
    // A negative contour count marks a composite glyph; its component records start after the
    // 10-byte glyph header.
    if (glyph.size() < 10 || qint16(u16(glyph, 0)) >= 0)
        return components;
    qsizetype at = 10;
    quint16 flags = MoreComponents;
    while ((flags & MoreComponents) && at + 4 <= glyph.size()) {
        flags = u16(glyph, at);
        components << u16(glyph, at + 2);
        // Each record is 2 bytes of flags and 2 of glyph id, then 2 or 4 bytes of arguments and 0,
        // 2, 4 or 8 of transform; word arguments with one scale take 4 + 4 + 2 = 10 bytes.
        at += 4 + ((flags & ArgsAreWords) ? 4 : 2);
        if (flags & HaveScale)
            at += 2;
        else if (flags & HaveXYScale)
            at += 4;
        else if (flags & HaveTwoByTwo)
            at += 8;
    }
    return components;
}

}  // namespace

QByteArray trueTypeSubset(const QRawFont& font, const QSet<quint32>& glyphs)
{
    QByteArray head = font.fontTable("head");
    const QByteArray maxp = font.fontTable("maxp");
    const QByteArray loca = font.fontTable("loca");
    const QByteArray glyf = font.fontTable("glyf");
    if (head.size() < 54 || maxp.size() < 6 || loca.isEmpty() || glyf.isEmpty())
        return {};
    const quint32 glyphCount = u16(maxp, 4);
    // Field 50 of head picks the loca format; short entries hold half the offset, so a stored 0x10
    // means byte 32.
    const bool longOffsets = u16(head, 50) == 1;
    const auto offsetOf = [&](quint32 gid) -> quint32 {
        return longOffsets ? u32(loca, gid * 4) : quint32(u16(loca, gid * 2)) * 2;
    };
    const auto glyphData = [&](quint32 gid) -> QByteArray {
        if (gid >= glyphCount)
            return {};
        const quint32 from = offsetOf(gid), to = offsetOf(gid + 1);
        return to > from && to <= quint32(glyf.size()) ? glyf.mid(from, to - from) : QByteArray();
    };

    // The glyphs kept: those used, glyph 0, and the components of the composites among them.
    QSet<quint32> kept = glyphs;
    kept.insert(0);
    // A work list: a component is pushed only when it is first added to kept, so each glyph is
    // read once and nested composites are followed to any depth.
    QList<quint32> pending(kept.begin(), kept.end());
    while (!pending.isEmpty()) {
        for (quint32 component : componentsOf(glyphData(pending.takeLast())))
            if (component < glyphCount && !kept.contains(component)) {
                kept.insert(component);
                pending << component;
            }
    }

    QByteArray newGlyf;
    QByteArray newLoca;
    // One loca entry per glyph plus a final end offset; a glyph not kept adds no bytes, so its two
    // offsets are equal and it is empty while the ids stay unchanged.
    for (quint32 gid = 0; gid < glyphCount; ++gid) {
        append32(newLoca, quint32(newGlyf.size()));
        if (kept.contains(gid)) {
            newGlyf += glyphData(gid);
            newGlyf.append(QByteArray((4 - newGlyf.size() % 4) % 4, '\0'));
        }
    }
    append32(newLoca, quint32(newGlyf.size()));
    put16(head, 50, 1);  // long loca offsets
    put32(head, 8, 0);   // checksum adjustment, set below

    // std::map orders the tables by their tag bytes, which gives the sorted table records the
    // directory needs.
    std::map<QByteArray, QByteArray> tables{{"head", head}, {"maxp", maxp}, {"loca", newLoca}, {"glyf", newGlyf}};
    for (const char* tag : {"hhea", "hmtx", "cvt ", "fpgm", "prep"}) {
        const QByteArray table = font.fontTable(tag);
        if (!table.isEmpty())
            tables[tag] = table;
    }

    // The file: the offset table, the table records (ordered by tag), then the tables, each
    // starting on four bytes.
    const quint16 count = quint16(tables.size());
    // Search fields of the directory: for 7 tables, power is 4 and log2 is 2, giving 64, 2 and a
    // range shift of 112 - 64 = 48.
    quint16 power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray file;
    append32(file, 0x00010000);
    append16(file, count);
    append16(file, power * 16);
    append16(file, log2);
    append16(file, count * 16 - power * 16);
    quint32 offset = 12 + 16 * count;
    QByteArray body;
    qsizetype headAt = 0;
    for (const auto& [tag, table] : tables) {
        file.append(tag.leftJustified(4, ' ', true));
        append32(file, checksum(table));
        append32(file, offset + quint32(body.size()));
        append32(file, quint32(table.size()));
        if (tag == "head")
            headAt = offset + body.size();
        body += table;
        body.append(QByteArray((4 - body.size() % 4) % 4, '\0'));
    }
    file += body;
    // The file is summed while the adjustment is still zero, the state in which head's record
    // checksum was taken; adding the difference makes the whole-file sum equal the constant.
    put32(file, headAt + 8, 0xB1B0AFBA - checksum(file));
    return file;
}

}  // namespace report
