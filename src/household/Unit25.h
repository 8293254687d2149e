#pragma once

#include "platform/data/Query.h"
#include "platform/ui/Form.h"

#include <QDate>

class QAction;
class QCheckBox;
class QDateEdit;
class QMenu;
class QPushButton;

namespace ui {
class DbGrid;
}

// The household works journal "Хоз. работы (25)": the household work records of one day (hours
// of household works and of average piecework booked to nomenclature groups), added and changed
// through the entry dialog, deleted with their time-sheet cells kept in step, and the month's
// average-piecework prices recalculated from the production records.
class TForm25 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm25(QWidget* parent = nullptr);

    ui::DbGrid* DBGrid1;
    QWidget* Panel1;
    QPushButton* Button5;  // "Добавить"
    QPushButton* Button6;  // "Изменить"
    QPushButton* Button7;  // "Удалить"
    QPushButton* Button1;  // "Расчитать ср.сд."
    QDateEdit* DTPcker1;   // the journal day
    QCheckBox* CBox1;      // "Выходной": the records are priced for a day off
    QPushButton* Button8;  // "Выход"
    // The grid's menu: the current record's history (also Ctrl+H) and the day's deleted records.
    QMenu* PopupMenu1;
    QAction* N1;  // "История"
    QAction* N2;  // "Удалённые за день"

    // The records of the journal day.
    db::Query fatigue;

    // The shift journal's entry: the household works of its day, shown modally. The "Выходной"
    // box keeps its state.
    int ShowForDate(const QDate& date);

    // Reloads the list for the journal day and puts it on the row number (the first row when
    // the number is not positive).
    void Load(int recNo = 0);

    void FormActivate() override;
    void DTPcker1Change();
    void CBox1Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button1Click();
    void Button8Click();
    void DBGrid1DblClick();
    void N1Click();
    void N2Click();

private:
    void BuildLayout();
    void SetUpQuery();
};

extern TForm25* Form25;
