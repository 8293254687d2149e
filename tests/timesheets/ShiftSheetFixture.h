#pragma once

#include "AppTest.h"
#include "QtPrinters.h"
#include "base/Unit6.h"
#include "timesheets/Unit15.h"
#include "timesheets/Unit19.h"

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

// The shift time sheet over a small workshop: three workers, one product and operation.
// Records and time-sheet rows are added per test.
class ShiftSheetTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        db->exec(
            "insert into accounts_dep.person(id, fio) values (1, 'Белов Д.С.'), (2, 'Жуков Р.Г.'), "
            "(3, 'Алексеев А.В.')");
        db->exec("insert into accounts_dep.vid_oper(id, vid) values (1, 'Резка')");
        db->exec(
            "insert into cmn_gds_and_srv.gds_and_srv(id, s_caption, massa, id_class_item) values (10, 'КР-101', 0.5, "
            "1)");
        db->exec("insert into accounts_dep.oper(id, i_id, vid, naimen) values (20, 10, 1, 0)");
    }

    // A production record of the hours (an invalid value: none) worth 25.
    void addRecord(const QDate& date, int shift, int worker, const QVariant& hours = 8)
    {
        db->exec(
            QStringLiteral("insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, "
                           "color, prize, ok, vvod) values ('%1', %2, %3, 10, 20, 2.5, 10, 0, %4, 0, 0, 'no', '%1')")
                .arg(date.toString(Qt::ISODate))
                .arg(shift)
                .arg(worker)
                .arg(hours.isValid() ? hours.toString() : QStringLiteral("NULL")));
    }

    // A time-sheet row of the key columns (w_id, smena, …) with the given day cells ("d5=8, d6=9").
    void addRow(const QList<std::pair<const char*, int>>& keys, const QString& cells)
    {
        QStringList columns, values;
        for (const auto& [column, value] : keys) {
            columns << QString::fromLatin1(column);
            values << QString::number(value);
        }
        for (const QString& cell : cells.split(',', Qt::SkipEmptyParts)) {
            columns << cell.section('=', 0, 0).trimmed();
            values << cell.section('=', 1, 1).trimmed();
        }
        db->exec(QStringLiteral("insert into accounts_dep.h_tabel(%1) values (%2)")
                     .arg(columns.join(", "), values.join(", ")));
    }

    // A time-sheet row with the given day cells; household rows have shift 0.
    void addSheetRow(int worker, int shift, int month, int year, const QString& cells, int type = 0)
    {
        addRow({{"w_id", worker}, {"smena", shift}, {"month", month}, {"year", year}, {"i_type", type}}, cells);
    }

    // The rows of the condition, one text each: the label, ":", the filled cells (" 5=8 6=0"), sorted.
    QStringList rowTexts(const QString& label, const QString& condition)
    {
        QStringList days;
        for (int day = 1; day <= 31; ++day)
            days << QStringLiteral("coalesce(' %1=' || d%1, '')").arg(day);
        const auto rows =
            db->rows(QStringLiteral("select %1 || ':' || %2 from accounts_dep.h_tabel where %3 order by 1")
                         .arg(label, days.join(" || "), condition));
        QStringList texts;
        for (const QVariantList& row : rows)
            texts << row.value(0).toString();
        return texts;
    }

    // The time-sheet rows of a month, one text each, "w1 s2 t0: 5=8 6=0", sorted.
    QStringList sheetRows(int month, int year)
    {
        return rowTexts("'w' || w_id || ' s' || smena || ' t' || i_type",
                        QStringLiteral("month=%1 and year=%2").arg(month).arg(year));
    }

    // Opens the window as the journal does on the date, runs the step in it and closes it.
    void inSheet(const QDate& date, const std::function<void()>& step)
    {
        bool shown = false;
        modal->expect(Form19, [&] {
            shown = true;
            step();
            Form19->Button4->click();
        });
        Form19->ShowForDate(date);
        EXPECT_TRUE(shown) << "the shift time sheet was not shown";
    }

    // The names a shift's tab lists, in order.
    QStringList listed(ui::DbGrid* grid)
    {
        QStringList names;
        for (int row = 0; row < grid->model().rowCount(); ++row)
            names << grid->cellText(row, 0);
        return names;
    }
    QString cell(ui::DbGrid* grid, int row, const char* field)
    {
        return grid->cellText(row, grid->columnOfField(field));
    }
};
