/*
 * Stands in for the modal loop: the constructor installs the script as backend and keeps the one
 * it replaced, run() matches each shown form against the head of the step queue, and the
 * destructor restores the old backend and fails the test for every unused step.
 */
#include "ModalScript.h"

#include <gtest/gtest.h>

namespace {

std::string nameOf(const ui::Form& form)
{
    return (form.objectName().isEmpty() ? form.windowTitle() : form.objectName()).toStdString();
}

}  // namespace

ModalScript::ModalScript() : m_previous(ui::ModalRunner::setBackend(this)) {}

ModalScript::~ModalScript()
{
    ui::ModalRunner::setBackend(m_previous);
    for (const Step& step : m_steps)
        ADD_FAILURE() << "the window " << nameOf(*step.form) << " was expected but never shown";
}

void ModalScript::expect(ui::Form* form, std::function<void()> step)
{
    m_steps.enqueue({form, std::move(step)});
}

void ModalScript::expectAndClose(ui::Form* form)
{
    expect(form, [form] { form->Close(); });
}

void ModalScript::run(ui::Form& form)
{
    m_shown << QString::fromStdString(nameOf(form));
    form.show();
    form.activate();
    // A form that closes itself while being shown or activated takes no step and consumes none,
    // though its name is still recorded.
    if (!form.isShowing())
        return;
    if (m_steps.isEmpty() || m_steps.head().form != &form) {
        ADD_FAILURE() << "unexpected window " << nameOf(form)
                      << (m_steps.isEmpty() ? std::string(" (no step left)") : " (expected " + nameOf(*m_steps.head().form) + ")");
        form.Close();
        return;
    }
    const Step step = m_steps.dequeue();
    step.action();
    // A step that leaves its form open fails the test, and the form is closed here so no window
    // stays behind.
    if (form.isShowing()) {
        ADD_FAILURE() << "the window " << nameOf(form) << " was left open by its step";
        form.Close();
    }
}
