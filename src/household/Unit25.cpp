/*
 * Shows one day's household work records in a read-only grid and is the place where the day's
 * records are added, changed and deleted, and where the month's average piecework is recalculated.
 * The list comes from the `fatigue` query. It joins each record with its person, nomenclature item
 * and kind of work, and is filtered by the `d_date` parameter. `Load` copies the date picker into
 * that parameter and reopens the query at a row number. The date picker, `FormActivate`, deletion
 * and recalculation all reload through `Load`. Adding and changing go to the entry dialog
 * `Form24`, and history goes through `Links`. A `KeepCurrent` watcher rereads the list when other
 * copies change the rows or names it shows.
 */
#include "Unit25.h"

#include "HouseholdDayCell.h"
#include "HouseholdRecord.h"
#include "Unit24.h"
#include "base/ClosedMonths.h"
#include "base/KeepCurrent.h"
#include "base/Unit6.h"
#include "base/WindowLinks.h"
#include "platform/ui/ControlColor.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Named.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TForm25* Form25 = nullptr;

namespace {

// The colour the "Выходной" box takes while it is ticked; see CBox1Click.
const QColor kRed(255, 0, 0);

// Qt numbers the days of the week 1 to 7, so only the last two count. A Saturday gives true, and
// DTPcker1Change then ticks the "Выходной" box.
bool isWeekend(const QDate& date)
{
    return date.dayOfWeek() == Qt::Saturday || date.dayOfWeek() == Qt::Sunday;
}

}  // namespace

// `fatigue` is bound to the shared connection of DataModule6. BuildLayout must run before the
// connections below, since it creates every widget they use.
TForm25::TForm25(QWidget* parent) : ui::Form(parent), fatigue(DataModule6->ADO_DB)
{
    setObjectName(QStringLiteral("Form25"));
    setCaption(QStringLiteral("Хоз. работы (25)"));
    useFixedDialogStyle();
    SetUpQuery();
    BuildLayout();
    ui::connectGuarded(Button5, &QPushButton::clicked, this, &TForm25::Button5Click);
    ui::connectGuarded(Button6, &QPushButton::clicked, this, &TForm25::Button6Click);
    ui::connectGuarded(Button7, &QPushButton::clicked, this, &TForm25::Button7Click);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TForm25::Button1Click);
    ui::connectGuarded(Button8, &QPushButton::clicked, this, &TForm25::Button8Click);
    ui::connectGuarded(DBGrid1, &ui::DbGrid::recordDoubleClicked, this, &TForm25::DBGrid1DblClick);
    ui::connectGuarded(DTPcker1, &QDateEdit::dateChanged, this, &TForm25::DTPcker1Change);
    ui::connectGuarded(CBox1, &QCheckBox::toggled, this, &TForm25::CBox1Click);
    // The grid sends viewport coordinates, so they are mapped to screen coordinates before the
    // menu pops up there.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    ui::connectGuarded(N1, &QAction::triggered, this, &TForm25::N1Click);
    ui::connectGuarded(N2, &QAction::triggered, this, &TForm25::N2Click);
    // Other copies' records of the day shown, and the names the list shows, are read anew in place.
    new KeepCurrent(
        *this,
        [this](const ChangeBatch& batch) {
            // The day is taken from the query parameter rather than from the picker. The picker
            // can hold a day the list has not yet been loaded for, for example after ShowForDate,
            // and the parameter always matches the rows on screen.
            const QDate shown = db::toDate(fatigue.param(QStringLiteral("d_date")).value());
            return batch.touchesDay(QStringLiteral("fatigue"), shown) || batch.touches(QStringLiteral("person"))
                   || batch.touches(QStringLiteral("item")) || batch.touches(QStringLiteral("vid_oper"));
        },
        [this] {
            // A closed list is skipped; FormActivate loads it when the form is shown.
            if (fatigue.active())
                fatigue.reread();
        },
        this);
}

void TForm25::SetUpQuery()
{
    // `summ` is count times price: a count of 3 at price 10.5 gives 31.5. The holiday and night
    // flags become "+" when nonzero and an empty string otherwise. Both `%1` placeholders take the
    // same kHouseholdWorks value. Rows come ordered by name, then id, so a remembered row number
    // points at the same record after a reload that changed nothing.
    fatigue.sql().setLines({
        QStringLiteral(
            "select distinct vo.vid, p.fio, i.s_caption, (f.cnt*f.price) as summ,  f.*, case when f.i_holiday=0 "
            "then '' else '+' end as s_holiday, case when f.i_night=0 then '' else '+' end as s_night"),
        QStringLiteral(
            "from accounts_dep.fatigue f, cmn_classifier.item i, accounts_dep.person p,accounts_dep.vid_oper vo, "
            "accounts_dep.oper o "),
        QStringLiteral("where f.id_nom =i.id and p.id=f.id_p and vo.id = f.id_o and o.i_id >=%1 and o.vid >=%1 and "
                       "f.d_date = :d_date")
            .arg(kHouseholdWorks),
        QStringLiteral("order by p.fio, f.id"),
    });
    // Load fills this parameter from the picker before every open.
    fatigue.params().declare(QStringLiteral("d_date"), db::FieldType::Date);
}

void TForm25::BuildLayout()
{
    DBGrid1 = ui::named<ui::DbGrid>(this, "DBGrid1");
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);
    // Used only by the count column; the other columns set their own widths.
    const int standard = 64;  // a column without a width of its own
    QList<ui::GridColumn> columns{
        {.field = QStringLiteral("fio"), .title = QStringLiteral("ФИО"), .width = 300},
        {.field = QStringLiteral("s_caption"), .title = QStringLiteral("Номенклатура"), .width = 267},
        {.field = QStringLiteral("vid"), .title = QStringLiteral("Работа"), .width = 156},
        {.field = QStringLiteral("price"), .title = QStringLiteral("Цена"), .width = 80, .alignment = Qt::AlignRight},
        {.field = QStringLiteral("cnt"),
         .title = QStringLiteral("Кол-во"),
         .width = standard,
         .alignment = Qt::AlignRight},
        {.field = QStringLiteral("summ"), .title = QStringLiteral("Итого"), .width = 80, .alignment = Qt::AlignRight},
        {.field = QStringLiteral("s_holiday"),
         .title = QStringLiteral("Вых."),
         .width = 33,
         .alignment = Qt::AlignHCenter},
        {.field = QStringLiteral("s_night"),
         .title = QStringLiteral("Ноч."),
         .width = 33,
         .alignment = Qt::AlignHCenter},
    };
    // Every column gets a centred, bold title.
    for (ui::GridColumn& c : columns) {
        c.titleAlignment = Qt::AlignHCenter;
        c.titleBold = true;
    }
    DBGrid1->setColumns(columns);
    // The grid shows `fatigue` directly. It is read-only, so records change only through the entry
    // dialog.
    DBGrid1->setDataset(&fatigue);

    Panel1 = ui::named<QWidget>(this, "Panel1");
    Button5 = ui::named<QPushButton>(Panel1, "Button5", QStringLiteral("Добавить"));
    Button6 = ui::named<QPushButton>(Panel1, "Button6", QStringLiteral("Изменить"));
    Button7 = ui::named<QPushButton>(Panel1, "Button7", QStringLiteral("Удалить"));
    Button1 = ui::named<QPushButton>(Panel1, "Button1", QStringLiteral("Расчитать ср.сд."));
    DTPcker1 = ui::named<QDateEdit>(Panel1, "DTPcker1");
    DTPcker1->setCalendarPopup(true);
    DTPcker1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    CBox1 = ui::named<QCheckBox>(Panel1, "CBox1", QStringLiteral("Выходной"));
    Button8 = ui::named<QPushButton>(Panel1, "Button8", QStringLiteral("Выход"));
    // With auto-default off, a focused button does not become the default one. Together with
    // setDefaultButton(nullptr), Enter presses no button.
    for (QPushButton* b : {Button5, Button6, Button7, Button1, Button8}) {
        b->setMinimumSize(100, 28);
        b->setAutoDefault(false);
    }

    // The action buttons, the date and the checkbox sit on the left; the stretch pushes the exit
    // button to the far right.
    auto* panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(8);
    for (QWidget* w : {static_cast<QWidget*>(Button5), static_cast<QWidget*>(Button6), static_cast<QWidget*>(Button7),
                       static_cast<QWidget*>(Button1), static_cast<QWidget*>(DTPcker1), static_cast<QWidget*>(CBox1)})
        panel->addWidget(w);
    panel->addStretch(1);
    panel->addWidget(Button8);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    // Stretch factor 1 gives the grid all the extra height when the form grows.
    root->addWidget(DBGrid1, 1);
    root->addWidget(Panel1);

    PopupMenu1 = ui::named<QMenu>(this, "PopupMenu1");
    N1 = PopupMenu1->addAction(QStringLiteral("История"));
    N1->setObjectName(QStringLiteral("N1"));
    N1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    addAction(N1);  // the key works wherever the journal has the focus
    N2 = PopupMenu1->addAction(QStringLiteral("Удалённые за день"));
    N2->setObjectName(QStringLiteral("N2"));
    // This policy makes the grid emit customContextMenuRequested, which the constructor connects
    // to the popup.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);

    setDefaultButton(nullptr);  // Enter presses nothing here
    setCancelButton(Button8);
    setClientSize(1080, 520);
}

// ---- opening and loading ---------------------------------------------------------------------

int TForm25::ShowForDate(const QDate& date)
{
    {
        // The journal's day is no date change: the "Выходной" box stays as it is.
        const QSignalBlocker quiet(DTPcker1);
        // With the signals blocked, DTPcker1Change does not run, so nothing is loaded here.
        DTPcker1->setDate(date);
    }
    // A closed query makes FormActivate pass row 0.
    fatigue.close();  // the list opens on its first row
    return ShowModal();
}

void TForm25::Load(int recNo)
{
    // The parameter must be set before reopening, or the query would read the previous day.
    fatigue.param(QStringLiteral("d_date")).setDate(DTPcker1->date());
    fatigue.reopenAt(recNo);
}

void TForm25::FormActivate()
{
    // Opened, the list starts on its first row; back from the entry dialog it keeps its row.
    Load(fatigue.active() ? fatigue.recNo() : 0);
}

void TForm25::DTPcker1Change()
{
    // A weekend date ticks the box and any other date unticks it. CBox1Click runs only when this
    // actually flips the state, because `toggled` is emitted only on a change.
    CBox1->setChecked(isWeekend(DTPcker1->date()));
    Load();
}

void TForm25::CBox1Click()
{
    // Ticked, the box turns red and bold; unticked, it goes back to the button face colour and a
    // normal font.
    const bool dayOff = CBox1->isChecked();
    ui::setControlColor(CBox1, dayOff ? kRed : ui::buttonFaceColor());
    ui::setBoldFont(CBox1, dayOff);
}

// ---- add, edit, delete -----------------------------------------------------------------------

void TForm25::Button5Click()
{
    // No reload is done here; FormActivate reloads the list when the form is active again.
    Form24->ShowToAdd();
}

void TForm25::Button6Click()
{
    // With no current row there is nothing to change; the same guard protects delete and history.
    if (!fatigue.active() || fatigue.isEmpty())
        return;
    // The dataset is passed so the dialog reads the record at the current row.
    Form24->ShowToChange(fatigue);
}

void TForm25::DBGrid1DblClick()
{
    Button6Click();
}

void TForm25::Button7Click()
{
    if (!fatigue.active() || fatigue.isEmpty())
        return;
    // The month checked is the one of the record's own date. A true result means the month is
    // closed and the delete is abandoned.
    if (RefuseClosedMonth(fatigue.field(QStringLiteral("d_date")).asDate()))
        return;
    if (!ui::ask(QStringLiteral("Удалить позицию из списка?")))
        return;
    // The id and row number are read before the transaction, while the cursor still stands on the
    // record.
    const int id = fatigue.field(QStringLiteral("id")).asInteger();
    const int row = fatigue.recNo();
    {
        // The record and its day cell go together. The cell is the one the record stands in
        // now, whatever another copy changed since the list was read.
        auto transaction = DataModule6->ADO_DB.transaction();
        // The record's current day is read under its row lock. It is empty when the record is
        // already gone, and then no day cell is touched.
        const std::optional<HouseholdDay> day = LockedHouseholdRecordDay(id);
        DataModule6->SQL_exec.execute(DeleteHouseholdRecordSql(id));
        if (day)
            UpdateHouseholdDayCell(*day, DayCellRow::ExistingOnly);
        transaction.commit();
    }
    // Reopens at the same row number, which then holds the record that followed the deleted one.
    Load(row);
}

// ---- average piecework -----------------------------------------------------------------------

void TForm25::Button1Click()
{
    // The month recalculated is the picker's month, whichever record is current.
    const QDate day = DTPcker1->date();
    if (RefuseClosedMonth(day))
        return;
    // With the list closed, the reload starts on the first row.
    const int row = fatigue.active() ? fatigue.recNo() : 0;
    // The wait cursor is held for the statement and the reload that follow.
    ui::HourGlass wait;
    // Only the month and year of the picker day are passed, so the whole month is recalculated.
    DataModule6->SQL_exec.execute(RecalculateAveragePriceSql(day.month(), day.year()));
    Load(row);
}

// ---- history ---------------------------------------------------------------------------------

void TForm25::N1Click()
{
    if (!fatigue.active() || fatigue.isEmpty())
        return;
    // Opening the history can move the cursor, so the row number is restored after it.
    const int row = fatigue.recNo();
    Links.recordHistory(HistoryOf::HouseholdRecord, fatigue.field(QStringLiteral("id")).asInteger());
    fatigue.setRecNo(row);
}

void TForm25::N2Click()
{
    // Lists the deleted household records of the picker day, not of the current record's day.
    Links.deletedOfDay(HistoryOf::HouseholdRecord, DTPcker1->date());
}

void TForm25::Button8Click()
{
    Close();
}
