/*
 * Two helpers for boxes that take a decimal number. An event filter lets a line edit receive only
 * digits and a decimal mark typed as ".". A parser turns the text into a normalized literal within
 * digit limits. The filter covers keys only, so the parser rechecks whatever the box holds.
 */
#include "DecimalInput.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace ui {

namespace {

class DecimalKeys : public QObject {
public:
    // The filter is parented to the box, so it is deleted with the box.
    explicit DecimalKeys(QLineEdit* box) : QObject(box), m_box(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Editing and navigation keys pass through unchanged.
        if (watched != m_box || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        default:
            break;
        }
        const QString text = key->text();
        if (text.isEmpty())
            return false;  // caret and function keys
        const QChar c = text.at(0);
        if (text.size() == 1 && c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return false;
        if (text.size() == 1 && (c == QLatin1Char('.') || c == QLatin1Char(',')))
            m_box->insert(QStringLiteral("."));
        return true;
    }

private:
    QLineEdit* m_box;
};

}  // namespace

void acceptDecimalKeys(QLineEdit* box)
{
    box->installEventFilter(new DecimalKeys(box));
}

std::optional<QString> decimalLiteral(const QString& typed, int integerDigits, int fractionDigits)
{
    static const QRegularExpression shape(QStringLiteral("^([0-9]*)(?:[.,]([0-9]*))?$"));
    const QRegularExpressionMatch m = shape.match(typed.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    QString whole = m.captured(1);
    QString fraction = m.captured(2);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // Example: "007,50" gives whole "7" and fraction "5", so "7.5"; ",5" gives whole "0", and "5."
    // gives "5".
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // The limits are checked after trimming, so leading and trailing zeros never count against
    // them.
    if (whole.size() > integerDigits || fraction.size() > fractionDigits)
        return std::nullopt;
    return fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
}

}  // namespace ui
