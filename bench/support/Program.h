#pragma once

// The program on the bench's workshop, as after start-up and login: the data module connected,
// every window created, the journal's lists set to show every record. Messages are answered No
// and counted instead of shown.

#include "platform/ui/Messages.h"
#include "platform/ui/ModalRunner.h"

#include <QHash>
#include <QStringList>
#include <functional>

namespace bench {

class Program : public ui::MessageBackend {
public:
    Program();
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    ui::Answer show(const QString& text, const QString& caption, ui::Icon icon, ui::Buttons buttons) override;
    // The messages shown so far.
    const QStringList& messages() const { return m_messages; }

private:
    QStringList m_messages;
    ui::MessageBackend* m_previous;
};

// Modal windows as a user meets them: shown, painted, given the step set for them (if any), closed.
class Modal : public ui::ModalBackend {
public:
    Modal();
    ~Modal() override;
    Modal(const Modal&) = delete;
    Modal& operator=(const Modal&) = delete;

    void onShown(ui::Form* form, std::function<void()> step) { m_steps.insert(form, std::move(step)); }
    void run(ui::Form& form) override;
    // Object names of the windows shown so far, in order.
    const QStringList& shown() const { return m_shown; }

private:
    QHash<ui::Form*, std::function<void()>> m_steps;
    QStringList m_shown;
    ui::ModalBackend* m_previous;
};

// The resident and the peak memory of this process, in MiB.
double residentMiB();
double peakMiB();

}  // namespace bench
