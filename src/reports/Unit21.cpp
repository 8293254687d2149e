#include "Unit21.h"

#include "ReportPeriod.h"
#include "ReportStatements.h"
#include "SummaryReportFrame.h"
#include "base/Unit6.h"

TForm21* Form21 = nullptr;

namespace {

using summary::addFigure;
using summary::addTotal;
using summary::onLine;

// Columns: product, operation kind, colour, product kind, rejects, mass, quantity, money.
constexpr double kMarkaLeft = 2, kMarkaWidth = 38;
constexpr double kVidLeft = 40, kVidWidth = 35;
constexpr double kColourLeft = 75, kColourWidth = 10;
constexpr double kKindLeft = 85, kKindWidth = 33;
constexpr double kRejectsLeft = 118, kRejectsWidth = 14;
constexpr double kMassLeft = 132, kMassWidth = 18;
constexpr double kQuantityLeft = 150, kQuantityWidth = 18;
constexpr double kMoneyLeft = 168, kMoneyWidth = 21.5;

}  // namespace

TForm21::TForm21(QWidget* parent) : SummaryReportForm(parent), i_Report(DataModule6->ADO_DB)
{
    setObjectName(QStringLiteral("Form21"));
    i_Report.sql().setLines(DetailedProductReportLines());
    DeclarePeriodParameters(i_Report);
    BuildReport();
}

void TForm21::BuildReport()
{
    report::Report& r = QuickRep1;
    const SummaryReportFrame frame = BuildSummaryReportFrame(r, QStringLiteral("i_Report"), 12);
    QRLabel1 = frame.QRLabel1;
    int label = 2;
    for (const auto& [title, left, width] :
         {std::tuple{"Брак", kRejectsLeft, kRejectsWidth}, std::tuple{"Коробки", kMassLeft, kMassWidth},
          std::tuple{"Кол-во", kQuantityLeft, kQuantityWidth}, std::tuple{"Сумма", kMoneyLeft, kMoneyWidth}}) {
        frame.QRGroup1->header
            .addLabel(QStringLiteral("QRLabel%1").arg(label++), QString::fromUtf8(title),
                      {left, 7, width, summary::kText})
            .setAlignment(Qt::AlignRight)
            .setBold();
    }

    report::Group& QRGroup3 = r.addGroup(QStringLiteral("QRGroup3"), QStringLiteral("nom"));
    QRGroup3.header.height = 6;
    QRGroup3.header.background = summary::kGroupGround;
    QRGroup3.header.addField(QStringLiteral("QRDBText1"), QStringLiteral("nom"), onLine(0, 2, 150)).setBold();

    report::Band& detail = r.detail();
    detail.name = QStringLiteral("DetailBand1");
    detail.height = summary::kLine;
    detail.addField(QStringLiteral("QRDBText2"), QStringLiteral("marka"), onLine(0, kMarkaLeft, kMarkaWidth));
    detail.addField(QStringLiteral("QRDBText3"), QStringLiteral("vid"), onLine(0, kVidLeft, kVidWidth));
    detail.addField(QStringLiteral("QRDBText4"), QStringLiteral("color"), onLine(0, kColourLeft, kColourWidth))
        .setAlignment(Qt::AlignHCenter);
    detail.addExpression(QStringLiteral("QRExpr1"), summary::kProductKind, onLine(0, kKindLeft, kKindWidth));
    detail.addField(QStringLiteral("QRDBText5"), QStringLiteral("brk"), onLine(0, kRejectsLeft, kRejectsWidth))
        .setAlignment(Qt::AlignRight);
    detail.addField(QStringLiteral("QRDBText6"), QStringLiteral("mass"), onLine(0, kMassLeft, kMassWidth))
        .setAlignment(Qt::AlignRight);
    detail.addField(QStringLiteral("QRDBText7"), QStringLiteral("kolvo"), onLine(0, kQuantityLeft, kQuantityWidth))
        .setAlignment(Qt::AlignRight);
    detail.addField(QStringLiteral("QRDBText8"), QStringLiteral("summa"), onLine(0, kMoneyLeft, kMoneyWidth))
        .setMask(QStringLiteral("#0.000"))
        .setAlignment(Qt::AlignRight);

    // The name's totals and the period's, under their columns.
    report::Band& nameFooter = QRGroup3.footer;
    nameFooter.name = QStringLiteral("QRBand3");
    nameFooter.height = summary::kLine + 0.5;
    report::Band& footer = *frame.QRBand2;
    footer.height = summary::kLine + 1;
    footer.background = summary::kFooterGround;
    footer.addLabel(QStringLiteral("QRLabel%1").arg(label++), QStringLiteral("Итого:"), onLine(0, kKindLeft, kKindWidth));
    int expr = 2;
    for (const auto& [expression, left, width, mask] :
         {std::tuple{"sum(brk)", kRejectsLeft, kRejectsWidth, ""}, std::tuple{"sum(mass)", kMassLeft, kMassWidth, "#0.00"},
          std::tuple{"sum(kolvo)", kQuantityLeft, kQuantityWidth, ""},
          std::tuple{"sum(summa)", kMoneyLeft, kMoneyWidth, "#0.00"}}) {
        addTotal(nameFooter, QStringLiteral("QRExpr%1").arg(expr++), QString::fromUtf8(expression),
                 onLine(0, left, width), QString::fromUtf8(mask));
    }
    for (const auto& [expression, left, width, mask] :
         {std::tuple{"sum(brk)", kRejectsLeft, kRejectsWidth, ""}, std::tuple{"sum(mass)", kMassLeft, kMassWidth, ""},
          std::tuple{"sum(kolvo)", kQuantityLeft, kQuantityWidth, ""},
          std::tuple{"sum(summa)", kMoneyLeft, kMoneyWidth, "#0.00"}}) {
        addFigure(footer, QStringLiteral("QRExpr%1").arg(expr++), QString::fromUtf8(expression),
                  onLine(0, left, width), QString::fromUtf8(mask));
    }
    FinishSummaryFooter(footer);
}
