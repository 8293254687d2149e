/*
 * Edits one nomenclature group: its name and its "Не используется" flag. ShowToAdd opens an empty
 * card. ShowToChange fills the card from the current row of a dataset, remembers the values it was
 * filled from, and watches that row for other copies' changes. On "Записать" the card inserts a
 * new group, or updates the existing one under a row lock after checking the row still holds the
 * remembered values. It then reopens the list of `Form26` and closes with Ok.
 */
#include "Unit29.h"

#include "GroupStatements.h"
#include "Unit26.h"
#include "base/RowWatch.h"
#include "base/Unit6.h"
#include "platform/ui/CardLayout.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Named.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm29* Form29 = nullptr;

TForm29::TForm29(QWidget* parent) : ui::Card(parent)
{
    setObjectName(QStringLiteral("Form29"));
    setCaption(QStringLiteral("Ведение групп (29)"));
    useFixedDialogStyle();
    BuildLayout();
    // The watcher must exist before any ShowToAdd or ShowToChange, which use it.
    m_rowWatch = new RowWatch(*this);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TForm29::Button1Click);
}

void TForm29::BuildLayout()
{
    GroupBox1 = ui::named<QGroupBox>(this, "GroupBox1", QStringLiteral("Номенклатурная группа"));
    // The group box's title is bold, and its children inherit that font, so below they are set
    // back to normal.
    QFont bold = GroupBox1->font();
    bold.setBold(true);
    GroupBox1->setFont(bold);
    Label1 = ui::named<QLabel>(GroupBox1, "Label1", QStringLiteral("Наименование"));
    Edit1 = ui::named<QLineEdit>(GroupBox1, "Edit1");
    Edit1->setMaxLength(254);  // the length of item.s_caption
    CheckBox1 = ui::named<QCheckBox>(GroupBox1, "CheckBox1", QStringLiteral("Не используется"));
    QFont normal = bold;
    normal.setBold(false);
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Edit1), static_cast<QWidget*>(CheckBox1)})
        w->setFont(normal);
    auto* fields = new QVBoxLayout(GroupBox1);
    fields->addWidget(Label1);
    fields->addWidget(Edit1);
    fields->addWidget(CheckBox1);

    Button1 = ui::named<QPushButton>(this, "Button1", QStringLiteral("Записать"));
    Button6 = ui::named<QPushButton>(this, "Button6", QStringLiteral("Выход"));
    ui::layOutCard(this, GroupBox1, Button1, Button6);
    setClientSize(420, 170);
}

void TForm29::Button1Click()
{
    // The name is saved trimmed; FillFrom also trims what it shows.
    const QString name = Edit1->text().trimmed();
    const bool excluded = CheckBox1->isChecked();
    if (adding()) {
        DataModule6->SQL_exec.execute(InsertGroupSql(name, excluded));
    } else {
        // The first step locks the group's row, fails when the row no longer holds what the card
        // was filled from, and updates it. The second step refills the card from the row as it now
        // stands. When the save does not go through, the card stays open.
        const bool saved = SaveUnlessChangedMeanwhile(
            [&] {
                auto transaction = DataModule6->ADO_DB.transaction();
                RequireUnchangedRow(LockedGroupSql(m_groupId), m_filledFrom);
                DataModule6->SQL_exec.execute(UpdateGroupSql(m_groupId, name, excluded));
                transaction.commit();
            },
            [this] { RefillFromRow(GroupRowSql(m_groupId), [this](db::Dataset& group) { FillFrom(group); }); });
        if (!saved)
            return;
    }
    // The list is reopened so that the new or changed group appears in `Form26`.
    Form26->item.close();
    Form26->item.open();
    setModalResult(ui::mrOk);
}

int TForm29::ShowToAdd()
{
    Edit1->clear();
    // A new group has no row to watch.
    m_rowWatch->forgetRow();
    Tag = AddTag;
    return ShowModal();
}

int TForm29::ShowToChange(db::Dataset& group)
{
    FillFrom(group);
    Tag = ChangeTag;
    return ShowModal();
}

void TForm29::FillFrom(db::Dataset& group)
{
    m_groupId = group.field(QStringLiteral("id")).asLargeInt();
    // Keeps the name and flag as read; the save compares the locked row against them.
    m_filledFrom = FilledFrom(group, {QStringLiteral("s_caption"), QStringLiteral("b_excluded")});
    // Any change to the `item` table triggers the watch for this group's row.
    m_rowWatch->watchRow([](const ChangeBatch& batch) { return batch.touches(QStringLiteral("item")); },
                         GroupRowSql(m_groupId), &m_filledFrom);
    Edit1->setText(group.field(QStringLiteral("s_caption")).asString().trimmed());
    // Any nonzero flag ticks the box.
    CheckBox1->setChecked(group.field(QStringLiteral("b_excluded")).asInteger() != 0);
}
