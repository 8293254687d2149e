#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The rebuild of one family of a month's time-sheet rows from their records, as statements run
// in one transaction under the month's lock: a table of the transaction's own is made for the day
// sums; the sums are collected day by day, so that a progress bar can follow the days; at last the
// month's rows are written from them at once.
struct MonthRebuild {
    QString monthLockKey;  // held alone while the rebuild runs; every day-cell write holds it shared
    int days = 0;          // the days of the month
    QStringList prepare;   // the day sums' table made (and what else comes first)
    std::function<QString(int day)> collectDay;
    QStringList finish;    // the month's rows written from the day sums

    // The whole rebuild in its order, as one list.
    QStringList statements() const
    {
        QStringList all = prepare;
        for (int day = 1; day <= days; ++day)
            all << collectDay(day);
        return all << finish;
    }
};
