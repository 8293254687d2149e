#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/ModalRunner.h"

#include <QQueue>
#include <QStringList>
#include <functional>

// Takes the place of the modal event loop: each ShowModal runs the next scripted step, which
// must be for that form and must close it (press a button, Close()). A form shown without a
// step, a step left open or a step never used fails the test.
class ModalScript : public ui::ModalBackend {
public:
    ModalScript();
    ~ModalScript() override;

    // What to do when the form is shown next. The form is visible and activated by then.
    void expect(ui::Form* form, std::function<void()> step);
    // Shorthand: the form is shown and closed again without touching anything.
    void expectAndClose(ui::Form* form);

    int pending() const { return int(m_steps.size()); }
    // Object names of the forms shown so far, in order.
    const QStringList& shown() const { return m_shown; }

    void run(ui::Form& form) override;

private:
    struct Step {
        ui::Form* form;
        std::function<void()> action;
    };
    QQueue<Step> m_steps;
    QStringList m_shown;
    ui::ModalBackend* m_previous;
};
