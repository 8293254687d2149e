#include "ExportProgress.h"

#include <QAbstractButton>
#include <QCoreApplication>

namespace ui {

namespace {

constexpr qint64 kFrameMs = 16;

}  // namespace

ExportProgress::ExportProgress(QAbstractButton* button, QString caption)
    : m_button(button)
    , m_caption(std::move(caption))
    , m_window(button->window())
    , m_windowWasEnabled(m_window->isEnabled())
{
    m_window->setEnabled(false);
}

ExportProgress::~ExportProgress()
{
    if (m_window)
        m_window->setEnabled(m_windowWasEnabled);
}

void ExportProgress::show(int done, int total)
{
    m_button->setText(QStringLiteral("%1 (%2 из %3)").arg(m_caption).arg(done).arg(total));
    if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < kFrameMs && done < total)
        return;
    QCoreApplication::processEvents();
    m_sinceEvents.start();
}

}  // namespace ui
