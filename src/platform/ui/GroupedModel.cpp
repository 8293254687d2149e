/*
 * Proxy that interleaves a header row and a footer row around each run of consecutive source rows
 * sharing a value in the group column. regroup rebuilds three tables: m_rows (one entry per proxy
 * row), m_groups (the header position and source range of each group) and m_rowOfSource (the
 * inverse mapping). Any structural change of the source becomes a full model reset, run through
 * the beginRegroup/endRegroup pair. Value changes are forwarded row by row and refresh the
 * affected footers, whose sums are computed on demand from the source.
 */
#include "GroupedModel.h"

#include "platform/data/Values.h"

namespace ui {

namespace {

// Matches the field case-insensitively against the dataset's columns. Returns -1 for no model, an
// empty field or no match, and -1 turns grouping off.
int columnOfField(const DatasetModel* model, const QString& field)
{
    if (!model || field.isEmpty())
        return -1;
    const QList<GridColumn>& columns = model->columns();
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}  // namespace

void GroupedModel::setDatasetModel(DatasetModel* source)
{
    setSourceModel(source);
}

void GroupedModel::setSourceModel(QAbstractItemModel* source)
{
    // The reset spans the disconnect, the swap and the regroup, so views never read the tables
    // while they are stale.
    beginResetModel();
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    // A model that is not a DatasetModel yields null, and the proxy then has no rows and no
    // columns.
    m_source = qobject_cast<DatasetModel*>(source);
    QAbstractProxyModel::setSourceModel(m_source);
    if (m_source) {
        // Whatever moves the source's rows or columns regroups the whole; the datasets read
        // their rows anew as a whole anyway.
        connect(m_source, &QAbstractItemModel::modelAboutToBeReset, this, &GroupedModel::beginRegroup);
        connect(m_source, &QAbstractItemModel::modelReset, this, &GroupedModel::endRegroup);
        connect(m_source, &QAbstractItemModel::layoutAboutToBeChanged, this, &GroupedModel::beginRegroup);
        connect(m_source, &QAbstractItemModel::layoutChanged, this, &GroupedModel::endRegroup);
        connect(m_source, &QAbstractItemModel::rowsAboutToBeInserted, this, &GroupedModel::beginRegroup);
        connect(m_source, &QAbstractItemModel::rowsInserted, this, &GroupedModel::endRegroup);
        connect(m_source, &QAbstractItemModel::rowsAboutToBeRemoved, this, &GroupedModel::beginRegroup);
        connect(m_source, &QAbstractItemModel::rowsRemoved, this, &GroupedModel::endRegroup);
        connect(m_source, &QAbstractItemModel::rowsAboutToBeMoved, this, &GroupedModel::beginRegroup);
        connect(m_source, &QAbstractItemModel::rowsMoved, this, &GroupedModel::endRegroup);
        connect(m_source, &QAbstractItemModel::columnsAboutToBeInserted, this, &GroupedModel::beginRegroup);
        connect(m_source, &QAbstractItemModel::columnsInserted, this, &GroupedModel::endRegroup);
        connect(m_source, &QAbstractItemModel::columnsAboutToBeRemoved, this, &GroupedModel::beginRegroup);
        connect(m_source, &QAbstractItemModel::columnsRemoved, this, &GroupedModel::endRegroup);
        connect(m_source, &QAbstractItemModel::dataChanged, this, &GroupedModel::sourceDataChanged);
        connect(m_source, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation orientation, int first, int last) {
                    // Horizontal sections line up with the source's and are forwarded as they are.
                    // A vertical section moves once headers and footers are inserted, so the whole
                    // vertical range is signalled.
                    if (orientation == Qt::Horizontal)
                        emit headerDataChanged(orientation, first, last);
                    else if (!m_rows.empty())
                        emit headerDataChanged(orientation, 0, rowCount() - 1);
                });
    }
    regroup();
    endResetModel();
}

void GroupedModel::setGroupField(const QString& field)
{
    beginResetModel();
    m_groupField = field;
    regroup();
    endResetModel();
}

int GroupedModel::groupColumn() const
{
    return columnOfField(m_source, m_groupField);
}

void GroupedModel::setFooter(const QList<GroupFooterCell>& cells)
{
    // Footers are refreshed in place without a reset. A footer's row is headerRow + sourceRows +
    // 1; for a header at row 4 with 2 rows, the footer is at row 7.
    m_footer = cells;
    for (const Group& group : m_groups) {
        const int footer = group.headerRow + group.sourceRows + 1;
        emit dataChanged(index(footer, 0), index(footer, columnCount() - 1));
    }
}

void GroupedModel::beginRegroup()
{
    // Keeps a begin from nesting another reset when the source sends a second about-to signal
    // before its matching done signal.
    if (m_resetting)
        return;
    m_resetting = true;
    beginResetModel();
}

void GroupedModel::endRegroup()
{
    // A done signal without a prior begin is ignored, so endResetModel is never called without a
    // matching beginResetModel.
    if (!m_resetting)
        return;
    regroup();
    m_resetting = false;
    endResetModel();
}

bool GroupedModel::sameGroup(int a, int b) const
{
    // The column is looked up by name on every call.
    const int column = groupColumn();
    const QVariant x = m_source->rawValue(a, column);
    const QVariant y = m_source->rawValue(b, column);
    const bool xNull = db::isNullValue(x);
    const bool yNull = db::isNullValue(y);
    // Two nulls share a group; a null never shares a group with a value.
    if (xNull || yNull)
        return xNull == yNull;
    return db::compareValues(x, y) == 0;
}

void GroupedModel::regroup()
{
    // Worked example: source values A, A, B give the rows Header0, Rec0, Rec1, Footer0, Header1,
    // Rec2, Footer1. m_groups becomes {0,0,2} and {4,2,1}, and m_rowOfSource becomes [1,2,5].
    // Without a group column each row maps one to one and carries group -1. An empty source gives
    // no rows at all.
    m_rows.clear();
    m_groups.clear();
    m_rowOfSource.clear();
    if (!m_source)
        return;
    const int sourceRows = m_source->rowCount();
    m_rowOfSource.assign(sourceRows, -1);
    const bool grouped = groupColumn() >= 0;
    for (int r = 0; r < sourceRows; ++r) {
        if (grouped && (r == 0 || !sameGroup(r - 1, r))) {
            // Closes the previous group before the next header is added.
            if (r > 0)
                m_rows.push_back({RowKind::Footer, int(m_groups.size()) - 1, -1});
            m_groups.push_back({int(m_rows.size()), r, 0});
            m_rows.push_back({RowKind::Header, int(m_groups.size()) - 1, -1});
        }
        if (grouped)
            ++m_groups.back().sourceRows;
        m_rowOfSource[r] = int(m_rows.size());
        m_rows.push_back({RowKind::Record, grouped ? int(m_groups.size()) - 1 : -1, r});
    }
    // Closes the last group. With no groups there is no footer to add.
    if (!m_groups.empty())
        m_rows.push_back({RowKind::Footer, int(m_groups.size()) - 1, -1});
}

void GroupedModel::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    const int column = groupColumn();
    // If the changed range covers the group column, a row may have moved between groups, so the
    // whole model is reset.
    if (column >= topLeft.column() && column <= bottomRight.column()) {
        // A row may have left its group: the groups are made again.
        beginRegroup();
        endRegroup();
        return;
    }
    // The rows as they stand here (one group's rows are consecutive), and the footers of their
    // groups, whose sums may have changed.
    for (int r = topLeft.row(); r <= bottomRight.row() && r < int(m_rowOfSource.size()); ++r) {
        const int row = m_rowOfSource[r];
        emit dataChanged(index(row, topLeft.column()), index(row, bottomRight.column()), roles);
    }
    int lastFooter = -1;
    for (int r = topLeft.row(); r <= bottomRight.row() && r < int(m_rowOfSource.size()); ++r) {
        const int group = m_rows[m_rowOfSource[r]].group;
        if (group < 0)
            continue;
        const int footer = m_groups[group].headerRow + m_groups[group].sourceRows + 1;
        // A group's source rows are consecutive and walked in order, so comparing with the last
        // footer sends each footer only once.
        if (footer != lastFooter)
            emit dataChanged(index(footer, 0), index(footer, columnCount() - 1));
        lastFooter = footer;
    }
}

GroupedModel::RowKind GroupedModel::rowKind(int row) const
{
    // Rows out of range report Record, so callers need no bounds check of their own.
    return row >= 0 && row < int(m_rows.size()) ? m_rows[row].kind : RowKind::Record;
}

int GroupedModel::groupOfRow(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[row].group : -1;
}

int GroupedModel::sourceRowOf(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[row].sourceRow : -1;
}

int GroupedModel::rowOfSourceRow(int sourceRow) const
{
    return sourceRow >= 0 && sourceRow < int(m_rowOfSource.size()) ? m_rowOfSource[sourceRow] : -1;
}

double GroupedModel::groupSum(int group, int column) const
{
    if (!m_source || group < 0 || group >= int(m_groups.size()))
        return 0;
    double sum = 0;
    const Group& g = m_groups[group];
    // Adds each value through db::toFloat over the group's source range. An unknown group sums to
    // 0.
    for (int r = g.firstSourceRow; r < g.firstSourceRow + g.sourceRows; ++r)
        sum += db::toFloat(m_source->rawValue(r, column));
    return sum;
}

QString GroupedModel::footerText(int group, int column) const
{
    const QList<GridColumn>& columns = m_source->columns();
    for (const GroupFooterCell& cell : m_footer) {
        // The first cell whose field matches the column decides. Duplicate cells for the same
        // field are never reached, and a column with no cell shows nothing.
        if (cell.field.compare(columns[column].field, Qt::CaseInsensitive) != 0)
            continue;
        if (!cell.sum)
            return cell.text;
        // The sum is formatted with the column's own display format.
        return db::displayText(QVariant(groupSum(group, column)), columns[column].displayFormat);
    }
    return QString();
}

QModelIndex GroupedModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!m_source || !proxyIndex.isValid() || proxyIndex.model() != this)
        return QModelIndex();
    const int sourceRow = sourceRowOf(proxyIndex.row());
    // Header and footer rows map to an invalid source index.
    return sourceRow < 0 ? QModelIndex() : m_source->index(sourceRow, proxyIndex.column());
}

QModelIndex GroupedModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!m_source || !sourceIndex.isValid() || sourceIndex.model() != m_source)
        return QModelIndex();
    const int row = rowOfSourceRow(sourceIndex.row());
    return row < 0 ? QModelIndex() : index(row, sourceIndex.column());
}

QModelIndex GroupedModel::index(int row, int column, const QModelIndex& parent) const
{
    // The model is flat, so any valid parent yields no index.
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex GroupedModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int GroupedModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GroupedModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_source ? 0 : m_source->columnCount();
}

QVariant GroupedModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_source || index.row() >= rowCount())
        return QVariant();
    const Row& row = m_rows[index.row()];
    switch (row.kind) {
    case RowKind::Record:
        return m_source->data(m_source->index(row.sourceRow, index.column()), role);
    case RowKind::Header:
        // Only the group column of a header shows anything: the display text of the group's first
        // source row.
        if (role == Qt::DisplayRole && index.column() == groupColumn())
            return m_source->displayText(m_groups[row.group].firstSourceRow, index.column());
        return QVariant();
    case RowKind::Footer:
        if (role == Qt::DisplayRole)
            return footerText(row.group, index.column());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(m_source->columns()[index.column()].alignment | Qt::AlignVCenter);
        return QVariant();
    }
    return QVariant();
}

QVariant GroupedModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_source)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return m_source->headerData(section, orientation, role);
    const int sourceRow = sourceRowOf(section);
    // Vertical headers of header and footer rows are empty; record rows show their source row's
    // header.
    return sourceRow < 0 ? QVariant() : m_source->headerData(sourceRow, orientation, role);
}

Qt::ItemFlags GroupedModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !m_source)
        return Qt::NoItemFlags;
    const int sourceRow = sourceRowOf(index.row());
    // Enabled but not selectable or editable, so views never select a header or footer row.
    if (sourceRow < 0)
        return Qt::ItemIsEnabled;  // a header or footer: shown, never chosen
    return m_source->flags(m_source->index(sourceRow, index.column()));
}

bool GroupedModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const QModelIndex source = mapToSource(index);
    // Header and footer rows map to no source index, so edits to them are refused.
    return source.isValid() && m_source->setData(source, value, role);
}

}  // namespace ui
