/*
 * Sends showPreview to a replaceable previewer kept in one global pointer; without one set, opens
 * the modal preview window and returns when the user closes it.
 */
#include "Preview.h"

#include "Preparation.h"
#include "PreviewWindow.h"

#include <QApplication>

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

void showPreview(Preparation& preparation)
{
    if (g_previewer) {
        g_previewer->show(preparation);
        return;
    }
    PreviewWindow window(preparation, QApplication::activeWindow());
    window.showMaximizedOnScreen();
    window.exec();
}

}  // namespace report
