/*
 * Edits one worker: an add inserts the name and position text, and a change overwrites the worker
 * PersonId. The department box draws on a table sorted by caption, and the position and role boxes
 * are shown read-only. The saved position is the chosen department's caption, or otherwise the
 * text the worker already had, so an unknown stored position survives a save. A change is written
 * in a transaction only while the row still holds the fio and position the card was filled from,
 * and RowWatch reports another copy's change of that row at once. The mouse wheel steps the
 * focused lookup box by sending it Up or Down key presses.
 */
#include "Unit2.h"

#include "base/RowWatch.h"
#include "base/Unit6.h"
#include "ReferenceStatements.h"
#include "platform/ui/CardLayout.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LookupBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Named.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent)
    : ui::Card(parent),
      department(DataModule6->ADO_DB, QStringLiteral("cmn_department.department")),
      staffpos(DataModule6->ADO_DB, QStringLiteral("hrms_staffpos.staffpos")),
      roles(DataModule6->ADO_DB, QStringLiteral("adm_role.roles")),
      cmd_person(DataModule6->ADO_DB)
{
    setObjectName(QStringLiteral("Form2"));
    setCaption(QStringLiteral("Работники"));
    // Sorts each lookup by caption, which orders the entries the boxes list.
    for (db::Table* table : {&department, &staffpos, &roles})
        table->setIndexFieldNames(QStringLiteral("s_caption"));
    BuildLayout();
    m_rowWatch = new RowWatch(*this);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

void TForm2::BuildLayout()
{
    GroupBox1 = ui::named<QGroupBox>(this, "GroupBox1", QStringLiteral("Данные о работнике"));
    Label1 = ui::named<QLabel>(GroupBox1, "Label1", QStringLiteral("ФИО"));
    Label2 = ui::named<QLabel>(GroupBox1, "Label2", QStringLiteral("Подразделение"));
    Label3 = ui::named<QLabel>(GroupBox1, "Label3", QStringLiteral("Должность"));
    Label4 = ui::named<QLabel>(GroupBox1, "Label4", QStringLiteral("Роль"));
    Edit1 = ui::named<QLineEdit>(GroupBox1, "Edit1");
    Edit1->setMaxLength(254);
    LCB_department = ui::named<ui::LookupBox>(GroupBox1, "LCB_department");
    LCB_staffpos = ui::named<ui::LookupBox>(GroupBox1, "LCB_staffpos");
    LCB_roles = ui::named<ui::LookupBox>(GroupBox1, "LCB_roles");
    LCB_department->setDataset(&department, QStringLiteral("id"), QStringLiteral("s_caption"));
    LCB_staffpos->setDataset(&staffpos, QStringLiteral("id"), QStringLiteral("s_caption"));
    LCB_roles->setDataset(&roles, QStringLiteral("id"), QStringLiteral("s_caption"));
    // A worker's row has no place for a position or a role of these lists: the boxes show what
    // there is to choose from but take no choice, so nobody believes one was stored.
    for (ui::LookupBox* box : {LCB_staffpos, LCB_roles}) {
        // Disabled rather than hidden, so the lists can still be read.
        box->setEnabled(false);
        box->setToolTip(QStringLiteral("Не сохраняется"));
    }

    auto* fields = new QFormLayout(GroupBox1);
    fields->addRow(Label1, Edit1);
    fields->addRow(Label2, LCB_department);
    fields->addRow(Label3, LCB_staffpos);
    fields->addRow(Label4, LCB_roles);

    Button1 = ui::named<QPushButton>(this, "Button1", QStringLiteral("Записать"));
    Button2 = ui::named<QPushButton>(this, "Button2", QStringLiteral("Отмена"));
    ui::layOutCard(this, GroupBox1, Button1, Button2);
    resize(420, 220);
}

void TForm2::ReopenLookups()
{
    // Reloaded each time the card is shown, so departments added since the last show appear.
    for (db::Table* table : {&department, &staffpos, &roles}) {
        table->close();
        table->open();
    }
}

void TForm2::LoadPosition(const QString& stored)
{
    m_storedPosition = stored;
    // Shown while no department is chosen: a position that is no department's caption. Set
    // before the choice, as a combo box emptied of its placeholder chooses its first entry.
    LCB_department->setPlaceholderText(stored);
    LCB_department->setShownText(stored);
}

void TForm2::ForgetPosition()
{
    m_storedPosition.clear();
    // Read before the placeholder is cleared, then set back, so clearing the placeholder can't
    // move the box to its first entry.
    const QVariant choice = LCB_department->keyValue();
    LCB_department->setPlaceholderText(QString());
    LCB_department->setKeyValue(choice);
}

QString TForm2::PositionText() const
{
    // With no department chosen the index is below 0, so a stored position that matches no caption
    // is saved unchanged.
    return LCB_department->currentIndex() >= 0 ? LCB_department->shownText() : m_storedPosition;
}

void TForm2::Button1Click()
{
    const QString fio = Edit1->text().trimmed();
    if (fio.isEmpty()) {
        ui::showError(QStringLiteral("ФИО нужно заполнить!"));
        return;
    }
    if (adding()) {
        // An add has no stored row to compare, so it is written with no conflict check.
        cmd_person.execute(InsertWorkerSql(fio, PositionText()));
    } else {
        const bool saved = SaveUnlessChangedMeanwhile(
            [&] {
                // The row lock and its comparison must share one transaction with the update, so
                // nobody changes the row between the check and the write.
                auto transaction = DataModule6->ADO_DB.transaction();
                RequireUnchangedRow(LockedWorkerSql(PersonId), m_filledFrom);
                cmd_person.execute(UpdateWorkerSql(PersonId, fio, PositionText()));
                transaction.commit();
            },
            [this] { RefillFromRow(WorkerRowSql(PersonId), [this](db::Dataset& worker) { FillFrom(worker); }); });
        if (!saved)
            return;
    }
    setModalResult(ui::mrOk);
}

int TForm2::ShowToAdd()
{
    Edit1->clear();
    m_rowWatch->forgetRow();
    setCaption(QStringLiteral("Заведение данных нового работника"));
    Tag = AddTag;
    // Called before the lists reload, so the box keeps its last choice over a fresh list.
    ForgetPosition();
    ReopenLookups();
    return ShowModal();
}

int TForm2::ShowToChange(db::Dataset& worker)
{
    setCaption(QStringLiteral("Изменение данных работника"));
    Tag = ChangeTag;
    // Reloaded before FillFrom, so the stored position is matched against the current department
    // captions.
    ReopenLookups();
    FillFrom(worker);
    return ShowModal();
}

void TForm2::FillFrom(db::Dataset& worker)
{
    m_filledFrom = FilledFrom(worker, {QStringLiteral("fio"), QStringLiteral("s_staffpos_hl")});
    Edit1->setText(worker.field(QStringLiteral("fio")).asString().trimmed());
    PersonId = worker.field(QStringLiteral("id")).asInteger();
    LoadPosition(worker.field(QStringLiteral("s_staffpos_hl")).asString());
    // Set up after PersonId is read, as the row statement is built from it.
    m_rowWatch->watchRow([](const ChangeBatch& batch) { return batch.touches(QStringLiteral("person")); },
                         WorkerRowSql(PersonId), &m_filledFrom);
}

void TForm2::FormActivate()
{
    Edit1->setFocus();
}

void TForm2::StepFocusedBox(int key)
{
    // Only the focused box gets the key press; with none focused the wheel does nothing here.
    for (ui::LookupBox* box : {LCB_roles, LCB_staffpos, LCB_department}) {
        if (box->hasFocus()) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(box, &press);
        }
    }
}

void TForm2::FormMouseWheelDown()
{
    StepFocusedBox(Qt::Key_Down);
}

void TForm2::FormMouseWheelUp()
{
    StepFocusedBox(Qt::Key_Up);
}

void TForm2::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // A delta of 0, as from a sideways-only scroll, steps nothing.
    ui::guarded([&] {
        if (delta < 0)
            FormMouseWheelDown();
        else if (delta > 0)
            FormMouseWheelUp();
    });
    // Always passed on to the base window after the step.
    ui::Form::wheelEvent(event);
}
