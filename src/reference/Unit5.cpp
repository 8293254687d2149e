/*
 * The workers list over the shared query Workers, used both as the workers editor and as a worker
 * picker. Adding goes through Form2 and then reopens Workers. Changing remembers the row, shows
 * Form2's change card, then reopens at that row. Deleting runs DeleteWorkerSql through Form2's
 * cmd_person. In picker mode the current worker's trimmed name and id go to the receiver
 * registered for Tag.
 */
#include "Unit5.h"

#include "ReferenceStatements.h"

#include "Unit2.h"
#include "base/KeepCurrent.h"
#include "base/Unit6.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LookupBox.h"
#include "platform/ui/Messages.h"

#include <QLineEdit>
#include <QPushButton>

TForm5* Form5 = nullptr;

TForm5::TForm5(QWidget* parent) : ui::StandardReferenceList(parent)
{
    setObjectName(QStringLiteral("Form5"));
    setCaption(QStringLiteral("Список рабочих"));
    BuildLayout();
    // The search and its filter stay from one showing of the editor to the next.
    setUpStandardList(DataModule6->Workers,
                      {QStringLiteral("fio"), ui::SearchMatch::Prefix, ui::SearchKeys::CaretKeysToo, true});
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TForm5::Button2Click);
    ui::connectGuarded(Button3, &QPushButton::clicked, this, &TForm5::Button3Click);
    KeepListCurrent(*this, {QStringLiteral("person")});
}

void TForm5::BuildLayout()
{
    DBGrid1->setColumns({
        {.field = QStringLiteral("fio"), .title = QStringLiteral("ФИО"), .width = 260, .titleAlignment = Qt::AlignCenter},
        {.field = QStringLiteral("s_staffpos_hl"), .title = QStringLiteral("Должность"), .width = 220,
         .titleAlignment = Qt::AlignCenter},
    });
    resize(560, 420);
}

void TForm5::Button1Click()
{
    Form2->ShowToAdd();
    db::Query& workers = DataModule6->Workers;
    // Reopened after the card so a newly added worker appears in the list.
    workers.close();
    workers.open();
}

void TForm5::Button2Click()
{
    db::Query& workers = DataModule6->Workers;
    if (isPicker()) {
        // A null receiver or an empty list delivers nothing, and the list still closes.
        WorkerReceiver* receiver = Receivers.of(Tag);
        if (receiver && !workers.isEmpty())
            receiver->WorkerChosen(workers.field(QStringLiteral("fio")).asString().trimmed(),
                                   workers.field(QStringLiteral("id")).asInteger());
        Close();
        return;
    }
    if (workers.isEmpty())
        return;
    // The row is remembered before the card and restored by reopening after it.
    const int row = rememberRow();
    Form2->ShowToChange(workers);
    reopenAt(row);
    Close();
}

void TForm5::Button3Click()
{
    db::Query& workers = DataModule6->Workers;
    if (workers.isEmpty())
        return;
    if (!ui::ask(QStringLiteral("Удалить работника?")))
        return;
    const int row = rememberRow();
    // A worker who still has records is refused by the database in its own words.
    Form2->cmd_person.execute(DeleteWorkerSql(workers.field(QStringLiteral("id")).asInteger()));
    reopenAt(row);
}
