#include "Preview.h"

#include "Painting.h"
#include "ReportError.h"

#include <QApplication>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace report {

namespace {

Previewer* g_previewer = nullptr;

}  // namespace

Previewer* setPreviewer(Previewer* previewer)
{
    Previewer* previous = g_previewer;
    g_previewer = previewer;
    return previous;
}

std::unique_ptr<QPrintPreviewDialog> createPreviewDialog(const PreparedReport& report, QPrinter& printer,
                                                         QWidget* parent)
{
    setUpPrinter(report, printer);
    auto dialog = std::make_unique<QPrintPreviewDialog>(&printer, parent ? parent : QApplication::activeWindow());
    dialog->setWindowTitle(report.name);
    dialog->setWindowState(dialog->windowState() | Qt::WindowMaximized);
    // The pages are painted again whenever the preview asks (zoom, printing from it).
    auto pages = std::make_shared<PreparedReport>(report);
    QPrintPreviewDialog* window = dialog.get();
    QObject::connect(window, &QPrintPreviewDialog::paintRequested, window, [pages, window](QPrinter* target) {
        // Nothing throws into the preview's event loop: a printer that refuses is said there.
        try {
            print(*pages, *target);
        } catch (const ReportError& e) {
            QMessageBox::critical(window, window->windowTitle(), e.text());
        }
    });
    if (auto* view = dialog->findChild<QPrintPreviewWidget*>()) {
        if (report.previewZoom == PreviewZoom::PageWidth)
            view->fitToWidth();
        else
            view->fitInView();
    }
    return dialog;
}

void showPreview(const PreparedReport& report)
{
    if (g_previewer) {
        g_previewer->show(report);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    const auto dialog = createPreviewDialog(report, printer);
    dialog->exec();
}

}  // namespace report
