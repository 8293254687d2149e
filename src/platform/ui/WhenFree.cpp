#include "WhenFree.h"

#include "DbGrid.h"
#include "Form.h"
#include "Messages.h"
#include "ModalRunner.h"
#include "platform/data/DbError.h"

#include <QtGlobal>
#include <exception>

namespace ui {

namespace {

// How often a window with work waiting looks whether it is free, while nothing would say so: a
// message closing, a row stored, the program's connection free again.
constexpr int kRetryMs = 100;

std::function<bool()>& programReady()
{
    static std::function<bool()> ready;
    return ready;
}

}  // namespace

WhenFree::WhenFree(Form& form, std::function<void()> work, QObject* parent)
    : QObject(parent), m_form(form), m_work(std::move(work))
{
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &WhenFree::tryNow);
    // Queued: the window is freed in the middle of the handler that freed it.
    connect(&form, &Form::freed, this, &WhenFree::tryNow, Qt::QueuedConnection);
}

void WhenFree::setReady(std::function<bool()> ready)
{
    programReady() = std::move(ready);
}

bool WhenFree::isFree(const Form& form)
{
    if (!form.isShowing() || !form.isVisible() || form.isBusy() || messageOpen())
        return false;
    const QList<Form*>& shown = ModalRunner::stack();
    if (shown.isEmpty() || shown.last() != &form)
        return false;
    for (const DbGrid* grid : form.findChildren<DbGrid*>()) {
        const db::Dataset* rows = grid->dataset();
        if (grid->cellEditor() || (rows && rows->active() && rows->state() != db::Dataset::State::Browse))
            return false;
    }
    return !programReady() || programReady()();
}

void WhenFree::request()
{
    if (!m_form.isShowing())
        return;
    m_pending = true;
    tryNow();
}

void WhenFree::tryNow()
{
    if (!m_pending)
        return;
    if (!m_form.isShowing()) {
        m_pending = false;
        m_retry.stop();
        return;
    }
    if (!isFree(m_form)) {
        // A window under another, or busy, hears when that ends (Form::freed): no need to look.
        const QList<Form*>& shown = ModalRunner::stack();
        const bool told = m_form.isBusy() || shown.isEmpty() || shown.last() != &m_form;
        if (told)
            m_retry.stop();
        else if (!m_retry.isActive())
            m_retry.start();
        return;
    }
    m_pending = false;
    m_retry.stop();
    try {
        m_work();
    } catch (const db::ConnectionLost&) {
        // Done again once the connection is back (the program's readiness waits for that).
        m_pending = true;
        m_retry.start();
    } catch (const std::exception& e) {
        qWarning("A window could not bring itself up to date: %s", e.what());
    }
}

}  // namespace ui
