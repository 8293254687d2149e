#pragma once

#include "LegacyPairs.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/TextCursor.h"

#include <QList>
#include <QStringList>
#include <optional>

// Reads a legacy table row by row, every value as the legacy source holds it (as text). A value
// the source cannot give stays with its row, marked; where the source cannot give a row at all,
// the table is read again in parts to name the row's id and the column that fails, and the
// reading stops with an ImportFailure saying so.
class LegacyReader {
public:
    // Texts are kept up to what a spreadsheet cell holds; longer ones are counted.
    static constexpr qsizetype kMaxChars = 32767;

    LegacyReader(db::Connection& legacy, const LegacyPair& pair);

    // The legacy table's columns as it names them, and each of the pair's fields' column.
    const QStringList& columns() const { return m_columns; }
    const QList<int>& fieldColumns() const { return m_fieldColumns; }

    // Moves to the next row; false at the end.
    bool next();
    const QVector<db::TextValue>& row() const { return m_cursor->row(); }
    int rowNumber() const { return m_rowsRead; }  // 1-based

private:
    [[noreturn]] void fail(const db::DbError& error);
    QList<qint64> readIds();
    bool readsWhole(const QString& sql);

    db::Connection& m_legacy;
    const LegacyPair& m_pair;
    std::optional<db::TextCursor> m_cursor;
    QStringList m_columns;
    QList<int> m_fieldColumns;
    int m_rowsRead = 0;
};
