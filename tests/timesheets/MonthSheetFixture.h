#pragma once

#include "ShiftSheetFixture.h"
#include "household/HouseholdRecord.h"
#include "platform/ui/LookupBox.h"
#include "timesheets/Unit27.h"
#include "timesheets/Unit31.h"

#include <QLabel>

// The monthly sheets over the shift sheet's small workshop (three workers, one product and
// operation), with two nomenclature groups and household records and rows added per test.
class MonthSheetTest : public ShiftSheetTest {
protected:
    void SetUp() override
    {
        ShiftSheetTest::SetUp();
        db->exec(
            "insert into cmn_classifier.item(id, id_level, s_caption, b_excluded) values "
            "(5, 2, ' Кронштейны ', 0), (6, 2, 'Оси', 0)");
    }

    // A household record of the hours (an invalid value: none) at the price; night an invalid
    // value: no flag; group 0: none.
    void addHousehold(const QDate& date, int worker, int kind, int group, const QVariant& hours, double price = 100,
                      const QVariant& night = 0)
    {
        const auto sql = [](const QVariant& v) { return v.isValid() ? v.toString() : QStringLiteral("NULL"); };
        db->exec(QStringLiteral("insert into accounts_dep.fatigue(d_date, i_mnth, i_year, i_smena, id_p, id_o, id_nom, "
                                "cnt, price, i_holiday, i_night) values ('%1', %2, %3, 1, %4, %5, %6, %7, %8, 0, %9)")
                     .arg(date.toString(Qt::ISODate))
                     .arg(date.month())
                     .arg(date.year())
                     .arg(worker)
                     .arg(kind)
                     .arg(group != 0 ? QString::number(group) : QStringLiteral("NULL"))
                     .arg(sql(hours))
                     .arg(price)
                     .arg(sql(night)));
    }

    // A household time-sheet row with the given day cells ("d5=8, d6=9").
    void addHouseholdRow(int worker, int kind, int night, int group, int month, int year, const QString& cells)
    {
        addRow({{"w_id", worker},
                {"i_type", kind},
                {"i_night", night},
                {"id_nom", group},
                {"month", month},
                {"year", year}},
               cells);
    }

    // The household rows of a month, one text each, "w1 t7777 n0 g5: 5=8 6=0", sorted.
    QStringList householdRows(int month, int year)
    {
        return rowTexts(
            "'w' || w_id || ' t' || i_type || ' n' || coalesce(i_night::text, '-') || ' g' || "
            "coalesce(id_nom::text, '-')",
            QStringLiteral("smena=0 and month=%1 and year=%2").arg(month).arg(year));
    }

    // Opens the monthly sheet from the journal's menu item on the day given as today, runs the
    // step in it and closes it.
    void inMonthSheet(int tag, const QDate& today, const std::function<void()>& step)
    {
        bool shown = false;
        modal->expect(Form27, [&] {
            shown = true;
            step();
            Form27->Button1->click();
        });
        Form27->ShowInMode(tag, today);
        EXPECT_TRUE(shown) << "the monthly sheet was not shown";
    }

    // The sheet by groups, the same way.
    void inGroupSheet(const QDate& today, const std::function<void()>& step)
    {
        bool shown = false;
        modal->expect(Form31, [&] {
            shown = true;
            step();
            Form31->Button1->click();
        });
        Form31->ShowForToday(today);
        EXPECT_TRUE(shown) << "the sheet by groups was not shown";
    }

    // Chooses a year in a year box as a user does.
    static void chooseYear(ui::LookupBox* box, int year)
    {
        box->setKeyValue(year);
        ASSERT_GE(box->currentIndex(), 0) << year;
        emit box->activated(box->currentIndex());
    }

    // The lines of a grid, each the texts of its shown columns joined by "|", empty ones left
    // out; for a grouped grid its every row, as grouping rows show.
    static QStringList lines(ui::DbGrid* grid)
    {
        QStringList lines;
        const QAbstractItemModel* model = grid->viewModel();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column) {
                const QString text = model->data(model->index(row, column), Qt::DisplayRole).toString();
                if ((!grid->isColumnHidden(column) || grid->datasetRowOf(row) < 0) && !text.isEmpty())
                    cells << text;
            }
            lines << cells.join('|');
        }
        return lines;
    }
};
