/*
 * Lists the nomenclature groups, which are the level-2 classifier items, and serves both as their
 * editor and as a picker. setUpList wires the grid, the search box and the buttons, with a prefix
 * search on `s_caption`. Adding and changing open the card `Form29`. In picker mode, "Изменить"
 * instead sends the current group's name and id to the receiver registered under the window's Tag
 * and closes. Deletion first counts, through `item_gds`, the products and records that use the
 * group, and refuses while any exist.
 */
#include "Unit26.h"

#include "GroupStatements.h"
#include "Unit29.h"
#include "base/KeepCurrent.h"
#include "base/Unit6.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Named.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

TForm26* Form26 = nullptr;

namespace {

// Normal mode shows both columns; picker mode hides the "Не используется" column and so is
// narrower. Both modes share the same height.
constexpr int kNormalWidth = 585;
constexpr int kPickerWidth = 460;
constexpr int kHeight = 420;

}  // namespace

TForm26::TForm26(QWidget* parent) : ui::ReferenceList(parent), item(DataModule6->ADO_DB), item_gds(DataModule6->ADO_DB)
{
    setObjectName(QStringLiteral("Form26"));
    setCaption(QStringLiteral("Номенклатура (26)"));
    useFixedDialogStyle();
    SetUpQueries();
    BuildLayout();
    // The search box looks up `s_caption` by prefix, and the caret keys also move through the
    // list.
    setUpList({DBGrid1, Edit1, Button2, Button3, Button1, Button4}, item,
              {.field = QStringLiteral("s_caption"), .match = ui::SearchMatch::Prefix, .keys = ui::SearchKeys::CaretKeysToo,
               .addIsDefaultInEditor = false});
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TForm26::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TForm26::Button2Click);
    ui::connectGuarded(Button3, &QPushButton::clicked, this, &TForm26::Button3Click);
    // Opened once here; KeepListCurrent reopens it when any copy changes the `item` table.
    item.open();
    KeepListCurrent(*this, {QStringLiteral("item")});
}

void TForm26::SetUpQueries()
{
    // `s_excl` is "V" for an excluded group and empty otherwise. Only level-2 items are listed, in
    // name order.
    item.sql().add(QStringLiteral("select *, case when b_excluded=1  then 'V' else '' end as s_excl from "
                                  "cmn_classifier.item where id_level=2 order by s_caption"));
    // Returns one row of three counts: products in the group, household records, and production
    // records of the group's products. Each parameter is used once, so three names carry the same
    // id.
    item_gds.sql().setLines({
        QStringLiteral("select (select count(gds.*) cnt_gds from cmn_gds_and_srv.gds_and_srv gds where gds.id_class_item = :id_nom3),"),
        QStringLiteral("(select count(f.*) cnt_f from accounts_dep.fatigue f where f.id_nom = :id_nom1),"),
        QStringLiteral("(select count(s.*) cnt_s from accounts_dep.smena s,cmn_gds_and_srv.gds_and_srv gds where gds.id = s.i_id "
                       "and gds.id_class_item = :id_nom2)"),
    });
    for (const char* name : {"id_nom1", "id_nom2", "id_nom3"})
        item_gds.params().declare(QLatin1String(name), db::FieldType::Decimal);
}

void TForm26::BuildLayout()
{
    DBGrid1 = ui::named<ui::DbGrid>(this, "DBGrid1");
    DBGrid1->setColumns({
        {.field = QStringLiteral("s_caption"), .title = QStringLiteral("Наименование"), .width = 407},
        {.field = QStringLiteral("s_excl"), .title = QStringLiteral("Не используется"), .width = 125,
         .alignment = Qt::AlignCenter},
    });

    Panel1 = ui::named<QWidget>(this, "Panel1");
    Button2 = ui::named<QPushButton>(Panel1, "Button2", QStringLiteral("Добавить"));
    Button3 = ui::named<QPushButton>(Panel1, "Button3", QStringLiteral("Изменить"));
    Button1 = ui::named<QPushButton>(Panel1, "Button1", QStringLiteral("Удалить"));
    Edit1 = ui::named<QLineEdit>(Panel1, "Edit1");
    Button4 = ui::named<QPushButton>(Panel1, "Button4", QStringLiteral("Выход"));
    layOutList(DBGrid1, Panel1, {Button2, Button3, Button1, Edit1}, Button4);
    setClientSize(kNormalWidth, kHeight);
}

void TForm26::preparePicker()
{
    // The picker offers only groups not marked as excluded.
    item.setFilter(QStringLiteral("b_excluded=0"));
    item.setFiltered(true);
    // Column 1 is the "Не используется" column, which would be empty for every filtered row.
    DBGrid1->column(1).visible = false;
    DBGrid1->applyColumns();
    setClientSize(kPickerWidth, kHeight);
}

void TForm26::restoreAfterPicker()
{
    // Shows the "Удалить" and "Добавить" buttons again for the editor.
    Button1->show();
    Button2->show();
    DBGrid1->column(1).visible = true;
    DBGrid1->applyColumns();
    setClientSize(kNormalWidth, kHeight);
}

void TForm26::Button3Click()
{
    // On an empty list the picker closes without choosing anything; the editor does nothing.
    if (item.isEmpty()) {
        if (isPicker())
            Close();
        return;
    }
    const int row = rememberRow();
    if (isPicker()) {
        // When no receiver is registered for the Tag, nothing is sent, but the picker still
        // closes.
        if (GroupReceiver* receiver = Receivers.of(Tag))
            receiver->GroupChosen(item.field(QStringLiteral("s_caption")).asString(),
                                  item.field(QStringLiteral("id")).asInteger());
        Close();
    } else {
        Form29->ShowToChange(item);
    }
    // The card may reopen the list, so the remembered row is restored afterwards.
    item.setRecNo(row);
}

void TForm26::Button2Click()
{
    const int row = rememberRow();
    Form29->ShowToAdd();
    item.setRecNo(row);
}

void TForm26::Button1Click()
{
    if (item.isEmpty())
        return;
    const qint64 id = item.field(QStringLiteral("id")).asLargeInt();
    item_gds.close();
    for (const char* name : {"id_nom1", "id_nom2", "id_nom3"})
        item_gds.param(QLatin1String(name)).setInteger(id);
    item_gds.open();
    // The two kinds of records are added together: for example, 2 household and 1 production
    // record give 3.
    const qint64 products = item_gds.field(QStringLiteral("cnt_gds")).asLargeInt();
    const qint64 records = item_gds.field(QStringLiteral("cnt_f")).asLargeInt()
                           + item_gds.field(QStringLiteral("cnt_s")).asLargeInt();
    item_gds.close();
    // Products are checked first, so a group with both products and records reports the products.
    if (products > 0) {
        ui::showError(QStringLiteral("В номенклатурной группе есть изделия."), QStringLiteral("Удаление"));
        return;
    }
    if (records > 0) {
        ui::showError(QStringLiteral("В номенклатурной группе есть операции."), QStringLiteral("Удаление"));
        return;
    }
    // A product or record added meanwhile by another copy is refused by the database.
    const int row = rememberRow();
    // Goes through the DelSmena command of DataModule6, then reopens at the remembered row number.
    DataModule6->DelSmena.execute(DeleteGroupSql(id));
    reopenAt(row);
}
