/*
 * Lays out the detailed worker report on the query w_Report. The constructor binds the query to
 * the shared database connection, gives it the detailed worker lines as its period statement, and
 * then builds the layout once. The layout has the common summary frame, a grey group per worker, a
 * one-line detail band, the worker's footer and the workshop footer. The worker's footer holds his
 * totals and a nine-line table of hours and money. Label and expression numbers are carried by
 * counters from one band to the next.
 */
#include "Unit20.h"

#include "ReportPeriod.h"
#include "ReportStatements.h"
#include "SummaryReportFrame.h"
#include "base/Unit6.h"

TForm20* Form20 = nullptr;

namespace {

using namespace summary;

// Columns of the lines.
constexpr Column kMarka{2, 38};
// Each column starts where the one before it ends (2 + 38 = 40, 40 + 32 = 72), except for a gap of
// 2 after the colour (72 + 10 = 82, next at 84). The lines therefore end at 166 + 23.5 = 189.5.
constexpr Column kVid{40, 32};  // operation kind
constexpr Column kColour{72, 10};
constexpr Column kKind{84, 32};  // product kind
constexpr Column kHours{116, 14};
constexpr Column kRejects{130, 12};
constexpr Column kQuantity{142, 24};
constexpr Column kMoney{166, 23.5};

// Columns of the worker's table: what, hours, money, money without the regional factor.
constexpr Column kWhat{50, 45};
constexpr Column kTableHours{95, 20};
constexpr Column kWith{115, 37};
constexpr Column kWithout{152, 37.5};

// Every money figure of this report uses this mask, so it prints with two decimals.
const QString kMask = QStringLiteral("#0.00");

}  // namespace

// The statement must be set on w_Report before the layout is built, because the layout's fields
// and expressions name the statement's columns.
TForm20::TForm20(QWidget* parent) : SummaryReportForm(parent), w_Report(DataModule6->ADO_DB)
{
    setObjectName(QStringLiteral("Form20"));
    SetPeriodStatement(w_Report, DetailedWorkerReportLines());
    BuildReport();
}

void TForm20::BuildReport()
{
    report::Report& r = QuickRep1;
    // The dataset name given here is the same one the table's expressions use to qualify fields,
    // as in w_Report.f_sum7.
    const SummaryReportFrame frame = BuildSummaryReportFrame(r, QStringLiteral("w_Report"));
    QRLabel1 = frame.QRLabel1;

    // Namesakes are two workers: the group holds one worker's lines.
    report::Group& QRGroup3 =
        addGreyGroup(r, QStringLiteral("QRGroup3"), QStringLiteral("fio + '|' + STR(w_id)"), QStringLiteral("fio"), 100);
    int label = addTitles(QRGroup3.header, 0,
                          {{"Часы", kHours}, {"Брак", kRejects}, {"Количество", kQuantity}, {"Сумма", kMoney}}, 2);

    report::Band& detail = r.detail();
    detail.name = QStringLiteral("DetailBand1");
    detail.height = kLine;
    detail.addField(QStringLiteral("QRDBText2"), QStringLiteral("marka"), onLine(0, kMarka));
    detail.addField(QStringLiteral("QRDBText3"), QStringLiteral("vid"), onLine(0, kVid));
    detail.addField(QStringLiteral("QRDBText4"), QStringLiteral("color"), onLine(0, kColour))
        .setAlignment(Qt::AlignHCenter);
    // The product kind is printed through the shared expression kProductKind, not through a field
    // of the query.
    detail.addExpression(QStringLiteral("QRExpr1"), kProductKind, onLine(0, kKind));
    detail.addField(QStringLiteral("QRDBText5"), QStringLiteral("sum_time"), onLine(0, kHours))
        .setAlignment(Qt::AlignRight);
    detail.addField(QStringLiteral("QRDBText6"), QStringLiteral("brk"), onLine(0, kRejects)).setAlignment(Qt::AlignRight);
    detail.addField(QStringLiteral("QRDBText7"), QStringLiteral("kolvo"), onLine(0, kQuantity))
        .setAlignment(Qt::AlignRight);
    detail.addField(QStringLiteral("QRDBText8"), QStringLiteral("summa"), onLine(0, kMoney))
        .setMask(kMask)
        .setAlignment(Qt::AlignRight);

    // The worker's totals under their columns, then his table; the table not on grey.
    report::Band& workerFooter = QRGroup3.footer;
    workerFooter.name = QStringLiteral("QRBand3");
    workerFooter.height = 9 * kLine + 1;
    int expr = 2;
    // QRExpr1 is already used by the detail band's product kind, so the numbering starts at 2. The
    // same counter then serves both footers.
    const auto nextExpr = [&expr] { return QStringLiteral("QRExpr%1").arg(expr++); };
    addTotal(workerFooter, nextExpr(), QStringLiteral("sum(brk)"), onLine(0, kRejects));
    addTotal(workerFooter, nextExpr(), QStringLiteral("sum(kolvo)"), onLine(0, kQuantity));
    addTotal(workerFooter, nextExpr(), QStringLiteral("sum(summa)"), onLine(0, kMoney), kMask);

    label = addTitles(workerFooter, 1,
                      {{"Часы", kTableHours}, {"Сумма с р/к (р.)", kWith}, {"Сумма без р/к (р.)", kWithout}}, label);
    int line = 2;
    // One line of the table: what it is, the hours (none: no figure), the money, without the factor.
    const auto tableLine = [&](const QString& what, const QString& hours, const QString& with,
                               const QString& without) {
        const bool total = line == 7;  // "Итого:"
        workerFooter.addLabel(QStringLiteral("QRLabel%1").arg(label++), what, onLine(line, kWhat)).setBold(total);
        for (const auto& [expression, column] : {std::pair{hours, kTableHours}, std::pair{with, kWith},
                                                 std::pair{without, kWithout}}) {
            // An empty expression leaves the cell blank. Only the price line passes one, as its
            // hours.
            if (!expression.isEmpty())
                addFigure(workerFooter, nextExpr(), expression, onLine(line, column), kMask).setBold(total);
        }
        ++line;
    };
    // Each row gives the hours, the money, and the money divided by 1.2, which is the amount
    // without the regional factor.
    tableLine(QStringLiteral("Хоз. раб. (дн.)"), QStringLiteral("f_sum7h"), QStringLiteral("f_sum7"),
              QStringLiteral("f_sum7/1.2"));
    tableLine(QStringLiteral("Хоз. раб. (нч.)"), QStringLiteral("f_sum7h_n"), QStringLiteral("f_sum7_n"),
              QStringLiteral("f_sum7_n/1.2"));
    tableLine(QStringLiteral("Ср. сд. (дн.)"), QStringLiteral("f_sum8h"), QStringLiteral("f_sum8"),
              QStringLiteral("f_sum8/1.2"));
    tableLine(QStringLiteral("Ср. сд. (нч.)"), QStringLiteral("f_sum8h_n"), QStringLiteral("f_sum8_n"),
              QStringLiteral("f_sum8_n/1.2"));
    // The piecework row sums the detail lines themselves: sum_time for the hours and summa for the
    // money.
    tableLine(QStringLiteral("Сдел."), QStringLiteral("sum(sum_time)"), QStringLiteral("sum(summa)"),
              QStringLiteral("sum(summa)/1.2"));
    // The total adds the four household and average-piecework sums to the piecework sums, for the
    // hours and for the money alike.
    tableLine(QStringLiteral("Итого:"), QStringLiteral("sum(sum_time)+f_sum7h+f_sum7h_n+f_sum8h+f_sum8h_n"),
              QStringLiteral("sum(summa)+w_Report.f_sum7+w_Report.f_sum7_n + w_Report.f_sum8 + w_Report.f_sum8_n"),
              QStringLiteral(
                  "(sum(summa)+w_Report.f_sum7+w_Report.f_sum7_n + w_Report.f_sum8 + w_Report.f_sum8_n)/1.2"));
    // Without recorded hours the price is no number: it prints empty.
    tableLine(QStringLiteral("Цена ср. сд. за 1 ч.:"), QString(), QStringLiteral("sum(summa)/sum(sum_time)"),
              QStringLiteral("sum(summa)/sum(sum_time)/1.2"));

    // The workshop's totals; the labels on light grey.
    report::Band& footer = *frame.QRBand2;
    footer.height = 4 * kLine + 1;
    addFigure(footer, nextExpr(), QStringLiteral("sum(kolvo)"), onLine(0, kQuantity));
    addFigure(footer, nextExpr(), QStringLiteral("sum(summa)"), onLine(0, kMoney), kMask);
    line = 1;
    for (const auto& [what, with, without] :
         {std::tuple{"Хоз.р.:", "f_sum7_all", "f_sum7_all/1.2"}, std::tuple{"Ср.сд.:", "f_sum8_all", "f_sum8_all/1.2"},
          std::tuple{"Итого:", "(sum(summa)+f_sum7_all+f_sum8_all)", "(sum(summa)+f_sum7_all+f_sum8_all)/1.2"}}) {
        footer.addLabel(QStringLiteral("QRLabel%1").arg(label++), QString::fromUtf8(what), onLine(line, kWhat))
            .setBackground(kTotalGround);
        addFigure(footer, nextExpr(), QString::fromUtf8(with), onLine(line, kWith), kMask);
        addFigure(footer, nextExpr(), QString::fromUtf8(without), onLine(line, kWithout), kMask);
        ++line;
    }
    FinishSummaryFooter(footer);
}
