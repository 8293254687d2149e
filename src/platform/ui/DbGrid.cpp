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
#include <QStyledItemDelegate>

namespace ui {

// ---- DatasetModel --------------------------------------------------------------------------

void DatasetModel::setDataset(db::Dataset* dataset)
{
    beginResetModel();
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (m_dataset) {
        auto reset = [this] {
            beginResetModel();
            remap();
            endResetModel();
        };
        connect(m_dataset, &db::Dataset::rowsReset, this, reset);
        connect(m_dataset, &db::Dataset::opened, this, reset);
        connect(m_dataset, &db::Dataset::rowChanged, this, [this](int row) {
            if (row >= 0 && row < rowCount())
                emit dataChanged(index(row, 0), index(row, columnCount() - 1));
            indicatorChanged();
        });
        connect(m_dataset, &db::Dataset::currentChanged, this, &DatasetModel::indicatorChanged);
    }
    remap();
    endResetModel();
}

void DatasetModel::setIndicator(bool on)
{
    m_indicator = on;
    indicatorChanged();
}

void DatasetModel::indicatorChanged()
{
    if (m_indicator && rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

void DatasetModel::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    remap();
    endResetModel();
}

void DatasetModel::remap()
{
    m_fieldColumns.clear();
    for (const GridColumn& c : m_columns)
        m_fieldColumns << (m_dataset ? m_dataset->fieldIndex(c.field) : -1);
}

int DatasetModel::fieldColumn(int column) const
{
    return column >= 0 && column < m_fieldColumns.size() ? m_fieldColumns[column] : -1;
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_dataset || !m_dataset->active())
        return 0;
    return m_dataset->viewRowCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetModel::rawValue(int row, int column) const
{
    const int field = fieldColumn(column);
    if (!m_dataset || field < 0)
        return QVariant();
    return m_dataset->valueAt(row, field);
}

QString DatasetModel::displayText(int row, int column) const
{
    const QVariant v = rawValue(row, column);
    if (db::isNullValue(v))
        return QString();
    const GridColumn& def = m_columns[column];
    const db::FieldType type = db::fieldTypeOf(v.metaType());
    if (!def.displayFormat.isEmpty()
        && (type == db::FieldType::Float || type == db::FieldType::Integer || type == db::FieldType::LargeInt))
        return db::formatFloat(def.displayFormat, db::toFloat(v));
    return db::toText(v);
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const GridColumn& def = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return displayText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(def.alignment | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role != Qt::DisplayRole || !m_indicator || !m_dataset || section != m_dataset->currentRow())
            return QVariant();
        switch (m_dataset->state()) {
        case db::Dataset::State::Insert:
            return QStringLiteral("*");
        case db::Dataset::State::Edit:
            return QStringLiteral("I");
        default:
            return QStringLiteral("▶");
        }
    }
    if (section < 0 || section >= m_columns.size())
        return QVariant();
    const GridColumn& def = m_columns[section];
    switch (role) {
    case Qt::DisplayRole:
        return def.title;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(def.titleAlignment | Qt::AlignVCenter);
    case Qt::FontRole: {
        QFont f;
        f.setBold(def.titleBold);
        return f;
    }
    case Qt::ForegroundRole:
        return def.titleColor.isValid() ? QVariant(def.titleColor) : QVariant();
    default:
        return QVariant();
    }
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable && index.isValid() && !m_columns[index.column()].readOnly && fieldColumn(index.column()) >= 0
        && m_dataset && !m_dataset->updateTable().isEmpty())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !m_dataset)
        return false;
    const int field = fieldColumn(index.column());
    if (field < 0)
        return false;
    if (displayText(index.row(), index.column()) == value.toString())
        return false;
    return guarded([&] {
        m_dataset->setCurrentRow(index.row());
        if (m_dataset->state() == db::Dataset::State::Browse)
            m_dataset->edit();
        try {
            m_dataset->fieldByIndex(field).setValue(value);
        } catch (const db::ValueError& e) {
            // Said with the column the user sees; the cell keeps its value.
            showError(QStringLiteral("Значение «%1» не подходит для столбца «%2»: нужно %3.")
                          .arg(e.value().trimmed(), m_columns[index.column()].title, e.expected()));
        }
    });
}

// ---- DbGrid --------------------------------------------------------------------------------

// Paints cells through the grid's draw hook and keeps track of the open cell editor.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DbGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        m_grid->m_editor = editor;
        return editor;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool selected = option->state & QStyle::State_Selected;
        CellStyle style = m_grid->cellStyle(index.row(), index.column());
        if (!selected || !m_grid->onDrawColumnCell) {
            option->font = style.font;
            if (style.textColor.isValid())
                option->palette.setColor(QPalette::Text, style.textColor);
            if (style.background.isValid())
                option->backgroundBrush = style.background;
        } else {
            option->font = style.font;
        }
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            // Tab and Backtab keep the text and move on without opening the next cell's editor:
            // the row may be read anew when its column is left.
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                m_grid->commitEditor();
                m_grid->moveToNextCell(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
                return true;
            }
        }
        if (event->type() == QEvent::KeyPress && m_grid->editorKeysReachWindow()) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool dialogKey = key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (dialogKey && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                m_grid->commitEditor();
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
    QTableView::setModel(&m_model);
    setItemDelegate(new GridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    connect(&m_model, &QAbstractItemModel::modelReset, this,
            [this] { followDataset(dataset() ? dataset()->currentRow() : -1); });
}

void DbGrid::setDataset(db::Dataset* dataset)
{
    if (m_currentConnection)
        disconnect(m_currentConnection);
    m_model.setDataset(dataset);
    if (dataset) {
        m_currentConnection = connect(dataset, &db::Dataset::currentChanged, this, &DbGrid::followDataset);
    }
    applyColumns();
    followDataset(dataset ? dataset->currentRow() : -1);
}

void DbGrid::setColumns(const QList<GridColumn>& columns)
{
    m_model.setColumns(columns);
    applyColumns();
}

GridColumn& DbGrid::column(int index)
{
    return const_cast<GridColumn&>(m_model.columns()[index]);
}

int DbGrid::columnOfField(const QString& field) const
{
    const auto& cols = m_model.columns();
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
    emit m_model.headerDataChanged(Qt::Horizontal, 0, qMax(0, int(cols.size()) - 1));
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
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
}

void DbGrid::setIndicator(bool on)
{
    m_model.setIndicator(on);
    verticalHeader()->setVisible(on);
    if (on)
        verticalHeader()->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("▶")) + 10);
}

void DbGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor == m_editor)
        m_editor = nullptr;
    QTableView::closeEditor(editor, hint);
}

void DbGrid::moveToNextCell(bool forward)
{
    const QModelIndex next = moveCursor(forward ? MoveNext : MovePrevious, Qt::NoModifier);
    if (next.isValid())
        setCurrentIndex(next);
}

void DbGrid::commitEditor()
{
    QWidget* editor = m_editor;
    if (!editor)
        return;
    m_editor = nullptr;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

CellStyle DbGrid::cellStyle(int row, int column) const
{
    const GridColumn& def = m_model.columns()[column];
    CellStyle style;
    style.font = font();
    style.font.setBold(def.bold);
    style.textColor = def.textColor;
    style.background = def.color;
    if (onDrawColumnCell) {
        CellInfo info;
        info.row = row;
        info.column = column;
        info.def = &def;
        info.value = m_model.rawValue(row, column);
        const QModelIndex idx = m_model.index(row, column);
        info.selected = selectionModel() && selectionModel()->isSelected(idx) && idx == currentIndex();
        onDrawColumnCell(info, style);
    }
    return style;
}

void DbGrid::followDataset(int viewRow)
{
    if (m_syncing)
        return;
    m_syncing = true;
    if (viewRow >= 0 && viewRow < m_model.rowCount()) {
        int column = currentIndex().isValid() ? currentIndex().column() : std::min(m_column, m_model.columnCount() - 1);
        while (column < m_model.columnCount() - 1 && isColumnHidden(column))
            ++column;
        const QModelIndex idx = m_model.index(viewRow, std::max(column, 0));
        setCurrentIndex(idx);
        scrollTo(idx);
    } else {
        setCurrentIndex(QModelIndex());
    }
    m_syncing = false;
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        m_column = current.column();
    if (m_syncing || !current.isValid() || !dataset())
        return;
    // The row first: moving off a row stores or drops what was typed into it. The dataset may
    // read its rows anew meanwhile; the grid then follows the row it is on.
    if (current.row() != dataset()->currentRow()) {
        m_syncing = true;
        guarded([&] { dataset()->setCurrentRow(current.row()); });
        m_syncing = false;
        if (!currentIndex().isValid() || currentIndex().row() != dataset()->currentRow())
            followDataset(dataset()->currentRow());
    }
    if (previous.isValid() && current.column() != previous.column())
        emit currentColumnChanged(previous.column(), current.column());
}

bool DbGrid::canAppend() const
{
    const db::Dataset* data = dataset();
    return !m_readOnly && data && data->active() && !data->updateTable().isEmpty()
           && data->state() != db::Dataset::State::Insert;
}

void DbGrid::keyPressEvent(QKeyEvent* event)
{
    const bool onLastRow = m_model.rowCount() == 0 || currentIndex().row() == m_model.rowCount() - 1;
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && onLastRow && canAppend()) {
        guarded([this] { dataset()->append(); });
        return;
    }
    QTableView::keyPressEvent(event);
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (indexAt(event->position().toPoint()).isValid())
        emit recordDoubleClicked();
}

}  // namespace ui
