#pragma once

#include "SummaryReportForm.h"

// The detailed product report: per product name (on grey) a line for each product, operation
// kind, colour and product kind with rejects, mass ("Коробки"), gross quantity and money; the
// name's totals, and the totals of the period at the end. Report form of the summary reports
// window ("Детальный отчет по продукции"); its query i_Report.
class TForm21 : public SummaryReportForm {
    Q_OBJECT
public:
    explicit TForm21(QWidget* parent = nullptr);

    db::Query& Data() override { return i_Report; }

    db::Query i_Report;

private:
    void BuildReport();
};

extern TForm21* Form21;
