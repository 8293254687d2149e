#pragma once

#include "platform/report/Report.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <initializer_list>

// What the four summary reports share: A4 portrait with 10 mm margins (bands 190 mm wide), the
// preview zoomed to the page width, and the bands around each report's own —
//   QRBand1        an empty title band;
//   QRGroup1       the report header, printed once at the start on light grey, holding the title
//                  QRLabel1 (bold); QRChildBand1, empty, after it;
//   … the report's own groups, detail and group footers …
//   QRBand2        the report footer (the footer of QRGroup1), printed once at the end, framed on
//                  all four sides, bold;
//   QRBand6        the page footer with the page number near the right edge.
struct SummaryReportFrame {
    report::Group* QRGroup1 = nullptr;
    report::Item* QRLabel1 = nullptr;
    report::Band* QRBand2 = nullptr;
};

namespace summary {

inline const QColor kHeaderGround(244, 244, 244);  // the report header
inline const QColor kGroupGround(224, 224, 224);   // the groups on grey
inline const QColor kTotalGround(239, 239, 239);   // totals
inline const QColor kFooterGround(220, 220, 220);  // the report footer

// The height of one printed line and of its text box, in mm.
inline constexpr double kLine = 5.0;
inline constexpr double kText = 4.5;

// A column of a report, in mm from the band's left edge.
struct Column {
    double left;
    double width;
};

// The box of a text on line `line` (0 the first) of a band, in a column.
inline QRectF onLine(int line, Column column)
{
    return QRectF(column.left, 0.3 + line * kLine, column.width, kText);
}

// A column title.
struct Title {
    const char* text;
    Column column;
};

// The product kind of a line and the colour suffix of an operation, as the reports print them.
inline const QString kProductKind = QStringLiteral("IF(naimen=0,'Готовая продукция','Заготовки')");
inline const QString kColourSuffix =
    QStringLiteral("if(color>0,if(color=1,' (грунт)',' (RAL: '+STR(color)+')'),' ')");

// A sum or total: bold, right-aligned.
report::Item& addSum(report::Band& band, const QString& name, const QString& expression, const QRectF& rect,
                     const QString& mask = QString());
// The same on light grey, as totals print unless a report says otherwise.
report::Item& addTotal(report::Band& band, const QString& name, const QString& expression, const QRectF& rect,
                       const QString& mask = QString());
// A figure of the report footer: right-aligned (the footer is bold as a whole).
report::Item& addFigure(report::Band& band, const QString& name, const QString& expression, const QRectF& rect,
                        const QString& mask = QString());

// Column titles on a line of a band, bold, named QRLabel<first> on; the number after the last.
int addTitles(report::Band& band, int line, std::initializer_list<Title> titles, int first,
              Qt::Alignment alignment = Qt::AlignRight);

// A group on grey, 6 mm high, its field (the item QRDBText1) bold at the band's left.
report::Group& addGreyGroup(report::Report& r, const QString& name, const QString& expression, const QString& field,
                            double fieldWidth);

}  // namespace summary

// Sets up the report's page and shared bands; `headerHeight` leaves room for column titles under
// the title. The report's own groups follow QRGroup1.
SummaryReportFrame BuildSummaryReportFrame(report::Report& r, const QString& dataName, double headerHeight = 6.5);

// Finishes the report footer once its items are in: every text bold.
void FinishSummaryFooter(report::Band& footer);
