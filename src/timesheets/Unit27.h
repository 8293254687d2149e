#pragma once

#include "MonthSheet.h"
#include "base/LoginRole.h"
#include "platform/data/Query.h"

#include <QDate>

class QLabel;
class QLayout;
class QProgressBar;
class QPushButton;

namespace ui {
class LookupBox;
}

// The monthly time sheet: one month of the time-sheet rows, a line per worker (in the household
// modes per worker and day/night), the hours of each day and the worker's month totals of hours,
// money and money per hour taken from his records; under it the workshop's money totals of the
// month. Rebuilds the month's household rows from the household records and exports the sheet.
// Says when the month is closed; the full access closes and reopens it here, giving a reason.
// One window serves four modes, opened modally from the journal's menu "Табель"; its Tag is the
// mode.
class TForm27 : public MonthSheetForm {
    Q_OBJECT
public:
    explicit TForm27(QWidget* parent = nullptr);

    static constexpr int PieceworkTag = 9;          // "Табель сделка (27)", the production rows
    static constexpr int HouseholdWorksTag = 14;    // "Табель хоз. работы (27)", household rows 7777
    static constexpr int AveragePieceworkTag = 15;  // "Табель ср. сдельная (27)", household rows 7778
    static constexpr int GeneralTag = 17;           // "Общий табель (27)", every row

    // The opening from the journal's menu: the mode's caption, sheet and columns, the buttons of
    // the session's role, the month and year of today, the window shown modally; the sheet and the
    // year list are closed again when it closes.
    void ShowInMode(int tag, const QDate& today = QDate::currentDate());

    // The year chosen in the year box (0 when none is).
    int Year() const override;

    // The month's household rows anew from the household records, in one transaction under the
    // household month's lock; the progress bar follows the days. What "Перестроить" runs between
    // closing the sheet and opening it again.
    void RebuildHouseholdRows(int month, int year);

    // Closing and reopening months is the full access's alone: the buttons are not there for
    // another role.
    void ApplyRole(LoginRole role);

    void FormActivate() override;
    void FormClose();

    // Handlers.
    void ComboBox1Change();  // the month box's change and a choice in the year box
    void Button2Click();     // "Excel"
    void Button3Click();     // "Перестроить"
    void Button5Click();     // "Обновить"
    void Button6Click();     // "Закрыть месяц"
    void Button7Click();     // "Открыть месяц"
    void Button8Click();     // "Выход" (Button1)

    ui::DbGrid* DBGrid = nullptr;
    ui::LookupBox* cb_year = nullptr;  // over q_year (ComboBox1, the month, is the base's)
    QLabel* DBText1 = nullptr;         // "Ср. сдел.:", price8
    QLabel* DBText2 = nullptr;         // "Хоз. работы:", price7
    QLabel* DBText3 = nullptr;         // "Сделка:", price
    QLabel* DBText4 = nullptr;         // "Итого:", all_price
    QPushButton* Button2 = nullptr;    // "Excel"
    QPushButton* Button5 = nullptr;    // "Обновить"
    QPushButton* Button3 = nullptr;    // "Перестроить"
    QPushButton* Button6 = nullptr;    // "Закрыть месяц", enabled while the month is open
    QPushButton* Button7 = nullptr;    // "Открыть месяц", enabled while it is closed
    QProgressBar* PB = nullptr;        // the rebuild's progress, day by day
    QLabel* Label5 = nullptr;          // the closed month's message, hidden while it is open
    QPushButton* Button1 = nullptr;    // "Выход"

    // The four sheets, the mode's one, the year list and the footer's totals.
    db::Query H_Tabel0;
    db::Query H_Tabel7777;
    db::Query H_Tabel7778;
    db::Query H_Tabel_all;
    db::Query* cur_tabel = nullptr;
    db::Query q_year;
    db::Query price;
    db::Query price7;
    db::Query price8;
    db::Query all_price;

private:
    struct Mode;
    static const Mode* modeOf(int tag);

    QWidget* BuildGrid();
    QLayout* BuildFooter();
    QLayout* BuildButtons();
    void SetUpQueries();
    void ConnectHandlers();
    void ApplyMode(const Mode& mode);
    void OpenTotals(const MonthPeriod& period);
    // The month's state shown: the message and the buttons of closing.
    void ShowMonthState();

    // A column of the export: the sheet's field, the spreadsheet's column, text or a value.
    struct ExportColumn {
        int field;
        int column;
        bool isText;
    };
    // The mode's columns of the export, in the sheet's order.
    QList<ExportColumn> ExportColumns() const;

    int m_nameWidth = 208;  // the mode's width of the name column, before the days past the month
};

extern TForm27* Form27;
