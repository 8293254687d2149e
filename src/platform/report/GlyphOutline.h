#pragma once

#include <QByteArray>
#include <QRectF>

class QPainterPath;

namespace report {

// A glyph as a Type 3 font draws it: its outline (y down, from its origin on the baseline, in the
// font's thousandths) as the PDF operators of a glyph procedure that sets the glyph's width and
// box and fills the outline, stroked too `boldStroke` wide when a bold is added (0: none). For the
// faces a PDF cannot embed as they are (Type 1, CFF keyed by CID, variable CFF2). `box` receives
// the glyph's box in PDF coordinates.
QByteArray glyphProcedure(const QPainterPath& outline, double advance, double boldStroke, QRectF* box = nullptr);

}  // namespace report
