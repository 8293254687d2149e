/*
 * Lays out the detailed product report on the query i_Report, in the same way as the worker
 * report. The constructor binds the query to the shared connection, sets the detailed product
 * lines as its period statement and builds the layout once. Lines are grouped on grey by product
 * name. Each group ends with the name's totals, and the period's totals sit in the frame's footer.
 */
#include "Unit21.h"

#include "ReportPeriod.h"
#include "ReportStatements.h"
#include "SummaryReportFrame.h"
#include "base/Unit6.h"

TForm21* Form21 = nullptr;

namespace {

using namespace summary;

constexpr Column kMarka{2, 38};
constexpr Column kVid{40, 35};  // operation kind
constexpr Column kColour{75, 10};
constexpr Column kKind{85, 33};  // product kind
constexpr Column kRejects{118, 14};
constexpr Column kMass{132, 18};
constexpr Column kQuantity{150, 18};
constexpr Column kMoney{168, 21.5};

}  // namespace

TForm21::TForm21(QWidget* parent) : SummaryReportForm(parent), i_Report(DataModule6->ADO_DB)
{
    setObjectName(QStringLiteral("Form21"));
    SetPeriodStatement(i_Report, DetailedProductReportLines());
    BuildReport();
}

void TForm21::BuildReport()
{
    report::Report& r = QuickRep1;
    const SummaryReportFrame frame = BuildSummaryReportFrame(r, QStringLiteral("i_Report"), 2 * kLine + 1);
    QRLabel1 = frame.QRLabel1;
    const int label = addTitles(frame.QRGroup1->header, 1,
                                {{"Брак", kRejects}, {"Коробки", kMass}, {"Кол-во", kQuantity}, {"Сумма", kMoney}}, 2);

    // Both the grouping key and the grey caption are the product name nom.
    report::Group& QRGroup3 = addGreyGroup(r, QStringLiteral("QRGroup3"), QStringLiteral("nom"), QStringLiteral("nom"), 150);

    report::Band& detail = r.detail();
    detail.name = QStringLiteral("DetailBand1");
    detail.height = kLine;
    detail.addField(QStringLiteral("QRDBText2"), QStringLiteral("marka"), onLine(0, kMarka));
    detail.addField(QStringLiteral("QRDBText3"), QStringLiteral("vid"), onLine(0, kVid));
    detail.addField(QStringLiteral("QRDBText4"), QStringLiteral("color"), onLine(0, kColour))
        .setAlignment(Qt::AlignHCenter);
    detail.addExpression(QStringLiteral("QRExpr1"), kProductKind, onLine(0, kKind));
    for (const auto& [name, field, column] :
         {std::tuple{"QRDBText5", "brk", kRejects}, std::tuple{"QRDBText6", "mass", kMass},
          std::tuple{"QRDBText7", "kolvo", kQuantity}, std::tuple{"QRDBText8", "summa", kMoney}}) {
        detail.addField(QString::fromLatin1(name), QString::fromLatin1(field), onLine(0, column))
            .setAlignment(Qt::AlignRight);
    }
    // The money is looked up by its field name after the loop and given three decimals on each
    // line. The totals round money to two.
    detail.item(QStringLiteral("QRDBText8"))->setMask(QStringLiteral("#0.000"));

    // The name's totals and the period's, under their columns.
    report::Band& nameFooter = QRGroup3.footer;
    nameFooter.name = QStringLiteral("QRBand3");
    nameFooter.height = kLine + 0.5;
    report::Band& footer = *frame.QRBand2;
    footer.height = kLine + 1;
    footer.background = kFooterGround;
    // "Итого:" stands under the product kind column, just left of the figures it heads.
    footer.addLabel(QStringLiteral("QRLabel%1").arg(label), QStringLiteral("Итого:"), onLine(0, kKind));
    int expr = 2;
    // Each expression is added twice. The name's total gets numbers 2 to 5 and the period's total
    // gets the same number plus 4, that is 6 to 9. Mass has two decimals per name but none in the
    // period's total; money has two decimals in both; rejects and quantity have none.
    for (const auto& [expression, column, nameMask, footerMask] :
         {std::tuple{"sum(brk)", kRejects, "", ""}, std::tuple{"sum(mass)", kMass, "#0.00", ""},
          std::tuple{"sum(kolvo)", kQuantity, "", ""}, std::tuple{"sum(summa)", kMoney, "#0.00", "#0.00"}}) {
        addTotal(nameFooter, QStringLiteral("QRExpr%1").arg(expr), QString::fromLatin1(expression), onLine(0, column),
                 QString::fromLatin1(nameMask));
        addFigure(footer, QStringLiteral("QRExpr%1").arg(expr + 4), QString::fromLatin1(expression), onLine(0, column),
                  QString::fromLatin1(footerMask));
        ++expr;
    }
    FinishSummaryFooter(footer);
}
