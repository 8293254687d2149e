/*
 * Keeps the stack of showing forms, with the main form at the bottom and modal forms pushed on
 * top. showModal pushes a form, runs it through the backend, pops it and reactivates the visible
 * form below. The backend can be swapped; by default it runs each modal form through exec.
 */
#include "ModalRunner.h"

#include "Form.h"

namespace ui {

namespace {

class EventLoopBackend : public ModalBackend {
public:
    void run(Form& form) override
    {
        form.setWindowModality(Qt::ApplicationModal);
        form.show();
        form.activate();
        // If activation already closed the form, its showing flag is cleared and exec is skipped.
        if (form.isShowing())
            form.exec();
    }
};

EventLoopBackend eventLoop;
ModalBackend* backend = &eventLoop;
QList<Form*> shown;

}  // namespace

int ModalRunner::showModal(Form& form)
{
    form.beginShowing();
    shown.append(&form);
    backend->run(form);
    // Popped before the form is hidden, so the activation below sees the form underneath as the
    // last entry.
    shown.removeAll(&form);
    form.endShowing();
    // The form underneath becomes active again, unless it has hidden itself meanwhile (the
    // login window hides while the journal is open).
    if (!shown.isEmpty() && shown.last()->isVisible())
        shown.last()->activate();
    return form.modalResult();
}

void ModalRunner::showMain(Form& form)
{
    form.beginShowing();
    shown.removeAll(&form);
    // The form is moved to the bottom of the stack, appearing there only once, so modal forms
    // shown later stack above it.
    shown.prepend(&form);
    form.show();
    form.activate();
}

void ModalRunner::closeMain(Form& form)
{
    shown.removeAll(&form);
    form.endShowing();
}

void ModalRunner::forget(Form& form)
{
    shown.removeAll(&form);
}

ModalBackend* ModalRunner::setBackend(ModalBackend* next)
{
    ModalBackend* previous = backend;
    // Null restores the event-loop backend; the previous backend is returned.
    backend = next ? next : &eventLoop;
    return previous;
}

const QList<Form*>& ModalRunner::stack()
{
    return shown;
}

}  // namespace ui
