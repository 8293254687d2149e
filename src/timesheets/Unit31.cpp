/*
 * Shows one month of time-sheet lines grouped by nomenclature group in a read-only grid, and
 * writes them to a spreadsheet. The constructor builds the grid and footer, declares the month
 * parameters in H_Tabel's SQL and connects the handlers. ShowForToday sets the boxes to today's
 * month, loads the sheet and shows the window modally. Month and year choices both go through
 * ComboBox1Change, which closes H_Tabel, binds the period and reopens it. The grid and the export
 * both read that one open dataset, and the export starts a new group whenever id_nom changes.
 */
#include "Unit31.h"

#include "GroupSheetStatements.h"
#include "MonthSheetStatements.h"
#include "base/Unit6.h"
#include "platform/data/Values.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/LookupBox.h"
#include "platform/ui/Named.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

TForm31* Form31 = nullptr;

// Both queries run on DataModule6's connection, so DataModule6 must exist before this form is
// built.
TForm31::TForm31(QWidget* parent) : MonthSheetForm(parent), H_Tabel(DataModule6->ADO_DB), q_year(DataModule6->ADO_DB)
{
    setObjectName(QStringLiteral("Form31"));
    setCaption(QStringLiteral("Табель по номенклатурным группам (31)"));
    useFixedDialogStyle();
    QFont windowFont(QStringLiteral("Tahoma"));
    windowFont.setPointSize(8);
    setFont(windowFont);
    // The month parameters are declared here, once; ComboBox1Change binds their values for each
    // period chosen.
    H_Tabel.sql().setLines(GroupSheetLines());
    DeclareMonthPeriod(H_Tabel);
    // Grid rows are keyed by id_nom, id and i_night together, so lines that share an id but differ
    // in group or night flag stay distinct.
    H_Tabel.setRowKey({QStringLiteral("id_nom"), QStringLiteral("id"), QStringLiteral("i_night")});

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);
    // Stretch factor 1 gives the grid all extra height; the footer keeps its natural size.
    root->addWidget(BuildGrid(), 1);
    root->addLayout(BuildFooter());
    setCancelButton(Button1);
    // With no default button, Enter presses none of the footer buttons.
    setDefaultButton(nullptr);
    setClientSize(1138, 768);
    ConnectHandlers();
    // Other copies' records and rows of the month shown, and the groups' names, come in by themselves.
    keepMonthCurrent({QStringLiteral("h_tabel"), QStringLiteral("fatigue"), QStringLiteral("item")}, [this] {
        // Only an open sheet is reread; before ShowForToday and after the window closes, H_Tabel
        // is closed.
        if (H_Tabel.active())
            H_Tabel.reread();
    });
}

QWidget* TForm31::BuildGrid()
{
    DBGridEh1 = ui::named<ui::DbGrid>(this, "DBGridEh1");
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(true);
    // Every column starts from shape (centred bold title, width 66); column copies it and sets
    // field, title and width.
    const ui::GridColumn shape{.width = 66, .titleAlignment = Qt::AlignHCenter, .titleBold = true};
    const auto column = [&](const char* field, const char* title, int width) {
        ui::GridColumn c = shape;
        c.field = QString::fromUtf8(field);
        c.title = QString::fromUtf8(title);
        c.width = width;
        return c;
    };
    ui::GridColumn group = column("s_nom", "Номенкл. гр.", 200);
    group.visible = false;  // it drives the grouping
    QList<ui::GridColumn> columns{group, column("fio", "Фамилия И.О.", 200), column("s_night", "!", 61)};
    // The day columns are built by DayColumns from an empty template 20 wide.
    columns << DayColumns(column("", "", 20));
    columns << column("f_price", "Итого (р.)", 66) << column("i_time", "Итого (ч.)", 66)
            << column("average_price", "Час (р.)", 66);
    DBGridEh1->setColumns(columns);
    // Each s_nom group gets a footer with "ИТОГО:" under fio and the sum of f_price.
    DBGridEh1->setGrouping(QStringLiteral("s_nom"),
                           {{.field = QStringLiteral("fio"), .text = QStringLiteral("ИТОГО:")},
                            {.field = QStringLiteral("f_price"), .sum = true}});
    DBGridEh1->setDataset(&H_Tabel);
    return DBGridEh1;
}

QLayout* TForm31::BuildFooter()
{
    auto* footer = new QHBoxLayout();
    Button2 = ui::named<QPushButton>(this, "Button2", QStringLiteral("Excel"));
    Button5 = ui::named<QPushButton>(this, "Button5", QStringLiteral("Обновить"));
    // ComboBox1 is added to the footer below, so the month box is created first; the year list
    // takes its items from q_year.
    createMonthBox(this);
    cb_year = createYearListBox(this, q_year);
    Button1 = ui::named<QPushButton>(this, "Button1", QStringLiteral("Выход"));
    footer->addWidget(Button2);
    footer->addWidget(Button5);
    footer->addWidget(ComboBox1);
    footer->addWidget(cb_year);
    footer->addStretch(1);
    footer->addWidget(Button1);
    return footer;
}

void TForm31::ConnectHandlers()
{
    using ui::connectGuarded;
    // currentIndexChanged fires on every change of the month, programmatic ones included; the year
    // box's activated fires only on a user's choice.
    connectGuarded(ComboBox1, &QComboBox::currentIndexChanged, this, &TForm31::ComboBox1Change);
    // A year chosen applies at once, as a month does.
    connectGuarded(cb_year, &QComboBox::activated, this, &TForm31::ComboBox1Change);
    connectGuarded(Button2, &QPushButton::clicked, this, &TForm31::Button2Click);
    connectGuarded(Button5, &QPushButton::clicked, this, &TForm31::Button5Click);
    connectGuarded(Button1, &QPushButton::clicked, this, &TForm31::Button1Click);
}

// ---- opening and the period -----------------------------------------------------------------

void TForm31::ShowForToday(const QDate& today)
{
    // Closes both datasets when ShowModal returns, or when anything before it throws, so each
    // opening starts from closed queries.
    const auto whenClosed = qScopeGuard([this] {
        H_Tabel.close();
        q_year.close();
    });
    openOnMonthOf(today, cb_year, q_year);
    // The sheet is loaded for the boxes' period by this direct call.
    ComboBox1Change();
    // The night column, built 61 wide, is narrowed to 50 in the column list, and applyColumns
    // passes the list to the grid.
    DBGridEh1->column(DBGridEh1->columnOfField(QStringLiteral("s_night"))).width = 50;
    DBGridEh1->applyColumns();
    ShowModal();
}

int TForm31::Year() const
{
    // A null key value converts to 0.
    return cb_year->keyValue().toInt();
}

void TForm31::ComboBox1Change()
{
    // Closed before the new period is bound and reopened after it, so the query runs again for the
    // month now chosen.
    H_Tabel.close();
    const MonthPeriod period = Period();
    BindMonthPeriod(H_Tabel, period);
    H_Tabel.open();
    MarkDayColumns(*DBGridEh1, period, PastMonthEnd::Blank);
}

void TForm31::Button5Click()
{
    ui::HourGlass wait;
    // Reruns with the period already bound; the boxes are not read again.
    H_Tabel.close();
    H_Tabel.open();
}

void TForm31::Button1Click()
{
    Close();
}

// ---- export ---------------------------------------------------------------------------------

void TForm31::WriteExportHeadings(MonthSheetWriter& out)
{
    // Headings go on row 2. Day d goes to column d + 3, so day 1 is column 4 and day 31 is column
    // 34; column 3, the night flag, gets no heading.
    out.text(1, 2, QStringLiteral("Номенклатурная гр."), true);
    out.text(2, 2, QStringLiteral("Фамилия И.О."), true);
    for (int day = 1; day <= 31; ++day)
        out.value(day + 3, 2, QString::number(day), true);
    out.text(35, 2, QStringLiteral("Итого (ч.)"), true);
    out.text(36, 2, QStringLiteral("Итого (р.)"), true);
    out.text(37, 2, QStringLiteral("Час (р.)"), true);
}

void TForm31::Button2Click()
{
    // The application is held for this export only. The rows are read where they stand, so the
    // grid keeps its row.
    ExcelApp app;
    exportMonth(app, Button2, [this](MonthSheetWriter& out) {
        const auto field = [this](const QString& name) { return H_Tabel.fieldIndex(name); };
        const auto valueOf = [this](int record, int column) {
            // Gives an empty value for a field index of -1 or a record past the end, so an empty
            // dataset writes blanks.
            return column < 0 || record >= H_Tabel.recordCount() ? QVariant() : H_Tabel.valueAt(record, column);
        };
        const int nom = field(QStringLiteral("s_nom"));
        const int group = field(QStringLiteral("id_nom"));
        // Read from each line; a group's subtotal is this value from its last line, not a sum of
        // f_price.
        const int groupMoney = field(QStringLiteral("f_price_nom"));
        const QList<std::pair<int, int>> values = [&] {
            QList<std::pair<int, int>> list;  // (field, spreadsheet column)
            for (int day = 1; day <= 31; ++day)
                list << std::pair{field(QStringLiteral("d%1").arg(day)), day + 3};
            list << std::pair{field(QStringLiteral("i_time")), 35} << std::pair{field(QStringLiteral("f_price")), 36}
                 << std::pair{field(QStringLiteral("average_price")), 37};
            return list;
        }();
        const int fio = field(QStringLiteral("fio"));
        const int night = field(QStringLiteral("s_night"));

        out.progress().showOpenEnded(0);
        WriteExportHeadings(out);
        const int records = H_Tabel.recordCount();
        // Row 3 holds the first group's name, the only one in bold.
        out.text(1, 3, db::toText(valueOf(0, nom)), true);
        // Groups are told apart by id_nom, while the printed name comes from s_nom.
        QString currentGroup = db::toText(valueOf(0, group));
        int row = 4;
        double lastGroupMoney = 0;
        double grandTotal = 0;
        const auto subtotal = [&] {
            out.text(2, row, QStringLiteral("ИТОГО:"), true);
            out.value(36, row, db::floatToStr(lastGroupMoney), true);
            grandTotal += lastGroupMoney;
            ++row;
        };
        // Example with group A of two lines and group B of one: A's name goes on row 3, its lines
        // on 4 and 5, A's subtotal on 6, B's name on 7, its line on 8, B's subtotal on 9 and the
        // grand total on 10.
        for (int record = 0; record < records; ++record) {
            const QString recordGroup = db::toText(valueOf(record, group));
            if (recordGroup != currentGroup) {
                subtotal();
                // Later groups' names are not bold.
                out.text(1, row++, db::toText(valueOf(record, nom)));
                currentGroup = recordGroup;
            }
            out.text(2, row, db::toText(valueOf(record, fio)));
            out.text(3, row, db::toText(valueOf(record, night)));
            for (const auto& [column, sheetColumn] : values)
                out.value(sheetColumn, row, db::toText(valueOf(record, column)));
            ++row;
            // Updated after each line, so at a change of group it holds the previous group's last
            // value.
            lastGroupMoney = db::toFloat(valueOf(record, groupMoney));
            // row - 3 counts the sheet lines written from row 3 on, group names and subtotals
            // included.
            out.progress().showOpenEnded(row - 3);
        }
        // With no records, this still writes one subtotal of 0 under a blank first name.
        subtotal();
        out.text(1, row, QStringLiteral("ИТОГО:"), true);
        out.value(36, row, db::floatToStr(grandTotal), true);
    });
}
