#pragma once

#include "LegacyValues.h"
#include "platform/data/BlockFetch.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

// The legacy rows the import leaves out: each with its table, its id (or its number in a table
// without ids), the reason and every column as the legacy source holds it.
class RefusedRows {
public:
    // A legacy table with its columns as the source names them; its rows are named by id or, for
    // a table without ids, by number ("№3").
    void addTable(const QString& table, const QStringList& columns, bool namedById);
    void add(const QString& table, const QString& rowName, const Refusal& reason, QVector<db::TextValue> values);

    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    // One line per table and kind of fault, in the order they were met: the count and the first
    // rows ("smena — SMENA: больше 4: 2 (id 103, 104)").
    QStringList summary() const;

    // Writes the rows into a new workbook through the spreadsheet operations, one block per
    // table: a bold head "Таблица", "Причина" and the legacy columns, then a line per row with
    // its values as text. The workbook is written into the spreadsheets' folder and opened as
    // every export is. Gives the file, or an empty text when it could not be written (the user
    // has been told). progress is told the rows written now and then.
    QString writeWorkbook(const std::function<void(int done)>& progress) const;

private:
    struct Table {
        QString name;
        QStringList columns;
        bool namedById;
    };
    struct Row {
        int table;
        QString name;
        Refusal reason;
        QVector<db::TextValue> values;
    };
    int tableIndex(const QString& table) const;

    QList<Table> m_tables;
    QList<Row> m_rows;
};
