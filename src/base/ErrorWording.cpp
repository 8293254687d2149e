#include "ErrorWording.h"

#include "ClosedMonths.h"

#include <QHash>
#include <QRegularExpression>

namespace {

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

QString WordForUser(const db::DbError& error)
{
    const QString& serverText = error.serverText();
    // A closed month is refused in the program's words already; the server's lines of where it
    // was refused mean nothing to a clerk.
    if (IsClosedMonthRefusal(error))
        return serverText.section(QLatin1Char('\n'), 0, 0);
    // The schema's own refusals carry the same state in the program's words, without a constraint.
    if (!error.isForeignKeyViolation() || error.constraintName().isEmpty())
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
