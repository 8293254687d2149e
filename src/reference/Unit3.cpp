/*
 * Lists the products of the shared Izdel query, searched by the start of the mark, for editing
 * products or for picking one for the operation price card. Add and change open the product card
 * and then return the cursor to the row it was on. In picker mode the chosen mark and id go to the
 * receiver registered under this window's Tag, and the window closes. Deleting counts the
 * product's production records and operations with two prepared queries, asks first, and then runs
 * every delete in one transaction before reopening the list at the same row.
 */
#include "Unit3.h"

#include "ReferenceStatements.h"
#include "Unit7.h"
#include "base/TimeSheetKeys.h"
#include "base/KeepCurrent.h"
#include "base/Unit6.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LookupBox.h"
#include "platform/ui/Messages.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent)
    : ui::StandardReferenceList(parent), Izdel_Smena(DataModule6->ADO_DB), ii_oper(DataModule6->ADO_DB)
{
    setObjectName(QStringLiteral("Form3"));
    setCaption(QStringLiteral("Изделия (3)"));
    BuildLayout();
    // Searching matches a prefix of marka, and only Up and Down move through the results.
    setUpStandardList(DataModule6->Izdel,
                      {QStringLiteral("marka"), ui::SearchMatch::Prefix, ui::SearchKeys::UpDownOnly, false});
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
    ui::connectGuarded(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);

    // Both counting queries take the product id as id_ii; the records query also takes the
    // starting date dt.
    Izdel_Smena.sql().add(kProductRecordsCountSql);
    Izdel_Smena.params().declare(QStringLiteral("id_ii"), db::FieldType::Integer);
    Izdel_Smena.params().declare(QStringLiteral("dt"), db::FieldType::DateTime);
    ii_oper.sql().add(kProductOperationsCountSql);
    ii_oper.params().declare(QStringLiteral("id_ii"), db::FieldType::Integer);
    // Keeps the list current when other copies change either of these tables.
    KeepListCurrent(*this, {QStringLiteral("gds_and_srv"), QStringLiteral("item")});
}

void TForm3::BuildLayout()
{
    DBGrid1->setColumns({
        {.field = QStringLiteral("marka"),
         .title = QStringLiteral("Марка изделия"),
         .width = 200,
         .titleAlignment = Qt::AlignCenter},
        {.field = QStringLiteral("nom"),
         .title = QStringLiteral("Номенклатурная группа"),
         .width = 220,
         .titleAlignment = Qt::AlignCenter},
        {.field = QStringLiteral("massa"),
         .title = QStringLiteral("Коробки"),
         .width = 80,
         .alignment = Qt::AlignLeft,
         .titleAlignment = Qt::AlignCenter},
    });
    resize(560, 420);
}

void TForm3::Button1Click()
{
    // Remembered before the card opens, because the card may reopen the query.
    const int row = rememberRow();
    Form7->ShowToAdd();
    DataModule6->Izdel.setRecNo(row);
}

void TForm3::Button2Click()
{
    db::Query& products = DataModule6->Izdel;
    // A picker may choose from an empty list; the receiver then gets an empty mark and 0.
    if (!isPicker() && products.isEmpty())
        return;
    const int row = rememberRow();
    if (isPicker()) {
        // With no receiver registered for this Tag, nothing is handed back and the window still
        // closes.
        if (ProductReceiver* receiver = Receivers.of(Tag))
            receiver->ProductChosen(products.field(QStringLiteral("marka")).asString().trimmed(),
                                    products.field(QStringLiteral("id")).asInteger());
        Close();
    } else {
        Form7->ShowToChange(products);
    }
    products.setRecNo(row);
}

// Closed before the parameter is set and after the read, so each count runs afresh with its own
// product id.
int TForm3::CountOf(db::Query& query, qint64 productId)
{
    query.close();
    query.param(QStringLiteral("id_ii")).setInteger(productId);
    query.open();
    const int count = query.field(QStringLiteral("cnt")).asInteger();
    query.close();
    return count;
}

void TForm3::Button3Click()
{
    db::Query& products = DataModule6->Izdel;
    if (products.isEmpty())
        return;
    const qint64 id = products.field(QStringLiteral("id")).asLargeInt();
    if (IsHourlyKind(id)) {
        ui::showError(QStringLiteral("Удаление невозможно: изделие почасовых работ нужно журналу хоз. работ."));
        return;
    }
    // Records from the 1st of the previous month's number in the year 2000: in practice all.
    const int previousMonth = QDate::currentDate().month() == 1 ? 12 : QDate::currentDate().month() - 1;
    Izdel_Smena.param(QStringLiteral("dt")).setText(QStringLiteral("01.%1.2000").arg(previousMonth));
    const int records = CountOf(Izdel_Smena, id);
    const int operations = CountOf(ii_oper, id);

    // Both questions first, then every delete in one transaction: the product goes whole or
    // not at all. Records go before the operations they refer to.
    const bool deleteOperations =
        operations > 0 && ui::ask(QStringLiteral("По изделию есть расценки они будут удалены!!!"));
    const bool deleteProduct = records > 0
        ? ui::ask(QStringLiteral("По изделию есть операции в текущем, предыдущем месяцах и ранее, они будут "
                                 "удалены. Удалить изделие? "))
        : ui::ask(QStringLiteral("Удалить изделие? "));
    // Records are deleted only when the product itself is, and only when it has any.
    const QStringList statements = DeleteProductSql(id, deleteProduct && records > 0, deleteOperations, deleteProduct);

    const int row = rememberRow();
    // An empty list, when every answer was no, writes nothing, but the list is still reopened.
    if (!statements.isEmpty()) {
        auto transaction = DataModule6->ADO_DB.transaction();
        for (const QString& statement : statements)
            DataModule6->DelSmena.execute(statement);
        transaction.commit();
    }
    reopenAt(row);
}
