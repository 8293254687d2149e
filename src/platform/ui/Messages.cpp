/*
 * Every message goes through showMessage to the current backend. By default that is the
 * QMessageBox backend; setMessageBackend swaps it in tests. A counter records how many messages
 * are open, for messageOpen. showError, ask and showApplicationError are fixed combinations of
 * icon and buttons.
 */
#include "Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QWidget>

namespace ui {

namespace {

class BoxBackend : public MessageBackend {
public:
    Answer show(const QString& text, const QString& caption, Icon icon, Buttons buttons) override
    {
        // Parented to the active window, if there is one.
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(caption);
        box.setText(text);
        switch (icon) {
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case Icon::None:
            break;
        }
        if (buttons == Buttons::YesNo) {
            QAbstractButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
            QAbstractButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
            // Esc chooses the No-role button.
            box.setEscapeButton(no);
            box.exec();
            // Any ending other than the Yes-role button, including closing the box, counts as No.
            return box.clickedButton() == yes ? Answer::Yes : Answer::No;
        }
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
        // Ok is returned however the box was closed.
        return Answer::Ok;
    }
};

BoxBackend boxes;
MessageBackend* current = &boxes;
int openMessages = 0;

}  // namespace

MessageBackend* setMessageBackend(MessageBackend* backend)
{
    MessageBackend* previous = current;
    // Null restores the built-in boxes; the previous backend is returned so a test can put it
    // back.
    current = backend ? backend : &boxes;
    return previous;
}

Answer showMessage(const QString& text, const QString& caption, Icon icon, Buttons buttons)
{
    ++openMessages;
    // The guard lowers the count even when show throws. A box opened from within another box
    // raises the count to 2.
    const auto closed = qScopeGuard([] { --openMessages; });
    return current->show(text, caption, icon, buttons);
}

bool messageOpen()
{
    return openMessages > 0;
}

void showError(const QString& text, const QString& caption)
{
    showMessage(text, caption, Icon::Error, Buttons::Ok);
}

bool ask(const QString& text, const QString& caption)
{
    return showMessage(text, caption, Icon::Question, Buttons::YesNo) == Answer::Yes;
}

void showApplicationError(const QString& text)
{
    showMessage(text, QStringLiteral("Ошибка"), Icon::Error, Buttons::Ok);
}

}  // namespace ui
