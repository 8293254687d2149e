/*
 * Shows an export's row count in its button's caption and lets pending events run at most about
 * once per frame. For as long as the object lives, the button's window is marked busy when it is a
 * Form.
 */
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
{
    // Busy is held only for a Form window and is released on destruction.
    if (auto* form = qobject_cast<Form*>(button->window()))
        m_busy.emplace(*form);
}

ExportProgress::~ExportProgress() = default;

void ExportProgress::show(int done, int total)
{
    m_button->setText(QStringLiteral("%1 (%2 из %3)").arg(m_caption).arg(done).arg(total));
    paintAtScreenRate(done >= total);
}

void ExportProgress::showOpenEnded(int done)
{
    m_button->setText(QStringLiteral("%1 (%2 из ...)").arg(m_caption).arg(done));
    paintAtScreenRate(false);
}

void ExportProgress::paintAtScreenRate(bool last)
{
    // The timer is invalid on the first call, so events run at once; the last call always runs
    // them.
    if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < kFrameMs && !last)
        return;
    QCoreApplication::processEvents();
    m_sinceEvents.start();
}

}  // namespace ui
