/*
 * Presents a dataset's visible rows as a flat table for a grid view. The grid columns map to
 * dataset fields through m_fieldColumns, which remap rebuilds whenever the dataset, its rows or
 * the columns change; display goes through db::displayText with each column's mask. Dataset
 * signals drive model resets, row refreshes and the current-row marker in the vertical header, and
 * setData writes an edited cell into the dataset's current row.
 */
#include "DatasetModel.h"

#include "Guard.h"
#include "Messages.h"
#include "platform/data/DbError.h"
#include "platform/data/Values.h"

#include <QFont>

namespace ui {

void DatasetModel::setDataset(db::Dataset* dataset)
{
    beginResetModel();
    // Disconnected first, so the old dataset's signals no longer reach this model.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (m_dataset) {
        // Opening or reloading can change the fields, so the field positions are looked up again.
        auto reset = [this] {
            beginResetModel();
            remap();
            endResetModel();
        };
        connect(m_dataset, &db::Dataset::rowsReset, this, reset);
        connect(m_dataset, &db::Dataset::opened, this, reset);
        connect(m_dataset, &db::Dataset::rowChanged, this, [this](int row) {
            // Rows outside the model are ignored, but the marker is still refreshed.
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
    // The whole vertical header is refreshed, as the row that lost the marker is not tracked.
    if (m_indicator && rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

GridColumn titledColumn(const char* field, const char* title, int width, Qt::Alignment alignment)
{
    GridColumn c;
    c.field = QString::fromUtf8(field);
    c.title = QString::fromUtf8(title);
    c.width = width;
    c.alignment = alignment;
    c.titleAlignment = Qt::AlignHCenter;
    c.titleBold = true;
    return c;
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
    // A closed dataset shows no rows; a child index never has any, as the model is flat.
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
    return db::displayText(rawValue(row, column), m_columns[column].displayFormat);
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
        // Cells are always centred vertically.
        return QVariant::fromValue(def.alignment | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // Only the current row's header has text, and only while the indicator is on.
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
        // An invalid colour returns no value, so the view keeps its own.
        return def.titleColor.isValid() ? QVariant(def.titleColor) : QVariant();
    default:
        return QVariant();
    }
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A cell is editable only when the model allows editing, the column is writable, it maps to a
    // field and the dataset names a table to update.
    if (m_editable && !m_columns[index.column()].readOnly && fieldColumn(index.column()) >= 0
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
    // Unchanged text is ignored, so opening a cell in the editor does not put the row into edit.
    if (displayText(index.row(), index.column()) == value.toString())
        return false;
    return guarded([&] {
        // The edited row becomes the current one; a row already in insert or edit keeps that
        // state.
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

}  // namespace ui
