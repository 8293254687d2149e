#pragma once

#include "platform/ui/Messages.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>

struct RecordedMessage {
    QString text;
    QString caption;
    ui::Icon icon;
    ui::Buttons buttons;
};

// Records every message box a test causes and answers questions from a script. A question
// nobody scripted fails the test (and is answered No), and so does a message shown while the
// program's connection holds a transaction open: no copy may wait for a person to close a box.
class MessageRecorder : public ui::MessageBackend {
public:
    MessageRecorder();
    ~MessageRecorder() override;

    void answer(ui::Answer next) { m_answers.enqueue(next); }
    // Runs while the next message box is open, as the user leaves it open: another copy of the
    // program working meanwhile.
    void whileNextIsOpen(std::function<void()> action) { m_whileOpen.enqueue(std::move(action)); }
    void answerYes() { answer(ui::Answer::Yes); }
    void answerNo() { answer(ui::Answer::No); }

    const QList<RecordedMessage>& all() const { return m_messages; }
    QStringList texts() const;
    int count() const { return int(m_messages.size()); }
    const RecordedMessage& last() const { return m_messages.last(); }
    void clear() { m_messages.clear(); }
    int unansweredQuestions() const { return int(m_answers.size()); }

    ui::Answer show(const QString& text, const QString& caption, ui::Icon icon, ui::Buttons buttons) override;

private:
    QList<RecordedMessage> m_messages;
    QQueue<ui::Answer> m_answers;
    QQueue<std::function<void()>> m_whileOpen;
    ui::MessageBackend* m_previous;
};
