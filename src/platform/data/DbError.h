#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

namespace db {

// An error raised by the database or by the data layer. text() is what the user is shown:
// the server's own message without the ODBC driver's decorations.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text);

    const QString& text() const { return m_text; }

    // The server's message as it came (without the driver's decorations); text() unless the
    // program worded it for its users.
    const QString& serverText() const { return m_serverText.isEmpty() ? m_text : m_serverText; }

    // The SQLSTATE the driver reported ("23505"), or an empty text.
    const QString& sqlState() const { return m_sqlState; }
    bool isUniqueViolation() const { return m_sqlState == QLatin1String("23505"); }
    bool isForeignKeyViolation() const { return m_sqlState == QLatin1String("23503"); }

    // Name of the constraint the server reported as violated, or an empty text.
    QString constraintName() const;

    // Builds the error from the texts QtSql reports for a failed ODBC call and the SQLSTATE the
    // driver gave, worded by the program's wording when one is set.
    static DbError fromDriver(const QString& databaseText, const QString& driverText, const QString& sqlState = QString());

    // The server's message out of the driver's text: "ERROR: x;\nError while executing the query" -> "x".
    static QString cleanServerText(const QString& databaseText);

    // How the program words a server's refusal for its users (a foreign key named by its
    // tables means nothing to a clerk). Set once by the program; the text it returns becomes
    // text(). Without one, text() is the server's own message.
    using Wording = std::function<QString(const DbError&)>;
    static void setWording(Wording wording);

protected:
    void setSqlState(const QString& state) { m_sqlState = state; }

private:
    QString m_text;
    QString m_serverText;  // kept when the program words the text
    QString m_sqlState;
};

// The connection to the server is gone (a server restart, a network drop, the session ended by
// the server): the action that met it went no further and nothing of it was kept. The connection
// opens again at the next action that needs the server.
class ConnectionLost : public DbError {
public:
    using DbError::DbError;

    // What the user is told: the action that met the loss; a reconnection that failed.
    static ConnectionLost metByAction(const QString& sqlState = QString());
    static ConnectionLost notRestored();
};

// A row edited in place was changed by another user since it was read: nothing was written and
// the dataset shows the row as it is now.
class RowChanged : public DbError {
public:
    using DbError::DbError;
};

// A value given to a field that does not fit the field's type ("abc" for a price).
class ValueError : public DbError {
public:
    ValueError(const QString& value, const QString& fieldName, bool wholeNumber, bool date,
               std::optional<double> minimum = std::nullopt);

    const QString& value() const { return m_value; }
    const QString& fieldName() const { return m_fieldName; }
    // What the field takes, for a message: "число", "целое число" or "дата", with the least value
    // when the field has one ("число не меньше 0").
    QString expected() const;

private:
    QString m_value;
    QString m_fieldName;
    bool m_wholeNumber;
    bool m_date;
    std::optional<double> m_minimum;
};

}  // namespace db
