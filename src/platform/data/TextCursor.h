#pragma once

#include "BlockFetch.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVector>

namespace db {

class Connection;

// A select read row by row with every value as the driver writes it in text, for data that is
// to be judged before it is taken (an import): nothing is converted on the way, so a value that
// does not fit its column's declared type is seen as it is.
class TextCursor {
public:
    // Runs the select; throws DbError. Texts are kept up to maxChars characters, their whole
    // length counted.
    TextCursor(Connection& connection, const QString& sql, qsizetype maxChars);

    // The columns as the source names them.
    const QStringList& columnNames() const { return m_columns; }
    int columnIndex(const QString& name) const;  // without regard to case; -1 when there is none

    // Moves to the next row; false at the end. Throws DbError when the row cannot be fetched.
    bool next();
    const QVector<TextValue>& row() const { return m_row; }

private:
    QSqlQuery m_query;
    QStringList m_columns;
    QVector<TextValue> m_row;
    qsizetype m_maxChars;
};

}  // namespace db
