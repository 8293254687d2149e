#pragma once

#include "SummaryReportForm.h"

// The worker report: per worker (on grey) and product name the lines of his operation kinds with
// quantity and money, the name's totals with the worker's household money of that group, the
// worker's totals with all his household money, and the workshop's totals at the end — money as
// is and without the regional factor (divided by 1.2). Report form of the summary reports window
// ("Отчет по рабочим"); its query t_Report.
class TForm16 : public SummaryReportForm {
    Q_OBJECT
public:
    explicit TForm16(QWidget* parent = nullptr);

    db::Query& Data() override { return t_Report; }

    db::Query t_Report;

private:
    void BuildReport();
};

extern TForm16* Form16;
