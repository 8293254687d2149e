#pragma once

#include <QAbstractScrollArea>

namespace report {

class Preparation;

// The pages of a report one under the other, as far as they are laid out, painted when they come
// into sight (a report of hundreds of pages costs no more to show than its first page).
class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Fit { Width, WholePage, None };

    PageView(Preparation& preparation, QWidget* parent = nullptr);

    // Pixels per millimetre of paper.
    double scale() const { return m_scale; }
    void setScale(double pixelsPerMm);
    Fit fit() const { return m_fit; }
    void setFit(Fit fit);

    // The page in sight (from 0): the one the window's middle shows.
    int currentPage() const;
    void showPage(int index);

    // More pages were laid out: the scroll range grows.
    void pagesAdded();

signals:
    void currentPageChanged(int index);
    // A page was painted on the screen (the bench waits for the first).
    void pagePainted(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSizeF paperMm() const;
    QSize pageSize() const;
    int pageTop(int index) const;
    void updateRange();
    void applyFit();

    Preparation& m_preparation;
    double m_scale = 2;
    Fit m_fit = Fit::WholePage;
    int m_shownCurrent = -1;
};

}  // namespace report
