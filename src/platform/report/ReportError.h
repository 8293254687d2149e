#pragma once

#include <QString>
#include <stdexcept>

namespace report {

// A report that cannot be prepared: an expression that does not parse, a field the data does not
// have. Raised by prepare(), before any page is made; its text says which item and why.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

}  // namespace report
