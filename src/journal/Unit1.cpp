#include "Unit1.h"

#include "ProductionDayCell.h"
#include "Unit11.h"
#include "base/BuildStamp.h"
#include "base/BuildVersion.h"
#include "base/ClosedMonths.h"
#include "base/LoginRole.h"
#include "base/Startup.h"
#include "base/Unit6.h"
#include "history/Unit32.h"
#include "history/Unit33.h"
#include "household/Unit25.h"
#include "household/Unit26.h"
#include "reference/Unit3.h"
#include "reference/Unit4.h"
#include "reference/Unit5.h"
#include "reference/Unit8.h"
#include "reports/Unit18.h"
#include "timesheets/Unit19.h"
#include "timesheets/Unit27.h"
#include "timesheets/Unit31.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlColor.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalRunner.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

TForm1* Form1 = nullptr;

namespace {

const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

bool isWeekend(const QDate& date)
{
    return date.dayOfWeek() == Qt::Saturday || date.dayOfWeek() == Qt::Sunday;
}

}  // namespace

TForm1::TForm1()
{
    setObjectName(QStringLiteral("Form1"));
    setCaption(QStringLiteral("Табель"));
    useFixedDialogStyle();
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    BuildLayout();
    ConnectHandlers();
    ShowShift(1);
    if (DataModule6)
        AttachDataModule();
    // The version check runs from the start of the message loop to the end of the program,
    // the login included.
    Timer1->start();
}

void TForm1::BuildLayout()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 6, 8, 8);
    root->setSpacing(6);
    BuildMainMenu(root);
    BuildShiftBar(root);
    BuildGrid(root);
    BuildButtons(root);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(30000);

    setDefaultButton(nullptr);  // Enter presses nothing here
    setCancelButton(Button4);
    setClientSize(1284, 585 + MainMenu1->sizeHint().height());
}

namespace {

QAction* named(QAction* action, const char* name)
{
    action->setObjectName(QLatin1String(name));
    return action;
}

}  // namespace

void TForm1::BuildMainMenu(QVBoxLayout* root)
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    root->setMenuBar(MainMenu1);
    const auto item = named;
    QMenu* references = MainMenu1->addMenu(QStringLiteral("Справочники"));
    N2 = item(references->menuAction(), "N2");
    N1 = item(references->addAction(QStringLiteral("Рабочие")), "N1");
    N3 = item(references->addAction(QStringLiteral("Изделия")), "N3");
    N4 = item(references->addAction(QStringLiteral("Цены")), "N4");
    N6 = item(references->addAction(QStringLiteral("Операции")), "N6");
    N8 = item(references->addAction(QStringLiteral("Ном. группы")), "N8");
    QMenu* sheets = MainMenu1->addMenu(QStringLiteral("Табель"));
    N11 = item(sheets->menuAction(), "N11");
    N9 = item(sheets->addAction(QStringLiteral("Табель сделка")), "N9");
    N13 = item(sheets->addAction(QStringLiteral("Табель по сменам")), "N13");
    N14 = item(sheets->addAction(QStringLiteral("Табель хоз. работ")), "N14");
    QMenu* average = sheets->addMenu(QStringLiteral("Табель ср. сдельная"));
    N15 = item(average->menuAction(), "N15");
    N18 = item(average->addAction(QStringLiteral("По людям")), "N18");
    N19 = item(average->addAction(QStringLiteral("По номенклатуре")), "N19");
    N17 = item(sheets->addAction(QStringLiteral("Общий табель")), "N17");
    QMenu* reports = MainMenu1->addMenu(QStringLiteral("Отчеты"));
    N7 = item(reports->menuAction(), "N7");
    N10 = item(reports->addAction(QStringLiteral("Сводные отчеты")), "N10");
    N5 = item(MainMenu1->addAction(QStringLiteral("Выход")), "N5");
    // The one-shot import from the legacy database is kept out of sight.
    N12 = item(MainMenu1->addAction(QStringLiteral("Импорт")), "N12");
    N12->setVisible(false);
    ImportShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), this);
    ImportShortcut->setObjectName(QStringLiteral("ImportShortcut"));
}

void TForm1::BuildShiftBar(QVBoxLayout* root)
{
    auto* top = new QHBoxLayout();
    top->setSpacing(8);
    const QString shiftCaptions[] = {QStringLiteral("Смена №1"), QStringLiteral("Смена №2"),
                                     QStringLiteral("Смена №3"), QStringLiteral("Переработка")};
    QRadioButton** radios[] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4};
    for (int i = 0; i < 4; ++i) {
        QRadioButton* radio = new QRadioButton(shiftCaptions[i], this);
        radio->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        radio->setMinimumSize(118, 26);
        *radios[i] = radio;
        top->addWidget(radio);
    }
    RadioButton1->setChecked(true);
    top->addSpacing(24);
    DateT = new QDateEdit(this);
    DateT->setObjectName(QStringLiteral("DateT"));
    DateT->setCalendarPopup(true);
    DateT->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DateT->setMinimumSize(120, 26);
    top->addWidget(DateT);
    top->addSpacing(16);
    CBox1 = new QCheckBox(QStringLiteral("Выходной"), this);
    CBox1->setObjectName(QStringLiteral("CBox1"));
    CBox1->setMinimumSize(100, 26);
    top->addWidget(CBox1);
    top->addStretch(1);
    root->addLayout(top);
}

void TForm1::BuildGrid(QVBoxLayout* root)
{
    DBGrid2 = new ui::DbGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setReadOnly(true);
    // The column widths were set for an 8-point face: the dates of "Заведен" fit in 72 pixels.
    QFont gridFont = DBGrid2->font();
    gridFont.setPointSize(8);
    DBGrid2->setFont(gridFont);
    DBGrid2->verticalHeader()->setDefaultSectionSize(QFontMetrics(gridFont).height() + 6);
    DBGrid2->setRowSelect(true);
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment centre = Qt::AlignHCenter;
    const auto column = ui::titledColumn;
    const int standard = 64;  // a column without a width of its own
    QList<ui::GridColumn> columns{
        column("fio", "Фамилия И.О.", 250, left),
        column("marka", "Марка изделия", 260, left),
        column("vid", "Операция", 155, left),
        column("nmn", "Вид", 157, left),
        column("color", "Цвет", standard, centre),
        column("time", "Часы", standard, Qt::AlignRight),
        column("kol_vo", "Кол-во", 57, Qt::AlignRight),
        column("brak", "Брак", 49, Qt::AlignRight),
        column("summa", "Итого (р.)", 78, Qt::AlignRight),
        column("prize", "Премия (%)", standard, Qt::AlignRight),
        column("ok", "OK", 37, centre),
        column("vvod", "Заведен", 72, centre),
    };
    columns[9].visible = false;
    DBGrid2->setColumns(columns);
    root->addWidget(DBGrid2, 1);
}

void TForm1::BuildButtons(QVBoxLayout* root)
{
    auto* bottom = new QHBoxLayout();
    bottom->setSpacing(8);
    auto button = [this](const char* caption, const char* name) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumSize(110, 30);
        return b;
    };
    Button1 = button("Добавить", "Button1");
    Button2 = button("Изменить", "Button2");
    Button3 = button("Удалить", "Button3");
    Button8 = button("Обновить", "Button8");
    Button5 = button("Ср.сд./хоз. работы", "Button5");
    Button5->setMinimumWidth(150);
    Button4 = button("Выход", "Button4");
    for (QPushButton* b : {Button1, Button2, Button3, Button8})
        bottom->addWidget(b);
    bottom->addStretch(1);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->hide();
    bottom->addWidget(Label1);
    bottom->addSpacing(24);
    bottom->addWidget(Button5);
    bottom->addSpacing(24);
    bottom->addWidget(Button4);
    root->addLayout(bottom);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N21 = named(PopupMenu1->addAction(QStringLiteral("Копия")), "N21");
    Button1->setContextMenuPolicy(Qt::CustomContextMenu);

    // "Копия" is offered on the grid's records as well, with their history.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    PopupMenu2->addAction(N21);
    PopupMenu2->addSeparator();
    N22 = named(PopupMenu2->addAction(QStringLiteral("История")), "N22");
    N22->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    addAction(N22);  // the key works wherever the journal has the focus
    N23 = named(PopupMenu2->addAction(QStringLiteral("Удалённые за день")), "N23");
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TForm1::ConnectHandlers()
{
    using ui::connectGuarded;
    connectGuarded(RadioButton1, &QRadioButton::toggled, this, &TForm1::RadioButton1Click);
    connectGuarded(RadioButton2, &QRadioButton::toggled, this, &TForm1::RadioButton2Click);
    connectGuarded(RadioButton3, &QRadioButton::toggled, this, &TForm1::RadioButton3Click);
    connectGuarded(RadioButton4, &QRadioButton::toggled, this, &TForm1::RadioButton4Click);
    connectGuarded(CBox1, &QCheckBox::toggled, this, &TForm1::CBox1Click);
    connectGuarded(DBGrid2, &ui::DbGrid::recordDoubleClicked, this, &TForm1::DBGrid2DblClick);
    DBGrid2->onDrawColumnCell = [this](const ui::CellInfo& cell, ui::CellStyle& style) {
        DBGrid2DrawColumnCell(cell, style);
    };
    connectGuarded(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connectGuarded(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connectGuarded(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connectGuarded(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connectGuarded(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connectGuarded(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
    connect(Button1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Button1->mapToGlobal(at)); });
    connectGuarded(N21, &QAction::triggered, this, &TForm1::N21Click);
    connect(DBGrid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(DBGrid2->viewport()->mapToGlobal(at)); });
    connectGuarded(N22, &QAction::triggered, this, &TForm1::N22Click);
    connectGuarded(N23, &QAction::triggered, this, &TForm1::N23Click);
    connectGuarded(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    const std::pair<QAction*, void (TForm1::*)()> menu[] = {
        {N1, &TForm1::N1Click},   {N3, &TForm1::N3Click},   {N4, &TForm1::N4Click},   {N6, &TForm1::N6Click},
        {N8, &TForm1::N8Click},   {N9, &TForm1::N9Click},   {N13, &TForm1::N13Click}, {N14, &TForm1::N14Click},
        {N18, &TForm1::N18Click}, {N19, &TForm1::N19Click}, {N17, &TForm1::N17Click}, {N10, &TForm1::N10Click},
        {N5, &TForm1::N5Click},   {N12, &TForm1::N12Click},
    };
    for (const auto& [action, handler] : menu)
        connectGuarded(action, &QAction::triggered, this, handler);
    // The hidden item answers its key while it is enabled (the full access only).
    connect(ImportShortcut, &QShortcut::activated, N12, &QAction::trigger);
    Import.onProgress = [this](const QString& text) { Label1->setText(text); };

    // The date is chosen when the picker's calendar closes or Enter is pressed in the picker.
    DateT->installEventFilter(this);
    DateT->calendarWidget()->window()->installEventFilter(this);
}

void TForm1::AttachDataModule()
{
    if (ver)
        return;
    ver = std::make_unique<db::Table>(DataModule6->ADO_DB, QStringLiteral("accounts_dep.ver"));
    updtOK = std::make_unique<db::Command>(DataModule6->ADO_DB);
    updtOK->sql().add(QStringLiteral("update accounts_dep.smena set ok=:ok where id=:id"));
    updtOK->params().declare(QStringLiteral("ok"), db::FieldType::Text);
    updtOK->params().declare(QStringLiteral("id"), db::FieldType::Integer);
    ShowShift(CurShift);
}

bool TForm1::FormCreate(const QStringList& arguments, const std::function<ui::Form*()>& createMainWindow)
{
    ui::Form* mainWindow = nullptr;
    const bool connected = ConnectDataModule(arguments, [&] {
        AttachDataModule();
        mainWindow = createMainWindow();
    });
    if (!connected)
        return false;
    // The login window is the first to be complete: it is the program's main window, shown at once.
    ui::ModalRunner::showMain(*mainWindow);
    return true;
}

namespace {

void disable(std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls)
        control->setEnabled(false);
}

void disable(std::initializer_list<QAction*> items)
{
    for (QAction* item : items)
        item->setEnabled(false);
}

}  // namespace

void TForm1::ApplyLogin(const QString& word, LoginRole role)
{
    CurShift = 1;
    LoginWord = word;
    // Only the full access keeps the time sheets.
    N11->setEnabled(role == LoginRole::FullAccess);
    // Only the full access may replace the workshop's data by the import.
    N12->setEnabled(role == LoginRole::FullAccess);
    DataModule6->SetShiftExclusionMarks();
    switch (role) {
    case LoginRole::Viewer:
        disable({Button1, Button2, Button3, RadioButton1, RadioButton2, RadioButton3, RadioButton4, CBox1, Button8,
                 DBGrid2, DateT});
        disable({N2, N11, N21});
        break;
    case LoginRole::Supervisor:
        disable({Button2, Button3});
        disable({N2, N11});
        break;
    case LoginRole::FinishedProductsViewer:
        // A copy adds a record: it goes with "Добавить", also on the grid's menu.
        disable({Button1, Button2, Button3});
        disable({N2, N11, N21});
        break;
    case LoginRole::FullAccess:
    case LoginRole::None:
        break;
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DateT && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            DateT->interpretText();
            ui::guarded([this] { DateTCloseUp(); });
            return true;
        }
    } else if (event->type() == QEvent::Hide && watched == DateT->calendarWidget()->window()) {
        // The picker settles its date (or puts the old one back) once the calendar is gone.
        QMetaObject::invokeMethod(this, [this] { ui::guarded([this] { DateTCloseUp(); }); }, Qt::QueuedConnection);
    }
    return ui::Form::eventFilter(watched, event);
}

// ---- activation, date, shift, day off ------------------------------------------------------

void TForm1::FormActivate()
{
    // Every return to the journal brings it back to today's lists.
    const QDate today = QDate::currentDate();
    DateT->setDate(today);
    if (isWeekend(today))
        CBox1->setChecked(true);
    OpenShiftQueries(today);
}

void TForm1::OpenShiftQueries(const QDate& date)
{
    for (int shift = 1; shift <= 4; ++shift) {
        db::Query& q = DataModule6->ShiftQuery(shift);
        q.close();
        q.setFiltered(false);
    }
    for (int shift = 1; shift <= 4; ++shift) {
        db::Query& q = DataModule6->ShiftQuery(shift);
        q.param(QStringLiteral("data")).setDate(date);
        q.open();
    }
}

void TForm1::ReopenShiftQueries()
{
    for (int shift = 1; shift <= 4; ++shift) {
        db::Query& q = DataModule6->ShiftQuery(shift);
        q.close();
        q.open();
    }
}

void TForm1::DateTCloseUp()
{
    {
        ui::HourGlass wait;
        OpenShiftQueries(DateT->date());
        CheckDayOffFor(DateT->date());
    }
    DBGrid2->setFocus();
}

void TForm1::CheckDayOffFor(const QDate& date)
{
    CBox1->setChecked(isWeekend(date));
}

void TForm1::CBox1Click()
{
    const bool dayOff = CBox1->isChecked();
    ui::setControlColor(CBox1, dayOff ? kRed : ui::buttonFaceColor());
    ui::setBoldFont(CBox1, dayOff);
}

void TForm1::ShowShift(int shift)
{
    CurShift = shift;
    if (DataModule6)
        DBGrid2->setDataset(&DataModule6->ShiftQuery(shift));
    QRadioButton* radios[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    for (int i = 0; i < 4; ++i) {
        const bool chosen = i + 1 == shift;
        ui::setControlColor(radios[i], chosen ? kGreen : ui::buttonFaceColor());
        ui::setBoldFont(radios[i], chosen);
    }
}

void TForm1::RadioButton1Click()
{
    if (RadioButton1->isChecked())
        ShowShift(1);
}

void TForm1::RadioButton2Click()
{
    if (RadioButton2->isChecked())
        ShowShift(2);
}

void TForm1::RadioButton3Click()
{
    if (RadioButton3->isChecked())
        ShowShift(3);
}

void TForm1::RadioButton4Click()
{
    if (RadioButton4->isChecked())
        ShowShift(4);
}

// ---- the grid: marks, acceptance -----------------------------------------------------------

void TForm1::DBGrid2DrawColumnCell(const ui::CellInfo& cell, ui::CellStyle& style)
{
    if (cell.def->field.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
        return;
    const QString mark = db::toText(cell.value);
    style.font.setBold(true);
    style.textColor = (mark == QLatin1String("ok") || mark == QStringLiteral("да")) ? kGreen : kRed;
}

void TForm1::DBGrid2DblClick()
{
    if (LoginWord != kSupervisorWord)
        return;
    CurQuery = &DataModule6->ShiftQuery(CurShift);
    if (!CurQuery->active() || CurQuery->isEmpty())
        return;
    const QString mark = CurQuery->field(QStringLiteral("ok")).asString();
    const bool accepted = mark == QStringLiteral("да") || mark == QLatin1String("ok");
    updtOK->param(QStringLiteral("id")).setInteger(CurQuery->field(QStringLiteral("id")).asInteger());
    updtOK->param(QStringLiteral("ok")).setText(accepted ? QStringLiteral("no") : QStringLiteral("ok"));
    updtOK->execute();
    // The row keeps its place in the list.
    CurQuery->reopenAt(CurQuery->recNo());
}

// ---- buttons -------------------------------------------------------------------------------

void TForm1::Button1Click()
{
    CurQuery = &DataModule6->ShiftQuery(CurShift);
    Form11->ShowToAdd(DateT->date());
}

void TForm1::Button2Click()
{
    ChangeCurrentRecord(false);
}

void TForm1::N21Click()
{
    ChangeCurrentRecord(true);
}

void TForm1::ChangeCurrentRecord(bool copy)
{
    CurQuery = &DataModule6->ShiftQuery(CurShift);
    if (!CurQuery->active() || CurQuery->isEmpty())
        return;
    const int row = CurQuery->recNo();
    if (copy)
        Form11->ShowToCopy(*CurQuery);
    else
        Form11->ShowToChange(*CurQuery);
    CurQuery->setRecNo(row);
}

void TForm1::Button3Click()
{
    TDataModule6& dm = *DataModule6;
    db::Query& q = dm.ShiftQuery(CurShift);
    if (!q.active() || q.field(QStringLiteral("id")).asString().isEmpty())
        return;
    if (RefuseClosedMonth(q.field(QStringLiteral("data")).asDate()))
        return;
    dm.DelSmena.sql().clear();
    dm.DelSmena.sql().add(DeleteRecordSql(q.field(QStringLiteral("id")).asInteger()));
    if (!ui::ask(QStringLiteral("Удалить позицию из списка?"))) {
        q.close();
        q.open();
        return;
    }
    {
        // The cell to bring up to date is the deleted record's own: its worker, shift and date as
        // they stand in the database, whatever another copy changed since the list was read.
        auto transaction = dm.ADO_DB.transaction();
        const std::optional<ProductionDay> day = LockedRecordDay(q.field(QStringLiteral("id")).asInteger());
        dm.DelSmena.execute();
        if (day)
            UpdateProductionDayCell(day->workerId, day->shift, day->date);
        transaction.commit();
    }
    q.close();
    q.open();
}

// ---- history ---------------------------------------------------------------------------------

void TForm1::N22Click()
{
    db::Query& q = DataModule6->ShiftQuery(CurShift);
    if (!q.active() || q.isEmpty())
        return;
    Form32->ShowForRecord(HistoryOf::ProductionRecord, q.field(QStringLiteral("id")).asInteger());
}

void TForm1::N23Click()
{
    Form33->ShowForDate(HistoryOf::ProductionRecord, DateT->date());
}

void TForm1::Button4Click()
{
    Close();
}

void TForm1::Button5Click()
{
    Form25->ShowForDate(DateT->date());
}

void TForm1::Button8Click()
{
    ui::HourGlass wait;
    ReopenShiftQueries();
}

void TForm1::Timer1Timer()
{
    // A lost connection is no person's action: the tick neither reconnects (which may wait long
    // on a server that is away) nor speaks; the next action of the user connects again.
    if (DataModule6->ADO_DB.isLost())
        return;
    try {
        CheckVersion();
    } catch (const db::ConnectionLost&) {
    }
}

// ---- main menu -----------------------------------------------------------------------------
// The windows of the items below are wired here as they become part of the program.

void TForm1::N1Click()
{
    Form5->ShowEditor();
}

void TForm1::N3Click()
{
    Form3->ShowEditor();
}

void TForm1::N4Click()
{
    Form4->ShowEditor();
}

void TForm1::N6Click()
{
    Form8->ShowEditor();
}

void TForm1::N8Click()
{
    Form26->ShowEditor();
}

void TForm1::N13Click()
{
    Form19->ShowForDate(DateT->date());
}

void TForm1::N10Click()
{
    Form18->ShowForDate(QDate::currentDate());
}

void TForm1::N9Click()
{
    Form27->ShowInMode(TForm27::PieceworkTag);
}

void TForm1::N14Click()
{
    Form27->ShowInMode(TForm27::HouseholdWorksTag);
}

void TForm1::N18Click()
{
    Form27->ShowInMode(TForm27::AveragePieceworkTag);
}

void TForm1::N19Click()
{
    Form31->ShowForToday();
}

void TForm1::N17Click()
{
    Form27->ShowInMode(TForm27::GeneralTag);
}

// The import from the legacy database. Its progress shows under the grid; the version check
// waits meanwhile, since its message must not come up while the import holds its transaction.
void TForm1::N12Click()
{
    Timer1->stop();
    Label1->clear();
    Label1->show();
    const auto restore = qScopeGuard([this] {
        Label1->hide();
        Timer1->start();
    });
    // The import's changes are written down under the login of the program that runs it.
    Import.loginRole = DataModule6->SessionRole;
    if (Import.Execute(DataModule6->ADO_DB))
        ReopenShiftQueries();
}

void TForm1::N5Click()
{
    Close();
}

// ---- version check -------------------------------------------------------------------------

// Compares the program's build with the newest build recorded in accounts_dep.ver: a later
// build raises the record, an earlier one is refused and the program ends within 5 seconds.
// The separator of number texts is taken from the row at every check.
void TForm1::CheckVersion()
{
    BuildDate = BuildDateNumber(BuildDateText());
    BuildTime = BuildTimeNumber(BuildTimeText());
    TDataModule6& dm = *DataModule6;
    // A tick that comes while another action's transaction is open waits for the next one: the
    // record must not depend on that action's fate.
    if (!ver || dm.ADO_DB.inTransaction())
        return;
    bool newerRecorded = false;
    {
        // Copies checking at once take turns, so the record never moves back to an older build;
        // under the lock the row read here is the row as it stands.
        auto transaction = dm.ADO_DB.transaction();
        dm.ADO_DB.lockKey(QStringLiteral("accounts_dep.ver"));
        ver->open();
        ver->first();
        const int d = ver->field(QStringLiteral("d")).asInteger();
        const int t = ver->field(QStringLiteral("t")).asInteger();
        if (IsLaterBuild(BuildDate, BuildTime, d, t)) {
            if (ver->isEmpty()) {
                ver->append();
                ver->field(QStringLiteral("delim")).setValue(QStringLiteral("."));
            } else {
                ver->edit();
            }
            ver->field(QStringLiteral("d")).setValue(BuildDate);
            ver->field(QStringLiteral("t")).setValue(BuildTime);
            ver->post();
        }
        dm.DecimalDelim = ver->field(QStringLiteral("delim")).asString();
        newerRecorded = IsLaterBuild(ver->field(QStringLiteral("d")).asInteger(), ver->field(QStringLiteral("t")).asInteger(),
                                     BuildDate, BuildTime);
        transaction.commit();
    }
    ver->close();
    if (newerRecorded) {
        if (ExitTimer)
            ExitTimer->start();
        ui::showError(QStringLiteral("Версия программы не соответсвует БД! Запустите программу через 5 мин."));
        ui::terminateApplication();
    }
}
