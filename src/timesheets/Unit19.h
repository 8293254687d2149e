#pragma once

#include "MonthSheet.h"

#include <QDate>

class QComboBox;
class QProgressBar;
class QPushButton;
class QTabWidget;

// "Табель по времени": one month of the production time-sheet rows on three tabs, one per shift
// (the data module's H_Tabel_1 … H_Tabel_3), a line per worker with his hours on each day and the
// month's total. Rebuilds the month's production rows from the records, prints the month's
// sheet through the report form TForm15 and exports the same data to a spreadsheet. Opened
// modally from the journal's menu "Табель по сменам" on the month of the journal's date.
class TForm19 : public MonthSheetForm {
    Q_OBJECT
public:
    explicit TForm19(QWidget* parent = nullptr);

    // The first year the year box offers; it runs to the year after the current one.
    static constexpr int FirstYear = 2007;

    // The opening from the journal: the month and year of the date (a year the box does not hold
    // opens on the current year), the shift lists of that month, the window shown modally; the
    // lists are closed again when it closes.
    void ShowForDate(const QDate& date);

    // The chosen year (the month is the base's).
    int Year() const override;

    // The month's production rows anew from the records, in one transaction under the month's
    // lock; the progress bar follows the days. What "Перестроить" runs between closing the shift
    // lists and opening them again.
    void RebuildProductionRows(int month, int year);

    void FormActivate() override;

    // Handlers.
    void ComboBox1Change();
    void Button1Click();
    void Button2Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void DBGrid1DrawColumnCell(const ui::CellInfo& cell, ui::CellStyle& style);

    QTabWidget* PageControl1 = nullptr;
    ui::DbGrid* DBGrid1 = nullptr;  // shift 1, over H_Tabel_1
    ui::DbGrid* DBGrid2 = nullptr;
    ui::DbGrid* DBGrid3 = nullptr;
    QPushButton* Button2 = nullptr;  // "Excel"
    QPushButton* Button1 = nullptr;  // "Перестроить"
    QProgressBar* PB = nullptr;      // the rebuild's progress, day by day
    QPushButton* Button6 = nullptr;  // "Печать"
    QComboBox* ComboBox2 = nullptr;  // the year (ComboBox1, the month, is the base's)
    QPushButton* Button5 = nullptr;  // "Обновить"
    QPushButton* Button4 = nullptr;  // "Выход"

    // The window's own spreadsheet application, kept for the program's run.
    ExcelApp XLApp;

private:
    void BuildLayout();
    void ConnectHandlers();
    QList<ui::DbGrid*> grids() const { return {DBGrid1, DBGrid2, DBGrid3}; }
    // Marks the day columns of every grid for the chosen month: weekends red, days past the
    // month's end read-only and blank with silver titles.
    void MarkDays();
    void CloseShiftQueries();
    void OpenShiftQueries();
    // The printed sheet's query bound to the chosen month and opened.
    void OpenPrintQuery();
    void WriteExportRow(MonthSheetWriter& out, int row);
};

extern TForm19* Form19;
