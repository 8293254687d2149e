#pragma once

#include "platform/data/Dataset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>

namespace ui {

// A column of a grid over a dataset: the field it shows and how.
struct GridColumn {
    QString field{};
    QString title{};
    int width = 64;
    Qt::Alignment alignment = Qt::AlignLeft;
    Qt::Alignment titleAlignment = Qt::AlignLeft;
    bool titleBold = false;
    bool visible = true;
    bool readOnly = false;
    // Given an initializer each, so that a column can name only the members it sets.
    QString displayFormat{};  // "#0.00#" for numbers
    QColor color{};           // background of the cells; invalid: the grid's own
    QColor textColor{};       // invalid: the normal text colour
    QColor titleColor{};      // invalid: the normal text colour
    bool bold = false;
};

// A column titled in bold and centred, as most grids of the program title theirs.
GridColumn titledColumn(const char* field, const char* title, int width, Qt::Alignment alignment = Qt::AlignLeft);

// The rows of a dataset as a table model for a grid: the grid's columns, each a field of the
// dataset shown through its display mask; editable cells write back into the dataset's row.
// Grouped grids put a proxy model between this model and the view.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const { return m_dataset; }
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    void setEditable(bool editable) { m_editable = editable; }
    // The row header marks the current row: "▶" browsing, "I" edited, "*" a new row.
    void setIndicator(bool on);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    QString displayText(int row, int column) const;
    QVariant rawValue(int row, int column) const;

private:
    int fieldColumn(int column) const;
    void remap();

    void indicatorChanged();

    QPointer<db::Dataset> m_dataset;
    QList<GridColumn> m_columns;
    QVector<int> m_fieldColumns;
    bool m_editable = false;
    bool m_indicator = false;
};

}  // namespace ui
