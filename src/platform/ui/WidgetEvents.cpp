/*
 * Hooks an event filter onto a control that calls a handler through the error guard whenever an
 * event matching a test reaches that control. The hook is created as the control's child, so it is
 * destroyed together with the control. onClick and onExit differ only in the test they supply.
 */
#include "WidgetEvents.h"

#include "Guard.h"

#include <QEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QWidget>

namespace ui {

namespace {

class EventHook : public QObject {
public:
    EventHook(QWidget* control, std::function<bool(QEvent*)> matches, std::function<void()> handler)
        : QObject(control), m_matches(std::move(matches)), m_handler(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && m_matches(event))
            guarded(m_handler);
        // Returning false lets the control handle the event as usual; the hook only watches.
        return false;
    }

private:
    std::function<bool(QEvent*)> m_matches;
    std::function<void()> m_handler;
};

}  // namespace

void onClick(QWidget* control, std::function<void()> handler)
{
    new EventHook(
        control,
        [control](QEvent* event) {
            if (event->type() != QEvent::MouseButtonRelease)
                return false;
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A release outside the control's rect, after the mouse was dragged off it, is no
            // click.
            return mouse->button() == Qt::LeftButton && control->rect().contains(mouse->position().toPoint());
        },
        std::move(handler));
}

void onExit(QWidget* control, std::function<void()> handler)
{
    new EventHook(
        control,
        [](QEvent* event) {
            if (event->type() != QEvent::FocusOut)
                return false;
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Losing the focus because the window was deactivated or a popup opened does not count
            // as leaving.
            return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        },
        std::move(handler));
}

}  // namespace ui
