/*
 * Builds the text lock keys. A row key holds every field that picks its row, plus month and year
 * but no day, so all days of one row share a key: worker 5, shift 2, month 3 gives "h_tabel
 * production 5 2 3 " followed by the year.
 */
#include "TimeSheetKeys.h"

QString ProductionDayRowLockKey(int workerId, int shift, const QDate& date)
{
    return QStringLiteral("h_tabel production %1 %2 %3 %4").arg(workerId).arg(shift).arg(date.month()).arg(date.year());
}

QString HouseholdDayRowLockKey(const HouseholdDay& d)
{
    return QStringLiteral("h_tabel household %1 %2 %3 %4 %5 %6")
        .arg(d.workerId)
        .arg(d.kind)
        .arg(d.night ? 1 : 0)
        .arg(d.groupId)
        .arg(d.date.month())
        .arg(d.date.year());
}

QString ProductionMonthLockKey(int month, int year)
{
    return QStringLiteral("h_tabel production month %1 %2").arg(month).arg(year);
}

QString HouseholdMonthLockKey(int month, int year)
{
    return QStringLiteral("h_tabel household month %1 %2").arg(month).arg(year);
}
