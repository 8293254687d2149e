/*
 * The modal window listing one record's changes. ShowForRecord sets the heading and columns for
 * the kind, opens History with RecordHistoryLines and shows the window. History is closed when
 * ShowModal returns. The draw handler reads each row's "changed" list to highlight the altered
 * fields and colours deletions red.
 */
#include "Unit32.h"

#include "HistoryLayout.h"
#include "base/Unit6.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Named.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

TForm32* Form32 = nullptr;

namespace {

const QColor kChangedBackground(255, 255, 160);
const QColor kRed(255, 0, 0);

}  // namespace

// History is built on the shared connection, so DataModule6 must exist before this window is
// created.
TForm32::TForm32(QWidget* parent) : ui::Form(parent), History(DataModule6->ADO_DB)
{
    setObjectName(QStringLiteral("Form32"));
    setCaption(QStringLiteral("История изменений (32)"));
    useFixedDialogStyle();
    BuildLayout();
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TForm32::Button1Click);
    DBGrid1->onDrawColumnCell = [this](const ui::CellInfo& cell, ui::CellStyle& style) {
        DBGrid1DrawColumnCell(cell, style);
    };
}

void TForm32::BuildLayout()
{
    Label1 = ui::named<QLabel>(this, "Label1");
    DBGrid1 = ui::named<ui::DbGrid>(this, "DBGrid1");
    Button1 = ui::named<QPushButton>(this, "Button1", QStringLiteral("Выход"));
    LayOutHistoryWindow(this, Label1, DBGrid1, &History, {Button1});
    setDefaultButton(nullptr);
    // The default button is cleared, so Enter does not close the window; Escape presses Выход.
    setCancelButton(Button1);
    setClientSize(1240, 420);
}

int TForm32::ShowForRecord(HistoryOf kind, int id)
{
    Label1->setText(kind == HistoryOf::ProductionRecord ? QStringLiteral("Позиция журнала смен № %1").arg(id)
                                                        : QStringLiteral("Запись хоз. работ № %1").arg(id));
    QList<ui::GridColumn> columns = ChangeColumns("Когда");
    // The action column goes second, after the time and before role and computer.
    columns.insert(1, ui::titledColumn("action", "Действие", 72));
    columns << RecordColumns(kind);
    DBGrid1->setColumns(columns);
    // Closing first lets the text be replaced even if the list is still open.
    History.close();
    History.sql().setLines(RecordHistoryLines(kind, id));
    History.open();
    // The guard closes the list on every way out of ShowModal, a throw included.
    const auto closeList = qScopeGuard([this] { History.close(); });
    return ShowModal();
}

// What a change altered stands out; a deletion is marked red.
void TForm32::DBGrid1DrawColumnCell(const ui::CellInfo& cell, ui::CellStyle& style)
{
    if (cell.def->field == QLatin1String("action")) {
        if (db::toText(cell.value) == QStringLiteral("удалена"))
            style.textColor = kRed;
        return;
    }
    // Split on commas, "kol_vo,brak" makes only those two cells of the row bold on yellow; an
    // empty list matches no column's field.
    const QStringList changed =
        db::toText(History.valueAt(cell.row, History.fieldIndex(QStringLiteral("changed")))).split(QLatin1Char(','));
    if (changed.contains(cell.def->field)) {
        style.font.setBold(true);
        style.background = kChangedBackground;
    }
}

void TForm32::Button1Click()
{
    Close();
}
