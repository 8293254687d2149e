#pragma once

#include "Pages.h"

#include <QByteArray>
#include <optional>

namespace report {

// The pages as a PDF document of our own making: texts with their fonts embedded (the glyphs
// used, with their Unicode so the text can be searched and copied), fills and lines, one content
// stream per page. Much faster than painting a long report through Qt's PDF engine, which writes
// every glyph as a move and a show of its own. TrueType and CFF faces are embedded as subsets of
// themselves; any other face Qt draws (Type 1, a CFF keyed by CID, a variable CFF2) as Type 3
// fonts of its outlines. Nothing only when a face has no outlines at all (bitmaps): then the
// pages are painted instead.
std::optional<QByteArray> pdfDocument(const PreparedReport& report);

}  // namespace report
