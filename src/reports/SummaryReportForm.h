#pragma once

#include "platform/data/Query.h"
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

// A report form of the summary reports (TForm16, TForm17, TForm20, TForm21): created at start-up
// and never shown itself, it holds one report QuickRep1 over one query of the period. The summary
// reports window sets the query's period and product-kind filter, opens it, writes the title into
// QRLabel1, prepares the report and shows its preview, then closes the query.
class SummaryReportForm : public ui::Form {
public:
    using ui::Form::Form;

    // The report's query: t_Report, w_Report or i_Report.
    virtual db::Query& Data() = 0;

    report::Report QuickRep1{QStringLiteral("QuickRep1")};
    report::Item* QRLabel1 = nullptr;  // the title
};
