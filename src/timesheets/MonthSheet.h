#pragma once

#include "base/Excel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/ExportProgress.h"
#include "platform/ui/Form.h"

#include <QDate>
#include <functional>

class QComboBox;
class QProgressBar;
class QPushButton;
struct MonthRebuild;

namespace db {
class Query;
}
namespace ui {
class LookupBox;
}

// What the monthly time-sheet windows (the shift sheet TForm19, the monthly sheet TForm27, the
// sheet by groups TForm31) share: the month and its days, the month box, the day columns with
// their colours, the rebuild of a month's rows with its progress bar, and the export.

// The month's name as the month boxes list it, "Январь" … "Декабрь" (month 1 … 12).
QString MonthName(int month);

// A month of the sheets: from its 1st (inclusive) to the 1st of the next month (exclusive).
struct MonthPeriod {
    int month = 1;
    int year = 2000;

    QDate first() const { return QDate(year, month, 1); }
    QDate next() const { return first().addMonths(1); }
    int days() const { return first().daysInMonth(); }
    // Saturday or Sunday: (day + w) mod 7 is 1 or 2, w the weekday of the 1st (1 Sunday … 7
    // Saturday).
    bool isWeekend(int day) const;
};

// Binds a sheet query to the period, as text the server reads day first ("01.3.2024"):
// :i_month, :i_year, every :d_date<N> with an even N the 1st of the month and with an odd N the
// 1st of the next. Parameters the statement does not name are left alone.
void BindMonthPeriod(db::Query& query, const MonthPeriod& period);
// Declares the types of those parameters (dates and integers) once the statement is set.
void DeclareMonthPeriod(db::Query& query);

// The 31 day columns d1 … d31 titled "1" … "31", each shaped as the given column.
QList<ui::GridColumn> DayColumns(const ui::GridColumn& shape);

// What becomes of the day columns past the month's end: hidden, or shown blank (read-only, the
// text in the ground's colour, the title silver).
enum class PastMonthEnd { Hidden, Blank };

// Marks a grid's day columns for the month: the weekends' text and titles red, the other days'
// the normal colour, the days past the month's end as asked. Returns how many are past it.
int MarkDayColumns(ui::DbGrid& grid, const MonthPeriod& period, PastMonthEnd pastEnd);

// The cells of one export on sheet 1 of a new workbook, every column fitted after each cell.
class MonthSheetWriter {
public:
    MonthSheetWriter(ExcelApp& app, QPushButton* button) : m_app(app), m_progress(button) {}

    // A text that stays text (number format "@").
    void text(int column, int row, const QString& value, bool bold = false);
    // A value read as typed: a number when it reads as one. Empty values write nothing.
    void value(int column, int row, const QString& value, bool bold = false);
    // The button's caption "Excel (k из N)" (or "… из ...)").
    ui::ExportProgress& progress() { return m_progress; }

private:
    ExcelApp& m_app;
    ui::ExportProgress m_progress;
};

class MonthSheetForm : public ui::Form {
    Q_OBJECT
public:
    QComboBox* ComboBox1 = nullptr;  // the month, "Январь" … "Декабрь"

    // The chosen month (1 … 12), year and period.
    int Month() const;
    virtual int Year() const = 0;
    MonthPeriod Period() const { return {Month(), Year()}; }

protected:
    explicit MonthSheetForm(QWidget* parent = nullptr) : ui::Form(parent) {}

    // The month box, with the twelve months.
    QComboBox* createMonthBox(QWidget* parent);
    // The year box "cb_year" of the monthly sheets, over `years` (the years with rows and the
    // current one).
    ui::LookupBox* createYearListBox(QWidget* parent, db::Query& years);
    // The opening on today's month: the month box set without applying it, the year list read
    // anew and the year box on today's year.
    void openOnMonthOf(const QDate& today, ui::LookupBox* yearBox, db::Query& years);
    // The rebuild's progress bar "PB": from 1, hidden but while a rebuild runs.
    QProgressBar* createProgressBar(QWidget* parent);

    // Keeps the sheet current with other copies: a change of the chosen month in one of the
    // tables (a record's day in it, or its rows or closure), or of the workers' names, makes
    // `reread` run once the window is free.
    void keepMonthCurrent(const QStringList& tables, std::function<void()> reread);

    // The rebuild's press of the chosen month: refused with the one message in a closed month;
    // else the sheets closed, the month's rows rebuilt (one transaction under the
    // month's lock, the bar following the days) and the sheets opened again — also after a
    // failure, showing the month as it stands, which is as it was; the failure is told as it came.
    void rebuildWithSheetsClosed(const MonthRebuild& rebuild, QProgressBar* bar, const std::function<void()>& closeSheets,
                                 const std::function<void()>& openSheets);
    // The rebuild alone.
    void rebuildRows(const MonthRebuild& rebuild, QProgressBar* bar);

    // An export into a new, hidden workbook: the window takes no other command meanwhile and
    // shows the hourglass; row 1 holds the month and year (bold text), `fill` writes the rest;
    // then the workbook is shown. Nothing but the message when the spreadsheet cannot be opened.
    void exportMonth(ExcelApp& app, QPushButton* button, const std::function<void(MonthSheetWriter&)>& fill);
};
