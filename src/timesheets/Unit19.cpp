/*
 * Runs the shift time sheet window: a tab per shift, each with a read-only grid on DataModule6's
 * query for that shift, and the month and year boxes below. A change of either box rebinds and
 * reopens all three queries, then colours the day columns; the draw hook styles each day cell by
 * its hours. The rebuild runs with the three queries closed and reopens them. Print and export
 * open Form15's query for the chosen month and close it when done. ShowForDate sets the boxes,
 * opens the queries once, shows the window modally and closes them on return.
 */
#include "Unit19.h"

#include "ShiftSheetStatements.h"
#include "Unit15.h"
#include "base/Unit6.h"
#include "platform/data/SqlText.h"
#include "platform/report/Preparation.h"
#include "platform/report/Preview.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Named.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

TForm19* Form19 = nullptr;

namespace {

const QColor kRed(255, 0, 0);
const QColor kSilver(192, 192, 192);
const QColor kMoneyGreen(192, 220, 192);
const QColor kTotalGround(225, 228, 255);

// The colour of a grid's ground: text in it cannot be seen.
QColor windowBackground()
{
    return QGuiApplication::palette().color(QPalette::Base);
}

// The day of a day column ("d1" … "d31"); 0 for any other column.
int dayOfColumn(const QString& field)
{
    // Only two or three characters starting with d or D pass: "d7" gives 7 and "d31" gives 31,
    // while "d32", "dx" and "d100" give 0.
    if (field.size() < 2 || field.size() > 3 || field[0].toLower() != QLatin1Char('d'))
        return 0;
    bool ok = false;
    const int day = field.mid(1).toInt(&ok);
    return ok && day >= 1 && day <= 31 ? day : 0;
}

QList<ui::GridColumn> sheetColumns()
{
    QList<ui::GridColumn> columns;
    columns << ui::GridColumn{.field = QStringLiteral("fio"),
                              .title = QStringLiteral("Фамилия И. О."),
                              .width = 208,
                              .titleAlignment = Qt::AlignHCenter,
                              .titleBold = true};
    columns << DayColumns(
        {.width = 20, .alignment = Qt::AlignHCenter, .titleAlignment = Qt::AlignHCenter, .titleBold = true});
    columns << ui::GridColumn{.field = QStringLiteral("summ"),
                              .title = QStringLiteral("Итого"),
                              .width = 47,
                              .alignment = Qt::AlignHCenter,
                              .titleBold = true,
                              .color = kTotalGround,
                              .bold = true};
    return columns;
}

}  // namespace

TForm19::TForm19(QWidget* parent) : MonthSheetForm(parent)
{
    setObjectName(QStringLiteral("Form19"));
    setCaption(QStringLiteral("Табель по времени"));
    BuildLayout();
    ConnectHandlers();
    // Other copies' records and rows of the month shown come in by themselves.
    keepMonthCurrent({QStringLiteral("h_tabel"), QStringLiteral("smena")}, [] {
        // Only open queries are reread, so the queries of a closed window stay closed.
        for (int shift = 1; shift <= 3; ++shift) {
            db::Query& q = DataModule6->HTabelQuery(shift);
            if (q.active())
                q.reread();
        }
    });
}

void TForm19::BuildLayout()
{
    QFont windowFont = font();
    windowFont.setPointSize(8);
    setFont(windowFont);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);
    PageControl1 = ui::named<QTabWidget>(this, "PageControl1");
    const char* const gridNames[] = {"DBGrid1", "DBGrid2", "DBGrid3"};
    ui::DbGrid** gridSlots[] = {&DBGrid1, &DBGrid2, &DBGrid3};
    db::Query* sheets[] = {&DataModule6->H_Tabel_1, &DataModule6->H_Tabel_2, &DataModule6->H_Tabel_3};
    for (int shift = 1; shift <= 3; ++shift) {
        auto* tab = new QWidget(PageControl1);
        tab->setObjectName(QStringLiteral("TabSheet%1").arg(shift));
        auto* tabLayout = new QVBoxLayout(tab);
        tabLayout->setContentsMargins(2, 2, 2, 2);
        ui::DbGrid* grid = ui::named<ui::DbGrid>(tab, gridNames[shift - 1]);
        grid->setReadOnly(true);
        grid->setRowSelect(false);
        grid->setColumns(sheetColumns());
        grid->setDataset(sheets[shift - 1]);
        tabLayout->addWidget(grid, 1);
        *gridSlots[shift - 1] = grid;
        // The export button, the rebuild button and the progress bar live on the first tab only.
        if (shift == 1) {
            auto* tools = new QHBoxLayout();
            Button2 = ui::named<QPushButton>(tab, "Button2", QStringLiteral("Excel"));
            Button1 = ui::named<QPushButton>(tab, "Button1", QStringLiteral("Перестроить"));
            PB = createProgressBar(tab);
            tools->addWidget(Button2);
            tools->addWidget(Button1);
            tools->addWidget(PB, 1);
            tools->addStretch();
            tabLayout->addLayout(tools);
        }
        PageControl1->addTab(tab, QStringLiteral("Смена №%1").arg(shift));
    }
    root->addWidget(PageControl1, 1);

    auto* bottom = new QHBoxLayout();
    Button6 = ui::named<QPushButton>(this, "Button6", QStringLiteral("Печать"));
    createMonthBox(this);
    ComboBox2 = ui::named<QComboBox>(this, "ComboBox2");
    // Every year from the first the office kept to the next one, so that a new year never
    // finds the list short.
    for (int year = FirstYear; year <= QDate::currentDate().year() + 1; ++year)
        ComboBox2->addItem(QString::number(year));
    Button5 = ui::named<QPushButton>(this, "Button5", QStringLiteral("Обновить"));
    Button4 = ui::named<QPushButton>(this, "Button4", QStringLiteral("Выход"));
    bottom->addWidget(Button6);
    bottom->addStretch(1);
    bottom->addWidget(ComboBox1);
    bottom->addWidget(ComboBox2);
    bottom->addWidget(Button5);
    bottom->addStretch(1);
    bottom->addWidget(Button4);
    root->addLayout(bottom);

    setDefaultButton(nullptr);
    setCancelButton(Button4);
    setClientSize(958, 577);
}

void TForm19::ConnectHandlers()
{
    using ui::connectGuarded;
    connectGuarded(ComboBox1, &QComboBox::currentIndexChanged, this, &TForm19::ComboBox1Change);
    // Both boxes lead to the one handler, since the period needs both.
    connectGuarded(ComboBox2, &QComboBox::currentIndexChanged, this, &TForm19::ComboBox1Change);
    connectGuarded(Button1, &QPushButton::clicked, this, &TForm19::Button1Click);
    connectGuarded(Button2, &QPushButton::clicked, this, &TForm19::Button2Click);
    connectGuarded(Button4, &QPushButton::clicked, this, &TForm19::Button4Click);
    connectGuarded(Button5, &QPushButton::clicked, this, &TForm19::Button5Click);
    connectGuarded(Button6, &QPushButton::clicked, this, &TForm19::Button6Click);
    for (ui::DbGrid* grid : grids())
        grid->onDrawColumnCell = [this](const ui::CellInfo& cell, ui::CellStyle& style) {
            DBGrid1DrawColumnCell(cell, style);
        };
}

// ---- opening and the period -----------------------------------------------------------------

void TForm19::ShowForDate(const QDate& date)
{
    {
        // The boxes are set first and the lists opened once, for both.
        const QSignalBlocker months(ComboBox1);
        const QSignalBlocker years(ComboBox2);
        // The index is month - 1, so March gives entry 2.
        ComboBox1->setCurrentIndex(date.month() - 1);
        int entry = ComboBox2->findText(QString::number(date.year()));
        // A year outside the list, before FirstYear or past next year, falls back to the current
        // year.
        if (entry < 0)
            entry = ComboBox2->findText(QString::number(QDate::currentDate().year()));
        ComboBox2->setCurrentIndex(entry);
    }
    // Declared before the opening, so the queries are closed after the modal window returns, and
    // also if the opening or the window throws.
    const auto closeLists = qScopeGuard([this] { CloseShiftQueries(); });
    // Called by hand once, since the blockers kept the box changes from calling it.
    ComboBox1Change();
    ShowModal();
}

int TForm19::Year() const
{
    // Reads the box's text; a text that is not a number gives 0.
    return ComboBox2->currentText().toInt();
}

void TForm19::FormActivate()
{
    // Resets the caption that the export's progress rewrites to "Excel (k из N)".
    Button2->setText(QStringLiteral("Excel"));
}

void TForm19::CloseShiftQueries()
{
    for (int shift = 1; shift <= 3; ++shift)
        DataModule6->HTabelQuery(shift).close();
}

void TForm19::OpenShiftQueries()
{
    for (int shift = 1; shift <= 3; ++shift) {
        db::Query& q = DataModule6->HTabelQuery(shift);
        // Closing first makes open read the rows anew with the bound month.
        q.close();
        q.open();
    }
}

void TForm19::ComboBox1Change()
{
    const MonthPeriod period = Period();
    const QDate next = period.next();
    for (int shift = 1; shift <= 3; ++shift) {
        db::Query& q = DataModule6->HTabelQuery(shift);
        q.close();
        // date1 and date2 are the period's bounds as text. December 2024 gives the 1st of December
        // 2024 and the 1st of January 2025, the next month carrying the next year.
        q.param(QStringLiteral("mnth")).setInteger(period.month);
        q.param(QStringLiteral("yea")).setInteger(period.year);
        q.param(QStringLiteral("date1")).setText(db::firstOfMonthText(period.month, period.year));
        q.param(QStringLiteral("date2")).setText(db::firstOfMonthText(next.month(), next.year()));
        q.open();
    }
    MarkDays();
}

void TForm19::MarkDays()
{
    for (ui::DbGrid* grid : grids())
        MarkDayColumns(*grid, Period(), PastMonthEnd::Blank);
}

void TForm19::Button5Click()
{
    ui::HourGlass wait;
    OpenShiftQueries();
}

void TForm19::Button4Click()
{
    Close();
}

// ---- cells ----------------------------------------------------------------------------------

void TForm19::DBGrid1DrawColumnCell(const ui::CellInfo& cell, ui::CellStyle& style)
{
    // Selected cells and non-day columns keep the grid's style.
    if (cell.selected || dayOfColumn(cell.def->field) == 0)
        return;
    const qint64 hours = db::toLargeInt(cell.value);
    // Weekend text was set red by MarkDayColumns; the branches below keep it red.
    const bool red = style.textColor == kRed;
    // At 0 hours the past-end cells vanish and the others turn silver unless red. At 8 hours the
    // cell is bold in the normal colour. Above 8 it is bold on green, and 1 to 7 keep their style.
    if (hours == 0) {
        if (cell.def->readOnly)
            style.textColor = windowBackground();  // a day past the month's end looks empty
        else if (!red)
            style.textColor = kSilver;
    } else if (hours == 8) {
        style.font.setBold(true);
        if (!red)
            style.textColor = QColor();
    } else if (hours > 8) {
        style.font.setBold(true);
        style.background = kMoneyGreen;
    }
}

// ---- rebuild --------------------------------------------------------------------------------

void TForm19::Button1Click()
{
    // Month() and Year() are read at the press, so the rebuild is of the period shown; the two
    // lambdas close and reopen the grids' queries around it.
    rebuildWithSheetsClosed(
        ProductionRebuild(Month(), Year()), PB, [this] { CloseShiftQueries(); }, [this] { OpenShiftQueries(); });
}

void TForm19::RebuildProductionRows(int month, int year)
{
    // The same rebuild for any month, leaving the grids' queries as they are.
    rebuildRows(ProductionRebuild(month, year), PB);
}

// ---- print and export -----------------------------------------------------------------------

void TForm19::OpenPrintQuery()
{
    // The print query takes only month and year; close then open reads it anew.
    db::Query& q = Form15->H_Tabel;
    q.close();
    q.param(QStringLiteral("mnth")).setInteger(Month());
    q.param(QStringLiteral("yea")).setInteger(Year());
    q.open();
}

void TForm19::Button6Click()
{
    // The query is opened inside the Busy scope, and the guard closes it after the preview returns
    // or on a throw.
    const Busy busy(*this);
    OpenPrintQuery();
    const auto closeQuery = qScopeGuard([] { Form15->H_Tabel.close(); });
    // The heading is the month box's text, the year and " г.".
    const QString month =
        ComboBox1->currentText() + QStringLiteral(" ") + ComboBox2->currentText() + QStringLiteral(" г.");
    Form15->QRLabel33->setText(month);
    // The preview's caption and the PDF's name.
    Form15->QuickRep1.caption = QStringLiteral("Табель по времени за ") + month.toLower();
    // optional lets the preparation be made under the hourglass yet outlive that scope, so the
    // cursor is back before the preview shows.
    std::optional<report::Preparation> pages;
    {
        ui::HourGlass wait;
        pages.emplace(Form15->QuickRep1, Form15->H_Tabel);
    }
    report::showPreview(*pages);
}

void TForm19::Button2Click()
{
    const Busy busy(*this);
    ui::HourGlass wait;
    db::Query& q = Form15->H_Tabel;
    OpenPrintQuery();
    const auto closeQuery = qScopeGuard([&q] { q.close(); });
    exportMonth(XLApp, Button2, [&](MonthSheetWriter& out) {
        // Row 1 holds the month and year from exportMonth, row 2 the titles, and workers start at
        // row 3: 40 workers fill rows 3 … 42.
        const int total = q.recordCount();
        out.progress().show(0, total);
        out.text(1, 2, QStringLiteral("Фамилия И.О."), true);
        for (int day = 1; day <= 31; ++day)
            out.value(day + 1, 2, QString::number(day), true);
        out.text(33, 2, QStringLiteral("Итого"), true);
        int written = 0;
        for (q.first(); !q.eof(); q.next()) {
            WriteExportRow(out, 3 + written);
            // The count shows 0 of total before the first row, then updates after each row.
            out.progress().show(++written, total);
        }
    });
}

void TForm19::WriteExportRow(MonthSheetWriter& out, int row)
{
    db::Query& q = Form15->H_Tabel;
    out.text(1, row, q.field(QStringLiteral("fio")).asString());
    qint64 hours = 0;
    for (int day = 1; day <= 31; ++day) {
        const db::Field cell = q.field(QStringLiteral("sd%1").arg(day));
        // A null cell stays empty and adds nothing: sd1 = 8, sd2 null, sd3 = 4 fill 8, blank, 4
        // and a total of 12.
        if (cell.isNull())
            continue;
        out.value(day + 1, row, cell.asString());
        hours += cell.asLargeInt();
    }
    // The total is always written, 0 for a worker with no hours.
    out.value(33, row, QString::number(hours));
}
