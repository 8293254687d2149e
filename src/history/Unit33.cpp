/*
 * Shows the records deleted from one day of the shift journal or the household works journal, each
 * with when and by whom it was deleted, and opens the history window on the chosen one.
 * ShowForDate must run first: it sets the kind, heading, grid columns and query text, then opens
 * the list modally and closes it when the window returns. The history button and a double click
 * both go through Button1Click, which reads the chosen id from the open list and passes it, with
 * the kind stored by ShowForDate, to Form32.
 */
#include "Unit33.h"

#include "HistoryLayout.h"
#include "Unit32.h"
#include "base/Unit6.h"
#include "platform/data/SqlText.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Named.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

TForm33* Form33 = nullptr;

TForm33::TForm33(QWidget* parent) : ui::Form(parent), Deleted(DataModule6->ADO_DB)
{
    setObjectName(QStringLiteral("Form33"));
    setCaption(QStringLiteral("Удалённые позиции (33)"));
    useFixedDialogStyle();
    BuildLayout();
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TForm33::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TForm33::Button2Click);
    ui::connectGuarded(DBGrid1, &ui::DbGrid::recordDoubleClicked, this, &TForm33::DBGrid1DblClick);
}

void TForm33::BuildLayout()
{
    Label1 = ui::named<QLabel>(this, "Label1");
    DBGrid1 = ui::named<ui::DbGrid>(this, "DBGrid1");
    Button1 = ui::named<QPushButton>(this, "Button1", QStringLiteral("История"));
    Button2 = ui::named<QPushButton>(this, "Button2", QStringLiteral("Выход"));
    LayOutHistoryWindow(this, Label1, DBGrid1, &Deleted, {Button1, Button2});
    setDefaultButton(Button1);
    setCancelButton(Button2);
    setClientSize(1240, 420);
}

int TForm33::ShowForDate(HistoryOf kind, const QDate& date)
{
    // Kept for Button1Click, which must ask Form32 for the history of the same kind of record the
    // list shows.
    m_kind = kind;
    Label1->setText((kind == HistoryOf::ProductionRecord ? QStringLiteral("Удалённые из журнала смен за %1")
                                                         : QStringLiteral("Удалённые из журнала хоз. работ за %1"))
                        .arg(db::dateText(date)));
    // The record number comes first, then the deletion's columns headed "Удалена", then the
    // columns of the record itself for this kind.
    QList<ui::GridColumn> columns{ui::titledColumn("id", "№", 56, Qt::AlignRight)};
    columns << ChangeColumns("Удалена") << RecordColumns(kind);
    DBGrid1->setColumns(columns);
    // The query text is replaced only while the query is closed, so a list left open by an earlier
    // day is shut before the new day's statement is set and run.
    Deleted.close();
    Deleted.sql().setLines(DeletedRecordsLines(kind, date));
    Deleted.open();
    // The guard's destructor runs after ShowModal has returned its result, so the list is closed
    // however the window ends.
    const auto closeList = qScopeGuard([this] { Deleted.close(); });
    return ShowModal();
}

void TForm33::Button1Click()
{
    // A closed or empty list has no current record to take an id from, so nothing is opened.
    if (!Deleted.active() || Deleted.isEmpty())
        return;
    // The list's row number is taken before the modal history window runs and set back after it
    // closes, so the selection returns to the record whose history was shown.
    const int row = Deleted.recNo();
    Form32->ShowForRecord(m_kind, Deleted.field(QStringLiteral("id")).asInteger());
    Deleted.setRecNo(row);
}

void TForm33::DBGrid1DblClick()
{
    Button1Click();
}

void TForm33::Button2Click()
{
    Close();
}
