#pragma once

#include "Filter.h"
#include "Values.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>
#include <vector>

class QSqlQuery;

namespace db {

class Connection;
class Dataset;

// A field of the dataset's current row, by column.
class Field {
public:
    Field(Dataset* dataset, int column) : m_dataset(dataset), m_column(column) {}

    QString fieldName() const;
    FieldType dataType() const;

    QVariant asVariant() const;
    QString asString() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    bool isNull() const;

    // Only while the dataset edits or inserts a row.
    void setValue(const QVariant& value) const;
    void clear() const;

private:
    Dataset* m_dataset;
    int m_column;
};

// A static snapshot of a result: fetched whole on open, read freely, refreshed by reopening.
// Rows are seen through a client-side filter and sort; record numbers are 1-based in that view.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit Dataset(Connection& connection, QObject* parent = nullptr);

    Connection& connection() const { return m_connection; }

    // Runs the statement and fetches its whole result; the first row is current.
    void open();
    void close();
    bool active() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    // Fetches the rows again, keeping filter, sort and, where it can, the current row.
    void refresh();
    // Closes and opens again, then moves to a remembered record number (clamped to the rows
    // there are; left on the first row when the number is not positive).
    void reopenAt(int recNo);
    // Fetches the rows again in place, for a view that keeps itself current while others write:
    // filter and sort stay, the current row stays the same row (found again by its key, else the
    // same record number, clamped) and views see one reset of the rows, no closing in between.
    // Refused (a DbError) while a row is edited or inserted: what is typed is never stored or
    // dropped by it. A statement that fails leaves the rows as they were.
    void reread();
    // The fields that tell a row from the others, by which reread finds the current row again:
    // by default the update key, else "id" when the rows have one.
    void setRowKey(const QStringList& fields) { m_rowKey = fields; }

    int fieldCount() const { return int(m_columns.size()); }
    QString fieldName(int column) const { return m_columns.at(column).name; }
    FieldType fieldType(int column) const { return m_columns.at(column).type; }
    int fieldIndex(const QString& name) const;
    Field field(const QString& name);  // throws DbError for an unknown field
    Field fieldByIndex(int column) { return Field(this, column); }

    int recordCount() const { return int(m_view.size()); }
    bool isEmpty() const { return m_view.empty(); }
    // 1-based number of the current row in the view; -1 when there is none or a new row is
    // being inserted.
    int recNo() const;
    void setRecNo(int recNo);  // clamped into the view
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool locate(const QString& fieldName, const QVariant& value, bool caseInsensitive = false,
                bool partialKey = false);

    void setFilter(const QString& text);  // throws DbError when it is filtered and malformed
    const QString& filter() const { return m_filterText; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }
    void setSort(const QString& text);  // "field [ASC|DESC], ..."
    const QString& sort() const { return m_sortText; }

    // Row editing, written back to one table by its key column.
    void setUpdateTable(const QString& table, const QString& keyField = QStringLiteral("id"));
    const QString& updateTable() const { return m_updateTable; }
    void append();
    void edit();
    void post();
    void cancel();
    void remove();
    bool modified() const { return !m_modifiedColumns.isEmpty(); }
    // The least value a number field takes (a price, a norm): less is refused as a value that
    // does not fit the field, with that least value in the message.
    void setMinimum(const QString& fieldName, double minimum);
    // Runs at the start of every post, while the row is still being edited or inserted, so
    // that fields the user does not type (the owner of a new row) can be set on every path
    // that stores it.
    void setBeforePost(std::function<void()> hook) { m_beforePost = std::move(hook); }

    // What views read: rows of the view, 0-based; the insert row, while there is one, is the
    // last row.
    int viewRowCount() const;
    QVariant valueAt(int viewRow, int column) const;
    int currentRow() const;
    void setCurrentRow(int viewRow);

signals:
    void opened();
    void closed();
    void rowsReset();           // rows or their order changed as a whole
    void currentChanged(int viewRow);
    void rowChanged(int viewRow);

protected:
    struct Column {
        QString name;
        FieldType type = FieldType::Unknown;
    };

    // Runs the dataset's statement on a query made for a snapshot, ready to be fetched.
    virtual void runStatement(QSqlQuery& query) = 0;

    // Replaces the snapshot with the rows of an executed query and shows the first row.
    void loadSnapshot(QSqlQuery& query);
    void ensureBrowse(const char* what) const;

    friend class Field;
    QVariant currentValue(int column) const;
    void setBufferValue(int column, const QVariant& value);

private:
    struct Snapshot {
        QVector<Column> columns;
        std::vector<QVector<QVariant>> rows;
    };
    // The whole result of an executed query.
    static Snapshot fetch(QSqlQuery& query);
    // The values of the row key of a view row; empty without a key.
    QVariantList rowKeyAt(const QList<int>& keyColumns, int viewRow) const;
    QList<int> rowKeyColumns() const;
    void rebuildView(bool keepCurrent);
    void moveTo(int viewRow);
    std::optional<FilterExpression> compileFilter(const QString& text) const;
    QVariant keyOfCurrent() const;
    struct Returned {
        QStringList names;
        std::vector<QVariant> values;
    };
    Returned writeBack(const QString& sql, const QVariantList& values, bool expectRow);
    [[noreturn]] void throwRowChangedMeanwhile(const QVariant& key);
    // Takes the current row out of the snapshot (deleted here or by another user).
    void dropCurrentRow();
    void storeReturned(int row, const Returned& returned);

    Connection& m_connection;
    State m_state = State::Inactive;
    QVector<Column> m_columns;
    std::vector<QVector<QVariant>> m_rows;
    std::vector<int> m_view;  // indexes into m_rows
    int m_cur = -1;           // index into m_view
    bool m_eof = true;
    bool m_bof = true;

    QString m_filterText;
    bool m_filtered = false;
    std::optional<FilterExpression> m_filterExpr;
    QString m_sortText;
    QStringList m_rowKey;

    QString m_updateTable;
    QString m_keyField;
    QVector<QVariant> m_buffer;
    QSet<int> m_modifiedColumns;
    int m_curBeforeInsert = -1;
    std::function<void()> m_beforePost;
    QHash<QString, double> m_minimums;  // by field name in lower case
};

}  // namespace db
