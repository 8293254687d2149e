/*
 * Lays out the printed shift sheet in code, on its own query. A heading group repeats on every
 * page with the 31 day numbers and the total's title. A detail band gives each worker his name,
 * day sums and their total, and a page footer carries the page number.
 */
#include "Unit15.h"

#include "ShiftSheetStatements.h"
#include "base/Unit6.h"

TForm15* Form15 = nullptr;

namespace {

const QColor kGray(128, 128, 128);

// Gives "sd1+sd2+…+sd31", the report expression for a line's total.
QString dayExpressionSum()
{
    QStringList days;
    for (int day = 1; day <= 31; ++day)
        days << QStringLiteral("sd%1").arg(day);
    return days.join(QLatin1Char('+'));
}

}  // namespace

// The query runs on DataModule6's connection. Its two parameters are declared integer up front so
// they can be bound before each opening, and the report is built once, here.
TForm15::TForm15(QWidget* parent) : ui::Form(parent), H_Tabel(DataModule6->ADO_DB)
{
    setObjectName(QStringLiteral("Form15"));
    H_Tabel.sql().setLines(PrintedSheetLines());
    H_Tabel.params().declare(QStringLiteral("mnth"), db::FieldType::Integer);
    H_Tabel.params().declare(QStringLiteral("yea"), db::FieldType::Integer);
    BuildReport();
}

void TForm15::BuildReport()
{
    using report::Frame;
    using report::LineStyle;
    report::Report& r = QuickRep1;
    r.page.orientation = QPageLayout::Landscape;
    r.page.margins = QMarginsF(10, 10, 10, 10);  // the bands are 277 mm wide
    r.font = QFont(QStringLiteral("Arial"), 10);
    r.previewZoom = report::PreviewZoom::WholePage;
    r.dataName = QStringLiteral("H_Tabel");
    const QFont cellFont(QStringLiteral("Microsoft Sans Serif"), 9);
    // Dotted grey side lines, used on every day title and on odd day cells.
    const Frame dottedSides = Frame::of(Frame::Left | Frame::Right, LineStyle::Dotted, kGray);

    // The heading: at the top of the first page and again on every new one.
    report::Group& QRGroup1 = r.addGroup(QStringLiteral("QRGroup1"));
    QRGroup1.repeatOnNewPage = true;
    report::Band& heading = QRGroup1.header;
    heading.height = 6.6;
    heading.frame = Frame::of(Frame::Top | Frame::Bottom);
    QRLabel33 =
        &heading.addLabel(QStringLiteral("QRLabel33"), QStringLiteral("Данные за:"), {0, 0.8, 20.1, 4.5}).setBold();
    for (int day = 1; day <= 31; ++day) {
        heading
            .addLabel(QStringLiteral("QRLabel%1").arg(day), QString::number(day),
                      {DayColumnLefts[day - 1], 0.8, DayColumnWidth, 4.5})
            .setBold()
            .setAlignment(Qt::AlignHCenter)
            .setBackground(Qt::white)
            .setFrame(dottedSides);
    }
    // The total sits past the last day column, which ends at 254.3 + 5.3 = 259.6 mm.
    heading.addLabel(QStringLiteral("QRLabel32"), QStringLiteral("Итого"), {264.6, 0.3, 9.8, 4.5}).setBold();

    // One line per worker.
    report::Band& QRBand1 = r.detail();
    QRBand1.name = QStringLiteral("QRBand1");
    QRBand1.height = 6.3;
    QRBand1.frame = Frame::of(Frame::Top | Frame::Bottom, LineStyle::Dotted, kGray);
    QRBand1.addField(QStringLiteral("QRDBText32"), QStringLiteral("fio"), {0, 0.8, 80.4, 4.5});
    for (int day = 1; day <= 31; ++day) {
        // Each cell shows the alias sdN of PrintedSheetLines, so those names must stay in step.
        report::Item& cell = QRBand1.addField(QStringLiteral("QRDBText%1").arg(day), QStringLiteral("sd%1").arg(day),
                                              {DayColumnLefts[day - 1], 0.8, DayColumnWidth, 4.5});
        cell.setFont(cellFont).setAlignment(Qt::AlignHCenter).setBackground(Qt::white);
        // Only odd days get side lines, so the rows show a pair of lines around every other day.
        if (day % 2 == 1)
            cell.setFrame(dottedSides);
    }
    // The month's total counts a day without hours as 0, as the spreadsheet export does.
    QRBand1.addExpression(QStringLiteral("QRExpr1"), dayExpressionSum(), {264.6, 0.8, 10.3, 4.5})
        .setFont(cellFont)
        .setBold()
        .setAlignment(Qt::AlignHCenter);

    report::Band& QRBand2 = r.pageFooter();
    QRBand2.name = QStringLiteral("QRBand2");
    QRBand2.height = 4.5;
    // PAGENUMBER is the report's page number; the field ends at 252.7 + 25.7 = 278.4 mm.
    QRBand2.addExpression(QStringLiteral("QRExpr2"), QStringLiteral("PAGENUMBER"), {252.7, 0, 25.7, 4.5})
        .setFont(QFont(QStringLiteral("MS Sans Serif"), 10))
        .setAlignment(Qt::AlignRight);
}
