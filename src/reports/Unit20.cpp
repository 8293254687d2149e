#include "Unit20.h"

#include "ReportPeriod.h"
#include "ReportStatements.h"
#include "SummaryReportFrame.h"
#include "base/Unit6.h"

TForm20* Form20 = nullptr;

namespace {

using summary::addFigure;
using summary::addTotal;
using summary::onLine;

// Columns of the lines: product, operation kind, colour, product kind, hours, rejects, quantity,
// money.
constexpr double kMarkaLeft = 2, kMarkaWidth = 38;
constexpr double kVidLeft = 40, kVidWidth = 32;
constexpr double kColourLeft = 72, kColourWidth = 10;
constexpr double kKindLeft = 84, kKindWidth = 32;
constexpr double kHoursLeft = 116, kHoursWidth = 14;
constexpr double kRejectsLeft = 130, kRejectsWidth = 12;
constexpr double kQuantityLeft = 142, kQuantityWidth = 24;
constexpr double kMoneyLeft = 166, kMoneyWidth = 23.5;

// Columns of the worker's table: what, hours, money, money without the factor.
constexpr double kWhatLeft = 50, kWhatWidth = 45;
constexpr double kTableHoursLeft = 95, kTableHoursWidth = 20;
constexpr double kWithLeft = 115, kWithWidth = 37;
constexpr double kWithoutLeft = 152, kWithoutWidth = 37.5;

const QString kMoney = QStringLiteral("#0.00");

}  // namespace

TForm20::TForm20(QWidget* parent) : SummaryReportForm(parent), w_Report(DataModule6->ADO_DB)
{
    setObjectName(QStringLiteral("Form20"));
    w_Report.sql().setLines(DetailedWorkerReportLines());
    DeclarePeriodParameters(w_Report);
    BuildReport();
}

void TForm20::BuildReport()
{
    report::Report& r = QuickRep1;
    const SummaryReportFrame frame = BuildSummaryReportFrame(r, QStringLiteral("w_Report"));
    QRLabel1 = frame.QRLabel1;

    // Namesakes are two workers: the group holds one worker's lines.
    report::Group& QRGroup3 = r.addGroup(QStringLiteral("QRGroup3"), QStringLiteral("fio + '|' + STR(w_id)"));
    report::Band& workerHeader = QRGroup3.header;
    workerHeader.height = 6;
    workerHeader.background = summary::kGroupGround;
    workerHeader.addField(QStringLiteral("QRDBText1"), QStringLiteral("fio"), onLine(0, 0, 100)).setBold();
    int label = 2;
    for (const auto& [title, left, width] :
         {std::tuple{"Часы", kHoursLeft, kHoursWidth}, std::tuple{"Брак", kRejectsLeft, kRejectsWidth},
          std::tuple{"Количество", kQuantityLeft, kQuantityWidth}, std::tuple{"Сумма", kMoneyLeft, kMoneyWidth}}) {
        workerHeader.addLabel(QStringLiteral("QRLabel%1").arg(label++), QString::fromUtf8(title), onLine(0, left, width))
            .setAlignment(Qt::AlignRight)
            .setBold();
    }

    report::Band& detail = r.detail();
    detail.name = QStringLiteral("DetailBand1");
    detail.height = summary::kLine;
    detail.addField(QStringLiteral("QRDBText2"), QStringLiteral("marka"), onLine(0, kMarkaLeft, kMarkaWidth));
    detail.addField(QStringLiteral("QRDBText3"), QStringLiteral("vid"), onLine(0, kVidLeft, kVidWidth));
    detail.addField(QStringLiteral("QRDBText4"), QStringLiteral("color"), onLine(0, kColourLeft, kColourWidth))
        .setAlignment(Qt::AlignHCenter);
    detail.addExpression(QStringLiteral("QRExpr1"), summary::kProductKind, onLine(0, kKindLeft, kKindWidth));
    detail.addField(QStringLiteral("QRDBText5"), QStringLiteral("sum_time"), onLine(0, kHoursLeft, kHoursWidth))
        .setAlignment(Qt::AlignRight);
    detail.addField(QStringLiteral("QRDBText6"), QStringLiteral("brk"), onLine(0, kRejectsLeft, kRejectsWidth))
        .setAlignment(Qt::AlignRight);
    detail.addField(QStringLiteral("QRDBText7"), QStringLiteral("kolvo"), onLine(0, kQuantityLeft, kQuantityWidth))
        .setAlignment(Qt::AlignRight);
    detail.addField(QStringLiteral("QRDBText8"), QStringLiteral("summa"), onLine(0, kMoneyLeft, kMoneyWidth))
        .setMask(kMoney)
        .setAlignment(Qt::AlignRight);

    // The worker's totals under their columns, then his table; the table not on grey.
    report::Band& workerFooter = QRGroup3.footer;
    workerFooter.name = QStringLiteral("QRBand3");
    workerFooter.height = 9 * summary::kLine + 1;
    int expr = 2;
    const auto nextExpr = [&expr] { return QStringLiteral("QRExpr%1").arg(expr++); };
    addTotal(workerFooter, nextExpr(), QStringLiteral("sum(brk)"), onLine(0, kRejectsLeft, kRejectsWidth));
    addTotal(workerFooter, nextExpr(), QStringLiteral("sum(kolvo)"), onLine(0, kQuantityLeft, kQuantityWidth));
    addTotal(workerFooter, nextExpr(), QStringLiteral("sum(summa)"), onLine(0, kMoneyLeft, kMoneyWidth), kMoney);

    for (const auto& [title, left, width] : {std::tuple{"Часы", kTableHoursLeft, kTableHoursWidth},
                                             std::tuple{"Сумма с р/к (р.)", kWithLeft, kWithWidth},
                                             std::tuple{"Сумма без р/к (р.)", kWithoutLeft, kWithoutWidth}}) {
        workerFooter.addLabel(QStringLiteral("QRLabel%1").arg(label++), QString::fromUtf8(title), onLine(1, left, width))
            .setAlignment(Qt::AlignRight)
            .setBold();
    }
    int line = 2;
    // One line of the table: what it is, the hours (none: no figure), the money, without the factor.
    const auto tableLine = [&](const QString& what, const QString& hours, const QString& with,
                               const QString& without) {
        const bool total = line == 7;  // "Итого:"
        workerFooter.addLabel(QStringLiteral("QRLabel%1").arg(label++), what, onLine(line, kWhatLeft, kWhatWidth))
            .setBold(total);
        for (const auto& [expression, left, width] :
             {std::tuple{hours, kTableHoursLeft, kTableHoursWidth}, std::tuple{with, kWithLeft, kWithWidth},
              std::tuple{without, kWithoutLeft, kWithoutWidth}}) {
            if (!expression.isEmpty())
                addFigure(workerFooter, nextExpr(), expression, onLine(line, left, width), kMoney).setBold(total);
        }
        ++line;
    };
    tableLine(QStringLiteral("Хоз. раб. (дн.)"), QStringLiteral("f_sum7h"), QStringLiteral("f_sum7"),
              QStringLiteral("f_sum7/1.2"));
    tableLine(QStringLiteral("Хоз. раб. (нч.)"), QStringLiteral("f_sum7h_n"), QStringLiteral("f_sum7_n"),
              QStringLiteral("f_sum7_n/1.2"));
    tableLine(QStringLiteral("Ср. сд. (дн.)"), QStringLiteral("f_sum8h"), QStringLiteral("f_sum8"),
              QStringLiteral("f_sum8/1.2"));
    tableLine(QStringLiteral("Ср. сд. (нч.)"), QStringLiteral("f_sum8h_n"), QStringLiteral("f_sum8_n"),
              QStringLiteral("f_sum8_n/1.2"));
    tableLine(QStringLiteral("Сдел."), QStringLiteral("sum(sum_time)"), QStringLiteral("sum(summa)"),
              QStringLiteral("sum(summa)/1.2"));
    tableLine(QStringLiteral("Итого:"), QStringLiteral("sum(sum_time)+f_sum7h+f_sum7h_n+f_sum8h+f_sum8h_n"),
              QStringLiteral("sum(summa)+w_Report.f_sum7+w_Report.f_sum7_n + w_Report.f_sum8 + w_Report.f_sum8_n"),
              QStringLiteral(
                  "(sum(summa)+w_Report.f_sum7+w_Report.f_sum7_n + w_Report.f_sum8 + w_Report.f_sum8_n)/1.2"));
    // Without recorded hours the price is no number: it prints empty.
    tableLine(QStringLiteral("Цена ср. сд. за 1 ч.:"), QString(), QStringLiteral("sum(summa)/sum(sum_time)"),
              QStringLiteral("sum(summa)/sum(sum_time)/1.2"));

    // The workshop's totals; the labels on light grey.
    report::Band& footer = *frame.QRBand2;
    footer.height = 4 * summary::kLine + 1;
    addFigure(footer, nextExpr(), QStringLiteral("sum(kolvo)"), onLine(0, kQuantityLeft, kQuantityWidth));
    addFigure(footer, nextExpr(), QStringLiteral("sum(summa)"), onLine(0, kMoneyLeft, kMoneyWidth), kMoney);
    line = 1;
    for (const auto& [what, with, without] :
         {std::tuple{"Хоз.р.:", "f_sum7_all", "f_sum7_all/1.2"}, std::tuple{"Ср.сд.:", "f_sum8_all", "f_sum8_all/1.2"},
          std::tuple{"Итого:", "(sum(summa)+f_sum7_all+f_sum8_all)", "(sum(summa)+f_sum7_all+f_sum8_all)/1.2"}}) {
        footer.addLabel(QStringLiteral("QRLabel%1").arg(label++), QString::fromUtf8(what),
                        onLine(line, kWhatLeft, kWhatWidth))
            .setBackground(summary::kTotalGround);
        addFigure(footer, nextExpr(), QString::fromUtf8(with), onLine(line, kWithLeft, kWithWidth), kMoney);
        addFigure(footer, nextExpr(), QString::fromUtf8(without), onLine(line, kWithoutLeft, kWithoutWidth), kMoney);
        ++line;
    }
    FinishSummaryFooter(footer);
}
