#include "DbError.h"

#include <QHash>
#include <QRegularExpression>

namespace db {

DbError::DbError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}

ValueError::ValueError(const QString& value, const QString& fieldName, bool wholeNumber, bool date)
    : DbError(QStringLiteral("\"%1\" не является допустимым значением поля %2").arg(value, fieldName)),
      m_value(value),
      m_fieldName(fieldName),
      m_wholeNumber(wholeNumber),
      m_date(date)
{
}

QString ValueError::expected() const
{
    if (m_date)
        return QStringLiteral("дата");
    return m_wholeNumber ? QStringLiteral("целое число") : QStringLiteral("число");
}

namespace {

QString constraintIn(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("constraint \"([^\"]+)\""));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

// What the rows of a table are to a clerk, for the refusal of a delete they still refer to.
QString rowsOf(const QString& table)
{
    static const QHash<QString, QString> words{
        {QStringLiteral("smena"), QStringLiteral("записи журнала смен")},
        {QStringLiteral("fatigue"), QStringLiteral("записи хоз. работ")},
        {QStringLiteral("oper"), QStringLiteral("расценки")},
        {QStringLiteral("norm"), QStringLiteral("нормативы")},
        {QStringLiteral("h_tabel"), QStringLiteral("строки табеля")},
        {QStringLiteral("gds_and_srv"), QStringLiteral("изделия")},
    };
    return words.value(table, QStringLiteral("другие данные"));
}

}  // namespace

QString DbError::constraintName() const
{
    return m_constraint.isEmpty() ? constraintIn(m_text) : m_constraint;
}

QString DbError::plainForeignKeyText(const QString& serverText)
{
    static const QRegularExpression foreignKey(
        QStringLiteral("violates foreign key constraint|нарушает ограничение внешнего ключа"));
    if (!serverText.contains(foreignKey))
        return serverText;
    // "update or delete on table "person" violates foreign key constraint "…" on table "smena"":
    // the last table named in the first line is the one whose rows still refer to the row.
    const QString firstLine = serverText.section(QLatin1Char('\n'), 0, 0);
    static const QRegularExpression deleting(QStringLiteral("^(update or delete|UPDATE или DELETE)"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (firstLine.contains(deleting)) {
        static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
        QString table;
        for (auto it = quoted.globalMatch(firstLine); it.hasNext();)
            table = it.next().captured(1);
        return QStringLiteral("Удаление невозможно: на запись ссылаются %1.").arg(rowsOf(table));
    }
    return QStringLiteral("Запись не сохранена: связанная запись не найдена, её мог удалить другой пользователь.");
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
    if (!server.isEmpty()) {
        DbError error(plainForeignKeyText(server));
        error.m_constraint = constraintIn(server);
        return error;
    }
    return DbError(driverText.trimmed());
}

}  // namespace db
