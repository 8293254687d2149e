/*
 * Provides the page setup and band helpers shared by the summary reports. BuildSummaryReportFrame
 * fixes the page, the title band, the report header group, the report footer and the page footer.
 * It returns pointers to the parts each report fills in, while the helpers in summary add styled
 * items to any band. A report calls BuildSummaryReportFrame first, so that QRGroup1 is added
 * before its own groups and encloses them. It calls FinishSummaryFooter last, once every footer
 * item exists.
 */
#include "SummaryReportFrame.h"

namespace summary {

report::Item& addSum(report::Band& band, const QString& name, const QString& expression, const QRectF& rect,
                     const QString& mask)
{
    return addFigure(band, name, expression, rect, mask).setBold();
}

// Built on addSum, which is built on addFigure, so a total comes out right-aligned, bold and
// shaded.
report::Item& addTotal(report::Band& band, const QString& name, const QString& expression, const QRectF& rect,
                       const QString& mask)
{
    return addSum(band, name, expression, rect, mask).setBackground(kTotalGround);
}

report::Item& addFigure(report::Band& band, const QString& name, const QString& expression, const QRectF& rect,
                        const QString& mask)
{
    return band.addExpression(name, expression, rect).setMask(mask).setAlignment(Qt::AlignRight);
}

int addTitles(report::Band& band, int line, std::initializer_list<Title> titles, int first, Qt::Alignment alignment)
{
    for (const Title& title : titles) {
        // Names count on from first, and the returned number lets a later call continue without a
        // clash. For example, first 2 with two titles gives QRLabel2 and QRLabel3 and returns 4.
        band.addLabel(QStringLiteral("QRLabel%1").arg(first++), QString::fromUtf8(title.text), onLine(line, title.column))
            .setAlignment(alignment)
            .setBold();
    }
    return first;
}

report::Group& addGreyGroup(report::Report& r, const QString& name, const QString& expression, const QString& field,
                            double fieldWidth)
{
    report::Group& group = r.addGroup(name, expression);
    group.header.height = 6;
    group.header.background = kGroupGround;
    // The field starts 1 mm from the left edge on the band's first line.
    group.header.addField(QStringLiteral("QRDBText1"), field, onLine(0, {1, fieldWidth})).setBold();
    return group;
}

}  // namespace summary

SummaryReportFrame BuildSummaryReportFrame(report::Report& r, const QString& dataName, double headerHeight)
{
    r.page.size = QPageSize::A4;
    r.page.orientation = QPageLayout::Portrait;
    r.page.margins = QMarginsF(10, 10, 10, 10);
    r.font = QFont(QStringLiteral("Arial"), 9);
    r.previewZoom = report::PreviewZoom::PageWidth;
    r.dataName = dataName;

    report::Band& QRBand1 = r.title();
    QRBand1.name = QStringLiteral("QRBand1");
    QRBand1.height = 2;

    SummaryReportFrame frame;
    // Added with no break expression and before any group of the report, so its header and footer
    // print once around everything else.
    frame.QRGroup1 = &r.addGroup(QStringLiteral("QRGroup1"));
    report::Band& header = frame.QRGroup1->header;
    header.height = headerHeight;
    header.background = summary::kHeaderGround;
    frame.QRLabel1 =
        &header.addLabel(QStringLiteral("QRLabel1"), QString(), summary::onLine(0, {0, r.page.bandWidth()})).setBold();
    header.addChild(QStringLiteral("QRChildBand1")).height = 2;

    frame.QRBand2 = &frame.QRGroup1->footer;
    frame.QRBand2->name = QStringLiteral("QRBand2");
    frame.QRBand2->frame = report::Frame::of(report::Frame::All);

    report::Band& QRBand6 = r.pageFooter();
    QRBand6.name = QStringLiteral("QRBand6");
    QRBand6.height = 5;
    // The box runs from 150 to 190 mm, ending at the band's right edge.
    QRBand6.addExpression(QStringLiteral("QRSysData1"), QStringLiteral("PAGENUMBER"), summary::onLine(0, {150, 40}))
        .setAlignment(Qt::AlignRight);
    return frame;
}

void FinishSummaryFooter(report::Band& footer)
{
    // Bolds only the items present at the call, so anything added afterwards keeps its own style.
    for (const auto& item : footer.items())
        item->setBold();
}
