/*
 * Turns the compiler's date and time texts into numbers that put builds in order: the date as a
 * yyyymmdd integer and the time as seconds since midnight, with 0 for any text of an unexpected
 * shape.
 */
#include "BuildVersion.h"

#include <QString>
#include <QStringList>

int BuildDateNumber(const char* compileDate)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The compiler pads a one-digit day with a second blank: "Mar  5 2024".
    const QStringList parts = QString::fromLatin1(compileDate).simplified().split(QLatin1Char(' '));
    if (parts.size() != 3)
        return 0;
    int month = 0;
    // An unknown month name leaves month at 0, and the check below then returns 0.
    for (int i = 0; i < 12; ++i)
        if (parts[0] == QLatin1String(months[i]))
            month = i + 1;
    bool dayOk = false;
    bool yearOk = false;
    const int day = parts[1].toInt(&dayOk);
    const int year = parts[2].toInt(&yearOk);
    if (month == 0 || !dayOk || !yearOk || day < 1 || day > 31)
        return 0;
    return year * 10000 + month * 100 + day;
}

int BuildTimeNumber(const char* compileTime)
{
    const QStringList parts = QString::fromLatin1(compileTime).trimmed().split(QLatin1Char(':'));
    if (parts.size() != 3)
        return 0;
    int values[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok)
            return 0;
    }
    return values[0] * 3600 + values[1] * 60 + values[2];
}

bool IsLaterBuild(int date, int time, int thanDate, int thanTime)
{
    // Example: builds on 20240305 at 32825 and at 32800 seconds give true; the same date and time
    // give false.
    return date > thanDate || (date == thanDate && time > thanTime);
}
