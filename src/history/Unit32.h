#pragma once

#include "HistoryStatements.h"
#include "platform/data/Query.h"
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace ui {
class DbGrid;
struct CellInfo;
struct CellStyle;
}  // namespace ui

// "История изменений (32)": one record's changes as the database wrote them down, newest first:
// when, by which login role on which computer, what was done and the record as it stood after
// (before its deletion, for the deletion), the fields a change altered highlighted. Opened from
// the shift journal and the household works journal on their current record, and from the list
// of a day's deleted records; it only shows, nothing in it changes the history.
class TForm32 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm32(QWidget* parent = nullptr);

    QLabel* Label1;        // whose history
    ui::DbGrid* DBGrid1;   // the changes
    QPushButton* Button1;  // "Выход"

    db::Query History;

    // The history of the record, shown modally; the list is closed afterwards.
    int ShowForRecord(HistoryOf kind, int id);

    void DBGrid1DrawColumnCell(const ui::CellInfo& cell, ui::CellStyle& style);
    void Button1Click();

private:
    void BuildLayout();
};

extern TForm32* Form32;
