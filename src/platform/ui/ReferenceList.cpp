/*
 * Runs a modal reference list in one of two modes: an editor while Tag is 0, or a picker for a
 * caller's Tag. The list sits over one dataset that the search box filters as the user types.
 * setUpList must be called before ShowEditor or ShowPicker. Each of these opens the dataset, sets
 * up the buttons for its mode, shows the form modally and undoes its set-up once the form closes.
 * StandardReferenceList creates the usual controls, lays them out and hands them to setUpList.
 */
#include "ReferenceList.h"

#include "platform/data/Dataset.h"
#include "platform/data/Filter.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Named.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

ReferenceList::ReferenceList(QWidget* parent) : Form(parent) {}

void ReferenceList::setUpList(const ReferenceListControls& controls, db::Dataset& dataset, const ReferenceSearch& search)
{
    m_controls = controls;
    m_dataset = &dataset;
    m_search = search;

    // The grid only selects whole rows and never edits. A double-click goes through the error
    // guard to gridDoubleClicked.
    m_controls.grid->setDataset(&dataset);
    m_controls.grid->setRowSelect(true);
    m_controls.grid->setReadOnly(true);
    connect(m_controls.grid, &DbGrid::recordDoubleClicked, this, [this] { guarded([this] { gridDoubleClicked(); }); });

    connectGuarded(m_controls.search, &QLineEdit::textChanged, this, &ReferenceList::applySearch);
    // The form filters the box's keys itself (eventFilter), so that Up and Down move the rows
    // instead of the caret.
    m_controls.search->installEventFilter(this);
    m_controls.search->setVisible(m_search.shownInEditor);

    setCancelButton(m_controls.exit);
    connect(m_controls.exit, &QPushButton::clicked, this, [this] { Close(); });
}

void ReferenceList::layOutList(DbGrid* grid, QWidget* panel, const QList<QWidget*>& panelControls, QWidget* exitButton)
{
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 4, 4, 4);
    for (QWidget* control : panelControls)
        row->addWidget(control);
    row->addStretch(1);
    row->addWidget(exitButton);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(grid, 1);
    column->addWidget(panel);
}

int ReferenceList::ShowEditor()
{
    // Tag 0 makes isPicker false while the editor is shown.
    Tag = 0;
    if (!m_search.keptInEditor)
        m_controls.search->clear();
    m_controls.search->setVisible(m_search.shownInEditor);
    m_dataset->open();
    // The search is applied after opening, so a kept search text filters the freshly opened rows
    // at once.
    applySearch();
    m_controls.choose->setText(QStringLiteral("Изменить"));
    m_controls.add->show();
    m_controls.remove->show();
    setDefaultButton(m_search.addIsDefaultInEditor ? m_controls.add : nullptr);
    // ShowModal returns once the form is closed, and only then is the dataset closed.
    const int result = ShowModal();
    m_dataset->close();
    return result;
}

int ReferenceList::ShowPicker(int tag)
{
    Tag = tag;
    m_dataset->open();
    m_controls.choose->setText(QStringLiteral("Выбрать"));
    m_controls.choose->show();
    m_controls.add->hide();
    m_controls.remove->hide();
    setDefaultButton(m_controls.choose);
    m_controls.search->show();
    m_controls.search->clear();
    applySearch();
    // The list's own hook runs after the standard picker set-up, so it can change that set-up.
    // restoreAfterPicker runs before the dataset is closed.
    preparePicker();
    const int result = ShowModal();
    setDefaultButton(nullptr);
    m_controls.search->hide();
    restoreAfterPicker();
    if (!m_keepDatasetAfterPicker)
        m_dataset->close();
    // The filter is switched off even when the dataset stays open for the caller.
    m_dataset->setFiltered(false);
    return result;
}

void ReferenceList::gridDoubleClicked()
{
    m_controls.choose->click();
}

void ReferenceList::FormActivate()
{
    if (m_controls.search && m_controls.search->isVisibleTo(this))
        m_controls.search->setFocus();
}

void ReferenceList::RereadRows()
{
    if (m_dataset && m_dataset->active())
        m_dataset->reread();
}

void ReferenceList::applySearch()
{
    const QString text = m_controls.search->text();
    // With blanksShowAll, a box holding only "  " switches the filter off; without it, those
    // blanks are matched like any other text.
    if (text.isEmpty() || (m_search.blanksShowAll && text.trimmed().isEmpty())) {
        m_dataset->setFiltered(false);
        return;
    }
    // Example: field "fio" and text "Ив" give fio like 'Ив%' for Prefix and fio like '%Ив%' for
    // Contains, the pattern passing through db::filterQuote.
    const QString pattern = (m_search.match == SearchMatch::Contains ? QStringLiteral("%") : QString()) + text
                            + QStringLiteral("%");
    m_dataset->setFilter(m_search.field + QStringLiteral(" like ") + db::filterQuote(pattern));
    m_dataset->setFiltered(true);
}

int ReferenceList::rememberRow() const
{
    return m_dataset->recNo();
}

void ReferenceList::reopenAt(int recNo)
{
    m_dataset->reopenAt(recNo);
}

bool ReferenceList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_controls.search || event->type() != QEvent::KeyPress)
        return Form::eventFilter(watched, event);
    // Up and Down are consumed even when the dataset is closed. The caret keys are consumed only
    // under CaretKeysToo. Every other key reaches the box.
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Up:
        guarded([this] {
            if (m_dataset->active())
                m_dataset->prior();
        });
        return true;
    case Qt::Key_Down:
        guarded([this] {
            if (m_dataset->active())
                m_dataset->next();
        });
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Delete:
        return m_search.keys == SearchKeys::CaretKeysToo;
    default:
        return false;
    }
}

StandardReferenceList::StandardReferenceList(QWidget* parent) : ReferenceList(parent)
{
    DBGrid1 = named<DbGrid>(this, "DBGrid1");
    Panel1 = named<QWidget>(this, "Panel1");
    Button1 = named<QPushButton>(Panel1, "Button1", QStringLiteral("Добавить"));
    Button2 = named<QPushButton>(Panel1, "Button2", QStringLiteral("Изменить"));
    Button3 = named<QPushButton>(Panel1, "Button3", QStringLiteral("Удалить"));
    Edit1 = named<QLineEdit>(Panel1, "Edit1");
    Button4 = named<QPushButton>(Panel1, "Button4", QStringLiteral("Выход"));
    layOutList(DBGrid1, Panel1, {Button1, Button2, Button3, Edit1}, Button4);
}

void StandardReferenceList::addToPanel(QWidget* control)
{
    // Before the stretch that keeps "Выход" on the right.
    auto* row = static_cast<QBoxLayout*>(Panel1->layout());
    // With the four controls layOutList was given, the row holds six items, so index 4 puts the
    // new control right after Edit1.
    row->insertWidget(row->count() - 2, control);
}

void StandardReferenceList::setUpStandardList(db::Dataset& dataset, const ReferenceSearch& search)
{
    // The order follows ReferenceListControls (grid, search, add, choose, remove, exit), so
    // Button2 becomes the choose button.
    setUpList({DBGrid1, Edit1, Button1, Button2, Button3, Button4}, dataset, search);
}

}  // namespace ui
