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

    // A foreign-key refusal in the server's own words (table and constraint names, in English
    // or Russian) said plainly for the user; any other message is returned as it is. The schema
    // refuses such deletes itself in the program's words; this text is met only when a check of
    // the server's keys comes first, as when two copies of the program write at once.
    static QString plainForeignKeyText(const QString& serverText);

private:
    QString m_text;
    QString m_constraint;  // kept when the text is made plain
};

// A value given to a field that does not fit the field's type ("abc" for a price).
class ValueError : public DbError {
public:
    ValueError(const QString& value, const QString& fieldName, bool wholeNumber, bool date);

    const QString& value() const { return m_value; }
    const QString& fieldName() const { return m_fieldName; }
    // What the field takes, for a message: "число", "целое число" or "дата".
    QString expected() const;

private:
    QString m_value;
    QString m_fieldName;
    bool m_wholeNumber;
    bool m_date;
};

}  // namespace db
