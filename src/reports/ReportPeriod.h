#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class Query;
}

// The period of the summary reports: from the first day (inclusive) to the end day (exclusive),
// both whole days.
struct ReportPeriod {
    QDate start;
    QDate end;
};

// The whole previous calendar month of the day: from the 1st of the month before to the 1st of
// the day's month (January: from the 1st of December of the year before).
ReportPeriod DefaultReportPeriod(const QDate& today);

// A query's period parameters (:data1, :data2, … :dataN) are dates: the odd ones take the first
// day, the even ones the end day.
void DeclarePeriodParameters(db::Query& query);
// The query's statement, its period parameters declared.
void SetPeriodStatement(db::Query& query, const QStringList& lines);
void SetPeriodParameters(db::Query& query, const ReportPeriod& period);

// A report's title: the title's text, the first day, " по ", the end day (dates dd.MM.yyyy).
QString ReportTitle(const QString& text, const ReportPeriod& period);
