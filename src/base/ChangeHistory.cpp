/*
 * Words the calls that open and close a summary entry. Text arguments go through sqlQuote and
 * month and year go in as numbers; the import passes null for table, month and year.
 */
#include "ChangeHistory.h"

#include "platform/data/SqlText.h"

QString BeginRebuildSummarySql(const QString& table, int month, int year, const QString& note)
{
    return QStringLiteral("select accounts_dep.begin_summary('rebuild', %1, %2, %3, %4)")
        .arg(db::sqlQuote(table))
        .arg(month)
        .arg(year)
        .arg(db::sqlQuote(note));
}

QString BeginImportSummarySql(const QString& note)
{
    return QStringLiteral("select accounts_dep.begin_summary('import', null, null, null, %1)").arg(db::sqlQuote(note));
}

QString EndSummarySql()
{
    return QStringLiteral("select accounts_dep.end_summary()");
}
