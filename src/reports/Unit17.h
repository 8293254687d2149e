#pragma once

#include "SummaryReportForm.h"

// The product report: per product name (on grey) the lines of its operation kinds with the mass
// ("Коробки") and the net quantity, the name's totals, and the totals of the period at the end.
// Report form of the summary reports window ("Отчет по продукции"); its query t_Report.
class TForm17 : public SummaryReportForm {
    Q_OBJECT
public:
    explicit TForm17(QWidget* parent = nullptr);

    db::Query& Data() override { return t_Report; }

    db::Query t_Report;

private:
    void BuildReport();
};

extern TForm17* Form17;
