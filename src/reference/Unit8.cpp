/*
 * The operation kinds list over the shared query Vid_oper, used as the kinds editor and as a kind
 * picker. Adding and changing go through the Form9 card, which reopens Vid_oper after a write.
 * Deleting removes the current row of the query itself, except for the hourly work kinds. In
 * picker mode the current kind's trimmed name and id go to the receiver registered for Tag, and
 * the list closes.
 */
#include "Unit8.h"

#include "Unit9.h"
#include "base/TimeSheetKeys.h"
#include "base/KeepCurrent.h"
#include "base/Unit6.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"

#include <QLineEdit>
#include <QPushButton>

TForm8* Form8 = nullptr;

TForm8::TForm8(QWidget* parent) : ui::StandardReferenceList(parent)
{
    setObjectName(QStringLiteral("Form8"));
    setCaption(QStringLiteral("Виды операций (8)"));
    BuildLayout();
    setUpStandardList(DataModule6->Vid_oper,
                      {.field = QStringLiteral("vid"),
                       .match = ui::SearchMatch::Prefix,
                       .keys = ui::SearchKeys::CaretKeysToo,
                       .shownInEditor = false});
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TForm8::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TForm8::Button2Click);
    ui::connectGuarded(Button3, &QPushButton::clicked, this, &TForm8::Button3Click);
    KeepListCurrent(*this, {QStringLiteral("vid_oper")});
}

void TForm8::BuildLayout()
{
    DBGrid1->setColumns({{.field = QStringLiteral("vid"),
                          .title = QStringLiteral("Операции"),
                          .width = 300,
                          .titleAlignment = Qt::AlignCenter}});
    resize(480, 400);
}

void TForm8::Button1Click()
{
    Form9->ShowToAdd();
}

void TForm8::Button2Click()
{
    db::Query& kinds = DataModule6->Vid_oper;
    if (isPicker()) {
        // Only a Tag with a registered receiver gets the kind; the list closes either way.
        if (KindReceiver* receiver = Receivers.of(Tag))
            receiver->KindChosen(kinds.field(QStringLiteral("vid")).asString().trimmed(),
                                 kinds.field(QStringLiteral("id")).asInteger());
        Close();
        return;
    }
    if (kinds.isEmpty())
        return;
    const int row = rememberRow();
    Form9->ShowToChange(kinds);
    // Form9 reopens Vid_oper after a write, so the list is only moved back to the remembered row
    // number here.
    kinds.setRecNo(row);
}

void TForm8::Button3Click()
{
    db::Query& kinds = DataModule6->Vid_oper;
    if (kinds.isEmpty())
        return;
    const int id = kinds.field(QStringLiteral("id")).asInteger();
    // The hourly work kinds can never be deleted from here.
    if (IsHourlyKind(id)) {
        ui::showError(QStringLiteral("Удаление невозможно: вид почасовых работ нужен журналу хоз. работ."));
        return;
    }
    if (!ui::ask(QStringLiteral("Удалить вид операции?")))
        return;
    const int row = rememberRow();
    // A kind still used by operations or household records is refused by the database.
    kinds.remove();
    reopenAt(row);
}
