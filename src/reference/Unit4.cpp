/*
 * The operations list over the shared query Oper, which edits operations and also serves as an
 * operation picker. In editor mode the buttons add or change an operation through Form10, delete
 * it through the command Oper_del, open its norms through Form22, or export every operation to a
 * spreadsheet through XLS_Rep. In picker mode ShowPicker records the operation to open on, and
 * preparePicker positions Oper there and remembers that id in m_returnTo. Button2Click hands the
 * current row, as an OperationChoice, to the receiver registered for Tag and overwrites m_returnTo
 * with the chosen id. restoreAfterPicker then unfilters Oper and moves back to m_returnTo.
 */
#include "Unit4.h"

#include "Unit10.h"
#include "Unit22.h"
#include "base/Excel.h"
#include "base/KeepCurrent.h"
#include "base/TimeSheetKeys.h"
#include "base/Unit6.h"
#include "platform/data/Values.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/ExportProgress.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

// Starts null; the form is reached through this pointer.
TForm4* Form4 = nullptr;

QString OperationCategoryText(int naimen)
{
    // Gives the same mapping as the CASE in the XLS_Rep statement: 0 gives "Готовая продукция",
    // and any other value, such as 1 or 2, gives "Заготовки". The picker's nmn and the export's
    // fourth column therefore read alike.
    return naimen == 0 ? QStringLiteral("Готовая продукция") : QStringLiteral("Заготовки");
}

// XLS_Rep runs on DataModule6's connection, so DataModule6 must exist before this form is built.
TForm4::TForm4(QWidget* parent) : ui::StandardReferenceList(parent), XLS_Rep(DataModule6->ADO_DB)
{
    setObjectName(QStringLiteral("Form4"));
    setCaption(QStringLiteral("Операции"));
    BuildLayout();
    // The search matches marka anywhere in the text, also reacts to the caret keys, and shows
    // every row when the search box is blank.
    setUpStandardList(DataModule6->Oper,
                      {.field = QStringLiteral("marka"),
                       .match = ui::SearchMatch::Contains,
                       .keys = ui::SearchKeys::CaretKeysToo,
                       .blanksShowAll = true});
    // The record dialog reads the chosen row of Oper after the picker has closed.
    keepDatasetAfterPicker(true);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TForm4::Button2Click);
    ui::connectGuarded(Button3, &QPushButton::clicked, this, &TForm4::Button3Click);
    ui::connectGuarded(Button5, &QPushButton::clicked, this, &TForm4::Button5Click);
    // The names given are the tables the list's rows draw on: operations, their norms, products
    // and kinds.
    KeepListCurrent(*this, {QStringLiteral("oper"), QStringLiteral("norm"), QStringLiteral("gds_and_srv"),
                            QStringLiteral("vid_oper")});

    // Joins oper to izdel and vid_oper with inner conditions, so an operation whose product or
    // kind row is missing is not exported. The price is taken from CENA_new, and rows are ordered
    // by mark, kind and category.
    XLS_Rep.sql().setLines({
        QStringLiteral(
            "select izdel.MARKA, vid_oper.VID, oper.NAIMEN,(SELECT (CASE naimen WHEN 0 THEN 'Готовая продукция' ELSE "
            "'Заготовки' END)) as nmn, oper.CENA_new as cena, oper.id, oper.i_id,"),
        QStringLiteral(" oper.VID as oper_vid from accounts_dep.OPER,accounts_dep.IZDEL,accounts_dep.VID_OPER where "
                       "OPER.i_id=IZDEL.id "),
        QStringLiteral("and oper.vid=vid_oper.id order by izdel.marka, vid_oper.vid, oper.naimen"),
    });
}

void TForm4::BuildLayout()
{
    // The id, i_id and oper_vid columns are part of the grid but hidden.
    DBGrid1->setColumns({
        {.field = QStringLiteral("MARKA"),
         .title = QStringLiteral("Марка"),
         .width = 150,
         .titleAlignment = Qt::AlignCenter},
        {.field = QStringLiteral("VID"),
         .title = QStringLiteral("Опреция"),
         .width = 170,
         .titleAlignment = Qt::AlignCenter},
        {.field = QStringLiteral("cena"),
         .title = QStringLiteral("Цена (min)"),
         .width = 80,
         .alignment = Qt::AlignRight,
         .titleAlignment = Qt::AlignCenter},
        {.field = QStringLiteral("nmn"),
         .title = QStringLiteral("Вид"),
         .width = 130,
         .titleAlignment = Qt::AlignCenter},
        {.field = QStringLiteral("norma"),
         .title = QStringLiteral("Нормы (шт.)"),
         .width = 80,
         .alignment = Qt::AlignRight,
         .titleAlignment = Qt::AlignCenter},
        {.field = QStringLiteral("id"), .visible = false},
        {.field = QStringLiteral("i_id"), .visible = false},
        {.field = QStringLiteral("oper_vid"), .visible = false},
    });
    // The export button and the norms checkbox are added to the panel after the standard buttons.
    Button5 = ui::named<QPushButton>(Panel1, "Button5", QStringLiteral("Excel"));
    CheckBox1 = ui::named<QCheckBox>(Panel1, "CheckBox1", QStringLiteral("Цены"));
    addToPanel(Button5);
    addToPanel(CheckBox1);
    resize(700, 460);
}

int TForm4::ShowPicker(int tag, int operationId)
{
    // Set before the base ShowPicker runs, because preparePicker reads it.
    m_openOn = operationId;
    return ReferenceList::ShowPicker(tag);
}

void TForm4::preparePicker()
{
    db::Query& operations = DataModule6->Oper;
    // An id of 0, or an id no longer in Oper, opens the list on the first row.
    if (m_openOn == 0 || !operations.locate(QStringLiteral("id"), m_openOn))
        operations.first();
    // Remembers the row the list opened on. It is 0 for an empty Oper, and then restoreAfterPicker
    // skips the locate.
    m_returnTo = operations.isEmpty() ? 0 : operations.field(QStringLiteral("id")).asInteger();
}

void TForm4::restoreAfterPicker()
{
    // Switching the search off would show the first row; the caller reads the operation it
    // chose, or the one it opened the list on.
    db::Query& operations = DataModule6->Oper;
    // Drops the search filter first, so the locate below can find any operation.
    operations.setFiltered(false);
    // Holds the chosen id if Button2Click ran, otherwise the row from preparePicker.
    if (m_returnTo != 0)
        operations.locate(QStringLiteral("id"), m_returnTo);
}

void TForm4::Button1Click()
{
    Form10->ShowToAdd();
}

void TForm4::Button2Click()
{
    db::Query& operations = DataModule6->Oper;
    // In picker mode an empty list delivers nothing, and a Tag without a registered receiver gets
    // nothing either. The list closes in every case.
    if (isPicker()) {
        if (!operations.isEmpty()) {
            OperationChoice chosen;
            chosen.id = operations.field(QStringLiteral("id")).asInteger();
            chosen.i_id = operations.field(QStringLiteral("i_id")).asInteger();
            chosen.cena = operations.field(QStringLiteral("cena")).asFloat();
            chosen.vid = operations.field(QStringLiteral("VID")).asString().trimmed();
            chosen.oper_vid = operations.field(QStringLiteral("oper_vid")).asInteger();
            chosen.naimen = operations.field(QStringLiteral("NAIMEN")).asInteger();
            // The category text is derived from NAIMEN rather than read from a column.
            chosen.nmn = OperationCategoryText(chosen.naimen);
            chosen.marka = operations.field(QStringLiteral("MARKA")).asString().trimmed();
            // Makes restoreAfterPicker leave Oper on the chosen operation even when no receiver
            // took it.
            m_returnTo = chosen.id;
            if (OperationReceiver* receiver = Receivers.of(Tag))
                receiver->OperationChosen(chosen);
        }
        Close();
        return;
    }
    if (operations.isEmpty())
        return;
    Form10->ShowToChange(operations);
}

void TForm4::Button3Click()
{
    db::Query& operations = DataModule6->Oper;
    if (operations.isEmpty())
        return;
    // Both the product and the kind must be at or above kHouseholdWorks to block the delete; an
    // operation with only one of them there can be deleted.
    const bool hourlyWork = operations.field(QStringLiteral("i_id")).asInteger() >= kHouseholdWorks
        && operations.field(QStringLiteral("oper_vid")).asInteger() >= kHouseholdWorks;
    if (hourlyWork) {
        ui::showError(QStringLiteral("Удаление невозможно: операция почасовых работ нужна журналу хоз. работ."));
        return;
    }
    if (!ui::ask(QStringLiteral("Удалить операцию?")))
        return;
    // The row number is taken before the delete, and reopenAt returns the list to about the same
    // position after it.
    const int row = rememberRow();
    // Its norms go with it; an operation that production records use is refused by the
    // database, since the records would drop out of the journal.
    db::Command& remove = DataModule6->Oper_del;
    remove.param(QStringLiteral("id")).setInteger(operations.field(QStringLiteral("id")).asInteger());
    remove.execute();
    reopenAt(row);
}

void TForm4::DBGrid1DblClick()
{
    // In editor mode with "Цены" ticked, a double-click opens the norms. Otherwise it acts as
    // Button2: choose in picker mode, change in editor mode.
    if (!isPicker() && CheckBox1->isChecked())
        OpenNorms();
    else
        Button2->click();
}

void TForm4::OpenNorms()
{
    db::Query& operations = DataModule6->Oper;
    if (operations.isEmpty())
        return;
    db::Table& norms = Form22->norm;
    // The table is closed before the filter changes and reopened after. An operation with id 42,
    // for example, gives the filter "o_id=42".
    norms.close();
    norms.setFilter(QStringLiteral("o_id=") + QString::number(operations.field(QStringLiteral("id")).asInteger()));
    norms.setFiltered(true);
    norms.open();
    Form22->ShowModal();
}

void TForm4::Button5Click()
{
    // The wait cursor stays until the method returns, on either path.
    ui::HourGlass wait;
    XLS_Rep.open();
    // A result of -1 means the spreadsheet did not open; the query is closed and nothing is
    // written.
    if (ExcelOpen(ListExportsExcel, QString()) == -1) {
        XLS_Rep.close();
        return;
    }
    // Row 1 holds the headers. As WriteExportRow shows, the third argument is the column and the
    // fourth the row.
    ExcelWriteCell(ListExportsExcel, 1, 1, 1, QStringLiteral("Марка"));
    ExcelWriteCell(ListExportsExcel, 1, 2, 1, QStringLiteral("Операция"));
    ExcelWriteCell(ListExportsExcel, 1, 3, 1, QStringLiteral("Цена"));
    ExcelWriteCell(ListExportsExcel, 1, 4, 1, QStringLiteral("Вид"));
    // Other events run after each row: the window takes no other command meanwhile.
    const int total = XLS_Rep.recordCount();
    ui::ExportProgress progress(Button5);
    // Starts on the header row and is incremented before each write, so the first record lands on
    // row 2. After the third record row is 4, and progress reports 3 of total.
    int row = 1;
    for (XLS_Rep.first(); !XLS_Rep.eof(); XLS_Rep.next()) {
        WriteExportRow(++row);
        progress.show(row - 1, total);
    }
    // The spreadsheet is shown only after every row has been written.
    ExcelSetVisible(ListExportsExcel, true);
    XLS_Rep.close();
}

void TForm4::WriteExportRow(int row)
{
    ExcelWriteCell(ListExportsExcel, 1, 1, row, XLS_Rep.field(QStringLiteral("MARKA")).asString());
    ExcelWriteCell(ListExportsExcel, 1, 2, row, XLS_Rep.field(QStringLiteral("VID")).asString());
    // The price goes through db::displayText, and the category is rebuilt from NAIMEN, like nmn in
    // the picker.
    ExcelWriteCell(ListExportsExcel, 1, 3, row, db::displayText(XLS_Rep.field(QStringLiteral("cena")).asFloat()));
    ExcelWriteCell(ListExportsExcel, 1, 4, row,
                   OperationCategoryText(XLS_Rep.field(QStringLiteral("NAIMEN")).asInteger()));
}
