#pragma once

#include "DatasetModel.h"

#include <QAbstractProxyModel>
#include <QPointer>
#include <vector>

namespace ui {

// A cell of a group's footer row: a fixed text, or the sum of the group's values in the column.
struct GroupFooterCell {
    QString field{};
    QString text{};
    bool sum = false;
};

// The rows of a grid's dataset model in groups of one level: consecutive rows with the same
// value in the group column (which the grid usually does not show) form a group, shown as a
// header row holding that value in the group column, the group's rows, and a footer row with
// fixed texts and sums. The dataset is expected in group order. Header and footer rows map to
// no row of the dataset.
class GroupedModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    enum class RowKind { Header, Record, Footer };

    explicit GroupedModel(QObject* parent = nullptr) : QAbstractProxyModel(parent) {}

    // The model's source, a grid's dataset model (any other model leaves it without one).
    void setDatasetModel(DatasetModel* source);
    void setSourceModel(QAbstractItemModel* source) override;
    DatasetModel* datasetModel() const { return m_source; }

    void setGroupField(const QString& field);
    const QString& groupField() const { return m_groupField; }
    int groupColumn() const;
    void setFooter(const QList<GroupFooterCell>& cells);

    RowKind rowKind(int row) const;
    // The group a row belongs to (0-based), -1 outside the rows.
    int groupOfRow(int row) const;
    int groupCount() const { return int(m_groups.size()); }
    // The row of the source (the dataset's view row) shown at a row of this model, -1 for a
    // header or footer row; and the way back.
    int sourceRowOf(int row) const;
    int rowOfSourceRow(int sourceRow) const;
    // The sum of the group's values in a column (empty values count 0).
    double groupSum(int group, int column) const;

    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    struct Row {
        RowKind kind;
        int group;
        int sourceRow;  // -1 for a header or footer
    };
    struct Group {
        int headerRow;
        int firstSourceRow;
        int sourceRows;
    };

    void beginRegroup();
    void endRegroup();
    void regroup();
    bool sameGroup(int sourceRowA, int sourceRowB) const;
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    QString footerText(int group, int column) const;

    QPointer<DatasetModel> m_source;
    QString m_groupField;
    QList<GroupFooterCell> m_footer;
    std::vector<Row> m_rows;
    std::vector<Group> m_groups;
    std::vector<int> m_rowOfSource;
    bool m_resetting = false;
};

}  // namespace ui
