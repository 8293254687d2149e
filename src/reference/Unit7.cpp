/*
 * The product card, which adds a product or changes the current product of the shared query Izdel
 * through SQL statements. The nomenclature groups in the lookup come from the table item, sorted
 * by s_caption and filtered to level 2 and non-excluded rows; the table is opened only while a
 * card is shown. FillFrom snapshots the row into m_filledFrom and has m_rowWatch watch that
 * product. Button1Click validates the boxes, turns the rate into a decimal literal and checks the
 * mark is unique. It then writes only if the row still matches the snapshot, refilling the card
 * from the stored row when it does not.
 */
#include "Unit7.h"

#include "base/CheckedWrite.h"
#include "base/RowWatch.h"
#include "base/Unit6.h"
#include "ReferenceStatements.h"
#include "platform/ui/CardLayout.h"
#include "platform/ui/DecimalInput.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LookupBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Named.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm7* Form7 = nullptr;

namespace {

// The products read back through accounts_dep.izdel carry the value as numeric(28,6).
constexpr int kWholeDigits = 22;
// The 22 whole and 6 fraction digits together make the 28 digits of numeric(28,6). They bound the
// literal and are quoted in the error message.
constexpr int kFractionDigits = 6;

}  // namespace

TForm7::TForm7(QWidget* parent) : ui::Card(parent), item(DataModule6->ADO_DB, QStringLiteral("cmn_classifier.item"))
{
    setObjectName(QStringLiteral("Form7"));
    setCaption(QStringLiteral("Изделие"));
    item.setIndexFieldNames(QStringLiteral("s_caption"));
    item.setFilter(QStringLiteral("id_level=2 and b_excluded=0"));
    item.setFiltered(true);
    BuildLayout();
    // The watch is created once here; each showing either forgets or replaces the row it watches.
    m_rowWatch = new RowWatch(*this);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TForm7::Button1Click);
}

void TForm7::BuildLayout()
{
    GroupBox1 = ui::named<QGroupBox>(this, "GroupBox1", QStringLiteral("Данные об изделии"));
    Label1 = ui::named<QLabel>(GroupBox1, "Label1", QStringLiteral("Марка"));
    Label2 = ui::named<QLabel>(GroupBox1, "Label2", QStringLiteral("Расценка"));
    Edit1 = ui::named<QLineEdit>(GroupBox1, "Edit1");
    Edit1->setMaxLength(254);
    Edit2 = ui::named<QLineEdit>(GroupBox1, "Edit2");
    // The rate box only accepts keys that can form a decimal number.
    ui::acceptDecimalKeys(Edit2);
    cb_item = ui::named<ui::LookupBox>(GroupBox1, "cb_item");
    cb_item->setDataset(&item, QStringLiteral("id"), QStringLiteral("s_caption"));

    auto* fields = new QFormLayout(GroupBox1);
    fields->addRow(Label1, Edit1);
    fields->addRow(Label2, Edit2);
    fields->addRow(cb_item);

    Button1 = ui::named<QPushButton>(this, "Button1", QStringLiteral("Записать"));
    Button2 = ui::named<QPushButton>(this, "Button2", QStringLiteral("Отмена"));
    ui::layOutCard(this, GroupBox1, Button1, Button2);
    resize(400, 180);
}

void TForm7::Button1Click()
{
    const QString mark = Edit1->text().trimmed();
    const qint64 groupId = db::toLargeInt(cb_item->keyValue());
    // All three fields are required; a group id of 0 counts as none chosen.
    if (mark.isEmpty() || Edit2->text().trimmed().isEmpty() || groupId == 0) {
        ui::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    // Written with a point whatever was typed or pasted; anything but a number writes nothing.
    const std::optional<QString> massa = ui::decimalLiteral(Edit2->text(), kWholeDigits, kFractionDigits);
    // A decimal comma is accepted, as the message's example "1,5" shows. Too many digits on either
    // side also lands here.
    if (!massa) {
        ui::showError(QStringLiteral("В поле \"Расценка\" должно быть число, например 1,5 "
                                     "(не больше %1 цифр до запятой и %2 после).")
                          .arg(kWholeDigits)
                          .arg(kFractionDigits));
        return;
    }

    db::Query& products = DataModule6->Izdel;
    // The product id is read even when adding. The check then gets 0, so no row is excluded, while
    // a change excludes the product itself so keeping its own mark is not a duplicate.
    const qint64 productId = products.field(QStringLiteral("id")).asLargeInt();
    const QString check = ProductMarkCountSql(mark, adding() ? 0 : productId);
    const QString write = adding() ? InsertProductSql(mark, *massa, groupId) : UpdateProductSql(productId, mark, *massa, groupId);
    bool written = false;
    // The first function writes; the second refills the card from the product's stored row.
    // current is false when the write was not made because the row had changed.
    const bool current = SaveUnlessChangedMeanwhile(
        [&] {
            // The count statement guards the mark, and the constraint name ties a unique-key
            // failure to the same message.
            written = WriteUnlessExists(QStringLiteral("cmn_gds_and_srv.gds_and_srv.s_caption"), check,
                                        QStringLiteral("Такая марка изделия уже заведена!"),
                                        QStringLiteral("gds_and_srv_caption_key"), [&] {
                                            // A change is written only while the locked row still
                                            // holds what the card was filled from.
                                            if (!adding())
                                                RequireUnchangedRow(LockedProductSql(productId), m_filledFrom);
                                            DataModule6->SQL_exec.execute(write);
                                        });
        },
        [&] { RefillFromRow(ProductRowSql(productId), [this](db::Dataset& product) { FillFrom(product); }); });
    if (!current || !written)
        return;
    // Izdel is reopened so the list shows the write before the card closes with Ok.
    products.close();
    products.open();
    setModalResult(ui::mrOk);
}

int TForm7::ShowToAdd()
{
    Edit1->clear();
    // Forgets any product watched by an earlier change card, so an added product is not reported
    // as changed.
    m_rowWatch->forgetRow();
    Edit2->clear();
    setCaption(QStringLiteral("Заведение нового изделия (7)"));
    Tag = AddTag;
    item.open();
    const int result = ShowModal();
    // The groups are read for this showing only.
    item.close();
    return result;
}

int TForm7::ShowToChange(db::Dataset& product)
{
    setCaption(QStringLiteral("Изменение данных изделия (7)"));
    Tag = ChangeTag;
    item.open();
    FillFrom(product);
    const int result = ShowModal();
    item.close();
    return result;
}

void TForm7::FillFrom(db::Dataset& product)
{
    // The snapshot covers marka, massa and id_class_item, and the watch reacts only to change
    // batches that touch gds_and_srv.
    m_filledFrom = FilledFrom(product, {QStringLiteral("marka"), QStringLiteral("massa"), QStringLiteral("id_class_item")});
    m_rowWatch->watchRow([](const ChangeBatch& batch) { return batch.touches(QStringLiteral("gds_and_srv")); },
                         ProductRowSql(product.field(QStringLiteral("id")).asLargeInt()), &m_filledFrom);
    Edit1->setText(product.field(QStringLiteral("marka")).asString().trimmed());
    Edit2->setText(product.field(QStringLiteral("massa")).asString().trimmed());
    cb_item->setKeyValue(product.field(QStringLiteral("id_class_item")).asVariant());
}

void TForm7::FormActivate()
{
    // The mark box gets the focus whenever the card is activated.
    Edit1->setFocus();
}
