#include "DbError.h"

#include <QRegularExpression>

namespace db {

DbError::DbError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}

QString DbError::constraintName() const
{
    static const QRegularExpression re(QStringLiteral("constraint \"([^\"]+)\""));
    const auto m = re.match(m_text);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString DbError::cleanServerText(const QString& databaseText)
{
    QString text = databaseText.trimmed();
    // psqlODBC appends its own sentence after the server's message.
    static const QRegularExpression tail(QStringLiteral(";?\\s*Error while (executing|preparing) the query\\s*$"));
    text.remove(tail);
    static const QRegularExpression severity(QStringLiteral("^(ERROR|FATAL|ОШИБКА|ВАЖНО):\\s*"));
    text.remove(severity);
    static const QRegularExpression detail(QStringLiteral("\\n(DETAIL|HINT|CONTEXT|ПОДРОБНОСТИ|ПОДСКАЗКА|КОНТЕКСТ):\\s*"));
    text.replace(detail, QStringLiteral("\n"));
    return text.trimmed();
}

DbError DbError::fromDriver(const QString& databaseText, const QString& driverText)
{
    const QString server = cleanServerText(databaseText);
    if (!server.isEmpty())
        return DbError(server);
    return DbError(driverText.trimmed());
}

}  // namespace db
