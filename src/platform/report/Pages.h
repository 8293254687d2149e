#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

namespace report {

enum class LineStyle { Solid, Dotted };

// How the preview first shows a page.
enum class PreviewZoom { WholePage, PageWidth };

// Paper, orientation and margins, in millimetres.
struct PageSetup {
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};

    // The paper as it lies, in mm (A4 landscape: 297 × 210).
    QSizeF paperSize() const;
    // The width the bands have between the side margins.
    double bandWidth() const { return paperSize().width() - margins.left() - margins.right(); }
    QPageLayout layout() const;
};

// One thing placed on a page, at page coordinates in mm from the paper's top left corner.
struct Placed {
    enum class Shape { Text, Fill, Line };
    Shape shape = Shape::Text;
    QString name;  // the item's (or, for a band's fill and lines, the band's) designer name
    QString band;
    QRectF rect;  // a text's box, a fill's area
    QLineF line;  // a line's ends
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor color;  // of the text, the fill or the line
    LineStyle lineStyle = LineStyle::Solid;
    double lineWidth = 0.2;  // mm
};

struct Page {
    int number = 0;  // from 1
    std::vector<Placed> items;

    // The texts in the order they were placed.
    QStringList texts() const;
    // The texts placed by one item (a data field gives one per row on the page).
    QList<const Placed*> textsOf(const QString& name) const;
    // The first text of that item; nullptr when it is not on the page.
    const Placed* text(const QString& name) const;
    // The lines and fills of an item or band.
    QList<const Placed*> shapesOf(const QString& name, Placed::Shape shape) const;
};

// A report laid out on pages, ready to be shown, printed or written as PDF.
struct PreparedReport {
    QString name;
    QString caption;  // what the document is called (Report::caption)
    PageSetup page;
    PreviewZoom previewZoom = PreviewZoom::WholePage;
    std::vector<Page> pages;

    int pageCount() const { return int(pages.size()); }
    // The caption, or the report's name where it has none.
    QString documentTitle() const { return caption.isEmpty() ? name : caption; }
};

}  // namespace report
