#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace ui {

class Form;

// Work a window does by itself, not at its user's word: keeping itself current with what other
// users changed. It is done at once while the window is free — shown, with no other window or
// message over it, not busy, no row of its grids being edited, and the program ready for it —
// and otherwise once the window is free again, never in the middle of what the user started;
// asked for again meanwhile, it is still done once. A window that is not shown drops it: it
// reads anew when it is shown.
//
// The work runs from the event loop. An error in it is no user's action: it is not shown (the
// window stays as it was, and the user's next action meets the error if it lasts). Work that met
// a lost connection is done again once the connection is back.
class WhenFree : public QObject {
    Q_OBJECT
public:
    WhenFree(Form& form, std::function<void()> work, QObject* parent = nullptr);

    void request();
    bool pending() const { return m_pending; }

    // Whether a window is free for such work now.
    static bool isFree(const Form& form);
    // What the program adds to a window's own freedom: its connection to be usable without a word
    // to the user (not lost, no transaction open). Until it holds, the work waits.
    static void setReady(std::function<bool()> ready);

private:
    void tryNow();

    Form& m_form;
    std::function<void()> m_work;
    bool m_pending = false;
    QTimer m_retry;
};

}  // namespace ui
