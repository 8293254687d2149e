#include "Unit22.h"

#include "ReferenceStatements.h"

#include "base/Unit6.h"
#include "platform/data/Values.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Named.h"

#include <QBoxLayout>
#include <QPushButton>

TForm22* Form22 = nullptr;

TForm22::TForm22(QWidget* parent) : ui::Form(parent), norm(DataModule6->ADO_DB, QStringLiteral("accounts_dep.norm"))
{
    setObjectName(QStringLiteral("Form22"));
    setCaption(QStringLiteral("Норматив"));
    norm.setIndexFieldNames(QStringLiteral("norma"));
    // A norm, its price and its bonus are never below zero: a negative price would price records
    // below nothing.
    for (const char* column : {"norma", "price", "prize"})
        norm.setMinimum(QString::fromLatin1(column), 0);
    // A new norm belongs to the operation being edited on every path that stores it: leaving
    // its cell, "Сохранить", Enter or Esc, or moving to another row.
    norm.setBeforePost([this] {
        if (IsNewRow())
            StampNewRow();
    });
    BuildLayout();
    // The column left, then the column entered; a row that cannot be stored stops the move there.
    ui::connectGuarded(DBGrid1, &ui::DbGrid::currentColumnChanged, this, [this] {
        DBGrid1ColExit();
        DBGrid1ColEnter();
    });
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TForm22::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TForm22::Button2Click);
    norm.open();
}

void TForm22::BuildLayout()
{
    DBGrid1 = ui::named<ui::DbGrid>(this, "DBGrid1");
    DBGrid1->setDataset(&norm);
    DBGrid1->setColumns({
        {.field = QStringLiteral("norma"), .title = QStringLiteral("Норматив"), .width = 90, .alignment = Qt::AlignRight},
        {.field = QStringLiteral("price"), .title = QStringLiteral("Цена"), .width = 90, .alignment = Qt::AlignRight,
         .displayFormat = QStringLiteral("#0.00#")},
        {.field = QStringLiteral("prize"), .title = QStringLiteral("Премия, %"), .width = 90, .alignment = Qt::AlignRight},
    });
    DBGrid1->setReadOnly(false);
    DBGrid1->setIndicator(true);
    DBGrid1->setEditorKeysReachWindow(true);

    Button1 = ui::named<QPushButton>(this, "Button1", QStringLiteral("Сохранить"));
    Button2 = ui::named<QPushButton>(this, "Button2", QStringLiteral("Удалить"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* column = new QVBoxLayout(this);
    column->addWidget(DBGrid1, 1);
    column->addLayout(buttons);
    setDefaultButton(Button1);
    setCancelButton(Button1);
    resize(340, 300);
}

bool TForm22::IsNewRow() const
{
    return norm.state() == db::Dataset::State::Insert;
}

void TForm22::FormActivate()
{
    DBGrid1->setFocus();
}

void TForm22::StampNewRow()
{
    norm.field(QStringLiteral("o_id")).setValue(DataModule6->Oper.field(QStringLiteral("id")).asInteger());
}

void TForm22::DBGrid1ColEnter()
{
    if (norm.recNo() < 0) {
        if (!IsNewRow())
            norm.append();
    } else {
        norm.edit();
    }
}

void TForm22::DBGrid1ColExit()
{
    if (!norm.modified())
        return;
    norm.refresh();  // stores the row first
}

void TForm22::StorePendingRow()
{
    if (norm.modified())
        norm.post();
    else
        norm.cancel();
}

void TForm22::Button1Click()
{
    DBGrid1->commitEditor();
    StorePendingRow();
    // The list shows the lowest price and the count of norms anew, on the same operation.
    db::Query& operations = DataModule6->Oper;
    const int row = operations.recNo();
    const QVariant id = operations.field(QStringLiteral("id")).asVariant();
    operations.close();
    operations.open();
    if (!operations.locate(QStringLiteral("id"), id))
        operations.setRecNo(row);
    Close();
}

void TForm22::Button2Click()
{
    if (IsNewRow()) {
        norm.cancel();  // a new row not stored yet is simply dropped
        return;
    }
    if (norm.isEmpty())
        return;
    const int operation = norm.field(QStringLiteral("o_id")).asInteger();
    // The last norm stays, so that the operation stays in the list: the count and the delete
    // hold when another copy deletes a norm of the same operation at the same moment.
    auto transaction = DataModule6->ADO_DB.transaction();
    DataModule6->ADO_DB.lockKey(OperationNormsLockKey(operation));
    const qint64 norms = db::toLargeInt(DataModule6->ControlValue(NormCountSql(operation), QStringLiteral("cnt")));
    if (norms > 1)
        norm.remove();
    transaction.commit();
    norm.refresh();
}

void TForm22::reject()
{
    // A row that cannot be stored is said and dropped, so that the window can still be closed.
    if (!ui::guarded([this] { Button1Click(); })) {
        norm.cancel();
        done(ui::mrCancel);
    }
}
