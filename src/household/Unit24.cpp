/*
 * The household work entry dialog: it either adds a record to the journal's day or changes the
 * journal's current record. The dialog takes its date and day-off flag from the journal window
 * Form25, gets its worker and group through picker callbacks, and gets its kind and norm price
 * from the type_work query. That query is reopened on every show. On save, RecordFromBoxes checks
 * the input and builds the record; WriteRecord then writes it and its time-sheet cells in one
 * transaction; finally the journal is reloaded. A RowWatch follows the journal month and, while a
 * change is open, the edited row.
 */
#include "Unit24.h"

#include "HouseholdDayCell.h"
#include "Unit25.h"
#include "base/AmountShown.h"
#include "base/ClosedMonths.h"
#include "base/RowWatch.h"
#include "base/Unit6.h"
#include "platform/data/DbError.h"
#include "platform/data/Values.h"
#include "platform/ui/CardLayout.h"
#include "platform/ui/DigitInput.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LookupBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Named.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm24* Form24 = nullptr;

// The worker registration is made here, at construction, so WorkerChosen receives the choice
// whenever Form5 is opened with HouseholdEntryTag.
TForm24::TForm24(QWidget* parent)
    : ui::Form(parent)
    , type_work(DataModule6->ADO_DB)
    , m_workerPicker(Form5->Receivers, TForm5::HouseholdEntryTag, this)
{
    setObjectName(QStringLiteral("Form24"));
    setCaption(QStringLiteral("Хоз. работы/среднесдельная (24)"));
    useFixedDialogStyle();
    // The query text must be set before BuildLayout binds the kind box to the query.
    SetUpQuery();
    BuildLayout();
    m_rowWatch = new RowWatch(*this);
    // A month closed meanwhile turns the dialog read-only, a month reopened back.
    m_rowWatch->watchMonth([] { return Form25->DTPcker1->date(); }, [this](bool closed) { SetReadOnly(closed); });
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TForm24::Button1Click);
    ui::connectGuarded(Button3, &QPushButton::clicked, this, &TForm24::Button3Click);
    ui::connectGuarded(Button4, &QPushButton::clicked, this, &TForm24::Button4Click);
    ui::connectGuarded(cb_type_work, &QComboBox::currentIndexChanged, this, &TForm24::cb_type_workChange);
    ui::connectGuarded(Edit6, &QLineEdit::textChanged, this, &TForm24::Edit6Change);
}

void TForm24::SetUpQuery()
{
    // One row per kind: the hourly operation's lowest norm price, as the operations list
    // prices an operation.
    type_work.sql().setLines({
        QStringLiteral("select vo.id, vo.vid, min(n.price) as price from accounts_dep.vid_oper vo,accounts_dep.norm n, "
                       "accounts_dep.oper o "),
        QStringLiteral("where n.o_id =o.id and o.vid=vo.id and o.i_id >=%1 and (vo.id = %1 or vo.id = %2) "
                       "group by vo.id, vo.vid order by vo.id")
            .arg(kHouseholdWorks)
            .arg(kAveragePiecework),
    });
}

void TForm24::BuildLayout()
{
    GroupBox1 = ui::named<QGroupBox>(this, "GroupBox1", QStringLiteral("Закрыто мастером"));
    QFont bold = GroupBox1->font();
    bold.setBold(true);
    GroupBox1->setFont(bold);
    QFont normal = bold;
    normal.setBold(false);
    Label1 = ui::named<QLabel>(GroupBox1, "Label1", QStringLiteral("ФИО"));
    Edit1 = ui::named<QLineEdit>(GroupBox1, "Edit1");
    Button3 = ui::named<QPushButton>(GroupBox1, "Button3", QStringLiteral("..."));
    Label2 = ui::named<QLabel>(GroupBox1, "Label2", QStringLiteral("Номенклатура"));
    Edit2 = ui::named<QLineEdit>(GroupBox1, "Edit2");
    Button4 = ui::named<QPushButton>(GroupBox1, "Button4", QStringLiteral("..."));
    cb_type_work = ui::named<ui::LookupBox>(GroupBox1, "cb_type_work");
    cb_type_work->setDataset(&type_work, QStringLiteral("id"), QStringLiteral("vid"));
    Edit6 = ui::named<QLineEdit>(GroupBox1, "Edit6");
    Label8 = ui::named<QLabel>(GroupBox1, "Label8", QStringLiteral("ч.    Цена"));
    DBEdit1 = ui::named<QLineEdit>(GroupBox1, "DBEdit1");
    Label3 = ui::named<QLabel>(GroupBox1, "Label3", QStringLiteral("р.    Сумма"));
    DBEdit2 = ui::named<QLineEdit>(GroupBox1, "DBEdit2");
    CBox1 = ui::named<QCheckBox>(GroupBox1, "CBox1", QStringLiteral("Ночные"));

    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Edit1, Button3, Label2, Edit2, Button4, cb_type_work,
                                                      Edit6, Label8, DBEdit1, Label3, DBEdit2})
        w->setFont(normal);
    // Worker and group names come only from the pickers, so the boxes cannot be typed in.
    for (QLineEdit* chosen : {Edit1, Edit2})
        chosen->setReadOnly(true);
    for (QLineEdit* shown : {DBEdit1, DBEdit2}) {
        shown->setReadOnly(true);
        // The price and sum boxes are display only: they are both read-only and disabled.
        shown->setEnabled(false);
    }
    ui::acceptDigitKeys(Edit6);
    // The hours start at 0, so the sum box starts at 0 too.
    Edit6->setText(QStringLiteral("0"));
    for (QPushButton* picker : {Button3, Button4}) {
        // Each picker button is as wide as its "..." text plus 16 pixels.
        picker->setFixedWidth(picker->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
        // With autoDefault off, a focused picker button does not take over Enter from the dialog's
        // buttons.
        picker->setAutoDefault(false);
    }

    auto* fields = new QGridLayout(GroupBox1);
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(Edit1, 0, 1, 1, 4);
    fields->addWidget(Button3, 0, 5);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(Edit2, 1, 1, 1, 4);
    fields->addWidget(Button4, 1, 5);
    fields->addWidget(cb_type_work, 2, 1, 1, 4);
    fields->addWidget(Edit6, 3, 1);
    fields->addWidget(Label8, 3, 2);
    fields->addWidget(DBEdit1, 3, 3);
    fields->addWidget(Label3, 3, 4);
    fields->addWidget(DBEdit2, 3, 5);
    fields->addWidget(CBox1, 4, 1, 1, 4);
    // Columns 1, 3 and 5 hold the hours, price and sum boxes, and they share any extra width.
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    fields->setColumnStretch(5, 1);

    Button1 = ui::named<QPushButton>(this, "Button1", QStringLiteral("Записать"));
    Button6 = ui::named<QPushButton>(this, "Button6", QStringLiteral("Выход"));
    ui::layOutCard(this, GroupBox1, Button1, Button6);
    setClientSize(520, 250);
}

// ---- the journal's entries -------------------------------------------------------------------

int TForm24::ShowToAdd()
{
    // In a closed month no new record is begun, and the caller gets mrCancel without the dialog
    // being shown.
    if (RefuseClosedMonth(Form25->DTPcker1->date()))
        return ui::mrCancel;
    SetReadOnly(false);
    // A row watched for an earlier change must not keep reporting while a new record is being
    // entered.
    m_rowWatch->forgetRow();
    Tag = AddTag;
    // EditedId 0 and zero worker and group ids mean nothing has been chosen yet; RecordFromBoxes
    // refuses to save until both are picked.
    EditedId = 0;
    Edit1->clear();
    Edit2->clear();
    Edit6->setText(QStringLiteral("0"));
    CBox1->setChecked(false);
    CBox1->setEnabled(true);
    WorkerId = 0;
    GroupId = 0;
    // A new record starts with the household works kind chosen.
    return ShowWithKinds(kHouseholdWorks);
}

int TForm24::ShowToChange(db::Dataset& row)
{
    Tag = ChangeTag;
    FillFromRecord(row);
    // The closed-month check uses the record's own date, not the journal's, and only switches the
    // dialog to read-only; the record is still shown.
    SetReadOnly(RefuseClosedMonth(row.field(QStringLiteral("d_date")).asDate()));
    return ShowWithKinds(row.field(QStringLiteral("id_o")).asInteger());
}

void TForm24::FillFromRecord(db::Dataset& row)
{
    EditedId = row.field(QStringLiteral("id")).asInteger();
    // The snapshot of the dialog's columns is what a later change is compared with, to tell
    // whether another copy altered the record meanwhile.
    m_filledFrom = FilledFrom(row, HouseholdRecordColumns());
    Edit1->setText(row.field(QStringLiteral("fio")).asString().trimmed());
    Edit2->setText(row.field(QStringLiteral("s_caption")).asString().trimmed());
    Edit6->setText(QString::number(row.field(QStringLiteral("cnt")).asLargeInt()));
    WorkerId = row.field(QStringLiteral("id_p")).asInteger();
    GroupId = row.field(QStringLiteral("id_nom")).asInteger();
    // A record's night flag is its time-sheet row's: it cannot change.
    CBox1->setChecked(row.field(QStringLiteral("i_night")).asInteger() != 0);
    // The night box is disabled for a change, so an edit can never move hours between the night
    // and day rows of the time sheet.
    CBox1->setEnabled(false);
    // A change is written only while the record holds what the dialog shows: another copy's
    // change or deletion of it is said at once.
    const QDate day = row.field(QStringLiteral("d_date")).asDate();
    // Only change batches touching fatigue on the record's own day wake the watch; the row is then
    // re-read with HouseholdRecordRowSql and compared with the snapshot.
    m_rowWatch->watchRow([day](const ChangeBatch& batch) { return batch.touchesDay(QStringLiteral("fatigue"), day); },
                         HouseholdRecordRowSql(EditedId), &m_filledFrom);
}

void TForm24::FillFromRecordNow()
{
    // The journal's list read anew shows the record as it is now (a change keeps its day).
    db::Query& list = Form25->fatigue;
    // The reload keeps the list's current row number, and locate then finds the record by id; if
    // the record is gone, the throw reports it as deleted from the journal.
    Form25->Load(list.recNo());
    if (!list.locate(QStringLiteral("id"), EditedId))
        throw db::DbError(DeletedFromJournalMessage());
    FillFromRecord(list);
    // FillFromRecord leaves the kind to its caller, so it is set from the fresh row here, and the
    // price shown is redone for it.
    cb_type_work->setKeyValue(list.field(QStringLiteral("id_o")).asInteger());
    ShowPrice();
}

void TForm24::SetReadOnly(bool readOnly)
{
    // Disabling the group box shuts every input box and picker at once; disabling the save button
    // means nothing can be written.
    GroupBox1->setEnabled(!readOnly);
    Button1->setEnabled(!readOnly);
}

int TForm24::ShowWithKinds(int kind)
{
    type_work.close();
    // Reopening on each show makes the norm prices current; the query is closed again after the
    // modal run.
    type_work.open();
    cb_type_work->setKeyValue(kind);
    ShowPrice();
    const int result = ShowModal();
    type_work.close();
    return result;
}

// ---- the pickers -----------------------------------------------------------------------------

void TForm24::Button3Click()
{
    Form5->ShowPicker(TForm5::HouseholdEntryTag);
}

void TForm24::WorkerChosen(const QString& fio, int id)
{
    Edit1->setText(fio);
    WorkerId = id;
}

void TForm24::Button4Click()
{
    // The groups window may not exist when this dialog is built, so the registration is made on
    // first use and kept for later.
    if (!m_groupPicker)
        m_groupPicker.emplace(Form26->Receivers, TForm26::HouseholdEntryTag, this);
    Form26->ShowPicker(TForm26::HouseholdEntryTag);
}

void TForm24::GroupChosen(const QString& s_caption, int id)
{
    Edit2->setText(s_caption.trimmed());
    GroupId = id;
}

// ---- displays --------------------------------------------------------------------------------

std::optional<double> TForm24::NormPrice()
{
    const QVariant kind = cb_type_work->keyValue();
    // NormPrice returns nothing when no kind is chosen, when the kind query is closed, or when the
    // chosen kind is not in the list.
    if (!kind.isValid() || !type_work.active() || !type_work.locate(QStringLiteral("id"), kind))
        return std::nullopt;
    return type_work.field(QStringLiteral("price")).asFloat();
}

void TForm24::ShowPrice()
{
    const std::optional<double> price = NormPrice();
    if (!price) {
        DBEdit1->clear();
        DBEdit2->clear();
        return;
    }
    // The sum follows the hours typed.
    const qint64 hours = ui::wholeNumber(Edit6->text(), kMaxRecordHours).value_or(0);
    DBEdit1->setText(AmountShown(*price));
    DBEdit2->setText(AmountShown(*price * double(hours)));
}

void TForm24::cb_type_workChange()
{
    ShowPrice();
}

void TForm24::Edit6Change()
{
    ShowPrice();
}

// ---- saving ----------------------------------------------------------------------------------

std::optional<HouseholdRecord> TForm24::RecordFromBoxes()
{
    const std::optional<double> normPrice = NormPrice();
    // The worker, the group and a kind with a norm price must all be present before the hours are
    // looked at.
    if (WorkerId == 0 || GroupId == 0 || !normPrice) {
        ui::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return std::nullopt;
    }
    const QString typed = Edit6->text().trimmed();
    const std::optional<qint64> hours = ui::wholeNumber(typed, kMaxRecordHours);
    // An empty box or a whole number below 1 gets the "enter a quantity" message. Text that is not
    // a whole number, or exceeds kMaxRecordHours, gives no value and falls through to the next
    // message.
    if (typed.isEmpty() || (hours && *hours < 1)) {
        ui::showError(QStringLiteral("Нужно завести количество!"));
        return std::nullopt;
    }
    if (!hours) {
        ui::showError(QStringLiteral("Количество часов должно быть целым числом не больше %1!").arg(kMaxRecordHours));
        return std::nullopt;
    }
    HouseholdRecord record;
    record.groupId = GroupId;
    record.kind = cb_type_work->keyValue().toInt();
    record.workerId = WorkerId;
    // The date and the day-off flag are taken from the journal window, not from this dialog.
    record.date = Form25->DTPcker1->date();
    record.hours = *hours;
    record.holiday = Form25->CBox1->isChecked();
    record.night = CBox1->isChecked();
    // The price is stored already raised for a day off and for night work, so the journal keeps
    // the hourly price that was actually paid.
    record.price = HouseholdPrice(*normPrice, record.holiday, record.night);
    return record;
}

void TForm24::Button1Click()
{
    const std::optional<HouseholdRecord> record = RecordFromBoxes();
    if (!record)
        return;
    // When the save does not happen, the dialog stays open and this method returns without closing
    // it. The second callback refills the boxes from the record as it now stands.
    if (!SaveUnlessChangedMeanwhile([&] { WriteRecord(*record); }, [this] { FillFromRecordNow(); }))
        return;
    // The journal is reloaded at its current row before the dialog closes with mrOk, so it shows
    // the saved record.
    Form25->Load(Form25->fatigue.recNo());
    setModalResult(ui::mrOk);
}

void TForm24::WriteRecord(HouseholdRecord record)
{
    // commit is reached only after the record and both cells are written; an exception thrown
    // before it skips the commit.
    auto transaction = DataModule6->ADO_DB.transaction();
    std::optional<HouseholdDay> left;
    if (Tag == ChangeTag) {
        // Where the record stood before the change: an edit that moves it to another worker,
        // kind or group takes its hours out of the old cell.
        left = LockedHouseholdRecordDay(EditedId, m_filledFrom);
        if (!left)
            throw db::DbError(DeletedFromJournalMessage());
        record.date = left->date;  // a change keeps the record's day
    }
    DataModule6->SQL_exec.execute(Tag == ChangeTag ? UpdateHouseholdRecordSql(record, EditedId)
                                                   : InsertHouseholdRecordSql(record));
    // The cells are updated after the record is written, so their hour sums already include the
    // new or changed values. For a new record, left is empty and only its own cell is touched.
    UpdateHouseholdDayCellsAfterSave(DayOf(record), left);
    transaction.commit();
}
