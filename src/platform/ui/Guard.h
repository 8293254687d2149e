#pragma once

#include "platform/data/DbError.h"
#include "platform/ui/Messages.h"

#include <QObject>
#include <exception>
#include <functional>
#include <utility>

namespace ui {

// Runs a handler; an error stops it there and shows the standard error box with its text.
// Nothing throws into the Qt event loop. Returns false when the handler failed.
template <class F>
bool guarded(F&& handler)
{
    try {
        std::forward<F>(handler)();
        return true;
    } catch (const db::DbError& e) {
        showApplicationError(e.text());
    } catch (const std::exception& e) {
        showApplicationError(QString::fromUtf8(e.what()));
    }
    return false;
}

// Connects a signal to a handler of the window through the guard. The signal's arguments are
// dropped: handlers read what they need from the controls.
template <class Sender, class Signal, class Receiver>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, Receiver* receiver, void (Receiver::*handler)())
{
    return QObject::connect(sender, signal, receiver, [receiver, handler] { guarded([&] { (receiver->*handler)(); }); });
}

template <class Sender, class Signal, class Fn>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, QObject* context, Fn fn)
{
    return QObject::connect(sender, signal, context, [fn] { guarded(fn); });
}

}  // namespace ui
