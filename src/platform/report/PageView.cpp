/*
 * Shows the prepared pages stacked vertically in a scroll area, scaled in pixels per millimetre.
 * Page positions follow from a fixed gap and the page size at the current scale. The scroll range
 * follows from how many pages the Preparation has completed. Painting asks the Preparation only
 * for the pages that meet the repainted area. A scale change reads the page in sight first and
 * scrolls back to it after the range is recomputed.
 */
#include "PageView.h"

#include "Painting.h"
#include "Preparation.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

constexpr int kGap = 12;  // px around and between the pages
// Bounds in pixels per mm that setScale and applyFit clamp the scale to.
constexpr double kSmallest = 0.5;
constexpr double kLargest = 16;

}  // namespace

PageView::PageView(Preparation& preparation, QWidget* parent) : QAbstractScrollArea(parent), m_preparation(preparation)
{
    setObjectName(QStringLiteral("PageView"));
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
    horizontalScrollBar()->setSingleStep(24);
}

QSizeF PageView::paperMm() const
{
    return m_preparation.sofar().page.paperSize();
}

QSize PageView::pageSize() const
{
    const QSizeF paper = paperMm();
    return QSize(int(std::lround(paper.width() * m_scale)), int(std::lround(paper.height() * m_scale)));
}

int PageView::pageTop(int index) const
{
    // Example: at 2 px/mm an A4 page is 594 px tall, so page index 2 starts at 12 + 2 × 606 =
    // 1224.
    return kGap + index * (pageSize().height() + kGap);
}

void PageView::setScale(double pixelsPerMm)
{
    const int current = currentPage();
    m_scale = std::clamp(pixelsPerMm, kSmallest, kLargest);
    updateRange();
    showPage(current);
    viewport()->update();
}

void PageView::setFit(Fit fit)
{
    m_fit = fit;
    applyFit();
}

void PageView::applyFit()
{
    if (m_fit == Fit::None)
        return;
    const QSizeF paper = paperMm();
    // The scroll bar a long report needs is counted in, so that the page fits beside it.
    const int width =
        viewport()->width() - (verticalScrollBar()->isVisible() ? 0 : verticalScrollBar()->sizeHint().width());
    const double byWidth = (width - 2.0 * kGap) / paper.width();
    const double byHeight = (viewport()->height() - 2.0 * kGap) / paper.height();
    const int current = currentPage();
    // Width fits the page's width alone; WholePage takes the smaller of the two factors so the
    // whole page fits.
    m_scale = std::clamp(m_fit == Fit::Width ? byWidth : std::min(byWidth, byHeight), kSmallest, kLargest);
    updateRange();
    showPage(current);
    viewport()->update();
}

int PageView::currentPage() const
{
    const int pages = std::max(1, m_preparation.pageCount());
    const int middle = verticalScrollBar()->value() + viewport()->height() / 2;
    // The point halfway down the window picks the page; shifting by half a gap splits each gap
    // between its two pages, and the result is clamped to the completed pages.
    return std::clamp((middle - kGap / 2) / (pageSize().height() + kGap), 0, pages - 1);
}

void PageView::showPage(int index)
{
    // Leaves one gap showing above the page's top edge.
    verticalScrollBar()->setValue(pageTop(std::max(0, index)) - kGap);
}

void PageView::pagesAdded()
{
    updateRange();
    viewport()->update();
}

void PageView::updateRange()
{
    const QSize page = pageSize();
    const int pages = std::max(1, m_preparation.pageCount());
    const int width = page.width() + 2 * kGap;
    // Each page takes its height plus a gap, with one more gap above the first.
    const int height = pages * (page.height() + kGap) + kGap;
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void PageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_fit != Fit::None)
        applyFit();
    else
        updateRange();
}

void PageView::scrollContentsBy(int, int)
{
    viewport()->update();
    const int current = currentPage();
    // The signal fires only when the page in sight changes, not on every scroll step.
    if (current != m_shownCurrent) {
        m_shownCurrent = current;
        emit currentPageChanged(current);
    }
}

void PageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    const QSize page = pageSize();
    const int contentWidth = page.width() + 2 * kGap;
    // A page narrower than the window is centred; otherwise it scrolls horizontally from a gap's
    // offset.
    const int left = contentWidth < viewport()->width() ? (viewport()->width() - page.width()) / 2
                                                        : kGap - horizontalScrollBar()->value();
    const int scrolled = verticalScrollBar()->value();
    // The pages are laid out in millimetres; the painter's device counts its own dots per inch,
    // by which the fonts keep their sizes, and the scale makes them the view's pixels.
    const double dotsPerInch = viewport()->logicalDpiY();
    // At 96 dpi a millimetre is about 3.78 dots, so a scale of 2 px/mm gives a factor near 0.53.
    const double toView = m_scale / (dotsPerInch / 25.4);
    const int pages = m_preparation.pageCount();
    // Starts at the first page whose slot may reach the repainted area, skipping the pages above
    // it.
    const int first = std::max(0, (event->rect().top() + scrolled - kGap) / (page.height() + kGap));
    for (int index = first; index < pages; ++index) {
        const QRect area(left, pageTop(index) - scrolled, page.width(), page.height());
        if (area.top() > event->rect().bottom())
            break;
        if (!area.intersects(event->rect()))
            continue;
        painter.fillRect(area.translated(3, 3), palette().color(QPalette::Shadow));
        painter.fillRect(area, Qt::white);
        // Save and restore keep each page's clip and transform from carrying over to the next
        // page.
        painter.save();
        painter.setClipRect(area);
        painter.translate(area.topLeft());
        painter.scale(toView, toView);
        paintPage(painter, m_preparation.page(index), dotsPerInch);
        painter.restore();
        emit pagePainted(index);
    }
}

}  // namespace report
