/*
 * Builds the insert, update, delete and select statements of the nomenclature groups as plain
 * text, quoting the escaped name and writing the exclusion flag as 1 or 0.
 */
#include "GroupStatements.h"

#include "platform/data/SqlText.h"

namespace {

QString flag(bool on)
{
    // The flag column is written as the digit 1 or 0, not as a boolean word.
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

QString InsertGroupSql(const QString& name, bool excluded)
{
    // Only the name is quoted, and it passes through db::sqlEscape first; the flag and id go in as
    // bare numbers.
    return QStringLiteral("INSERT INTO cmn_classifier.item(s_caption, b_excluded) VALUES('%1', %2)")
        .arg(db::sqlEscape(name), flag(excluded));
}

QString UpdateGroupSql(qint64 id, const QString& name, bool excluded)
{
    return QStringLiteral("UPDATE cmn_classifier.item SET s_caption='%1', b_excluded=%2 where id=%3")
        .arg(db::sqlEscape(name), flag(excluded), QString::number(id));
}

QString DeleteGroupSql(qint64 id)
{
    return QStringLiteral("DELETE FROM cmn_classifier.item WHERE id=") + QString::number(id);
}

QString GroupRowSql(qint64 id)
{
    return QStringLiteral("select id, s_caption, b_excluded from cmn_classifier.item where id=") + QString::number(id);
}

QString LockedGroupSql(qint64 id)
{
    // The " for update" suffix keeps the selected row locked until the caller's transaction ends.
    return GroupRowSql(id) + QStringLiteral(" for update");
}
