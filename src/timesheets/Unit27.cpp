/*
 * Shows one month of time-sheet rows in a single grid, with the workshop's money totals in the
 * footer, and serves four modes from one table of Mode records. ShowInMode applies a mode, which
 * sets Tag, the column layout, m_nameWidth and cur_tabel, the query the grid, refresh, rebuild and
 * export all read. It then opens the month and shows the window modally; a scope guard undoes part
 * of the layout and closes the sheet when the window closes. ComboBox1Change is the single path
 * that rebinds cur_tabel and the four totals to the chosen month, so the mode must be applied
 * before it runs.
 */
#include "Unit27.h"

#include "MonthSheetStatements.h"
#include "Unit34.h"
#include "base/ClosedMonths.h"
#include "base/TimeSheetKeys.h"
#include "base/Unit6.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/LookupBox.h"
#include "platform/ui/Named.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

TForm27* Form27 = nullptr;

namespace {

// Background of the three total columns; kClosedText is the red of the closed-month message.
const QColor kTotalGround(225, 228, 255);
const QColor kClosedText(192, 0, 0);
// Default name-column width, the same as m_nameWidth's default and the household modes' width;
// whenClosed restores it.
constexpr int kNameWidth = 208;
// Width of each day column; ComboBox1Change adds one of these to the name column for each hidden
// day past the month's end.
constexpr int kDayWidth = 20;

}  // namespace

// A mode of the window: what its menu item opens.
struct TForm27::Mode {
    // The value ShowInMode receives and ApplyMode stores in Tag; modeOf matches on it.
    int tag;
    const char* caption;
    // Pointer to member naming which of the four sheet queries the mode shows, resolved against
    // the window by this->*.
    db::Query TForm27::*sheet;
    int nameWidth;
    bool dayNight;   // the day/night column shown
    bool hourPrice;  // "Час (р.)" shown and exported
};

// Linear search of a static table, so the returned pointer stays valid for the program's run; an
// unknown tag such as 10 gives nullptr and ShowInMode then returns without opening anything.
const TForm27::Mode* TForm27::modeOf(int tag)
{
    static const Mode modes[] = {
        {PieceworkTag, "Табель сделка (27)", &TForm27::H_Tabel0, 238, false, true},
        {HouseholdWorksTag, "Табель хоз. работы (27)", &TForm27::H_Tabel7777, 208, true, true},
        {AveragePieceworkTag, "Табель ср. сдельная (27)", &TForm27::H_Tabel7778, 208, true, true},
        {GeneralTag, "Общий табель (27)", &TForm27::H_Tabel_all, 304, false, false},
    };
    for (const Mode& mode : modes)
        if (mode.tag == tag)
            return &mode;
    return nullptr;
}

// Every query runs on the data module's one connection.
TForm27::TForm27(QWidget* parent)
    : MonthSheetForm(parent)
    , H_Tabel0(DataModule6->ADO_DB)
    , H_Tabel7777(DataModule6->ADO_DB)
    , H_Tabel7778(DataModule6->ADO_DB)
    , H_Tabel_all(DataModule6->ADO_DB)
    , q_year(DataModule6->ADO_DB)
    , price(DataModule6->ADO_DB)
    , price7(DataModule6->ADO_DB)
    , price8(DataModule6->ADO_DB)
    , all_price(DataModule6->ADO_DB)
{
    setObjectName(QStringLiteral("Form27"));
    useFixedDialogStyle();
    QFont windowFont(QStringLiteral("Tahoma"));
    windowFont.setPointSize(8);
    setFont(windowFont);
    // The SQL texts and the month parameters are in place before anything binds or opens a query.
    SetUpQueries();

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);
    root->addWidget(BuildGrid(), 1);
    root->addLayout(BuildFooter());
    root->addLayout(BuildButtons());
    setCancelButton(Button1);
    setDefaultButton(nullptr);
    setClientSize(1127, 617);
    ConnectHandlers();
    // A sheet is pointed to from the start, so FormActivate and the refresh callback never
    // dereference null before a mode is applied.
    cur_tabel = &H_Tabel0;
    // Other copies' records, rows and closing of the month shown come in by themselves.
    keepMonthCurrent({QStringLiteral("h_tabel"), QStringLiteral("smena"), QStringLiteral("fatigue"),
                      QStringLiteral("closed_month")},
                     [this] {
                         // Nothing is refreshed while the sheet is closed, e.g. before the first
                         // ComboBox1Change or after whenClosed has closed it.
                         if (!cur_tabel->active())
                             return;
                         cur_tabel->reread();
                         OpenTotals(Period());
                         ShowMonthState();
                     });
}

void TForm27::SetUpQueries()
{
    H_Tabel0.sql().setLines(PieceworkSheetLines());
    H_Tabel7777.sql().setLines(HouseholdSheetLines(kHouseholdWorks));
    H_Tabel7778.sql().setLines(HouseholdSheetLines(kAveragePiecework));
    H_Tabel_all.sql().setLines(GeneralSheetLines());
    price.sql().add(PieceworkTotalSql());
    price7.sql().add(HouseholdTotalSql(kHouseholdWorks));
    price8.sql().add(HouseholdTotalSql(kAveragePiecework));
    all_price.sql().setLines(AllTotalLines());
    // Each sheet and total gets the month's parameters declared here, so BindMonthPeriod can fill
    // them on every change of period.
    for (db::Query* q : {&H_Tabel0, &H_Tabel7777, &H_Tabel7778, &H_Tabel_all, &price, &price7, &price8, &all_price})
        DeclareMonthPeriod(*q);
    // A household sheet has a line per worker and day or night.
    for (db::Query* q : {&H_Tabel7777, &H_Tabel7778})
        q->setRowKey({QStringLiteral("id"), QStringLiteral("i_night")});
}

QWidget* TForm27::BuildGrid()
{
    // Read-only, with whole-row selection.
    DBGrid = ui::named<ui::DbGrid>(this, "DBGrid");
    DBGrid->setReadOnly(true);
    DBGrid->setRowSelect(true);
    QList<ui::GridColumn> columns;
    columns << ui::GridColumn{.field = QStringLiteral("fio"),
                              .title = QStringLiteral("Фамилия И. О."),
                              .width = kNameWidth,
                              .titleAlignment = Qt::AlignHCenter,
                              .titleBold = true};
    // Day/night marker with a blank title; ApplyMode shows it only in the household modes.
    columns << ui::GridColumn{.field = QStringLiteral("s_night"),
                              .title = QStringLiteral(" "),
                              .width = 30,
                              .titleAlignment = Qt::AlignHCenter,
                              .titleBold = true};
    columns << DayColumns(
        {.width = kDayWidth, .alignment = Qt::AlignHCenter, .titleAlignment = Qt::AlignHCenter, .titleBold = true});
    // A template for the three total columns; perHour is copied from hours, so it keeps the
    // centred alignment that money lacks.
    const ui::GridColumn total{
        .width = 66, .titleAlignment = Qt::AlignHCenter, .titleBold = true, .color = kTotalGround, .bold = true};
    ui::GridColumn money = total;
    money.field = QStringLiteral("f_price");
    money.title = QStringLiteral("Итого (р.)");
    ui::GridColumn hours = total;
    hours.field = QStringLiteral("i_time");
    hours.title = QStringLiteral("Итого (ч.)");
    hours.alignment = Qt::AlignHCenter;
    ui::GridColumn perHour = hours;
    perHour.field = QStringLiteral("average_price");
    perHour.title = QStringLiteral("Час (р.)");
    columns << money << hours << perHour;
    DBGrid->setColumns(columns);
    return DBGrid;
}

QLayout* TForm27::BuildFooter()
{
    auto* footer = new QHBoxLayout();
    createMonthBox(this);
    cb_year = createYearListBox(this, q_year);
    footer->addWidget(ComboBox1);
    footer->addWidget(cb_year);
    footer->addSpacing(16);
    // Caption and the member to create, in footer order; number gives Label1–4 and DBText1–4, so
    // DBText1 is "Ср. сдел." and DBText4 is "Итого".
    const std::pair<const char*, QLabel**> totals[] = {
        {"Ср. сдел.:", &DBText1}, {"Хоз. работы:", &DBText2}, {"Сделка:", &DBText3}, {"Итого:", &DBText4}};
    int number = 1;
    for (const auto& [caption, value] : totals) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setObjectName(QStringLiteral("Label%1").arg(number));
        *value = new QLabel(this);
        (*value)->setObjectName(QStringLiteral("DBText%1").arg(number));
        (*value)->setMinimumWidth(90);
        footer->addWidget(label);
        footer->addWidget(*value);
        ++number;
    }
    footer->addStretch(1);
    return footer;
}

QLayout* TForm27::BuildButtons()
{
    auto* buttons = new QHBoxLayout();
    Button2 = ui::named<QPushButton>(this, "Button2", QStringLiteral("Excel"));
    Button5 = ui::named<QPushButton>(this, "Button5", QStringLiteral("Обновить"));
    Button3 = ui::named<QPushButton>(this, "Button3", QStringLiteral("Перестроить"));
    Button6 = ui::named<QPushButton>(this, "Button6", QStringLiteral("Закрыть месяц"));
    Button7 = ui::named<QPushButton>(this, "Button7", QStringLiteral("Открыть месяц"));
    PB = createProgressBar(this);
    Label5 = ui::named<QLabel>(this, "Label5");
    // Label5 draws its text in red and stays hidden until ShowMonthState finds the month closed.
    QPalette closedText = Label5->palette();
    closedText.setColor(QPalette::WindowText, kClosedText);
    Label5->setPalette(closedText);
    Label5->hide();
    Button1 = ui::named<QPushButton>(this, "Button1", QStringLiteral("Выход"));
    buttons->addWidget(Button2);
    buttons->addWidget(Button5);
    buttons->addWidget(Button3);
    buttons->addWidget(Button6);
    buttons->addWidget(Button7);
    buttons->addWidget(PB, 1);
    buttons->addWidget(Label5);
    buttons->addStretch();
    buttons->addWidget(Button1);
    return buttons;
}

void TForm27::ConnectHandlers()
{
    using ui::connectGuarded;
    // A change of month applies the period.
    connectGuarded(ComboBox1, &QComboBox::currentIndexChanged, this, &TForm27::ComboBox1Change);
    // Every choice in the year box applies the period, the same year chosen again too.
    connectGuarded(cb_year, &QComboBox::activated, this, &TForm27::ComboBox1Change);
    connectGuarded(Button2, &QPushButton::clicked, this, &TForm27::Button2Click);
    connectGuarded(Button3, &QPushButton::clicked, this, &TForm27::Button3Click);
    connectGuarded(Button5, &QPushButton::clicked, this, &TForm27::Button5Click);
    connectGuarded(Button6, &QPushButton::clicked, this, &TForm27::Button6Click);
    connectGuarded(Button7, &QPushButton::clicked, this, &TForm27::Button7Click);
    // The "Выход" button, Button1, is wired to Button8Click.
    connectGuarded(Button1, &QPushButton::clicked, this, &TForm27::Button8Click);
}

// ---- opening and the period -----------------------------------------------------------------

void TForm27::ApplyMode(const Mode& mode)
{
    // Tag is set first, because ExportColumns, the export header and whenClosed all read it.
    Tag = mode.tag;
    setCaption(QString::fromUtf8(mode.caption));
    cur_tabel = &(this->*mode.sheet);
    m_nameWidth = mode.nameWidth;
    // Columns are found by field, not by position, since the day columns come between them.
    DBGrid->column(DBGrid->columnOfField(QStringLiteral("fio"))).width = mode.nameWidth;
    DBGrid->column(DBGrid->columnOfField(QStringLiteral("s_night"))).visible = mode.dayNight;
    DBGrid->column(DBGrid->columnOfField(QStringLiteral("average_price"))).visible = mode.hourPrice;
    DBGrid->applyColumns();
}

void TForm27::ShowInMode(int tag, const QDate& today)
{
    const Mode* mode = modeOf(tag);
    if (!mode)
        return;
    ApplyMode(*mode);
    ApplyRole(DataModule6->SessionRole);
    // Runs when ShowModal returns, and on leaving early too. It resets the column layout only for
    // the piecework and general modes, then closes the sheet and the year list.
    const auto whenClosed = qScopeGuard([this] {
        FormClose();
        if (Tag == PieceworkTag || Tag == GeneralTag) {
            DBGrid->column(DBGrid->columnOfField(QStringLiteral("fio"))).width = kNameWidth;
            DBGrid->column(DBGrid->columnOfField(QStringLiteral("s_night"))).visible = true;
            DBGrid->column(DBGrid->columnOfField(QStringLiteral("average_price"))).visible = true;
            DBGrid->applyColumns();
        }
        cur_tabel->close();
        q_year.close();
    });
    // The month and year come from the given date; ComboBox1Change is then called directly, so the
    // sheet, totals and day columns are bound to that month whether or not setting the boxes
    // emitted a change.
    openOnMonthOf(today, cb_year, q_year);
    ComboBox1Change();
    ShowModal();
}

void TForm27::ApplyRole(LoginRole role)
{
    // Only FullAccess sees the close and reopen buttons.
    const bool closesMonths = role == LoginRole::FullAccess;
    Button6->setVisible(closesMonths);
    Button7->setVisible(closesMonths);
}

int TForm27::Year() const
{
    // The year box's key value; 0 when nothing is chosen.
    return cb_year->keyValue().toInt();
}

void TForm27::FormActivate()
{
    // The grid is pointed at the mode's sheet each time the window activates.
    DBGrid->setDataset(cur_tabel);
}

void TForm27::FormClose()
{
    // Puts back the "Excel" caption on Button2, the button exportMonth is given.
    Button2->setText(QStringLiteral("Excel"));
}

void TForm27::ComboBox1Change()
{
    // The sheet is closed, bound to the new period and reopened, so it reads the new month's rows.
    cur_tabel->close();
    const MonthPeriod period = Period();
    BindMonthPeriod(*cur_tabel, period);
    cur_tabel->open();
    OpenTotals(period);
    ShowMonthState();
    // MarkDayColumns hides the days past the month's end and returns how many there are. Their
    // width goes to the name column: for a 30-day month in piecework mode pastEnd is 1, so the
    // name column is 238 + 20 = 258; for a 28-day February in a household mode it is 208 + 3·20 =
    // 268.
    const int pastEnd = MarkDayColumns(*DBGrid, period, PastMonthEnd::Hidden);
    DBGrid->column(DBGrid->columnOfField(QStringLiteral("fio"))).width = m_nameWidth + kDayWidth * pastEnd;
    DBGrid->applyColumns();
}

void TForm27::OpenTotals(const MonthPeriod& period)
{
    // Each total query paired with the footer label that shows its "price" field.
    const std::pair<db::Query*, QLabel*> totals[] = {
        {&all_price, DBText4}, {&price, DBText3}, {&price7, DBText2}, {&price8, DBText1}};
    for (const auto& [query, label] : totals) {
        query->close();
        BindMonthPeriod(*query, period);
        query->open();
        label->setText(db::displayText(query->field(QStringLiteral("price")).asVariant()));
    }
}

void TForm27::ShowMonthState()
{
    // An empty message means the month is open: the label is hidden, "Закрыть месяц" is enabled
    // and "Открыть месяц" is disabled; a non-empty one reverses all three.
    const QString closed = ClosedMonthMessage(Month(), Year());
    Label5->setText(closed);
    Label5->setVisible(!closed.isEmpty());
    Button6->setEnabled(closed.isEmpty());
    Button7->setEnabled(!closed.isEmpty());
}

void TForm27::Button5Click()
{
    // Wait cursor for the length of the reread.
    ui::HourGlass wait;
    cur_tabel->close();
    cur_tabel->open();
    ShowMonthState();  // another copy may have closed or reopened it
}

void TForm27::Button8Click()
{
    Close();
}

// ---- rebuild --------------------------------------------------------------------------------

void TForm27::Button3Click()
{
    // Rebuilds the household rows of the chosen month whatever the mode, closing the shown sheet
    // first and reopening it afterwards.
    rebuildWithSheetsClosed(
        HouseholdRebuild(Month(), Year()), PB, [this] { cur_tabel->close(); }, [this] { cur_tabel->open(); });
}

void TForm27::RebuildHouseholdRows(int month, int year)
{
    // The same rebuild without closing or reopening any sheet, for callers that manage that
    // themselves.
    rebuildRows(HouseholdRebuild(month, year), PB);
}

// ---- closing the month ----------------------------------------------------------------------

void TForm27::Button6Click()
{
    // Whatever the answer, the month is shown as it stands: another copy may have closed it.
    Form34->ShowToClose(Month(), Year());
    ShowMonthState();
}

void TForm27::Button7Click()
{
    Form34->ShowToReopen(Month(), Year());
    // As with closing, the month's state is shown afresh afterwards.
    ShowMonthState();
}

// ---- export ---------------------------------------------------------------------------------

void TForm27::Button2Click()
{
    // The application is held for this export only. The rows are read where they stand, so the
    // grid keeps its row.
    ExcelApp app;
    exportMonth(app, Button2, [this](MonthSheetWriter& out) {
        const int total = cur_tabel->recordCount();
        // Progress runs from 0 to the sheet's record count, one step per exported row.
        out.progress().show(0, total);
        out.text(1, 2, QStringLiteral("Фамилия И.О."), true);
        // Header row 2: the name in column 1, days 1–31 in columns 3–33 whatever the month's
        // length, hours in 34, money in 35 and money per hour in 36 except in the general mode;
        // data starts on row 3.
        for (int day = 1; day <= 31; ++day)
            out.value(day + 2, 2, QString::number(day), true);
        out.text(35, 2, QStringLiteral("Итого (р.)"), true);
        out.text(34, 2, QStringLiteral("Итого (ч.)"), true);
        if (Tag != GeneralTag)
            out.text(36, 2, QStringLiteral("Час (р.)"), true);
        const QList<ExportColumn> columns = ExportColumns();
        for (int record = 0; record < total; ++record) {
            for (const ExportColumn& column : columns) {
                // Each cell is read by record index and field index, as ExportColumns found them.
                const QString value = db::toText(cur_tabel->valueAt(record, column.field));
                // Name and day/night go out as text, hours and money as values.
                if (column.isText)
                    out.text(column.column, 3 + record, value);
                else
                    out.value(column.column, 3 + record, value);
            }
            out.progress().show(record + 1, total);
        }
    });
}

QList<TForm27::ExportColumn> TForm27::ExportColumns() const
{
    QList<ExportColumn> columns;
    // A field the current sheet lacks (fieldIndex below 0) is skipped, so no cell is written for
    // it.
    const auto add = [&](const QString& field, int column, bool isText) {
        const int index = cur_tabel->fieldIndex(field);
        if (index >= 0)
            columns << ExportColumn{index, column, isText};
    };
    add(QStringLiteral("fio"), 1, true);
    // The day/night column is exported only in the two household modes, matching the grid.
    if (Tag != GeneralTag && Tag != PieceworkTag)
        add(QStringLiteral("s_night"), 2, true);
    for (int day = 1; day <= 31; ++day)
        add(QStringLiteral("d%1").arg(day), day + 2, false);
    // Hours before money, unlike the grid.
    add(QStringLiteral("i_time"), 34, false);
    add(QStringLiteral("f_price"), 35, false);
    // Money per hour is left out in the general mode, as in the header written by Button2Click.
    if (Tag != GeneralTag)
        add(QStringLiteral("average_price"), 36, false);
    return columns;
}
