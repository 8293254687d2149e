#pragma once

#include "MonthSheet.h"
#include "platform/data/Query.h"

#include <QDate>

class QLayout;
class QPushButton;

namespace ui {
class LookupBox;
}

// "Табель по номенклатурным группам": one month of the average-piecework household rows grouped
// by nomenclature group, under each group a line per worker and day/night flag with the hours of
// each day, the line's hours, money and money per hour, and a footer with the group's money.
// Exports the sheet with the groups' subtotals and the grand total. Opened modally from the
// journal's menu "Табель ср. сдельная", "По номенклатуре".
class TForm31 : public MonthSheetForm {
    Q_OBJECT
public:
    explicit TForm31(QWidget* parent = nullptr);

    // The opening from the journal: the month and year of today, the window shown modally; the
    // sheet and the year list are closed again when it closes.
    void ShowForToday(const QDate& today = QDate::currentDate());

    // The year chosen in the year box (0 when none is).
    int Year() const override;

    // Handlers.
    void ComboBox1Change();  // the month box's change and a choice in the year box
    void Button2Click();     // "Excel"
    void Button5Click();     // "Обновить"
    void Button1Click();     // "Выход"

    ui::DbGrid* DBGridEh1 = nullptr;   // grouped by s_nom
    QPushButton* Button2 = nullptr;    // "Excel"
    QPushButton* Button5 = nullptr;    // "Обновить"
    ui::LookupBox* cb_year = nullptr;  // over q_year (ComboBox1, the month, is the base's)
    QPushButton* Button1 = nullptr;    // "Выход"

    // The month's lines in the groups' order; a static snapshot that the grid groups itself.
    db::Query H_Tabel;
    db::Query q_year;

private:
    QWidget* BuildGrid();
    QLayout* BuildFooter();
    void ConnectHandlers();
    void WriteExportHeadings(MonthSheetWriter& out);
};

extern TForm31* Form31;
