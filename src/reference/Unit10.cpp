/*
 * Edits one operation's price card, adding a new operation or changing the current row of the
 * shared Oper query. The product and kind come back from the products and kinds lists, which this
 * card registers with as a receiver under their price-card tag and which call ProductChosen and
 * KindChosen. A change is guarded twice: RowWatch reports another copy's change of the shown row
 * at once, and FilledFrom keeps the values the card was filled from, so that saving fails if the
 * row moved on meanwhile. An add also stores a first norm with the typed price in the same write,
 * then reopens Oper on the written id.
 */
#include "Unit10.h"

#include "base/CheckedWrite.h"
#include "base/RowWatch.h"
#include "base/Unit6.h"
#include "platform/data/Values.h"
#include "platform/ui/CardLayout.h"
#include "platform/ui/DecimalInput.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Named.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Set elsewhere; other cards reach this one through it.
TForm10* Form10 = nullptr;

namespace {

// Shown when the same kind, category and product are already taken by another operation.
const char* const kDuplicate = "Операция с такими параметрами уже заведена!";
// Shown by Button1Click when a box it checks is empty.
const char* const kIncomplete = "Все поля должны быть заполнены!";
// A price as the norms keep it: a record's price is rounded to 4 places.
constexpr int kPriceWholeDigits = 10;
constexpr int kPriceFractionDigits = 4;

}  // namespace

// Form3 and Form8 must already exist, since their receiver lists are reached in the initializer;
// each registration lets that list's picker hand its choice to this card.
TForm10::TForm10(QWidget* parent)
    : ui::Card(parent)
    , m_productPicker(Form3->Receivers, TForm3::PriceCardTag, this)
    , m_kindPicker(Form8->Receivers, TForm8::PriceCardTag, this)
{
    setObjectName(QStringLiteral("Form10"));
    BuildLayout();
    // Made after BuildLayout, so the watch is set up over a card whose widgets already exist.
    m_rowWatch = new RowWatch(*this);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TForm10::Button1Click);
    ui::connectGuarded(Button3, &QPushButton::clicked, this, &TForm10::Button3Click);
    ui::connectGuarded(Button4, &QPushButton::clicked, this, &TForm10::Button4Click);
}

void TForm10::BuildLayout()
{
    GroupBox1 = ui::named<QGroupBox>(this, "GroupBox1", QStringLiteral("Цена операции"));
    Label1 = ui::named<QLabel>(GroupBox1, "Label1", QStringLiteral("Марка изделия"));
    Edit1 = ui::named<QLineEdit>(GroupBox1, "Edit1");
    Edit1->setReadOnly(true);
    Button3 = ui::named<QPushButton>(GroupBox1, "Button3", QStringLiteral("..."));
    Label2 = ui::named<QLabel>(GroupBox1, "Label2", QStringLiteral("Операция"));
    Edit2 = ui::named<QLineEdit>(GroupBox1, "Edit2");
    Edit2->setReadOnly(true);
    Button4 = ui::named<QPushButton>(GroupBox1, "Button4", QStringLiteral("..."));
    Label3 = ui::named<QLabel>(GroupBox1, "Label3", QStringLiteral("Вид"));
    ComboBox1 = ui::named<QComboBox>(GroupBox1, "ComboBox1");
    ComboBox1->addItems({QStringLiteral("Готовая продукция"), QStringLiteral("Заготовки")});
    Label4 = ui::named<QLabel>(GroupBox1, "Label4", QStringLiteral("Цена"));
    Edit3 = ui::named<QLineEdit>(GroupBox1, "Edit3");
    ui::acceptDecimalKeys(Edit3);
    for (QPushButton* picker : {Button3, Button4})
        picker->setFixedWidth(picker->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);

    auto* fields = new QGridLayout(GroupBox1);
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(Button3, 0, 2);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(Edit2, 1, 1);
    fields->addWidget(Button4, 1, 2);
    fields->addWidget(Label3, 2, 0);
    fields->addWidget(ComboBox1, 2, 1);
    fields->addWidget(Label4, 3, 0);
    fields->addWidget(Edit3, 3, 1);
    fields->setColumnStretch(1, 1);

    Button1 = ui::named<QPushButton>(this, "Button1", QStringLiteral("Записать"));
    Button2 = ui::named<QPushButton>(this, "Button2", QStringLiteral("Отмена"));
    ui::layOutCard(this, GroupBox1, Button1, Button2);
    resize(420, 200);
}

void TForm10::FormActivate()
{
    Button3->setFocus();
}

void TForm10::Button3Click()
{
    // Opens the products list as a picker; a choice comes back through ProductChosen.
    Form3->ShowPicker(TForm3::PriceCardTag);
}

void TForm10::Button4Click()
{
    Form8->ShowPicker(TForm8::PriceCardTag);
}

// The list may pass an empty mark and 0 when its search left nothing to choose; the empty box then
// makes Button1Click refuse to save.
void TForm10::ProductChosen(const QString& marka, int id)
{
    Edit1->setText(marka);
    ItemId = id;
}

void TForm10::KindChosen(const QString& vid, int id)
{
    Edit2->setText(vid);
    KindId = id;
}

// ItemId and KindId keep their last values, but the cleared boxes make Button1Click refuse until
// both are picked anew, which sets them again.
int TForm10::ShowToAdd()
{
    Edit1->clear();
    // A new operation has no stored row, so nothing is watched for outside changes.
    m_rowWatch->forgetRow();
    Edit2->clear();
    ComboBox1->setCurrentIndex(0);
    // A new operation is listed with a first norm, priced here, so that it is never priced 0.
    Edit3->clear();
    Label4->setVisible(true);
    Edit3->setVisible(true);
    setCaption(QStringLiteral("Заведение новой цены за операцию"));
    Tag = AddTag;
    return ShowModal();
}

int TForm10::ShowToChange(db::Dataset& operation)
{
    setCaption(QStringLiteral("Изменение данных о цене за операцию"));
    Tag = ChangeTag;
    // The prices of an operation that exists are its norms, changed in the norms window.
    Label4->setVisible(false);
    Edit3->setVisible(false);
    // Filled after the boxes are hidden and the tag set, so the watch starts on the row being
    // shown.
    FillFrom(operation);
    return ShowModal();
}

void TForm10::FillFrom(db::Dataset& operation)
{
    // Only these three columns are compared when saving, so a change to other columns of the row
    // doesn't block the save.
    m_filledFrom = FilledFrom(operation, {QStringLiteral("oper_vid"), QStringLiteral("naimen"), QStringLiteral("i_id")});
    m_rowWatch->watchRow([](const ChangeBatch& batch) { return batch.touches(QStringLiteral("oper")); },
                         OperationRowSql(operation.field(QStringLiteral("id")).asInteger()), &m_filledFrom);
    Edit1->setText(operation.field(QStringLiteral("MARKA")).asString().trimmed());
    Edit2->setText(operation.field(QStringLiteral("VID")).asString().trimmed());
    // Any category but 0 is shown as blanks, as everywhere in the program.
    ComboBox1->setCurrentIndex(operation.field(QStringLiteral("NAIMEN")).asInteger() == 0 ? 0 : 1);
    // Set after the boxes, as FillFrom also refills the card when a save meets a newer row.
    ItemId = operation.field(QStringLiteral("i_id")).asInteger();
    KindId = operation.field(QStringLiteral("oper_vid")).asInteger();
}

void TForm10::Button1Click()
{
    // The price is required only when adding, because changing hides its box.
    if (Edit1->text().trimmed().isEmpty() || Edit2->text().trimmed().isEmpty()
        || (adding() && Edit3->text().trimmed().isEmpty())) {
        ui::showError(QString::fromUtf8(kIncomplete));
        return;
    }
    std::optional<QString> firstPrice;
    if (adding() && !(firstPrice = FirstPrice()))
        return;
    // The key's middle value is the box index, so a stored category of, say, 2 is saved back as 1.
    const OperationKey key{KindId, ComboBox1->currentIndex(), ItemId};
    db::Query& operations = DataModule6->Oper;
    // For an add, 0 stands for no own row in the duplicate count; for a change it is the current
    // Oper row's id.
    int savedId = adding() ? 0 : operations.field(QStringLiteral("id")).asInteger();

    // Stays false when the duplicate check stops the write or the inner write throws.
    bool written = false;
    const bool current = SaveUnlessChangedMeanwhile(
        [&] {
            written = WriteUnlessExists(kOperationsLockKey, OperationCountSql(key, savedId), QString::fromUtf8(kDuplicate),
                                        QStringLiteral("oper_vid_naimen_i_id_key"), [&] {
                                            if (adding()) {
                                                savedId = AddOperation(key, *firstPrice);
                                                return;
                                            }
                                            RequireUnchangedRow(LockedOperationSql(savedId), m_filledFrom);
                                            DataModule6->Oper_ed.execute(UpdateOperationSql(savedId, key));
                                        });
        },
        [&] { RefillFromRow(OperationRowSql(savedId), [this](db::Dataset& operation) { FillFrom(operation); }); });
    if (!current || !written)
        return;
    // The list shows the operation just written.
    operations.close();
    operations.open();
    operations.locate(QStringLiteral("id"), savedId);
    setModalResult(ui::mrOk);
}

std::optional<QString> TForm10::FirstPrice()
{
    // A comma is accepted as the decimal mark, as in the message's example; the result is written
    // with a point.
    const std::optional<QString> price = ui::decimalLiteral(Edit3->text(), kPriceWholeDigits, kPriceFractionDigits);
    if (!price) {
        ui::showError(QStringLiteral("В поле \"Цена\" должно быть число, например 1,5 "
                                     "(не больше %1 цифр до запятой и %2 после).")
                          .arg(kPriceWholeDigits)
                          .arg(kPriceFractionDigits));
        return std::nullopt;
    }
    // A text such as "0,000" passes as a number but is refused here as a zero price.
    if (price->toDouble() == 0) {
        ui::showError(QStringLiteral("Цена операции должна быть больше нуля!"));
        return std::nullopt;
    }
    return price;
}

// Inserts the operation with its first norm, inside the caller's transaction, and returns its id.
// The list shows operations with norms only, and the norms window is reached from the list: the
// first norm, priced as the card asked, lets the new operation appear there priced, and more
// norms be added.
int TForm10::AddOperation(const OperationKey& key, const QString& firstPrice)
{
    // The id is read back by the key just inserted, which the duplicate check has made unique, and
    // then used for the norm.
    DataModule6->Oper_ins.execute(InsertOperationSql(key));
    const int id = int(db::toLargeInt(DataModule6->ControlValue(OperationIdSql(key), QStringLiteral("id"))));
    DataModule6->SQL_exec.execute(InsertFirstNormSql(id, firstPrice));
    return id;
}
