/*
 * Builds the errors the data layer throws and the texts users read in them. fromDriver cleans the
 * driver's message, stores the SQLSTATE and then hands the error to the program-wide wording set
 * by setWording, keeping the server's own text aside when the wording changes it. ConnectionLost
 * and ValueError carry messages of their own.
 */
#include "DbError.h"

#include <QRegularExpression>

namespace db {

DbError::DbError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}

ValueError::ValueError(const QString& value, const QString& fieldName, bool wholeNumber, bool date,
                       std::optional<double> minimum)
    : DbError(QStringLiteral("\"%1\" не является допустимым значением поля %2").arg(value, fieldName)),
      m_value(value),
      m_fieldName(fieldName),
      m_wholeNumber(wholeNumber),
      m_date(date),
      m_minimum(minimum)
{
}

// A static factory, so it sets the state through the protected setter; the caller can still read
// the SQLSTATE that revealed the loss.
ConnectionLost ConnectionLost::metByAction(const QString& sqlState)
{
    ConnectionLost lost(QStringLiteral("Связь с сервером базы данных потеряна: действие не выполнено. "
                                       "Повторите его — программа подключится заново."));
    lost.setSqlState(sqlState);
    return lost;
}

ConnectionLost ConnectionLost::notRestored()
{
    return ConnectionLost(QStringLiteral("Нет связи с сервером базы данных: действие не выполнено. "
                                         "Повторите его, когда связь восстановится."));
}

// The date flag wins over the number flags. The minimum is printed in 'g' form with up to 15
// significant digits, so 0 gives "0" and 2.5 gives "2.5".
QString ValueError::expected() const
{
    if (m_date)
        return QStringLiteral("дата");
    const QString number = m_wholeNumber ? QStringLiteral("целое число") : QStringLiteral("число");
    if (!m_minimum)
        return number;
    return number + QStringLiteral(" не меньше ") + QString::number(*m_minimum, 'g', 15);
}

namespace {

// Returns the first quoted name after the word: 'violates foreign key constraint
// "orders_client_fk" on table' gives orders_client_fk; with no quoted name it returns an empty
// text.
QString constraintIn(const QString& text)
{
    // The server names it in English or, under a Russian locale, as "ограничение … "name"".
    static const QRegularExpression re(QStringLiteral("(?:constraint|ограничение[^\"]*) \"([^\"]+)\""));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

DbError::Wording& wording()
{
    static DbError::Wording instance;
    return instance;
}

}  // namespace

void DbError::setWording(Wording w)
{
    wording() = std::move(w);
}

QString DbError::constraintName() const
{
    return constraintIn(serverText());
}

QString DbError::cleanServerText(const QString& databaseText)
{
    QString text = databaseText.trimmed();
    // psqlODBC appends sentences of its own after the server's message ("; Error while preparing
    // parameters", "; The connection has been lost").
    static const QRegularExpression tail(
        QStringLiteral(";?\\s*(Error while [A-Za-z ]+|The connection has been lost)\\s*$"));
    // Each pass removes one trailing sentence, so a message ending in two of them loses both.
    while (text.contains(tail))
        text.remove(tail);
    static const QRegularExpression severity(QStringLiteral("^(ERROR|FATAL|ОШИБКА|ВАЖНО):\\s*"));
    text.remove(severity);
    // A DETAIL or HINT label becomes a bare line break: "x\nDETAIL: Key (id)=(1) exists." gives
    // "x\nKey (id)=(1) exists.".
    static const QRegularExpression detail(QStringLiteral("\\n(DETAIL|HINT|CONTEXT|ПОДРОБНОСТИ|ПОДСКАЗКА|КОНТЕКСТ):\\s*"));
    text.replace(detail, QStringLiteral("\n"));
    return text.trimmed();
}

DbError DbError::fromDriver(const QString& databaseText, const QString& driverText, const QString& sqlState)
{
    const QString server = cleanServerText(databaseText);
    // The driver's own text is used only when nothing is left of the server's.
    DbError error(server.isEmpty() ? driverText.trimmed() : server);
    error.m_sqlState = sqlState;
    // The wording sees the error with its SQLSTATE already set, so it can choose by state or
    // constraintName. m_serverText is filled only when the wording changed the text; otherwise
    // serverText() falls back to text().
    if (wording()) {
        const QString worded = wording()(error);
        if (worded != error.m_text) {
            error.m_serverText = error.m_text;
            error.m_text = worded;
        }
    }
    return error;
}

}  // namespace db
