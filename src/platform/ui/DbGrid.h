#pragma once

#include "DatasetModel.h"
#include "GroupedModel.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QTableView>
#include <functional>

namespace ui {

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

    // Groups the rows one level deep by a field the grid usually does not show: each group comes
    // with a header row (the field's value across the row) and a footer row of fixed texts and
    // sums, both bold. The dataset is to come in the group's order. Selection and the dataset's
    // current row stay one; a header or footer row may be current, the dataset then stays where
    // it was.
    void setGrouping(const QString& groupField, const QList<GroupFooterCell>& footer);
    GroupedModel* grouping() const { return m_grouping; }
    // The model the view shows: the dataset model, or the grouping over it.
    QAbstractItemModel* viewModel() const;
    // The view's row of a dataset row and back (-1: none, a group's header or footer row).
    int viewRowOf(int datasetRow) const;
    int datasetRowOf(int viewRow) const;

    // Hook called for every cell before it is painted.
    std::function<void(const CellInfo&, CellStyle&)> onDrawColumnCell;

    DatasetModel& model() { return m_model; }
    // What a cell of a dataset row shows.
    QString cellText(int row, int column) const { return m_model.displayText(row, column); }
    // The style a cell is painted with (what the draw hook made of it). On the selected row the
    // highlight colours stand in for the column's own, not for those the hook gave.
    CellStyle cellStyle(int row, int column) const;
    // The style of any row of the view: a dataset row's cells as above, a group's header and
    // footer rows bold.
    CellStyle viewCellStyle(int viewRow, int column) const;
    // The style of a column's cells before the draw hook.
    CellStyle columnStyle(int column) const;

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
    void followDataset(int datasetRow);
    bool canAppend() const;
    void viewModelAboutToBeReset();
    void viewModelReset();
    void spanGroupHeaders();

    DatasetModel m_model;
    GroupedModel* m_grouping = nullptr;
    bool m_readOnly = true;
    bool m_syncing = false;
    bool m_editorKeysReachWindow = false;
    int m_column = 0;  // the current column, kept while the rows are read anew
    // Where the view was scrolled before its rows were read anew: a list that reads its rows again
    // in place stays where it was.
    QPoint m_scrolledTo;
    QPointer<QWidget> m_editor;
    QMetaObject::Connection m_currentConnection;
};

}  // namespace ui
