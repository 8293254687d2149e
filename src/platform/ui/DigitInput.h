#pragma once

#include <QString>
#include <optional>

class QLineEdit;

namespace ui {

// A box for a whole number: typed characters other than digits are refused (Backspace, Delete,
// the caret keys, Enter, Esc and Tab keep their work), and so is a paste that holds anything
// but digits.
void acceptDigitKeys(QLineEdit* box);

// The whole number a box holds, when it is digits only (blanks around them aside) and not above
// the maximum; nothing for an empty box, anything else or a larger number.
std::optional<qint64> wholeNumber(const QString& typed, qint64 maximum);

}  // namespace ui
