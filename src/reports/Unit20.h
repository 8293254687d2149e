#pragma once

#include "SummaryReportForm.h"

// The detailed worker report: per worker (on grey) a line for each product, operation kind,
// colour and product kind with hours, rejects, gross quantity and money; then the worker's totals
// and a table of his hours and money — household works and average piecework by day and night,
// piecework, all together, and the average piecework price of an hour — as is and without the
// regional factor (divided by 1.2); the workshop's totals at the end. Report form of the summary
// reports window ("Детальный отчет по рабочим"); its query w_Report.
class TForm20 : public SummaryReportForm {
    Q_OBJECT
public:
    explicit TForm20(QWidget* parent = nullptr);

    db::Query& Data() override { return w_Report; }

    db::Query w_Report;

private:
    void BuildReport();
};

extern TForm20* Form20;
