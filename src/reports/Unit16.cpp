/*
 * Builds the worker report over its query t_Report. The constructor sets the statement and lays
 * out the bands once, and the summary reports window later fills in the period and opens the
 * query. Lines are grouped by worker (QRGroup2) and, inside that, by product name (QRGroup3), with
 * one detail line per operation kind. Footers sum the detail figures over their group. The
 * household figures are columns the statement repeats on every line, so the footers read them from
 * the current row rather than summing them.
 */
#include "Unit16.h"

#include "ReportPeriod.h"
#include "ReportStatements.h"
#include "SummaryReportFrame.h"
#include "base/Unit6.h"

// TForm18's worker report button dereferences this, so it must be set before that button is used.
TForm16* Form16 = nullptr;

namespace {

using namespace summary;

// Column boxes in mm, shared by the detail band and the footers so that the figures line up. kNet
// ends at 189.5 mm, inside the 190 mm band.
constexpr Column kKind{5, 35};       // product kind
constexpr Column kVid{40, 45};       // operation kind
constexpr Column kColour{85, 25};    // colour
constexpr Column kQuantity{110, 22};
constexpr Column kMoney{132, 28};
constexpr Column kNet{160, 29.5};    // money without the regional factor

}  // namespace

// t_Report uses DataModule6's connection, so DataModule6 must exist before this form is built.
TForm16::TForm16(QWidget* parent) : SummaryReportForm(parent), t_Report(DataModule6->ADO_DB)
{
    setObjectName(QStringLiteral("Form16"));
    SetPeriodStatement(t_Report, WorkerReportLines());
    BuildReport();
}

void TForm16::BuildReport()
{
    report::Report& r = QuickRep1;
    const SummaryReportFrame frame = BuildSummaryReportFrame(r, QStringLiteral("t_Report"));
    QRLabel1 = frame.QRLabel1;

    // Namesakes are two workers: the group holds one worker's lines.
    report::Group& QRGroup2 =
        addGreyGroup(r, QStringLiteral("QRGroup2"), QStringLiteral("t_Report.fio + '|' + STR(t_Report.w_id)"),
                     QStringLiteral("fio"), 120);
    // Numbering starts at 2 because QRLabel1 is the report title.
    addTitles(QRGroup2.header, 0, {{"Сумма без Р/К", {140, 49.5}}}, 2);

    // Breaks on nom, which the statement orders right after the worker, so one name's lines stay
    // together within a worker.
    report::Group& QRGroup3 = r.addGroup(QStringLiteral("QRGroup3"), QStringLiteral("t_Report.nom"));
    QRGroup3.header.height = 5.5;
    QRGroup3.header.addField(QStringLiteral("QRDBText2"), QStringLiteral("nom"), onLine(0, {2, 150})).setBold();

    report::Band& detail = r.detail();
    detail.name = QStringLiteral("DetailBand1");
    detail.height = kLine;
    detail.addExpression(QStringLiteral("QRExpr1"), kProductKind, onLine(0, kKind));
    detail.addField(QStringLiteral("QRDBText3"), QStringLiteral("vid"), onLine(0, kVid));
    detail.addExpression(QStringLiteral("QRExpr2"), kColourSuffix, onLine(0, kColour));
    detail.addField(QStringLiteral("QRDBText4"), QStringLiteral("kolvo"), onLine(0, kQuantity)).setAlignment(Qt::AlignRight);
    detail.addField(QStringLiteral("QRDBText5"), QStringLiteral("summa"), onLine(0, kMoney))
        .setMask(QStringLiteral("#0.000"))
        .setAlignment(Qt::AlignRight);

    // The name's totals with the worker's household money of the name's group; not on grey.
    report::Band& nameFooter = QRGroup3.footer;
    nameFooter.name = QStringLiteral("QRBand3");
    nameFooter.height = 2 * kLine + 0.5;
    nameFooter.addLabel(QStringLiteral("QRLabel3"), QStringLiteral("Хоз.р.:"), onLine(0, {5, 15}));
    nameFooter.addField(QStringLiteral("QRDBText6"), QStringLiteral("f_sum7"), onLine(0, {20, 20}));
    nameFooter.addLabel(QStringLiteral("QRLabel4"), QStringLiteral("Ср. сд.:"), onLine(0, {45, 15}));
    nameFooter.addField(QStringLiteral("QRDBText7"), QStringLiteral("f_sum8"), onLine(0, {60, 20}));
    // sum() runs over the group's detail rows, while f_sum7 and f_sum8 are shown as they stand.
    // Every line of a worker and name carries the same value, so summing them would count it once
    // per line.
    addSum(nameFooter, QStringLiteral("QRExpr3"), QStringLiteral("sum(kolvo)"), onLine(0, kQuantity));
    addSum(nameFooter, QStringLiteral("QRExpr4"), QStringLiteral("sum(summa)"), onLine(0, kMoney),
           QStringLiteral("#0.000"));
    // Dividing by 1.2 removes the regional factor: summa 120.000 gives 100.000.
    addSum(nameFooter, QStringLiteral("QRExpr5"), QStringLiteral("sum(summa/1.2)"), onLine(0, kNet),
           QStringLiteral("#0.000"));
    nameFooter.addLabel(QStringLiteral("QRLabel5"), QStringLiteral("Итого:"), onLine(1, kColour)).setBold();
    // t_Report.f_sum7 and f_sum8 are read once from the current row and added to the summed money.
    addSum(nameFooter, QStringLiteral("QRExpr6"), QStringLiteral("sum(summa) + t_Report.f_sum7 + t_Report.f_sum8"),
           onLine(1, kMoney), QStringLiteral("#0.000"));
    addSum(nameFooter, QStringLiteral("QRExpr7"), QStringLiteral("(sum(summa) + t_Report.f_sum7+ t_Report.f_sum8)/1.2"),
           onLine(1, kNet), QStringLiteral("#0.000"));

    // The worker's totals, then with all his household money.
    report::Band& workerFooter = QRGroup2.footer;
    workerFooter.name = QStringLiteral("QRBand4");
    workerFooter.height = 2 * kLine + 0.5;
    workerFooter.frame = report::Frame::of(report::Frame::Bottom);
    addTotal(workerFooter, QStringLiteral("QRExpr8"), QStringLiteral("sum(summa)"), onLine(0, kMoney),
             QStringLiteral("#0.00"));
    addTotal(workerFooter, QStringLiteral("QRExpr9"), QStringLiteral("sum(summa/1.2)"), onLine(0, kNet),
             QStringLiteral("#0.00"));
    // f_sum78 covers all the worker's household money across every name group, unlike the name
    // footers, which show only the current group's money.
    addTotal(workerFooter, QStringLiteral("QRExpr10"), QStringLiteral("sum(summa)+ t_Report.f_sum78"), onLine(1, kMoney),
             QStringLiteral("#0.000"));
    addTotal(workerFooter, QStringLiteral("QRExpr11"), QStringLiteral("(sum(summa)+f_sum78)/1.2"), onLine(1, kNet),
             QStringLiteral("#0.000"));

    // The workshop's totals.
    report::Band& footer = *frame.QRBand2;
    footer.height = 4 * kLine + 0.5;
    footer.background = kFooterGround;
    int line = 0;
    const auto footerLine = [&](const QString& label, const QString& money, const QString& net) {
        if (!label.isEmpty())
            footer.addLabel(QStringLiteral("QRLabel%1").arg(5 + line), label, onLine(line, kColour));
        addFigure(footer, QStringLiteral("QRExpr%1").arg(12 + 2 * line), money, onLine(line, kMoney),
                  QStringLiteral("#0.00"));
        addFigure(footer, QStringLiteral("QRExpr%1").arg(13 + 2 * line), net, onLine(line, kNet),
                  QStringLiteral("#0.00"));
        ++line;
    };
    footerLine(QString(), QStringLiteral("sum(summa)"), QStringLiteral("sum(summa/1.2)"));
    // The workshop sums are the same on every row, so they are read once rather than summed.
    footerLine(QStringLiteral("Хоз.р.:"), QStringLiteral("f_sum7_all"), QStringLiteral("f_sum7_all/1.2"));
    footerLine(QStringLiteral("Ср.сд.:"), QStringLiteral("f_sum8_all"), QStringLiteral("f_sum8_all/1.2"));
    footerLine(QStringLiteral("Итого:"), QStringLiteral("(sum(summa)+f_sum7_all+f_sum8_all)"),
               QStringLiteral("(sum(summa)+f_sum7_all+f_sum8_all)/1.2"));
    // Called last so that every item added by footerLine is bolded.
    FinishSummaryFooter(footer);
}
