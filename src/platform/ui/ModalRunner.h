#pragma once

#include <QList>

namespace ui {

class Form;

// How a modal showing runs: the dialog's own event loop in the program, a script in tests.
// run() returns once the form has been closed.
class ModalBackend {
public:
    virtual ~ModalBackend() = default;
    virtual void run(Form& form) = 0;
};

class ModalRunner {
public:
    static int showModal(Form& form);
    // Shows the program's main window (not modal) and activates it.
    static void showMain(Form& form);
    static void closeMain(Form& form);
    // A form being destroyed leaves the stack.
    static void forget(Form& form);

    // Replaces the backend (tests); nullptr restores the event loop. Returns the previous one.
    static ModalBackend* setBackend(ModalBackend* backend);

    // Forms being shown, the main window first, the top modal form last.
    static const QList<Form*>& stack();
};

}  // namespace ui
