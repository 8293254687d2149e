/*
 * The operation kind card, which adds a kind or renames the current kind by writing through the
 * rows of the shared query Vid_oper. FillFrom snapshots the name into m_filledFrom and has
 * m_rowWatch watch that kind. Button1Click checks that the name is filled and unique, then appends
 * or edits and posts the row. A RowChanged from the post makes the card refill from the list's row
 * instead of closing. After a write Vid_oper is reopened and the card closes with Ok.
 */
#include "Unit9.h"

#include "base/CheckedWrite.h"
#include "base/RowWatch.h"
#include "base/Unit6.h"
#include "ReferenceStatements.h"
#include "platform/ui/CardLayout.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Named.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm9* Form9 = nullptr;

TForm9::TForm9(QWidget* parent) : ui::Card(parent)
{
    setObjectName(QStringLiteral("Form9"));
    BuildLayout();
    m_rowWatch = new RowWatch(*this);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TForm9::Button1Click);
}

void TForm9::BuildLayout()
{
    GroupBox1 = ui::named<QGroupBox>(this, "GroupBox1", QStringLiteral("Вид операции"));
    Label1 = ui::named<QLabel>(GroupBox1, "Label1", QStringLiteral("Операция"));
    Edit1 = ui::named<QLineEdit>(GroupBox1, "Edit1");
    Edit1->setMaxLength(50);  // the length of vid_oper.vid
    auto* fields = new QHBoxLayout(GroupBox1);
    fields->addWidget(Label1);
    fields->addWidget(Edit1, 1);

    Button1 = ui::named<QPushButton>(this, "Button1", QStringLiteral("Записать"));
    Button2 = ui::named<QPushButton>(this, "Button2", QStringLiteral("Отмена"));
    ui::layOutCard(this, GroupBox1, Button1, Button2);
    resize(380, 120);
}

void TForm9::Button1Click()
{
    const QString name = Edit1->text().trimmed();
    // A name of only spaces is trimmed to empty and refused.
    if (name.isEmpty()) {
        ui::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    db::Query& kinds = DataModule6->Vid_oper;
    // When changing, the count excludes the kind itself, so saving an unchanged name is not a
    // duplicate.
    const QString check = KindNameCountSql(name, adding() ? 0 : kinds.field(QStringLiteral("id")).asInteger());
    bool written = false;
    // The card is filled from the list's row, and the row is written only while it still holds
    // what the list read: a name another copy gave the kind meanwhile comes back as RowChanged,
    // with the row as it is now in the list.
    const bool current = SaveUnlessChangedMeanwhile(
        [&] {
            try {
                written = WriteUnlessExists(
                    QStringLiteral("accounts_dep.vid_oper.vid"), check, QStringLiteral("Такая операция уже заведена!"),
                    QStringLiteral("vid_oper_vid_key"), [&] {
                        // Adding appends a new row to Vid_oper; changing edits its current row.
                        if (adding())
                            kinds.append();
                        else
                            kinds.edit();
                        try {
                            kinds.field(QStringLiteral("vid")).setValue(name);
                            kinds.post();
                        } catch (...) {
                            kinds.cancel();  // the row stays as stored
                            throw;
                        }
                    });
            } catch (const db::RowChanged&) {
                // Rethrown as ChangedMeanwhile, which makes SaveUnlessChangedMeanwhile refill the
                // card through FillFrom(kinds).
                throw ChangedMeanwhile();
            }
        },
        [&] { FillFrom(kinds); });
    if (!current || !written)
        return;
    // Reopened so the list shows the write; Form8 only moves back to its row after this.
    kinds.close();
    kinds.open();
    setModalResult(ui::mrOk);
}

int TForm9::ShowToAdd()
{
    Edit1->clear();
    // Forgets a kind watched by an earlier change card, so a new kind is not reported as changed.
    m_rowWatch->forgetRow();
    setCaption(QStringLiteral("Заведение нового вида операций"));
    Tag = AddTag;
    return ShowModal();
}

int TForm9::ShowToChange(db::Dataset& kind)
{
    setCaption(QStringLiteral("Изменение данных вида операции"));
    Tag = ChangeTag;
    FillFrom(kind);
    return ShowModal();
}

void TForm9::FillFrom(db::Dataset& kind)
{
    // Snapshots only vid; the watch reacts to change batches that touch vid_oper.
    m_filledFrom = FilledFrom(kind, {QStringLiteral("vid")});
    m_rowWatch->watchRow([](const ChangeBatch& batch) { return batch.touches(QStringLiteral("vid_oper")); },
                         KindRowSql(kind.field(QStringLiteral("id")).asInteger()), &m_filledFrom);
    Edit1->setText(kind.field(QStringLiteral("vid")).asString().trimmed());
}

void TForm9::FormActivate()
{
    Edit1->setFocus();
}
