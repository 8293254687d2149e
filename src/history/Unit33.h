#pragma once

#include "HistoryStatements.h"
#include "platform/data/Query.h"
#include "platform/ui/Form.h"

#include <QDate>

class QLabel;
class QPushButton;

namespace ui {
class DbGrid;
}

// "Удалённые позиции (33)": the records deleted from a day of the shift journal or of the
// household works journal, each as it stood last, with when and by whom it was deleted;
// "История" (or a double click) shows the chosen record's whole history.
class TForm33 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm33(QWidget* parent = nullptr);

    QLabel* Label1;        // the day
    ui::DbGrid* DBGrid1;   // the deleted records
    QPushButton* Button1;  // "История"
    QPushButton* Button2;  // "Выход"

    db::Query Deleted;

    // The records deleted from the day, shown modally; the list is closed afterwards.
    int ShowForDate(HistoryOf kind, const QDate& date);

    void Button1Click();
    void Button2Click();
    void DBGrid1DblClick();

private:
    void BuildLayout();

    HistoryOf m_kind = HistoryOf::ProductionRecord;
};

extern TForm33* Form33;
