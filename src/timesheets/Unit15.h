#pragma once

#include "platform/data/Query.h"
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <array>

// The printed shift time sheet: one line per worker with his hours on each day of a month,
// summed over all his time-sheet rows of the month (every shift and the household rows alike),
// and the month's total. The form itself is never shown: the shift time sheet window binds
// H_Tabel (mnth, yea), opens it, sets the heading QRLabel33, prepares QuickRep1, shows its
// preview and closes H_Tabel; its spreadsheet export reads the same query.
class TForm15 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm15(QWidget* parent = nullptr);

    // Left edges of the day columns in mm from the band's left edge, day 1 first: the design's
    // own values, not an even pitch.
    static constexpr std::array<double, 31> DayColumnLefts{
        81.2,  87.8,  93.7,  100.0, 106.1, 112.4, 118.8, 125.4, 131.8, 137.6, 143.1, 148.7, 154.3, 159.8, 165.4, 170.9,
        176.5, 182.0, 187.6, 193.1, 198.7, 204.3, 209.8, 215.4, 220.9, 226.5, 232.0, 237.6, 243.2, 248.7, 254.3,
    };
    static constexpr double DayColumnWidth = 5.3;

    db::Query H_Tabel;
    report::Report QuickRep1{QStringLiteral("QuickRep1")};
    report::Item* QRLabel33 = nullptr;  // the heading's caption: the month and year

private:
    void BuildReport();
};

extern TForm15* Form15;
