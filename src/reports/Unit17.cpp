/*
 * Builds the product report over its query t_Report, with the statement set and the bands laid out
 * once in the constructor. The column titles sit in the report header under the title. Each
 * product name forms one grey group whose detail lines show each operation kind's mass and net
 * quantity. The name footer and the report footer sum mass and kolvo over the rows they enclose.
 */
#include "Unit17.h"

#include "ReportPeriod.h"
#include "ReportStatements.h"
#include "SummaryReportFrame.h"
#include "base/Unit6.h"

// TForm18's product report button dereferences this, so it must be set first.
TForm17* Form17 = nullptr;

namespace {

using namespace summary;

constexpr Column kKind{5, 35};  // product kind
constexpr Column kVid{40, 40};  // operation kind
constexpr Column kColour{80, 30};
constexpr Column kMass{110, 35};
constexpr Column kQuantity{150, 39.5};

}  // namespace

TForm17::TForm17(QWidget* parent) : SummaryReportForm(parent), t_Report(DataModule6->ADO_DB)
{
    setObjectName(QStringLiteral("Form17"));
    SetPeriodStatement(t_Report, ProductReportLines());
    BuildReport();
}

void TForm17::BuildReport()
{
    report::Report& r = QuickRep1;
    const SummaryReportFrame frame = BuildSummaryReportFrame(r, QStringLiteral("t_Report"), 2 * kLine + 1);
    QRLabel1 = frame.QRLabel1;
    // The titles become QRLabel2 and QRLabel3, and the footer's label continues at QRLabel4.
    addTitles(frame.QRGroup1->header, 1, {{"Коробки", kMass}, {"Количество", kQuantity}}, 2, Qt::AlignHCenter);

    // nom is both the break expression and the printed field, so each name heads its own block.
    report::Group& QRGroup3 = addGreyGroup(r, QStringLiteral("QRGroup3"), QStringLiteral("nom"), QStringLiteral("nom"), 150);

    report::Band& detail = r.detail();
    detail.name = QStringLiteral("DetailBand1");
    detail.height = kLine;
    detail.addExpression(QStringLiteral("QRExpr1"), kProductKind, onLine(0, kKind));
    detail.addField(QStringLiteral("QRDBText2"), QStringLiteral("vid"), onLine(0, kVid)).setAlignment(Qt::AlignHCenter);
    detail.addExpression(QStringLiteral("QRExpr2"), kColourSuffix, onLine(0, kColour));
    detail.addField(QStringLiteral("QRDBText3"), QStringLiteral("mass"), onLine(0, kMass)).setAlignment(Qt::AlignHCenter);
    detail.addField(QStringLiteral("QRDBText4"), QStringLiteral("kolvo"), onLine(0, kQuantity))
        .setAlignment(Qt::AlignHCenter);

    report::Band& nameFooter = QRGroup3.footer;
    nameFooter.name = QStringLiteral("QRBand3");
    nameFooter.height = kLine + 0.5;
    addTotal(nameFooter, QStringLiteral("QRExpr3"), QStringLiteral("sum(mass)"), onLine(0, kMass))
        .setAlignment(Qt::AlignHCenter);
    addTotal(nameFooter, QStringLiteral("QRExpr4"), QStringLiteral("sum(kolvo)"), onLine(0, kQuantity))
        .setAlignment(Qt::AlignHCenter);

    report::Band& footer = *frame.QRBand2;
    footer.height = kLine + 1;
    footer.background = kFooterGround;
    footer.addLabel(QStringLiteral("QRLabel4"), QStringLiteral("Итого:"), onLine(0, kKind));
    // The mask #0 prints the mass total with no decimals.
    addFigure(footer, QStringLiteral("QRExpr5"), QStringLiteral("sum(mass)"), onLine(0, kMass), QStringLiteral("#0"))
        .setAlignment(Qt::AlignHCenter);
    addFigure(footer, QStringLiteral("QRExpr6"), QStringLiteral("sum(kolvo)"), onLine(0, kQuantity))
        .setAlignment(Qt::AlignHCenter);
    // Called last, after every footer item is in place.
    FinishSummaryFooter(footer);
}
