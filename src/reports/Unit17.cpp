#include "Unit17.h"

#include "ReportPeriod.h"
#include "ReportStatements.h"
#include "SummaryReportFrame.h"
#include "base/Unit6.h"

TForm17* Form17 = nullptr;

namespace {

using summary::addFigure;
using summary::addTotal;
using summary::onLine;

// Columns: product kind, operation kind, colour, mass, quantity.
constexpr double kKindLeft = 5, kKindWidth = 35;
constexpr double kVidLeft = 40, kVidWidth = 40;
constexpr double kColourLeft = 80, kColourWidth = 30;
constexpr double kMassLeft = 110, kMassWidth = 35;
constexpr double kQuantityLeft = 150, kQuantityWidth = 40;

}  // namespace

TForm17::TForm17(QWidget* parent) : SummaryReportForm(parent), t_Report(DataModule6->ADO_DB)
{
    setObjectName(QStringLiteral("Form17"));
    t_Report.sql().setLines(ProductReportLines());
    DeclarePeriodParameters(t_Report);
    BuildReport();
}

void TForm17::BuildReport()
{
    report::Report& r = QuickRep1;
    const SummaryReportFrame frame = BuildSummaryReportFrame(r, QStringLiteral("t_Report"), 12);
    QRLabel1 = frame.QRLabel1;
    report::Band& header = frame.QRGroup1->header;
    header.addLabel(QStringLiteral("QRLabel2"), QStringLiteral("Коробки"), {kMassLeft, 7, kMassWidth, summary::kText})
        .setAlignment(Qt::AlignHCenter)
        .setBold();
    header
        .addLabel(QStringLiteral("QRLabel3"), QStringLiteral("Количество"),
                  {kQuantityLeft, 7, kQuantityWidth, summary::kText})
        .setAlignment(Qt::AlignHCenter)
        .setBold();

    report::Group& QRGroup3 = r.addGroup(QStringLiteral("QRGroup3"), QStringLiteral("nom"));
    QRGroup3.header.height = 6;
    QRGroup3.header.background = summary::kGroupGround;
    QRGroup3.header.addField(QStringLiteral("QRDBText1"), QStringLiteral("nom"), onLine(0, 2, 150)).setBold();

    report::Band& detail = r.detail();
    detail.name = QStringLiteral("DetailBand1");
    detail.height = summary::kLine;
    detail.addExpression(QStringLiteral("QRExpr1"), summary::kProductKind, onLine(0, kKindLeft, kKindWidth));
    detail.addField(QStringLiteral("QRDBText2"), QStringLiteral("vid"), onLine(0, kVidLeft, kVidWidth))
        .setAlignment(Qt::AlignHCenter);
    detail.addExpression(QStringLiteral("QRExpr2"), summary::kColourSuffix, onLine(0, kColourLeft, kColourWidth));
    detail.addField(QStringLiteral("QRDBText3"), QStringLiteral("mass"), onLine(0, kMassLeft, kMassWidth))
        .setAlignment(Qt::AlignHCenter);
    detail.addField(QStringLiteral("QRDBText4"), QStringLiteral("kolvo"), onLine(0, kQuantityLeft, kQuantityWidth))
        .setAlignment(Qt::AlignHCenter);

    report::Band& nameFooter = QRGroup3.footer;
    nameFooter.name = QStringLiteral("QRBand3");
    nameFooter.height = summary::kLine + 0.5;
    addTotal(nameFooter, QStringLiteral("QRExpr3"), QStringLiteral("sum(mass)"), onLine(0, kMassLeft, kMassWidth))
        .setAlignment(Qt::AlignHCenter);
    addTotal(nameFooter, QStringLiteral("QRExpr4"), QStringLiteral("sum(kolvo)"),
             onLine(0, kQuantityLeft, kQuantityWidth))
        .setAlignment(Qt::AlignHCenter);

    report::Band& footer = *frame.QRBand2;
    footer.height = summary::kLine + 1;
    footer.background = summary::kFooterGround;
    footer.addLabel(QStringLiteral("QRLabel4"), QStringLiteral("Итого:"), onLine(0, kKindLeft, kKindWidth));
    addFigure(footer, QStringLiteral("QRExpr5"), QStringLiteral("sum(mass)"), onLine(0, kMassLeft, kMassWidth),
              QStringLiteral("#0"))
        .setAlignment(Qt::AlignHCenter);
    addFigure(footer, QStringLiteral("QRExpr6"), QStringLiteral("sum(kolvo)"), onLine(0, kQuantityLeft, kQuantityWidth))
        .setAlignment(Qt::AlignHCenter);
    FinishSummaryFooter(footer);
}
