/*
 * Runs a select once, forward only, takes its column names from the result, and reads each row
 * through fetchRowAsText() with the character limit.
 */
#include "TextCursor.h"

#include "Connection.h"
#include "DriverError.h"

#include <QSqlRecord>

namespace db {

TextCursor::TextCursor(Connection& connection, const QString& sql, qsizetype maxChars)
    : m_query(connection.database()), m_maxChars(maxChars)
{
    // Must be set before exec() for Qt to use it.
    m_query.setForwardOnly(true);
    if (!m_query.exec(sql))
        raiseErrorOf(m_query);
    const QSqlRecord record = m_query.record();
    for (int i = 0; i < record.count(); ++i)
        m_columns << record.fieldName(i);
}

int TextCursor::columnIndex(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TextCursor::next()
{
    return fetchRowAsText(m_query, m_row, m_maxChars);
}

}  // namespace db
