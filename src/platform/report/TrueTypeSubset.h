#pragma once

#include <QByteArray>
#include <QSet>

class QRawFont;

namespace report {

// A TrueType font program holding only the glyphs a document uses, for embedding in a PDF: the
// glyph ids stay as they are (a glyph left out is empty), the components of composite glyphs and
// the missing glyph 0 are kept. Built from the font's tables; empty when the font has no
// TrueType outlines (a CFF font) or its tables cannot be read.
QByteArray trueTypeSubset(const QRawFont& font, const QSet<quint32>& glyphs);

}  // namespace report
