#pragma once

#include "platform/data/Query.h"
#include "platform/ui/ReferenceList.h"
#include "platform/ui/Receivers.h"

#include <QString>

class QCheckBox;

// The operation a dialog takes from the operations list: the fields of the list's current row.
struct OperationChoice {
    int id = 0;         // the operation
    int i_id = 0;       // its product
    double cena = 0;    // the lowest price among its norms
    QString vid;        // the operation kind's name, trimmed
    int oper_vid = 0;   // the operation kind's id
    int naimen = 0;     // category: 0 finished product, any other value blanks
    QString nmn;        // the category's text, "Готовая продукция" or "Заготовки"
    QString marka;      // the product's mark, trimmed
};

// The category's text of an operation: "Готовая продукция" for 0, "Заготовки" for any other value.
QString OperationCategoryText(int naimen);

// What a dialog that picks an operation from the operations list implements. It is called only
// when there was an operation to choose; a list emptied by the search returns nothing.
struct OperationReceiver {
    virtual ~OperationReceiver() = default;
    virtual void OperationChosen(const OperationChoice& chosen) = 0;
};

// The operations list "Операции" over the shared query Oper: the editor of operations and their
// prices (Tag 0, ShowEditor, from the main menu "Цены"), which also opens the norms of an
// operation and exports every operation to a spreadsheet, and the operation picker of the
// production record dialog (Tag 1, ShowPicker).
class TForm4 : public ui::StandardReferenceList {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    static constexpr int RecordDialogTag = 1;

    QPushButton* Button5;  // "Excel"
    QCheckBox* CheckBox1;  // "Цены": a double-click opens the norms

    // Every operation, with or without norms, and its stored price, for the export.
    db::Query XLS_Rep;

    ui::Receivers<OperationReceiver> Receivers;

    // Picker mode for the dialog registered under the tag, opened on the given operation (a
    // record's operation), or on the first row when it is 0 or no longer listed. Afterwards
    // Oper stays open, unfiltered, on the chosen operation, or, when nothing was chosen, on
    // the one it was opened on.
    int ShowPicker(int tag, int operationId = 0);

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button5Click();
    void DBGrid1DblClick();
    // The norms window for the current operation.
    void OpenNorms();

protected:
    void preparePicker() override;
    void restoreAfterPicker() override;
    void gridDoubleClicked() override { DBGrid1DblClick(); }

private:
    void BuildLayout();
    void WriteExportRow(int row);

    int m_openOn = 0;      // the operation the picker is to open on
    int m_returnTo = 0;    // the operation Oper is left on after the picker
};

extern TForm4* Form4;
