#pragma once

#include "platform/data/Dataset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QTableView>
#include <functional>

namespace ui {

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

// What the draw hook may change in a cell before it is painted.
struct CellStyle {
    QFont font;
    QColor textColor;
    QColor background;
};

struct CellInfo {
    int row = -1;            // view row of the dataset, 0-based
    int column = -1;         // index into the grid's columns
    const GridColumn* def = nullptr;
    QVariant value;
    bool selected = false;   // drawn in the highlight colours
};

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

// A table view over a dataset. Selection and the dataset's current row stay one.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const { return m_model.dataset(); }

    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_model.columns(); }
    GridColumn& column(int index);          // change, then applyColumns()
    int columnOfField(const QString& field) const;
    void applyColumns();

    void setRowSelect(bool on);
    // An editable grid edits the dataset's rows in place: a cell typed into puts the row into
    // editing, and Down on the last row (or in an empty grid) starts a new row at the end,
    // which moving away from it unchanged takes back. A value that does not fit its field is
    // refused with a message naming the column.
    void setReadOnly(bool on);
    bool isReadOnly() const { return m_readOnly; }
    // The row header as the indicator of the current row and its state.
    void setIndicator(bool on);
    // Enter and Esc in a cell editor keep what was typed and then reach the window, which
    // presses its default or cancel button (else the editor takes them: Esc drops the text).
    void setEditorKeysReachWindow(bool on) { m_editorKeysReachWindow = on; }
    bool editorKeysReachWindow() const { return m_editorKeysReachWindow; }

    // The open cell editor, if any; committing writes its text into the dataset and closes it.
    QWidget* cellEditor() const { return m_editor; }
    void commitEditor();

    // Hook called for every cell before it is painted.
    std::function<void(const CellInfo&, CellStyle&)> onDrawColumnCell;

    DatasetModel& model() { return m_model; }
    QString cellText(int row, int column) const { return m_model.displayText(row, column); }
    // The style a cell is painted with (what the draw hook made of it).
    CellStyle cellStyle(int row, int column) const;

signals:
    void recordDoubleClicked();
    void currentColumnChanged(int oldColumn, int newColumn);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class GridDelegate;
    void moveToNextCell(bool forward);
    void followDataset(int viewRow);
    bool canAppend() const;

    DatasetModel m_model;
    bool m_readOnly = true;
    bool m_syncing = false;
    bool m_editorKeysReachWindow = false;
    int m_column = 0;  // the current column, kept while the rows are read anew
    QPointer<QWidget> m_editor;
    QMetaObject::Connection m_currentConnection;
};

}  // namespace ui
