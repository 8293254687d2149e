#include "Unit11.h"

#include "ProductionDayCell.h"
#include "base/AmountShown.h"
#include "base/CheckedWrite.h"
#include "base/ClosedMonths.h"
#include "base/RowWatch.h"
#include "base/Unit6.h"
#include "platform/data/DbError.h"
#include "platform/data/Values.h"
#include "platform/ui/CardLayout.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/DigitInput.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Named.h"
#include "platform/ui/WidgetEvents.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

TForm11* Form11 = nullptr;

namespace {

const char* const kIncomplete = "Все поля должны быть заполнены!";
const char* const kDuplicate = "Позиция с такими параметрами уже заведена!";

}  // namespace

TForm11::TForm11(QWidget* parent)
    : ui::Form(parent)
    , SmenaIU(DataModule6->ADO_DB)
    , m_workerPicker(Form5->Receivers, TForm5::RecordDialogTag, this)
    , m_operationPicker(Form4->Receivers, TForm4::RecordDialogTag, this)
{
    setObjectName(QStringLiteral("Form11"));
    BuildLayout();
    m_rowWatch = new RowWatch(*this);
    // A month closed meanwhile turns the dialog read-only, a month reopened back.
    m_rowWatch->watchMonth([this] { return DTimeP->date(); }, [this](bool closed) { SetReadOnly(closed); });
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TForm11::Button1Click);
    ui::connectGuarded(Button3, &QPushButton::clicked, this, &TForm11::Button3Click);
    ui::connectGuarded(Button4, &QPushButton::clicked, this, &TForm11::Button4Click);
    ui::onClick(Edit1, [this] { Button3Click(); });
    ui::onClick(Edit2, [this] { Button4Click(); });
    ui::onExit(Edit3, [this] { Edit6Exit(); });
    ui::onExit(Edit6, [this] { Edit6Exit(); });
}

int TForm11::ShowToAdd(const QDate& date, JournalShift at)
{
    if (RefuseClosedMonth(date))
        return ui::mrCancel;
    m_at = at;
    SetReadOnly(false);
    m_rowWatch->forgetRow();
    ClearForNewRecord(date);
    setCaption(QStringLiteral("Заведение новой позиции (11)"));
    Tag = AddTag;
    return ShowModal();
}

int TForm11::ShowToChange(db::Dataset& row, JournalShift at)
{
    m_at = at;
    setCaption(QStringLiteral("Изменение данных о позиции (11)"));
    if (Tag != CopyTag)
        Tag = ChangeTag;
    FillFromRecord(row);
    SetReadOnly(RefuseClosedMonth(DTimeP->date()));
    return ShowModal();
}

int TForm11::ShowToCopy(db::Dataset& row, JournalShift at)
{
    // A copy is the change of the record, saved as a new one.
    Tag = CopyTag;
    const auto idle = qScopeGuard([this] { Tag = 0; });
    return ShowToChange(row, at);
}

void TForm11::BuildLayout()
{
    GroupBox1 = ui::named<QGroupBox>(this, "GroupBox1", QStringLiteral("Закрыто мастером"));
    auto label = [this](const char* name, const char* caption) {
        return ui::named<QLabel>(GroupBox1, name, QString::fromUtf8(caption));
    };
    auto box = [this](const char* name) { return ui::named<QLineEdit>(GroupBox1, name); };
    Label1 = label("Label1", "ФИО");
    Edit1 = box("Edit1");
    Button3 = ui::named<QPushButton>(GroupBox1, "Button3", QStringLiteral("..."));
    Label2 = label("Label2", "Операция");
    Edit2 = box("Edit2");
    Button4 = ui::named<QPushButton>(GroupBox1, "Button4", QStringLiteral("..."));
    Label3 = label("Label3", "Кол-во");
    Edit3 = box("Edit3");
    Label4 = label("Label4", "Брак");
    Edit4 = box("Edit4");
    Label5 = label("Label5", "Время");
    Edit6 = box("Edit6");
    Label6 = label("Label6", "Цвет");
    Edit5 = box("Edit5");
    Label7 = label("Label7", "Дата");
    DTimeP = ui::named<ui::DateBox>(GroupBox1, "DTimeP");
    DTimeP->setCalendarPopup(true);
    DTimeP->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    Label8 = label("Label8", "Цена база");
    Edit8 = box("Edit8");
    Label9 = label("Label9", "Цена итог");
    Edit7 = box("Edit7");
    Label10 = label("Label10", "Сумма");
    Edit9 = box("Edit9");

    // The names are chosen through their "...", never typed: no tab stop of their own.
    for (QLineEdit* chosen : {Edit1, Edit2}) {
        chosen->setReadOnly(true);
        chosen->setFocusPolicy(Qt::NoFocus);
    }
    for (QLineEdit* shown : {Edit8, Edit7, Edit9}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
    }
    for (QLineEdit* number : {Edit3, Edit4, Edit6, Edit5})
        ui::acceptDigitKeys(number);
    for (QPushButton* picker : {Button3, Button4}) {
        picker->setFixedWidth(picker->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
        picker->setAutoDefault(false);
    }
    Edit4->setText(QStringLiteral("0"));
    Edit6->setText(QStringLiteral("0"));

    auto* fields = new QGridLayout(GroupBox1);
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(Edit1, 0, 1, 1, 4);
    fields->addWidget(Button3, 0, 5);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(Edit2, 1, 1, 1, 4);
    fields->addWidget(Button4, 1, 5);
    const std::pair<QLabel*, QWidget*> left[] = {{Label3, Edit3}, {Label4, Edit4}, {Label5, Edit6}, {Label6, Edit5}};
    const std::pair<QLabel*, QWidget*> right[] = {{Label7, DTimeP}, {Label8, Edit8}, {Label9, Edit7}, {Label10, Edit9}};
    for (int i = 0; i < 4; ++i) {
        fields->addWidget(left[i].first, 2 + i, 0);
        fields->addWidget(left[i].second, 2 + i, 1);
        fields->addWidget(right[i].first, 2 + i, 3);
        fields->addWidget(right[i].second, 2 + i, 4, 1, 2);
    }
    fields->setColumnMinimumWidth(2, 24);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(4, 1);

    Button1 = ui::named<QPushButton>(this, "Button1", QStringLiteral("Запись"));
    Button2 = ui::named<QPushButton>(this, "Button2", QStringLiteral("Отмена"));
    ui::layOutCard(this, GroupBox1, Button1, Button2);
    resize(560, 270);
}

// ---- the journal's entries -----------------------------------------------------------------

void TForm11::ClearForNewRecord(const QDate& date)
{
    DTimeP->setDate(date);
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit5->clear();
    Edit4->setText(QStringLiteral("0"));
    Edit6->setText(QStringLiteral("0"));
    // No operation yet: no colour, and no price of an earlier record in the displays.
    EnableColour(false);
    UnitPrice = 0;
    BasePrice = 0;
}

void TForm11::FillFromRecord(db::Dataset& row)
{
    m_recordId = row.field(QStringLiteral("id")).asInteger();
    m_recordOperId = row.field(QStringLiteral("o_id")).asInteger();
    m_filledFrom = FilledFrom(row, RecordColumns());
    UnitPrice = row.field(QStringLiteral("cena")).asFloat();
    const qint64 quantity = row.field(QStringLiteral("kol_vo")).asLargeInt();
    Edit7->setText(AmountShown(UnitPrice));
    Edit9->setText(AmountShown(quantity * UnitPrice));
    DTimeP->setDate(db::parseDayFirstDate(row.field(QStringLiteral("data")).asString().trimmed()));
    Edit1->setText(row.field(QStringLiteral("fio")).asString().trimmed());
    const QString vid = row.field(QStringLiteral("vid")).asString().trimmed();
    Edit2->setText(row.field(QStringLiteral("marka")).asString().trimmed() + QStringLiteral("; ") + vid
                   + QStringLiteral("; ") + OperationCategoryText(row.field(QStringLiteral("naimen")).asInteger()));
    Edit3->setText(QString::number(quantity));
    Edit4->setText(QString::number(row.field(QStringLiteral("brak")).asLargeInt()));
    WorkerId = row.field(QStringLiteral("w_id")).asInteger();
    ItemId = row.field(QStringLiteral("i_id")).asInteger();
    OperId = row.field(QStringLiteral("o_id")).asInteger();
    Edit6->setText(QString::number(row.field(QStringLiteral("time")).asLargeInt()));
    const bool paint = IsPaintOperation(vid);
    EnableColour(paint);
    if (paint)
        Edit5->setText(row.field(QStringLiteral("color")).asString());
    // The base price is the record's operation's, its lowest norm price, until another
    // operation is chosen.
    BasePrice = db::toFloat(DataModule6->ControlValue(LowestNormPriceSql(OperId), QStringLiteral("cena")));
    Edit8->setText(AmountShown(BasePrice));
    // A change is written only while the record holds what the dialog shows: another copy's
    // change or deletion of it is said at once. A copy is a new record.
    if (Tag == CopyTag) {
        m_rowWatch->forgetRow();
    } else {
        const QDate day = DTimeP->date();
        m_rowWatch->watchRow([day](const ChangeBatch& batch) { return batch.touchesDay(QStringLiteral("smena"), day); },
                             RecordForDialogSql(m_recordId), &m_filledFrom);
    }
}

void TForm11::FormActivate()
{
    if (IsReadOnly())
        Button2->setFocus();
    else
        Button3->setFocus();
}

void TForm11::SetReadOnly(bool readOnly)
{
    GroupBox1->setEnabled(!readOnly);
    Button1->setEnabled(!readOnly);
}

bool TForm11::IsReadOnly() const
{
    return !Button1->isEnabled();
}

void TForm11::EnableColour(bool paint)
{
    if (!paint)
        Edit5->clear();
    Edit5->setEnabled(paint);
    Label6->setEnabled(paint);
}

// ---- the pickers ---------------------------------------------------------------------------

void TForm11::Button3Click()
{
    m_chosen = false;
    Form5->ShowPicker(TForm5::RecordDialogTag);
    // A worker chosen, the operation comes next unless it is chosen already.
    if (m_chosen)
        FocusAfterChoice(Edit2->text().trimmed().isEmpty() ? static_cast<QWidget*>(Button4) : Edit3);
}

void TForm11::WorkerChosen(const QString& fio, int id)
{
    Edit1->setText(fio);
    WorkerId = id;
    m_chosen = true;
}

void TForm11::FocusAfterChoice(QWidget* next)
{
    // Set after the dialog's activation, which puts the focus on the workers' "...".
    next->setFocus();
    if (auto* box = qobject_cast<QLineEdit*>(next))
        box->selectAll();  // typing replaces what is there
}

void TForm11::Button4Click()
{
    // A new record starts at the top of the list; a change or a copy on the record's operation.
    const int openOn = Tag != AddTag ? m_recordOperId : 0;
    // The list comes back with Oper unfiltered and on the chosen operation.
    m_chosen = false;
    Form4->ShowPicker(TForm4::RecordDialogTag, openOn);
    EnableColour(IsPaintOperation(Edit2->text()));
    Edit6Exit();
    if (m_chosen)
        FocusAfterChoice(Edit3);
}

void TForm11::OperationChosen(const OperationChoice& chosen)
{
    ItemId = chosen.i_id;
    OperId = chosen.id;
    BasePrice = chosen.cena;
    UnitPrice = RaisedPrice(chosen.cena, m_at.dayOff, m_at.shift);
    const QString marka =
        DataModule6->ControlValue(ProductMarkSql(ItemId), QStringLiteral("marka")).toString().trimmed();
    Edit2->setText(marka + QStringLiteral("; ") + chosen.vid.trimmed() + QStringLiteral("; ")
                   + OperationCategoryText(chosen.naimen));
    m_chosen = true;
}

// ---- displays ------------------------------------------------------------------------------

void TForm11::Edit6Exit()
{
    if (Edit6->text().trimmed().isEmpty())
        Edit6->setText(QStringLiteral("0"));
    if (Edit3->text().trimmed().isEmpty())
        Edit3->setText(QStringLiteral("0"));
    Edit7->setText(AmountShown(UnitPrice));
    Edit8->setText(AmountShown(BasePrice));
    Edit9->setText(AmountShown(Edit3->text().trimmed().toDouble() * UnitPrice));
}

void TForm11::FillFromRecordNow(int id)
{
    if (!FillFromRow(RecordForDialogSql(id), [this](db::Dataset& record) { FillFromRecord(record); }))
        throw db::DbError(DeletedFromJournalMessage());
}

// ---- saving --------------------------------------------------------------------------------

std::optional<ProductionRecord> TForm11::RecordFromBoxes()
{
    struct Number {
        QLineEdit* box;
        const char* caption;
        qint64 maximum;
        qint64* value;
    };
    ProductionRecord record;
    const bool blankColour = Edit5->text().trimmed().isEmpty();
    const Number numbers[] = {
        {Edit3, "Кол-во", kMaxInteger, &record.quantity},
        {Edit4, "Брак", kMaxRejects, &record.rejects},
        {Edit6, "Время", kMaxRecordHours, &record.hours},
        {Edit5, "Цвет", kMaxInteger, &record.color},
    };
    for (const Number& n : numbers) {
        if (n.box == Edit5 && blankColour)
            continue;  // no colour: 0
        const std::optional<qint64> value = ui::wholeNumber(n.box->text(), n.maximum);
        if (!value) {
            ui::showError(QStringLiteral("В поле \"%1\" должно быть целое число не больше %2.")
                              .arg(QString::fromUtf8(n.caption))
                              .arg(n.maximum));
            return std::nullopt;
        }
        *n.value = *value;
    }
    if (record.rejects > record.quantity) {
        ui::showError(QStringLiteral("Брак не может быть больше количества!"));
        return std::nullopt;
    }
    record.workerId = WorkerId;
    record.itemId = ItemId;
    record.operId = OperId;
    record.unitPrice = UnitPrice;
    record.date = DTimeP->date();
    record.shift = m_at.shift;
    return record;
}

void TForm11::Button1Click()
{
    const auto blank = [](QLineEdit* box) { return box->text().trimmed().isEmpty(); };
    if (blank(Edit1) || blank(Edit2) || blank(Edit3) || blank(Edit4)
        || (IsPaintOperation(Edit2->text()) && blank(Edit5)) || blank(Edit6)) {
        ui::showError(QString::fromUtf8(kIncomplete));
        return;
    }
    const std::optional<ProductionRecord> record = RecordFromBoxes();
    if (!record)
        return;

    // The record goes to the shift being worked on: an add and a copy insert, anything else
    // changes the current record of that shift's list.
    db::Query& target = DataModule6->ShiftQuery(m_at.shift);
    const bool inserting = Tag == AddTag || Tag == CopyTag;
    const int id = inserting ? 0 : m_recordId;
    // The test, the write and the time sheet stand or fall together: a failure leaves none of
    // them, so trying again is not refused as a duplicate of a record that was never kept.
    bool written = false;
    const bool current = SaveUnlessChangedMeanwhile(
        [&] {
            written =
                WriteUnlessExists(RecordLockKey(*record), DuplicateCountSql(*record, id), QString::fromUtf8(kDuplicate),
                                  QString(), [&] { WriteRecord(*record, inserting, id); });
        },
        [&] { FillFromRecordNow(id); });
    if (!current || !written)
        return;

    target.reopenAt(target.recNo());
    // The time-sheet windows read fresh data when they open next.
    for (db::Query* sheet : {&DataModule6->H_Tabel_1, &DataModule6->H_Tabel_2, &DataModule6->H_Tabel_3})
        sheet->close();

    for (QLineEdit* box : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9})
        box->clear();
    setModalResult(ui::mrOk);
}

void TForm11::WriteRecord(const ProductionRecord& record, bool inserting, int id)
{
    const ProductionDay saved{record.workerId, record.shift, record.date};
    std::optional<ProductionDay> left;
    if (!inserting) {
        // Where the record stood before the change, read under a row lock: a record moved to
        // another worker, date or shift leaves its old day cell, which must lose its hours. A
        // record another copy changed since the dialog was filled is not overwritten.
        left = LockedRecordDay(id, m_filledFrom);
        if (!left)
            throw db::DbError(DeletedFromJournalMessage());
    }

    SmenaIU.sql().clear();
    SmenaIU.sql().add(inserting ? InsertRecordSql(record, QDate::currentDate())
                                : UpdateRecordSql(record, QDate::currentDate(), id));
    SmenaIU.execute();
    UpdateProductionDayCellsAfterSave(saved, left);
}
