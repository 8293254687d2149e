#pragma once

#include <QString>
#include <optional>

class QLineEdit;

namespace ui {

// Keys of a box for a decimal number: digits and Backspace; "." and "," both enter "."; every
// other character is refused. Caret keys, Delete, Enter, Esc and Tab keep their work. Text can
// still arrive by pasting, so the value is checked again when it is used (decimalLiteral).
void acceptDecimalKeys(QLineEdit* box);

// The number typed into a box as a statement literal with a point: digits with at most one
// separator ("." or ","), at least one digit, at most integerDigits before and fractionDigits
// after the separator (leading zeros of the whole part and trailing zeros of the fraction do
// not count). Nothing for anything else. "1,50" -> "1.5", ",5" -> "0.5", "007" -> "7".
std::optional<QString> decimalLiteral(const QString& typed, int integerDigits, int fractionDigits);

}  // namespace ui
