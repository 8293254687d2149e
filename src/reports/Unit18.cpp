/*
 * Runs the summary reports window: a product-kind choice, a period of two dates, one button per
 * report and a spreadsheet export. Each report button passes one of the report forms to
 * ShowReport. ShowReport sets the period parameters and the product-kind filter on that form's
 * query, opens it, titles the report and shows the prepared pages in a preview; the query closes
 * once ShowReport returns. The export runs its own query through the same steps and writes one
 * spreadsheet row per record. ShowForDate fills in the default period before the modal showing,
 * and ApplyRole narrows the choices by login role.
 */
#include "Unit18.h"

#include "ReportStatements.h"
#include "SummaryReportForm.h"
#include "Unit16.h"
#include "Unit17.h"
#include "Unit20.h"
#include "Unit21.h"
#include "base/Excel.h"
#include "base/Unit6.h"
#include "platform/data/Values.h"
#include "platform/report/Preparation.h"
#include "platform/report/Preview.h"
#include "platform/ui/ExportProgress.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Named.h"
#include "platform/ui/RadioGroup.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <optional>

TForm18* Form18 = nullptr;

// Maps the radio index to a dataset filter on the naimen column, which every report statement and
// the export select. AllKinds and any unknown index give an empty string, which ApplyProductKind
// takes as no filter.
QString ProductKindFilter(int itemIndex)
{
    switch (itemIndex) {
    case TForm18::FinishedProducts:
        return QStringLiteral("naimen=0");
    case TForm18::Blanks:
        return QStringLiteral("naimen=1");
    default:
        return QString();
    }
}

QString ExportOperationText(const QString& vid, int color)
{
    // color 1 marks primer and a colour above 1 is written out as a number: ("X", 5) gives "X
    // (цвет: 5)". Zero or a negative value adds nothing.
    if (color == 1)
        return vid + QStringLiteral(" (грунт)");
    if (color > 1)
        return vid + QStringLiteral(" (цвет: %1)").arg(color);
    return vid;
}

QString ProductKindText(int naimen)
{
    // Any value other than 0 counts as blanks, as in the printed reports' kProductKind.
    return naimen == 0 ? QStringLiteral("Готовая продукция") : QStringLiteral("Заготовки");
}

// XLS_Rep uses DataModule6's connection, which must exist before this window.
TForm18::TForm18(QWidget* parent) : ui::Form(parent), XLS_Rep(DataModule6->ADO_DB)
{
    setObjectName(QStringLiteral("Form18"));
    setCaption(QStringLiteral("Отчеты (8)"));
    // The statement is set once; each export only changes the parameters and the filter.
    SetPeriodStatement(XLS_Rep, ProductExportLines());
    BuildLayout();
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TForm18::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TForm18::Button2Click);
    ui::connectGuarded(Button3, &QPushButton::clicked, this, &TForm18::Button3Click);
    ui::connectGuarded(Button4, &QPushButton::clicked, this, &TForm18::Button4Click);
    ui::connectGuarded(Button5, &QPushButton::clicked, this, &TForm18::Button5Click);
    ui::connectGuarded(Button6, &QPushButton::clicked, this, &TForm18::Button6Click);
}

void TForm18::BuildLayout()
{
    // A fixed-size dialog with just the title bar and the close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);  // sized to its controls

    RadioGroup1 = new ui::RadioGroup(
        QStringLiteral("Вид продукции"),
        {QStringLiteral("Все"), QStringLiteral("Готовая продукция"), QStringLiteral("Заготовки")}, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    // All kinds by default, so nothing is filtered until the user picks a kind.
    RadioGroup1->setItemIndex(AllKinds);
    column->addWidget(RadioGroup1);

    GroupBox1 = ui::named<QGroupBox>(this, "GroupBox1", QStringLiteral("Период отбора"));
    auto* period = new QHBoxLayout(GroupBox1);
    Label1 = ui::named<QLabel>(GroupBox1, "Label1", QStringLiteral("с"));
    Label2 = ui::named<QLabel>(GroupBox1, "Label2", QStringLiteral("по"));
    for (QDateEdit** picker : {&DTPicker1, &DTPicker2}) {
        *picker = new QDateEdit(GroupBox1);
        (*picker)->setCalendarPopup(true);
        (*picker)->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker2->setObjectName(QStringLiteral("DTPicker2"));
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(DTPicker1), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(DTPicker2)})
        period->addWidget(w);
    column->addWidget(GroupBox1);
    // The static_cast is needed because RadioGroup1 is declared as ui::RadioGroup, a QGroupBox
    // subclass.
    for (QGroupBox* box : {static_cast<QGroupBox*>(RadioGroup1), GroupBox1}) {
        QFont bold = box->font();
        bold.setBold(true);
        box->setFont(bold);
        // The caption bold, the controls inside as usual.
        for (QWidget* inside : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            inside->setFont(font());
    }

    Button4 = ui::named<QPushButton>(this, "Button4", QStringLiteral("Отчет по рабочим"));
    Button2 = ui::named<QPushButton>(this, "Button2", QStringLiteral("Отчет по продукции"));
    Button1 = ui::named<QPushButton>(this, "Button1", QStringLiteral("Детальный отчет по рабочим"));
    Button3 = ui::named<QPushButton>(this, "Button3", QStringLiteral("Детальный отчет по продукции"));
    Button6 = ui::named<QPushButton>(this, "Button6", QStringLiteral("Excel (0 из 0)"));
    Button5 = ui::named<QPushButton>(this, "Button5", QStringLiteral("Выход"));
    for (QPushButton* b : {Button4, Button2, Button1, Button3, Button6, Button5})
        column->addWidget(b);
    setDefaultButton(nullptr);
    setCancelButton(Button5);
}

int TForm18::ShowForDate(const QDate& today)
{
    const ReportPeriod period = DefaultReportPeriod(today);
    DTPicker1->setDate(period.start);
    DTPicker2->setDate(period.end);
    // The dates are set before the modal call so that the user first sees the default period.
    return ShowModal();
}

void TForm18::ApplyRole(LoginRole role)
{
    switch (role) {
    case LoginRole::FinishedProductsViewer:
        RadioGroup1->setItemIndex(FinishedProducts);
        RadioGroup1->setEnabled(false);
        // Falls through, so finished-products viewers get the supervisor's restrictions and also
        // have the kind fixed to finished products and locked. For both roles only the detailed
        // product report and Exit stay enabled.
        [[fallthrough]];
    case LoginRole::Supervisor:
        for (QPushButton* b : {Button1, Button2, Button4, Button6})
            b->setEnabled(false);
        break;
    case LoginRole::FullAccess:
    case LoginRole::Viewer:
    case LoginRole::None:
        break;
    }
}

ReportPeriod TForm18::Period() const
{
    // Read again at every use, so the parameters and the title match the pickers at the moment of
    // the click.
    return {DTPicker1->date(), DTPicker2->date()};
}

// Filtering is switched off explicitly for all kinds because the report forms and their queries
// outlive each showing, and an earlier filter would otherwise stay in place.
void TForm18::ApplyProductKind(db::Dataset& data) const
{
    const QString filter = ProductKindFilter(RadioGroup1->itemIndex());
    if (filter.isEmpty()) {
        data.setFiltered(false);
        return;
    }
    data.setFilter(filter);
    data.setFiltered(true);
}

void TForm18::ShowReport(SummaryReportForm& form, const QString& title)
{
    const Busy busy(*this);
    db::Query& data = form.Data();
    // Declared before pages, so on leaving, the pages are destroyed first and the query is closed
    // after them, also when an exception ends the call early.
    const auto closeData = qScopeGuard([&data] { data.close(); });
    std::optional<report::Preparation> pages;
    {
        // The hour glass covers only this block, so it disappears before the preview appears.
        ui::HourGlass wait;
        SetPeriodParameters(data, Period());
        ApplyProductKind(data);
        data.open();
        // The title uses the same Period() as the parameters set above.
        form.QRLabel1->setText(ReportTitle(title, Period()));
        // The preview's caption and the PDF's name: the title without its indent.
        form.QuickRep1.caption = ReportTitle(title, Period()).trimmed();
        // The preparation is built in place inside the block and kept in std::optional because it
        // must outlive the block for the preview.
        pages.emplace(form.QuickRep1, data);
    }
    // The preview lays the pages out while it shows the first; the query stays open until it closes.
    report::showPreview(*pages);
}

void TForm18::Button4Click()
{
    // The leading spaces indent the printed title; the preview caption trims them.
    ShowReport(*Form16, QStringLiteral("   Отчет по рабочим за период с "));
}

void TForm18::Button2Click()
{
    ShowReport(*Form17, QStringLiteral("   Отчет по продукции за период с "));
}

void TForm18::Button1Click()
{
    ShowReport(*Form20, QStringLiteral("   Детальный отчет по рабочим за период с "));
}

void TForm18::Button3Click()
{
    ShowReport(*Form21, QStringLiteral("   Детальный отчет по продукции за период с "));
}

void TForm18::Button5Click()
{
    Close();
}

void TForm18::Button6Click()
{
    // Other events run after each row: the window takes no other command meanwhile.
    const Busy busy(*this);
    ui::HourGlass wait;
    SetPeriodParameters(XLS_Rep, Period());
    ApplyProductKind(XLS_Rep);
    // The guard is set before open, so the query closes on every way out, including when the
    // spreadsheet cannot be opened.
    const auto closeQuery = qScopeGuard([this] { XLS_Rep.close(); });
    XLS_Rep.open();
    // A result of -1 ends the export before anything is written.
    if (ExcelOpen(ListExportsExcel, QString()) == -1)
        return;
    const int total = XLS_Rep.recordCount();
    ui::ExportProgress progress(Button6);
    progress.show(0, total);
    const QString headers[] = {QStringLiteral("Наименование"), QStringLiteral("Операция"),
                               QStringLiteral("Вид продукции"), QStringLiteral("Коробки"), QStringLiteral("Кол-во")};
    // Row 1 takes the headers in columns 1 to 5, in the order WriteExportRow fills them.
    for (int column = 1; column <= 5; ++column)
        ExcelWriteCell(ListExportsExcel, 1, column, 1, headers[column - 1]);
    int written = 0;
    // Records go to rows 2 and onward. written counts them, so after the third of ten records the
    // progress reads 3 of 10.
    for (XLS_Rep.first(); !XLS_Rep.eof(); XLS_Rep.next()) {
        WriteExportRow(2 + written);
        progress.show(++written, total);
    }
    // The spreadsheet becomes visible only after the last row.
    ExcelSetVisible(ListExportsExcel, true);
}

void TForm18::WriteExportRow(int row)
{
    // The column order matches the headers: name, operation with its colour, product kind, mass,
    // quantity.
    ExcelWriteCell(ListExportsExcel, 1, 1, row, XLS_Rep.field(QStringLiteral("nom")).asString());
    ExcelWriteCell(ListExportsExcel, 1, 2, row,
                   ExportOperationText(XLS_Rep.field(QStringLiteral("vid")).asString(),
                                       XLS_Rep.field(QStringLiteral("color")).asInteger()));
    ExcelWriteCell(ListExportsExcel, 1, 3, row, ProductKindText(XLS_Rep.field(QStringLiteral("naimen")).asInteger()));
    ExcelWriteCell(ListExportsExcel, 1, 4, row, db::displayText(XLS_Rep.field(QStringLiteral("mass")).asVariant()));
    // kolvo is written as a whole number.
    ExcelWriteCell(ListExportsExcel, 1, 5, row, QString::number(XLS_Rep.field(QStringLiteral("kolvo")).asLargeInt()));
}
