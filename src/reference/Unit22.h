#pragma once

#include "platform/data/Query.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class DbGrid;
}

// The norms window "Норматив": the norms of the current operation of the shared query Oper,
// edited in place in a grid. The operations list filters the table norm to the operation and
// opens it before showing the window.
class TForm22 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm22(QWidget* parent = nullptr);

    // accounts_dep.norm, in the order of the norm values.
    db::Table norm;

    ui::DbGrid* DBGrid1;
    QPushButton* Button1;  // "Сохранить": the default and the cancel button
    QPushButton* Button2;  // "Удалить"

    // Whether the norm row being edited is new, not yet stored: the table's own insert state,
    // whether the row was started by entering a column of an empty list or by the grid (Down
    // on the last row).
    bool IsNewRow() const;

    void DBGrid1ColEnter();
    void DBGrid1ColExit();
    void Button1Click();
    void Button2Click();
    void FormActivate() override;

protected:
    // Closing the window stores what was typed, as "Сохранить" does.
    void reject() override;

private:
    void BuildLayout();
    void StampNewRow();
    void StorePendingRow();
};

extern TForm22* Form22;
