/*
 * Gives the report model its behaviour: paper size from the page setup, lookups of placed shapes
 * on a prepared page, chainable item setters, bands that own their items and child bands, and a
 * report whose bands are made on first access. Items and bands are held through unique_ptr, so the
 * references the add methods return stay valid while more are added. Lookup by name walks the
 * bands and returns the first match.
 */
#include "Report.h"

#include "Rows.h"

namespace report {

// ---- page setup and pages ---------------------------------------------------------------------

QSizeF PageSetup::paperSize() const
{
    // The size is taken as portrait; landscape swaps the sides, so A4's 210 × 297 mm becomes 297 ×
    // 210 mm.
    const QSizeF portrait = QPageSize(size).size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

QPageLayout PageSetup::layout() const
{
    // The pages carry the margins already: the printer draws from the paper's corner.
    return QPageLayout(QPageSize(size), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QStringList Page::texts() const
{
    // Only text shapes, in the order they were placed on the page.
    QStringList result;
    for (const Placed& p : items)
        if (p.shape == Placed::Shape::Text)
            result << p.text;
    return result;
}

QList<const Placed*> Page::textsOf(const QString& name) const
{
    return shapesOf(name, Placed::Shape::Text);
}

const Placed* Page::text(const QString& name) const
{
    // The first text with that name, or nullptr; the pointers these lookups return point into the
    // page's own items.
    for (const Placed& p : items)
        if (p.shape == Placed::Shape::Text && p.name == name)
            return &p;
    return nullptr;
}

QList<const Placed*> Page::shapesOf(const QString& name, Placed::Shape shape) const
{
    QList<const Placed*> result;
    for (const Placed& p : items)
        if (p.shape == shape && p.name == name)
            result << &p;
    return result;
}

// ---- items -----------------------------------------------------------------------------------

Item& Item::setText(const QString& t)
{
    // Each setter returns the item, so calls chain, as in addLabel(…).setBold().setFrame(…).
    text = t;
    return *this;
}

Item& Item::setMask(const QString& m)
{
    mask = m;
    return *this;
}

Item& Item::setAlignment(Qt::Alignment a)
{
    alignment = a;
    return *this;
}

Item& Item::setFont(const QFont& f)
{
    font = f;
    return *this;
}

Item& Item::setBold(bool b)
{
    bold = b;
    return *this;
}

Item& Item::setColor(const QColor& c)
{
    color = c;
    return *this;
}

Item& Item::setBackground(const QColor& c)
{
    background = c;
    return *this;
}

Item& Item::setFrame(const Frame& f)
{
    frame = f;
    return *this;
}

// ---- bands ------------------------------------------------------------------------------------

Item& Band::add(Item::Kind kind, const QString& name, const QString& text, const QRectF& rect)
{
    auto item = std::make_unique<Item>();
    item->kind = kind;
    item->name = name;
    item->text = text;
    item->rect = rect;
    m_items.push_back(std::move(item));
    return *m_items.back();
}

Item& Band::addLabel(const QString& name, const QString& text, const QRectF& rect)
{
    return add(Item::Kind::Label, name, text, rect);
}

Item& Band::addField(const QString& name, const QString& field, const QRectF& rect)
{
    return add(Item::Kind::Field, name, field, rect);
}

Item& Band::addExpression(const QString& name, const QString& expression, const QRectF& rect)
{
    return add(Item::Kind::Expression, name, expression, rect);
}

Band& Band::addChild(const QString& name)
{
    m_children.push_back(std::make_unique<Band>(name));
    return *m_children.back();
}

// Searches this band's own items before its children, depth first; with duplicate names the first
// one found wins.
Item* Band::item(const QString& name) const
{
    for (const auto& i : m_items)
        if (i->name == name)
            return i.get();
    for (const auto& child : m_children)
        if (Item* found = child->item(name))
            return found;
    return nullptr;
}

double Band::totalHeight() const
{
    // Adds every descendant's height: a 10 mm band with a 5 mm child that has a 3 mm child of its
    // own totals 18 mm.
    double h = height;
    for (const auto& child : m_children)
        h += child->totalHeight();
    return h;
}

// ---- the report -------------------------------------------------------------------------------

namespace {

// Makes the band with its fixed name on first request and returns the same one afterwards, so the
// const accessors give nullptr only for bands never asked for.
Band& ensure(std::unique_ptr<Band>& band, const QString& name)
{
    if (!band)
        band = std::make_unique<Band>(name);
    return *band;
}

}  // namespace

Band& Report::title()
{
    return ensure(m_title, QStringLiteral("Title"));
}

Band& Report::pageHeader()
{
    return ensure(m_pageHeader, QStringLiteral("PageHeader"));
}

Group& Report::addGroup(const QString& name, const QString& expression)
{
    m_groups.push_back(std::make_unique<Group>(expression, name));
    // The header takes the group's name through the Group constructor; the footer is named after
    // it, e.g. "Region" gives "Region footer".
    m_groups.back()->footer.name = name + QStringLiteral(" footer");
    return *m_groups.back();
}

Band& Report::detail()
{
    return ensure(m_detail, QStringLiteral("Detail"));
}

Band& Report::summary()
{
    return ensure(m_summary, QStringLiteral("Summary"));
}

Band& Report::pageFooter()
{
    return ensure(m_pageFooter, QStringLiteral("PageFooter"));
}

Item* Report::item(const QString& name) const
{
    // Searched in this order: title, page header, group headers, detail, group footers (both in
    // the order the groups were added), summary, page footer; null entries are bands never made.
    std::vector<const Band*> bands{m_title.get(), m_pageHeader.get()};
    for (const auto& g : m_groups)
        bands.push_back(&g->header);
    bands.push_back(m_detail.get());
    for (const auto& g : m_groups)
        bands.push_back(&g->footer);
    bands.push_back(m_summary.get());
    bands.push_back(m_pageFooter.get());
    for (const Band* band : bands)
        if (band)
            if (Item* found = band->item(name))
                return found;
    return nullptr;
}

PreparedReport Report::prepare(const db::Dataset& data) const
{
    // The DatasetRows made here lasts until the end of the full expression, which covers the whole
    // layout; the result comes back by value.
    return prepare(DatasetRows(data));
}

}  // namespace report
