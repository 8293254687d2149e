#include "DateBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace ui {

namespace {

bool isDateSeparator(const QString& text)
{
    return text == QLatin1String(".") || text == QLatin1String(",") || text == QLatin1String("/")
           || text == QLatin1String("-");
}

int yearOf(const QString& digits)
{
    if (digits.size() == 2)
        return 2000 + digits.toInt();
    return digits.size() == 4 ? digits.toInt() : 0;
}

}  // namespace

DateBox::DateBox(QWidget* parent) : QDateEdit(parent) {}

QDate DateBox::typedDate(const QString& text, const QDate& shown)
{
    static const QRegularExpression separators(QStringLiteral("[.,/-]"));
    QStringList parts = text.split(separators, Qt::SkipEmptyParts);
    if (parts.size() == 1 && (parts[0].size() == 6 || parts[0].size() == 8))  // 101126, 10112026
        parts = QStringList{parts[0].left(2), parts[0].mid(2, 2), parts[0].mid(4)};
    if (parts.isEmpty() || parts.size() > 3 || parts[0].size() > 2 || (parts.size() > 1 && parts[1].size() > 2))
        return QDate();
    const int month = parts.size() > 1 ? parts[1].toInt() : shown.month();
    const int year = parts.size() > 2 ? yearOf(parts[2]) : shown.year();
    return QDate(year, month, parts[0].toInt());  // invalid for a day or month beyond the calendar
}

void DateBox::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool digit = typed.size() == 1 && typed[0].isDigit();
    // The box itself edits a date section by section and refuses a digit in place of several
    // sections: a date typed over the whole text is collected here and taken when it ends.
    const QLineEdit* text = lineEdit();
    if (!m_typing && digit && text->hasSelectedText() && text->selectionStart() == 0) {
        m_typing = true;
        m_typed.clear();
    }
    if (m_typing) {
        if (digit || isDateSeparator(typed)) {
            m_typed += typed;
            showTyped();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Backspace) {
            m_typed.chop(1);
            showTyped();
            event->accept();
            return;
        }
        finishTyping();
    }
    QDateEdit::keyPressEvent(event);
}

void DateBox::focusOutEvent(QFocusEvent* event)
{
    if (m_typing)
        finishTyping();
    QDateEdit::focusOutEvent(event);
}

bool DateBox::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}

void DateBox::showTyped()
{
    QLineEdit* text = lineEdit();
    const QSignalBlocker quiet(text);  // not a date yet: the box must not read it
    text->setText(m_typed);
    text->setCursorPosition(int(m_typed.size()));
}

void DateBox::finishTyping()
{
    m_typing = false;
    const QDate typed = typedDate(m_typed, date());
    if (typed.isValid() && typed >= minimumDate() && typed <= maximumDate())
        setDate(typed);
    else
        QApplication::beep();
    // The box shows its date again, in its format.
    QLineEdit* text = lineEdit();
    const QSignalBlocker quiet(text);
    text->setText(textFromDateTime(dateTime()));
}

}  // namespace ui
