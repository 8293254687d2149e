/*
 * Records every message the program shows, answers for the user from a queue, and puts back the
 * previous backend when destroyed.
 */
#include "MessageRecorder.h"

#include "base/Unit6.h"

#include <gtest/gtest.h>

MessageRecorder::MessageRecorder() : m_previous(ui::setMessageBackend(this)) {}

MessageRecorder::~MessageRecorder()
{
    if (!m_whileOpen.isEmpty())
        ADD_FAILURE() << "no message was open for " << m_whileOpen.size() << " scripted action(s)";
    ui::setMessageBackend(m_previous);
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const RecordedMessage& m : m_messages)
        out << m.text;
    return out;
}

ui::Answer MessageRecorder::show(const QString& text, const QString& caption, ui::Icon icon, ui::Buttons buttons)
{
    m_messages.append({text, caption, icon, buttons});
    if (DataModule6 && DataModule6->ADO_DB.inTransaction())
        ADD_FAILURE() << "a message waits for the user inside a transaction: " << text.toStdString();
    // A scripted action runs while the message counts as open. Questions then take the next queued
    // answer, and a question with no answer left fails and answers No.
    if (!m_whileOpen.isEmpty())
        m_whileOpen.dequeue()();
    if (buttons == ui::Buttons::Ok)
        return ui::Answer::Ok;
    if (m_answers.isEmpty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return ui::Answer::No;
    }
    return m_answers.dequeue();
}
