#pragma once

// The print preview as the user meets it, timed: the window the program shows, opened on the
// report as the program opens it, until its first page is painted on the screen; then "Сохранить
// PDF" (Ctrl+S) with the file dialog answered at once, until the file is written. Started just
// before the button is pressed, so the first figure covers the query and the first page too.

#include "platform/report/PageView.h"
#include "platform/report/Painting.h"
#include "platform/report/Preparation.h"
#include "platform/report/Preview.h"
#include "platform/report/PreviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace bench {

class PreviewStopwatch : public report::Previewer {
public:
    explicit PreviewStopwatch(QString pdfPath) : m_path(std::move(pdfPath)), m_previous(report::setPreviewer(this)) {}
    ~PreviewStopwatch() override { report::setPreviewer(m_previous); }
    PreviewStopwatch(const PreviewStopwatch&) = delete;
    PreviewStopwatch& operator=(const PreviewStopwatch&) = delete;

    // Call right before pressing the button.
    void start() { m_clock.start(); }

    void show(report::Preparation& preparation) override
    {
        report::PreviewWindow window(preparation, QApplication::activeWindow());
        bool painted = false;
        QEventLoop loop;
        QObject::connect(window.view(), &report::PageView::pagePainted, &loop, [&](int page) {
            if (page == 0 && !painted) {
                painted = true;
                loop.quit();
            }
        });
        window.showMaximizedOnScreen();
        window.show();
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        firstPageMs.push_back(painted ? double(m_clock.nsecsElapsed()) / 1e6 : -1);

        window.setFileChooser([this](const QString&) { return m_path; });
        QFile::remove(m_path);
        QElapsedTimer save;
        save.start();
        window.SaveAction->trigger();
        savedMs.push_back(QFileInfo(m_path).size() > 0 ? double(save.nsecsElapsed()) / 1e6 : -1);
        pageCount = preparation.pageCount();
        window.close();
    }

    // The median of the runs so far.
    static double median(std::vector<double> times)
    {
        if (times.empty())
            return -1;
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }

    std::vector<double> firstPageMs;
    std::vector<double> savedMs;
    int pageCount = 0;

private:
    QString m_path;
    report::Previewer* m_previous;
    QElapsedTimer m_clock;
};

// The pages painted into a PDF file by Qt's own PDF engine at the printer's resolution: what
// printing into a file made before the preview saved through the engine's writer.
inline void paintAsQtPdf(const report::PreparedReport& pages, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(pages.page.layout());
    QPainter painter(&writer);
    for (int i = 0; i < pages.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        report::paintPage(painter, pages.pages[size_t(i)], writer.resolution());
    }
}

}  // namespace bench
