/*
 * A table view over a dataset that keeps the view's current cell and the dataset's current row in
 * step, either directly over the dataset model or through a grouping model placed on top of it.
 * The dataset's currentChanged signal drives followDataset, which moves the view; the view's
 * currentChanged moves the dataset, and m_syncing stops each side from echoing the other.
 * GridDelegate paints every cell from viewCellStyle and records the editor it creates in m_editor,
 * which commitEditor and closeEditor clear. Around each reset of the shown model the scroll
 * position is saved and restored, group header rows are spanned again and the current row is shown
 * again.
 */
#include "DbGrid.h"

#include "Guard.h"
#include "Messages.h"
#include "platform/data/DbError.h"
#include "platform/data/Values.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace ui {

// ---- DbGrid --------------------------------------------------------------------------------

// Paints cells through the grid's draw hook and keeps track of the open cell editor.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DbGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The grid keeps this editor so that commitEditor can write and close it when Tab or a
        // window key arrives; closeEditor clears it again.
        m_grid->m_editor = editor;
        return editor;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool selected = option->state & QStyle::State_Selected;
        const GroupedModel* grouping = m_grid->grouping();
        // A header row has no record, so its text comes from the group column of that same view
        // row, drawn left-aligned; spanGroupHeaders lets the cell run across the row.
        if (grouping && grouping->rowKind(index.row()) == GroupedModel::RowKind::Header) {
            // The group's value across the row, from the first column shown.
            option->text = grouping->data(grouping->index(index.row(), grouping->groupColumn()), Qt::DisplayRole).toString();
            option->features |= QStyleOptionViewItem::HasDisplay;
            option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        }
        // The font is always taken from the style; a colour replaces the palette or background
        // only when it is valid, so an invalid QColor keeps the default.
        const CellStyle style = m_grid->viewCellStyle(index.row(), index.column());
        option->font = style.font;
        if (!selected) {
            if (style.textColor.isValid())
                option->palette.setColor(QPalette::Text, style.textColor);
            if (style.background.isValid())
                option->backgroundBrush = style.background;
            return;
        }
        // The selected row is drawn in the highlight colours, but for the colours the draw hook
        // gave a cell (a mark that reads by its colour keeps it).
        const CellStyle column = m_grid->columnStyle(index.column());
        // Only a colour that differs from the column's own counts as one the hook gave. Example: a
        // column with red text that the hook leaves red is highlighted as usual, but if the hook
        // turns the text blue, it stays blue on the selected row.
        if (style.textColor.isValid() && style.textColor != column.textColor)
            option->palette.setColor(QPalette::HighlightedText, style.textColor);
        if (style.background.isValid() && style.background != column.background)
            option->palette.setColor(QPalette::Highlight, style.background);
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            // Tab and Backtab keep the text and move on without opening the next cell's editor:
            // the row may be read anew when its column is left.
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                // The text is committed before the move, so it reaches the dataset before
                // currentChanged may move the dataset's row; returning true keeps the key from the
                // editor and the view.
                m_grid->commitEditor();
                m_grid->moveToNextCell(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
                return true;
            }
        }
        if (event->type() == QEvent::KeyPress && m_grid->editorKeysReachWindow()) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool dialogKey = key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // Any modifier except the keypad one leaves the key to the editor, so keypad Enter
            // counts as plain Enter.
            if (dialogKey && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                m_grid->commitEditor();
                // The original event is consumed and a copy goes to the window after the commit,
                // so the default or cancel button acts on the stored value.
                QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
                QCoreApplication::sendEvent(m_grid->window(), &again);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    DbGrid* m_grid;
};

DbGrid::DbGrid(QWidget* parent) : QTableView(parent)
{
    // The dataset model is the view's model until setGrouping puts the grouping in its place.
    QTableView::setModel(&m_model);
    setItemDelegate(new GridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Editing stays off until setReadOnly(false) turns the triggers on, matching m_readOnly
    // starting as true.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    connect(&m_model, &QAbstractItemModel::modelAboutToBeReset, this, &DbGrid::viewModelAboutToBeReset);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &DbGrid::viewModelReset);
}

void DbGrid::setGrouping(const QString& groupField, const QList<GroupFooterCell>& footer)
{
    // The grouping is built once; later calls only change its footer and field.
    if (!m_grouping) {
        m_grouping = new GroupedModel(this);
        m_grouping->setDatasetModel(&m_model);
        // The reset handlers move from the dataset model to the grouping, so that the scroll is
        // saved and restored around the reset of the model the view actually shows.
        disconnect(&m_model, &QAbstractItemModel::modelAboutToBeReset, this, &DbGrid::viewModelAboutToBeReset);
        disconnect(&m_model, &QAbstractItemModel::modelReset, this, &DbGrid::viewModelReset);
        // The grouping regroups on the dataset model's reset first; the view follows it.
        connect(m_grouping, &QAbstractItemModel::modelAboutToBeReset, this, &DbGrid::viewModelAboutToBeReset);
        connect(m_grouping, &QAbstractItemModel::modelReset, this, &DbGrid::viewModelReset);
        QTableView::setModel(m_grouping);
    }
    m_grouping->setFooter(footer);
    m_grouping->setGroupField(groupField);
    // Widths and hidden columns are applied again and the header rows of the new grouping are
    // spanned.
    applyColumns();
}

QAbstractItemModel* DbGrid::viewModel() const
{
    // The const_cast only lets a const method return the member model as a non-const pointer.
    return m_grouping ? static_cast<QAbstractItemModel*>(m_grouping) : const_cast<DatasetModel*>(&m_model);
}

int DbGrid::viewRowOf(int datasetRow) const
{
    // The range is checked against the dataset model. With a grouping, the grouping maps the
    // source row to its view row.
    if (datasetRow < 0 || datasetRow >= m_model.rowCount())
        return -1;
    return m_grouping ? m_grouping->rowOfSourceRow(datasetRow) : datasetRow;
}

int DbGrid::datasetRowOf(int viewRow) const
{
    if (m_grouping)
        return m_grouping->sourceRowOf(viewRow);
    // Without a grouping, view and dataset rows match one to one, and an out-of-range row gives
    // -1.
    return viewRow >= 0 && viewRow < m_model.rowCount() ? viewRow : -1;
}

void DbGrid::viewModelAboutToBeReset()
{
    // The scroll is taken before the reset, because afterwards the scroll bars may already be
    // clamped to the new row range.
    m_scrolledTo = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void DbGrid::viewModelReset()
{
    spanGroupHeaders();
    // The scroll bars take the new rows' range at once, so that the view can stay where it was;
    // the current row is then shown if it is not in sight.
    updateGeometries();
    // These values are set only after updateGeometries has given the bars the new range, so a
    // value beyond the old range is not cut short.
    horizontalScrollBar()->setValue(m_scrolledTo.x());
    verticalScrollBar()->setValue(m_scrolledTo.y());
    // The dataset's current row is then selected again; scrollTo moves the view only when that row
    // is out of sight.
    followDataset(dataset() ? dataset()->currentRow() : -1);
}

void DbGrid::spanGroupHeaders()
{
    if (!m_grouping)
        return;
    // Old spans are cleared first, so spans left from the previous rows do not linger.
    clearSpans();
    const int columns = m_grouping->columnCount();
    int first = 0;
    // A span starts at the first visible column, and the loop stops at the last column. Example:
    // with 5 columns and columns 0 and 1 hidden, first is 2 and each header spans 3 cells.
    while (first < columns - 1 && isColumnHidden(first))
        ++first;
    // When fewer than two columns remain, a span would cover a single cell, so none is set.
    if (columns - first < 2)
        return;
    for (int row = 0; row < m_grouping->rowCount(); ++row)
        if (m_grouping->rowKind(row) == GroupedModel::RowKind::Header)
            setSpan(row, first, 1, columns - first);
}

void DbGrid::setDataset(db::Dataset* dataset)
{
    // The previous dataset's signal is dropped, so only the new dataset moves the grid.
    if (m_currentConnection)
        disconnect(m_currentConnection);
    m_model.setDataset(dataset);
    if (dataset) {
        m_currentConnection = connect(dataset, &db::Dataset::currentChanged, this, &DbGrid::followDataset);
    }
    applyColumns();
    // This selects the new dataset's current row, or clears the current cell when there is no
    // dataset.
    followDataset(dataset ? dataset->currentRow() : -1);
}

void DbGrid::setColumns(const QList<GridColumn>& columns)
{
    m_model.setColumns(columns);
    applyColumns();
}

GridColumn& DbGrid::column(int index)
{
    // The model exposes its columns only as const; the caller must run applyColumns after changing
    // one.
    return const_cast<GridColumn&>(m_model.columns()[index]);
}

int DbGrid::columnOfField(const QString& field) const
{
    const auto& cols = m_model.columns();
    // The field is matched regardless of case, the first match wins, and -1 means no column has
    // that field.
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DbGrid::applyColumns()
{
    const auto& cols = m_model.columns();
    for (int i = 0; i < cols.size(); ++i) {
        setColumnWidth(i, cols[i].width);
        setColumnHidden(i, !cols[i].visible);
    }
    // The header is told directly that its titles changed; qMax keeps the range at 0..0 for an
    // empty column list.
    emit m_model.headerDataChanged(Qt::Horizontal, 0, qMax(0, int(cols.size()) - 1));
    spanGroupHeaders();
    viewport()->update();
}

void DbGrid::setRowSelect(bool on)
{
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void DbGrid::setReadOnly(bool on)
{
    m_readOnly = on;
    m_model.setEditable(!on);
    // An editable grid opens a cell editor on a double click, on the platform's edit key, or on
    // any typed key.
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
}

void DbGrid::setIndicator(bool on)
{
    m_model.setIndicator(on);
    verticalHeader()->setVisible(on);
    // The width fits the arrow glyph plus 10 px.
    if (on)
        verticalHeader()->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("▶")) + 10);
}

void DbGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // m_editor is cleared only when the editor being closed is the tracked one.
    if (editor == m_editor)
        m_editor = nullptr;
    QTableView::closeEditor(editor, hint);
}

void DbGrid::moveToNextCell(bool forward)
{
    // An invalid index, when there is no further cell, leaves the current cell as it is.
    const QModelIndex next = moveCursor(forward ? MoveNext : MovePrevious, Qt::NoModifier);
    if (next.isValid())
        setCurrentIndex(next);
}

void DbGrid::commitEditor()
{
    QWidget* editor = m_editor;
    if (!editor)
        return;
    // m_editor is cleared before committing, so a second commitEditor reached while this one runs
    // finds no editor to commit twice.
    m_editor = nullptr;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

CellStyle DbGrid::columnStyle(int column) const
{
    // The column's colours may be invalid, which means the default is used.
    const GridColumn& def = m_model.columns()[column];
    CellStyle style;
    style.font = font();
    style.font.setBold(def.bold);
    style.textColor = def.textColor;
    style.background = def.color;
    return style;
}

CellStyle DbGrid::cellStyle(int row, int column) const
{
    const GridColumn& def = m_model.columns()[column];
    CellStyle style = columnStyle(column);
    // The hook gets the dataset row and the raw value, and may change any part of the style.
    if (onDrawColumnCell) {
        CellInfo info;
        info.row = row;
        info.column = column;
        info.def = &def;
        info.value = m_model.rawValue(row, column);
        const QModelIndex idx = viewModel()->index(viewRowOf(row), column);
        // selected is true only for the current cell, when it is also selected; the row is mapped
        // to its view row first, so grouping is taken into account.
        info.selected = selectionModel() && selectionModel()->isSelected(idx) && idx == currentIndex();
        onDrawColumnCell(info, style);
    }
    return style;
}

CellStyle DbGrid::viewCellStyle(int viewRow, int column) const
{
    // Header and footer rows have no record: they are drawn bold, and header rows get the
    // alternate base colour.
    const int record = datasetRowOf(viewRow);
    if (record >= 0)
        return cellStyle(record, column);
    CellStyle style;
    style.font = font();
    style.font.setBold(true);
    if (m_grouping && m_grouping->rowKind(viewRow) == GroupedModel::RowKind::Header)
        style.background = palette().color(QPalette::AlternateBase);
    return style;
}

void DbGrid::followDataset(int datasetRow)
{
    // setCurrentIndex below calls currentChanged, which returns early while m_syncing is set, so
    // the dataset is not moved back.
    if (m_syncing)
        return;
    m_syncing = true;
    const int viewRow = viewRowOf(datasetRow);
    if (viewRow >= 0) {
        const int columns = viewModel()->columnCount();
        // The current column is kept. When there is none, m_column is clamped to the last column
        // (m_column 4 with 3 columns gives 2), and hidden columns are skipped rightward, stopping
        // at the last column.
        int column = currentIndex().isValid() ? currentIndex().column() : std::min(m_column, columns - 1);
        while (column < columns - 1 && isColumnHidden(column))
            ++column;
        const QModelIndex idx = viewModel()->index(viewRow, std::max(column, 0));
        setCurrentIndex(idx);
        scrollTo(idx);
    } else {
        // When the dataset row has no view row, the view has no current cell.
        setCurrentIndex(QModelIndex());
    }
    m_syncing = false;
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // The column is remembered even while syncing, so followDataset can restore it after a reset
    // clears the current cell.
    if (current.isValid())
        m_column = current.column();
    if (m_syncing || !current.isValid() || !dataset())
        return;
    // The row first: moving off a row stores or drops what was typed into it. The dataset may
    // read its rows anew meanwhile; the grid then follows the row it is on.
    const int record = datasetRowOf(current.row());
    if (record >= 0 && record != dataset()->currentRow()) {
        m_syncing = true;
        // m_syncing is set around the move, so the dataset's currentChanged does not send
        // followDataset back into the view mid-change.
        guarded([&] { dataset()->setCurrentRow(record); });
        m_syncing = false;
        // If the dataset ended up on another row, or read its rows anew, the view follows the row
        // the dataset is actually on.
        if (!currentIndex().isValid() || datasetRowOf(currentIndex().row()) != dataset()->currentRow())
            followDataset(dataset()->currentRow());
    }
    // This fires only when both cells are valid and the column differs, including after a row
    // move.
    if (previous.isValid() && current.column() != previous.column())
        emit currentColumnChanged(previous.column(), current.column());
}

bool DbGrid::canAppend() const
{
    const db::Dataset* data = dataset();
    // Appending needs an editable grid over an active dataset with a table to update; a row
    // already being inserted blocks a second append from another Down.
    return !m_readOnly && data && data->active() && !data->updateTable().isEmpty()
           && data->state() != db::Dataset::State::Insert;
}

void DbGrid::keyPressEvent(QKeyEvent* event)
{
    const int rows = viewModel()->rowCount();
    // An empty grid counts as being on its last row.
    const bool onLastRow = rows == 0 || currentIndex().row() == rows - 1;
    // Only a Down with no modifiers appends; any other key goes to the table view.
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && onLastRow && canAppend()) {
        guarded([this] { dataset()->append(); });
        return;
    }
    QTableView::keyPressEvent(event);
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    // The base class handles the click first; the signal fires only for a click on a cell, not on
    // empty space.
    if (indexAt(event->position().toPoint()).isValid())
        emit recordDoubleClicked();
}

}  // namespace ui
