#pragma once

#include "platform/ui/Messages.h"

#include <QList>
#include <QQueue>
#include <QStringList>

struct RecordedMessage {
    QString text;
    QString caption;
    ui::Icon icon;
    ui::Buttons buttons;
};

// Records every message box a test causes and answers questions from a script. A question
// nobody scripted fails the test (and is answered No).
class MessageRecorder : public ui::MessageBackend {
public:
    MessageRecorder();
    ~MessageRecorder() override;

    void answer(ui::Answer next) { m_answers.enqueue(next); }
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
    ui::MessageBackend* m_previous;
};
