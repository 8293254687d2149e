#pragma once

#include <QByteArray>
#include <QList>

class QFont;
class QRawFont;

namespace report {

// How a face's glyphs are drawn, as far as a PDF embeds them: TrueType outlines (FontFile2), a
// CFF program keyed by glyph (FontFile3 /CIDFontType0C), or neither (a Type 1 face, a variable
// CFF2 face, a CFF keyed by CID, a face without its tables).
enum class OutlineFormat { TrueType, Cff, None };
OutlineFormat outlineFormat(const QRawFont& face);

// What the face says of itself in its OS/2, post and head tables.
struct FaceFacts {
    bool bold = false;
    bool italic = false;
    bool fixedPitch = false;
    bool serif = false;
    double italicAngle = 0;  // degrees, negative leaning right
    int weightClass = 400;
    bool hasWeightClass = false;  // an OS/2 table that records it
    double capHeight = 0;         // in units of the face's em, 0 when not recorded
};
FaceFacts faceFacts(const QRawFont& face);

// What the painter adds to the face to show the font asked for, as Qt's FreeType engine does: a
// bold where the face is not bold, not of fixed pitch and records a weight below bold (a Type 1
// face records none and gets none), a slant where it is upright.
struct Synthesis {
    bool bold = false;
    bool slant = false;
    bool operator==(const Synthesis&) const = default;
};
Synthesis synthesisOf(const QFont& asked, const FaceFacts& face);

// The slant the painter gives a face without italic: x moves by this much of y (12 degrees).
inline constexpr double kSyntheticSlant = 0.2126;

// The face as a font file with only the glyphs given (glyph ids as they are, glyph 0 kept, the
// characters given kept in its character map), through HarfBuzz's subsetter: a TrueType file for
// TrueType outlines, an OpenType file around a CFF program for CFF ones. Empty when the face
// cannot be subset.
QByteArray subsetFont(const QRawFont& face, OutlineFormat format, const QList<quint32>& glyphs,
                      const QList<char32_t>& characters);

}  // namespace report
