// Report::prepare and Preparation: the rows laid out band by band on pages, a row at a time.

#include "Expression.h"
#include "Preparation.h"
#include "Report.h"
#include "ReportError.h"
#include "Rows.h"

#include <QElapsedTimer>
#include <optional>

namespace report {

namespace {

// One item ready to print: its expression is parsed and bound once, and its font is the item's own
// or the report's, with the item's bold set over it.
struct CompiledItem {
    const Item* item = nullptr;
    std::optional<Expression> expression;  // none for a label
    QFont font;
};

// A band with its items compiled, and its child bands, which put places right below it.
struct CompiledBand {
    const Band* band = nullptr;
    std::vector<CompiledItem> items;
    std::vector<CompiledBand> children;
};

// A group's key decides where it breaks: consecutive rows with equal keys stay in one group.
struct CompiledGroup {
    const Group* group = nullptr;
    std::optional<Expression> key;  // none: the whole report is one group
    std::optional<CompiledBand> header;
    std::optional<CompiledBand> footer;
};

// Reset marks for SumSlot: kWholeReport matches no group index, so such a sum runs over every row;
// kNoSums only makes compileExpression refuse sum terms.
constexpr int kWholeReport = -1;
constexpr int kNoSums = -2;  // a group's expression: sums make no sense there

// A running sum of one sum(...) term.
struct SumSlot {
    const Expression* expression = nullptr;
    int index = 0;                  // the term within its expression
    // openGroups zeroes the total each time this group opens; a group footer's sums use their own
    // group, so they total that group's rows.
    int resetGroup = kWholeReport;  // or the group whose start restarts it
    // Becomes undefined for good once any row gives an undefined argument, since accumulate skips
    // undefined totals.
    Value total = Value::number(0);
};

}  // namespace

// Lays out a report a row at a time: the constructor compiles every text and opens the first page,
// and each step adds one row to the pages, with the footers and headers its key changes call for.
// As a Scope it gives expressions the current row's fields, the page number and the sum totals.
class Layout : public Scope {
public:
    // Compiles the report's texts and starts the first page.
    Layout(const Report& report, const Rows& rows);

    // Lays out the next row (the ending after the last); false when everything is laid out.
    bool step();
    bool finished() const { return m_finished; }
    // The pages so far; the last one is still being filled until everything is laid out.
    PreparedReport& prepared() { return m_prepared; }
    // The last page counts only once layout has finished, because a later row or the page footer
    // may still be added to it.
    int completePages() const { return int(m_pages.size()) - (m_finished ? 0 : 1); }

    // Row -1, as in a report without rows, gives an empty QVariant for every field.
    QVariant field(int column) const override { return m_row >= 0 ? m_rows.value(m_row, column) : QVariant(); }
    int pageNumber() const override { return m_pages.empty() ? 1 : m_pages.back().number; }
    Value sum(int slot) const override { return m_slots.at(slot).total; }

private:
    [[noreturn]] void fail(const QString& where, const ReportError& e) const
    {
        // Prefixes the report's name, when it has one, and the place, so the message says where
        // the expression failed.
        const QString report = m_report.name.isEmpty() ? QString() : QStringLiteral("Отчёт «%1», ").arg(m_report.name);
        throw ReportError(report + where + QStringLiteral(": ") + e.text());
    }
    Expression compileExpression(const QString& text, bool isField, const QString& where, int resetGroup);
    std::optional<CompiledBand> compileBand(const Band* band, int resetGroup);
    void compile();

    double heightOf(const std::optional<CompiledBand>& b) const { return b ? b->band->totalHeight() : 0; }
    double limit() const;
    void startPage();
    void finishPage();
    // Prints a band (and its children) where the page goes on, on a new page when the page
    // holds something already and `needed` mm (at least the band's own height) do not fit.
    void print(const std::optional<CompiledBand>& band, double needed = 0);
    void put(const CompiledBand& band, double y);
    void addLines(const Frame& frame, const QRectF& area, const QString& name, const QString& band);

    QString keyOf(int group, int row);
    void openGroups(int from, int row);
    void closeGroups(int downTo, int lastRow);
    void accumulate();

    const Report& m_report;
    const Rows& m_rows;
    PreparedReport m_prepared;  // its pages are m_pages
    int m_nextRow = 0;
    bool m_finished = false;

    std::optional<CompiledBand> m_title, m_pageHeader, m_detail, m_summary, m_pageFooter;
    std::vector<CompiledGroup> m_groups;
    std::vector<SumSlot> m_slots;

    std::vector<Page>& m_pages = m_prepared.pages;
    double m_y = 0;
    double m_contentTop = 0;  // where the page's own content begins, below the repeated bands
    int m_row = -1;           // the row expressions read; -1 none
    int m_open = 0;           // groups open, outer first
    int m_groupCount = 0;     // groups that print: without rows, only those that hold the whole report
};

// ---- compiling --------------------------------------------------------------------------------

Expression Layout::compileExpression(const QString& text, bool isField, const QString& where, int resetGroup)
{
    try {
        Expression e = isField ? Expression::ofField(text) : Expression::parse(text);
        // Binding resolves names to column numbers and numbers the expression's sum terms from the
        // current count of slots, so the slots pushed below line up with those numbers.
        e.bind([this](const QString& name) { return m_rows.columnOf(name); }, m_report.dataName, int(m_slots.size()));
        if (resetGroup == kNoSums && e.sumCount() > 0)
            throw ReportError(QStringLiteral("Выражение «%1»: sum здесь не к месту.").arg(text));
        for (int i = 0; i < e.sumCount(); ++i)
            m_slots.push_back({nullptr, i, resetGroup});
        return e;
    } catch (const ReportError& e) {
        fail(where, e);
    }
}

std::optional<CompiledBand> Layout::compileBand(const Band* band, int resetGroup)
{
    if (!band)
        return std::nullopt;
    CompiledBand compiled;
    compiled.band = band;
    for (const auto& item : band->items()) {
        CompiledItem ci;
        ci.item = item.get();
        ci.font = item->font.value_or(m_report.font);
        if (item->bold)
            ci.font.setBold(*item->bold);
        if (item->kind != Item::Kind::Label) {
            ci.expression = compileExpression(item->text, item->kind == Item::Kind::Field,
                                              QStringLiteral("«%1»").arg(item->name), resetGroup);
        }
        compiled.items.push_back(std::move(ci));
    }
    for (const auto& child : band->children())
        compiled.children.push_back(*compileBand(child.get(), resetGroup));
    return compiled;
}

void Layout::compile()
{
    m_title = compileBand(m_report.titleBand(), kWholeReport);
    m_pageHeader = compileBand(m_report.pageHeaderBand(), kWholeReport);
    for (const auto& group : m_report.groups()) {
        CompiledGroup g;
        g.group = group.get();
        // A blank expression leaves the key empty, which keyOf reads as the same key for every
        // row.
        if (!group->expression.trimmed().isEmpty())
            g.key = compileExpression(group->expression, false, QStringLiteral("группа «%1»").arg(group->header.name),
                                      kNoSums);
        m_groups.push_back(std::move(g));
    }
    // Bands are compiled only after m_groups is complete, so no later push_back moves them; a
    // header's sums run over the whole report, a footer's restart with its group.
    for (size_t i = 0; i < m_groups.size(); ++i) {
        m_groups[i].header = compileBand(&m_groups[i].group->header, kWholeReport);
        m_groups[i].footer = compileBand(&m_groups[i].group->footer, int(i));
    }
    m_detail = compileBand(m_report.detailBand(), kWholeReport);
    m_summary = compileBand(m_report.summaryBand(), kWholeReport);
    m_pageFooter = compileBand(m_report.pageFooterBand(), kWholeReport);

    // The slots were numbered as the expressions were bound; now that the compiled bands stay
    // where they are, each slot learns its expression.
    std::vector<const CompiledBand*> all;
    // The lambda passes itself in to recurse, as a lambda cannot name itself.
    const auto collect = [&all](const CompiledBand& band, const auto& self) -> void {
        all.push_back(&band);
        for (const CompiledBand& child : band.children)
            self(child, self);
    };
    for (const auto* band : {&m_title, &m_pageHeader, &m_detail, &m_summary, &m_pageFooter})
        if (*band)
            collect(**band, collect);
    for (const CompiledGroup& g : m_groups) {
        if (g.header)
            collect(*g.header, collect);
        if (g.footer)
            collect(*g.footer, collect);
    }
    for (const CompiledBand* band : all)
        for (const CompiledItem& ci : band->items)
            if (ci.expression)
                for (int i = 0; i < ci.expression->sumCount(); ++i)
                    m_slots[ci.expression->sumSlot(i)].expression = &*ci.expression;
}

// ---- pages ------------------------------------------------------------------------------------

double Layout::limit() const
{
    // The lowest y content may reach: on A4 portrait (297 mm), with a 10 mm bottom margin and a 15
    // mm page footer, it is 272.
    return m_report.page.paperSize().height() - m_report.page.margins.bottom() - heightOf(m_pageFooter);
}

void Layout::startPage()
{
    // The footer of the page being left is put before the new page is pushed.
    if (!m_pages.empty())
        finishPage();
    Page page;
    page.number = int(m_pages.size()) + 1;
    m_pages.push_back(std::move(page));
    m_y = m_report.page.margins.top();
    if (m_pageHeader)
        put(*m_pageHeader, m_y);
    // The title goes only on the first page, below the page header.
    if (m_pages.size() == 1 && m_title)
        put(*m_title, m_y);
    // From the second page on, the headers of open groups that ask for it are repeated, outer
    // first.
    if (m_pages.size() > 1) {
        for (int g = 0; g < m_open; ++g)
            if (m_groups[g].group->repeatOnNewPage && m_groups[g].header)
                put(*m_groups[g].header, m_y);
    }
    m_contentTop = m_y;
}

void Layout::finishPage()
{
    if (m_pageFooter)
        put(*m_pageFooter, limit());
}

void Layout::print(const std::optional<CompiledBand>& band, double needed)
{
    if (!band)
        return;
    const double height = std::max(needed, band->band->totalHeight());
    // A band taller than a whole page goes where it is rather than on an endless run of pages.
    if (m_y + height > limit() + 1e-9 && m_y > m_contentTop + 1e-9)
        startPage();
    put(*band, m_y);
}

void Layout::put(const CompiledBand& compiled, double y)
{
    const Band& band = *compiled.band;
    const double left = m_report.page.margins.left();
    const QRectF area(left, y, m_report.page.bandWidth(), band.height);
    Page& page = m_pages.back();
    // The band's fill goes first so its items draw over it; each item's fill likewise precedes its
    // text, and frame lines come after.
    if (band.background.isValid()) {
        Placed fill;
        fill.shape = Placed::Shape::Fill;
        fill.name = fill.band = band.name;
        fill.rect = area;
        fill.color = band.background;
        page.items.push_back(fill);
    }
    for (const CompiledItem& ci : compiled.items) {
        const Item& item = *ci.item;
        const QRectF rect = item.rect.translated(left, y);
        if (item.background.isValid()) {
            Placed fill;
            fill.shape = Placed::Shape::Fill;
            fill.name = item.name;
            fill.band = band.name;
            fill.rect = rect;
            fill.color = item.background;
            page.items.push_back(fill);
        }
        Placed text;
        text.shape = Placed::Shape::Text;
        text.name = item.name;
        text.band = band.name;
        text.rect = rect;
        // Labels print their text as written; other items evaluate their expression against the
        // current row and format the value with the item's mask.
        text.text = ci.expression ? ci.expression->evaluate(*this).display(item.mask) : item.text;
        text.font = ci.font;
        text.alignment = item.alignment;
        text.color = item.color;
        page.items.push_back(text);
        addLines(item.frame, rect, item.name, band.name);
    }
    addLines(band.frame, area, band.name, band.name);
    // Children are placed below the band, each advancing m_y in turn.
    m_y = y + band.height;
    for (const CompiledBand& child : compiled.children)
        put(child, m_y);
}

void Layout::addLines(const Frame& frame, const QRectF& area, const QString& name, const QString& band)
{
    // Each edge whose bit is set in frame.edges becomes its own Line, so a fully framed box gives
    // four.
    const std::pair<int, QLineF> edges[] = {
        {Frame::Top, QLineF(area.topLeft(), area.topRight())},
        {Frame::Bottom, QLineF(area.bottomLeft(), area.bottomRight())},
        {Frame::Left, QLineF(area.topLeft(), area.bottomLeft())},
        {Frame::Right, QLineF(area.topRight(), area.bottomRight())},
    };
    for (const auto& [edge, line] : edges) {
        if (!(frame.edges & edge))
            continue;
        Placed p;
        p.shape = Placed::Shape::Line;
        p.name = name;
        p.band = band;
        p.line = line;
        p.color = frame.color;
        p.lineStyle = frame.style;
        p.lineWidth = frame.width;
        m_pages.back().items.push_back(p);
    }
}

// ---- groups and sums --------------------------------------------------------------------------

QString Layout::keyOf(int group, int row)
{
    const CompiledGroup& g = m_groups[group];
    if (!g.key)
        return QString();
    // Side effect: m_row moves to the row whose key is read, so callers set m_row again before
    // printing.
    m_row = row;
    const Value v = g.key->evaluate(*this);
    // The value's kind is part of the key, so a number 1 and a text "1" count as different groups.
    return QString::number(int(v.kind())) + QLatin1Char(':') + v.display();
}

void Layout::openGroups(int from, int row)
{
    m_row = row;
    // Example: with headers of 8 and 6 mm above a 5 mm detail, the first header asks for 19 mm and
    // the second for 11, so neither is left at a page's foot without its detail.
    double needed = heightOf(m_detail);
    for (int g = from; g < m_groupCount; ++g)
        needed += heightOf(m_groups[g].header);
    for (int g = from; g < m_groupCount; ++g) {
        // Sums that restart with this group are zeroed before its header prints.
        for (SumSlot& slot : m_slots)
            if (slot.resetGroup == g)
                slot.total = Value::number(0);
        // m_open stays at g while the header prints, so a page break there repeats only the outer
        // groups' headers and not this one.
        m_open = g;
        // A header never stands alone at the foot of a page: it goes over with the bands below it.
        print(m_groups[g].header, needed);
        needed -= heightOf(m_groups[g].header);
        m_open = g + 1;
    }
}

void Layout::closeGroups(int downTo, int lastRow)
{
    // Footers read the last row of the group that ends, not the row that starts the next one.
    m_row = lastRow;
    for (int g = m_open - 1; g >= downTo; --g) {
        // m_open drops only after the footer prints, so a break inside it also repeats the header
        // of the group being closed.
        print(m_groups[g].footer);
        m_open = g;
    }
}

void Layout::accumulate()
{
    for (SumSlot& slot : m_slots) {
        if (slot.total.isUndefined())
            continue;
        const Value v = slot.expression->evaluateSumArgument(slot.index, *this);
        if (v.isUndefined()) {
            slot.total = v;
        } else if (v.isNumber()) {
            slot.total = Value::number(slot.total.asNumber() + v.asNumber());
        } else if (v.isText()) {
            // Text that parses as a number after trimming adds to the sum, so " 12.5 " adds 12.5;
            // other text leaves the total unchanged.
            bool ok = false;
            const double d = v.asText().trimmed().toDouble(&ok);
            if (ok)
                slot.total = Value::number(slot.total.asNumber() + d);
        }
    }
}

Layout::Layout(const Report& report, const Rows& rows) : m_report(report), m_rows(rows)
{
    m_prepared.name = report.name;
    m_prepared.caption = report.caption;
    m_prepared.page = report.page;
    m_prepared.previewZoom = report.previewZoom;
    compile();
    // With rows, every group takes part.
    m_groupCount = int(m_groups.size());
    startPage();
    if (m_rows.rowCount() == 0) {
        // Without rows only the groups that hold the whole report print, outer ones first.
        int whole = 0;
        // Only the leading groups without a key are kept: counting stops at the first group with a
        // key, so it and every group inside it stay closed.
        while (whole < int(m_groups.size()) && !m_groups[whole].key)
            ++whole;
        m_groupCount = whole;
        // Row -1: the headers print with every field empty.
        openGroups(0, -1);
    }
}

bool Layout::step()
{
    if (m_finished)
        return false;
    const int rows = m_rows.rowCount();
    if (m_nextRow < rows) {
        const int row = m_nextRow++;
        int level = 0;
        // The first row opens every group. A later one finds the outermost group whose key differs
        // from the previous row's. It closes that group and the inner ones, then reopens them from
        // there. With no key change, level stays m_groupCount and nothing closes or opens.
        if (row > 0) {
            level = m_groupCount;
            for (int g = 0; g < m_groupCount; ++g) {
                if (keyOf(g, row) != keyOf(g, row - 1)) {
                    level = g;
                    break;
                }
            }
            closeGroups(level, row - 1);
        }
        openGroups(level, row);
        // keyOf moved m_row while comparing keys, so it is set back before the sums and the detail
        // read it.
        m_row = row;
        accumulate();
        print(m_detail);
        return true;
    }
    // After the last row every group closes, the summary reads the last row, and the final page
    // gets its footer; with no rows this closes the groups the constructor opened.
    closeGroups(0, rows - 1);
    m_row = rows - 1;
    print(m_summary);
    finishPage();
    m_finished = true;
    return false;
}

// ---- preparation ------------------------------------------------------------------------------

Preparation::Preparation(const Report& report, const Rows& rows) : m_layout(std::make_unique<Layout>(report, rows))
{}

Preparation::Preparation(const Report& report, const db::Dataset& data)
    : m_ownRows(std::make_unique<DatasetRows>(data)), m_layout(std::make_unique<Layout>(report, *m_ownRows))
{}

Preparation::~Preparation() = default;

bool Preparation::finished() const
{
    return m_layout->finished();
}

int Preparation::pageCount() const
{
    return m_layout->completePages();
}

const Page& Preparation::page(int index)
{
    // Steps until index + 1 pages are complete or layout ends; at() throws std::out_of_range for
    // an index past the last page.
    prepareUntil(index + 1);
    return m_layout->prepared().pages.at(index);
}

void Preparation::prepareUntil(int pages)
{
    // Each step adds a row, so the loop stops at the first row that brings the count of complete
    // pages up to the one wanted.
    while (m_layout->completePages() < pages && m_layout->step()) {
    }
}

bool Preparation::prepareFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // The clock is read every few rows: a row takes microseconds.
    while (!m_layout->finished()) {
        for (int i = 0; i < 16 && m_layout->step(); ++i) {
        }
        if (timer.elapsed() >= milliseconds)
            break;
    }
    // True when the time ran out before the layout finished.
    return !m_layout->finished();
}

const PreparedReport& Preparation::sofar() const
{
    return m_layout->prepared();
}

const PreparedReport& Preparation::finish()
{
    while (m_layout->step()) {
    }
    return m_layout->prepared();
}

PreparedReport Preparation::takeAll()
{
    finish();
    // The prepared report is moved out, leaving the Layout's own copy in a moved-from state.
    return std::move(m_layout->prepared());
}

PreparedReport Report::prepare(const Rows& rows) const
{
    // Lays out every row at once through a temporary Preparation.
    return Preparation(*this, rows).takeAll();
}

}  // namespace report
