/*
 * Builds the statements a database session runs at its start: the date style, JIT switched off,
 * and the computer and login role recorded as session settings.
 */
#include "Session.h"

#include "platform/data/SqlText.h"

#include <QSysInfo>

QString ComputerName()
{
    return QSysInfo::machineHostName();
}

QString NameSessionSql(const QString& computer, const QString& loginRole)
{
    // With false as set_config's third argument, each setting lasts for the whole session, not
    // just the current transaction.
    return QStringLiteral(
               "select set_config('application_name', %1, false), set_config('tabel.computer', %2, false), "
               "set_config('tabel.login_role', %3, false)")
        .arg(db::sqlQuote(QStringLiteral("tabel ") + computer), db::sqlQuote(computer), db::sqlQuote(loginRole));
}

QStringList SessionStatements(const QString& loginRole)
{
    return {QStringLiteral("SET DateStyle TO 'ISO, DMY'"), QStringLiteral("SET jit TO off"),
            NameSessionSql(ComputerName(), loginRole)};
}
