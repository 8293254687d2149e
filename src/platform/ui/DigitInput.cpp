#include "DigitInput.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace ui {

void acceptDigitKeys(QLineEdit* box)
{
    // The validator judges the text a key or a paste would leave: digits only, or nothing.
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    box->setValidator(new QRegularExpressionValidator(digits, box));
}

std::optional<qint64> wholeNumber(const QString& typed, qint64 maximum)
{
    QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    while (text.size() > 1 && text.startsWith(QLatin1Char('0')))
        text.remove(0, 1);
    // More digits than a 64-bit number holds are beyond any maximum.
    if (text.size() > 18)
        return std::nullopt;
    const qint64 value = text.toLongLong();
    if (value > maximum)
        return std::nullopt;
    return value;
}

}  // namespace ui
