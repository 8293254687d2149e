/*
 * Turns a glyph's QPainterPath into the operator text of a PDF Type 3 glyph procedure. The width
 * and box come first through d1. The path follows as m, l and c operators, mirrored to PDF's
 * upward y. It ends either filled, or filled and stroked when a bold is synthesized.
 */
#include "GlyphOutline.h"

#include <QPainterPath>
#include <cmath>

namespace report {

namespace {

// A number of glyph space, to a hundredth.
void appendUnits(QByteArray& out, double v)
{
    // Rounds to two decimals and prints up to ten significant digits, so 12.3456 becomes 12.35 and
    // a whole number prints without a fraction.
    out += QByteArray::number(std::round(v * 100) / 100, 'g', 10);
    out += ' ';
}

}  // namespace

QByteArray glyphProcedure(const QPainterPath& outline, double advance, double boldStroke, QRectF* box)
{
    // PDF's y runs up.
    const QRectF bounds =
        outline.boundingRect().adjusted(-boldStroke / 2, -boldStroke / 2, boldStroke / 2, boldStroke / 2);
    // Flipping y swaps the edges: a path reaching from y -7 to 2 gives a PDF box from -2 to 7,
    // after growing by half the bold stroke on every side.
    const QRectF pdfBox(bounds.left(), -bounds.bottom(), bounds.width(), bounds.height());
    if (box)
        *box = pdfBox;
    QByteArray out;
    out.reserve(64 + outline.elementCount() * 24);
    appendUnits(out, advance);
    out += "0 ";
    for (double v : {pdfBox.left(), pdfBox.top(), pdfBox.right(), pdfBox.bottom()})
        appendUnits(out, v);
    out += "d1\n";
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element e = outline.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (i > 0)
                out += "h ";
            appendUnits(out, e.x);
            appendUnits(out, -e.y);
            out += "m\n";
            break;
        case QPainterPath::LineToElement:
            appendUnits(out, e.x);
            appendUnits(out, -e.y);
            out += "l\n";
            break;
        case QPainterPath::CurveToElement:
            for (int k = 0; k < 3 && i + k < outline.elementCount(); ++k) {
                const QPainterPath::Element point = outline.elementAt(i + k);
                appendUnits(out, point.x);
                appendUnits(out, -point.y);
            }
            out += "c\n";
            // The curve's two following data points were written with it; skipping them keeps each
            // point from being read twice.
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (outline.elementCount() > 0) {
        if (boldStroke > 0) {
            appendUnits(out, boldStroke);
            out += "w 1 j h B\n";
        } else {
            out += "h f\n";
        }
    }
    return out;
}

}  // namespace report
