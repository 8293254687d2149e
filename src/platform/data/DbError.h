#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// An error raised by the database or by the data layer. text() is what the user is shown:
// the server's own message without the ODBC driver's decorations.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text);

    const QString& text() const { return m_text; }

    // Name of the constraint the server reported as violated, or an empty text.
    QString constraintName() const;

    // Builds the error from the texts QtSql reports for a failed ODBC call.
    static DbError fromDriver(const QString& databaseText, const QString& driverText);

    // The server's message out of the driver's text: "ERROR: x;\nError while executing the query" -> "x".
    static QString cleanServerText(const QString& databaseText);

private:
    QString m_text;
};

}  // namespace db
