#pragma once

#include "Pages.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Dataset;
}

namespace report {

class Rows;

// Lines along the edges of a band or an item.
struct Frame {
    enum Edge { Top = 1, Bottom = 2, Left = 4, Right = 8, All = 15 };
    int edges = 0;
    LineStyle style = LineStyle::Solid;
    QColor color = Qt::black;
    double width = 0.2;  // mm

    static Frame none() { return {}; }
    static Frame of(int edges, LineStyle style = LineStyle::Solid, const QColor& color = Qt::black)
    {
        return {edges, style, color, 0.2};
    }
};

// A text box of a band: a fixed label, a data field, or an expression. Positions and sizes are in
// millimetres from the band's top left corner.
struct Item {
    enum class Kind { Label, Field, Expression };
    Kind kind = Kind::Label;
    QString name;  // the designer's name, carried onto the pages
    QString text;  // the label's text, the field's name, or the expression
    QRectF rect;
    QString mask;  // display mask of numbers: "#0.00"; none: the general format
    Qt::Alignment alignment = Qt::AlignLeft;
    std::optional<QFont> font;  // none: the report's font
    std::optional<bool> bold;   // none: as the font is
    QColor color = Qt::black;   // of the text
    QColor background;          // invalid: none
    Frame frame;

    Item& setText(const QString& t);
    Item& setMask(const QString& m);
    Item& setAlignment(Qt::Alignment a);
    Item& setFont(const QFont& f);
    Item& setBold(bool b = true);
    Item& setColor(const QColor& c);
    Item& setBackground(const QColor& c);
    Item& setFrame(const Frame& f);
};

// A horizontal strip of the report, printed whole.
class Band {
public:
    explicit Band(const QString& name = QString()) : name(name) {}
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    QString name;
    double height = 0;  // mm
    QColor background;  // invalid: none
    Frame frame;

    Item& addLabel(const QString& name, const QString& text, const QRectF& rect);
    Item& addField(const QString& name, const QString& field, const QRectF& rect);
    Item& addExpression(const QString& name, const QString& expression, const QRectF& rect);
    // A band printed right after this one whenever this one is printed.
    Band& addChild(const QString& name);

    const std::vector<std::unique_ptr<Item>>& items() const { return m_items; }
    const std::vector<std::unique_ptr<Band>>& children() const { return m_children; }
    Item* item(const QString& name) const;
    // The band with its children, as tall as they print together.
    double totalHeight() const;

private:
    Item& add(Item::Kind kind, const QString& name, const QString& text, const QRectF& rect);

    std::vector<std::unique_ptr<Item>> m_items;
    std::vector<std::unique_ptr<Band>> m_children;
};

// Rows that share the value of the group's expression form a group: its header prints before
// them, its footer after them, and the sums of its footer cover them only. A group without an
// expression holds the whole report (its header prints once at the start, its footer once at
// the end, even without rows).
struct Group {
    explicit Group(const QString& expression, const QString& name) : expression(expression), header(name) {}
    QString expression;
    bool repeatOnNewPage = false;  // the header again at the top of every new page
    Band header;
    Band footer;
};

// A banded report: page setup, bands in print order, and the font of items without one.
//   page header (every page), title (first page), group headers (outer first), detail (one per
//   row), group footers (inner first), summary (once at the end), page footer (foot of every page).
// Sums in a group footer restart with each group; sums anywhere else run over the whole report.
class Report {
public:
    explicit Report(const QString& name = QString()) : name(name) {}
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString name;
    // What the document is called, as the window that prints it says: the preview's caption, the
    // PDF's title and the name its file is offered under (the report's name when empty).
    QString caption;
    PageSetup page;
    QFont font{QStringLiteral("Arial"), 10};
    PreviewZoom previewZoom = PreviewZoom::WholePage;
    // The name field names may carry in expressions ("t_Report.fio").
    QString dataName;

    Band& title();
    Band& pageHeader();
    Group& addGroup(const QString& name, const QString& expression = QString());
    Band& detail();
    Band& summary();
    Band& pageFooter();

    const Band* titleBand() const { return m_title.get(); }
    const Band* pageHeaderBand() const { return m_pageHeader.get(); }
    const std::vector<std::unique_ptr<Group>>& groups() const { return m_groups; }
    const Band* detailBand() const { return m_detail.get(); }
    const Band* summaryBand() const { return m_summary.get(); }
    const Band* pageFooterBand() const { return m_pageFooter.get(); }

    // The item of that name in any band; nullptr when there is none.
    Item* item(const QString& name) const;

    // Lays the rows out on pages. A report prints even without rows. Throws ReportError (an
    // expression that does not parse, a field the rows do not have) before any page is made.
    PreparedReport prepare(const Rows& rows) const;
    PreparedReport prepare(const db::Dataset& data) const;

private:
    std::unique_ptr<Band> m_title;
    std::unique_ptr<Band> m_pageHeader;
    std::vector<std::unique_ptr<Group>> m_groups;
    std::unique_ptr<Band> m_detail;
    std::unique_ptr<Band> m_summary;
    std::unique_ptr<Band> m_pageFooter;
};

}  // namespace report
