/*
 * Wraps one cursor over a legacy table and turns any read error into an ImportFailure that names
 * as much as can be found. The constructor maps each pair field to a column of the result, so
 * fieldColumns lines up with pair.fields, and next() advances and counts rows. Both hand database
 * errors to fail(), which re-reads the table in parts over new cursors on the same connection.
 */
#include "LegacyReader.h"

#include "ImportFailure.h"
#include "LegacyStatements.h"
#include "platform/data/DbError.h"

namespace {

QString tableText(const LegacyPair& pair)
{
    return QStringLiteral("таблица %1 старой базы").arg(pair.source);
}

QString unreadableText(const LegacyPair& pair)
{
    return QStringLiteral("не удалось прочитать таблицу %1 старой базы").arg(pair.source);
}

}  // namespace

LegacyReader::LegacyReader(db::Connection& legacy, const LegacyPair& pair) : m_legacy(legacy), m_pair(pair)
{
    try {
        m_cursor.emplace(legacy, LegacySelectSql(pair), kMaxChars);
    } catch (const db::DbError& e) {
        fail(e);
    }
    // fail() never returns, so the cursor exists from here on.
    m_columns = m_cursor->columnNames();
    for (const LegacyField& f : pair.fields) {
        const int column = m_cursor->columnIndex(f.name);
        if (column < 0)
            throw ImportFailure{unreadableText(pair), QStringLiteral("нет поля %1").arg(f.name)};
        m_fieldColumns << column;
    }
}

bool LegacyReader::next()
{
    try {
        if (!m_cursor->next())
            return false;
    } catch (const db::DbError& e) {
        fail(e);
    }
    ++m_rowsRead;
    return true;
}

bool LegacyReader::readsWhole(const QString& sql)
{
    try {
        db::TextCursor part(m_legacy, sql, kMaxChars);
        while (part.next()) {
        }
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

QList<qint64> LegacyReader::readIds()
{
    QList<qint64> ids;
    db::TextCursor part(m_legacy, LegacyIdsSql(m_pair), kMaxChars);
    while (part.next()) {
        bool ok = false;
        // An id that is not a whole number is skipped and never probed alone.
        const qint64 id = part.row().value(0).text.toLongLong(&ok);
        if (ok)
            ids << id;
    }
    return ids;
}

// The source could not give a row (or the table at all): each column is read alone, and the
// value of a column that fails row by row, the rows not read yet first, until the read that
// fails names the row and the column.
void LegacyReader::fail(const db::DbError& error)
{
    // Pairs that do not keep ids are not probed: after 2 rows read, the failure names record 3.
    if (!m_pair.keepsIds())
        throw ImportFailure{m_rowsRead > 0 ? tableText(m_pair) + QStringLiteral(", запись №%1").arg(m_rowsRead + 1)
                                           : unreadableText(m_pair),
                            error.serverText()};
    QList<qint64> ids;
    try {
        ids = readIds();
    } catch (const db::DbError&) {
        throw ImportFailure{unreadableText(m_pair), error.serverText()};
    }
    QStringList columns = m_columns;
    // This is empty when the first select failed; a select with no rows then gives the names, or
    // else the pair's own fields do.
    if (columns.isEmpty()) {
        try {
            columns = db::TextCursor(m_legacy, LegacyColumnsSql(m_pair), kMaxChars).columnNames();
        } catch (const db::DbError&) {
            for (const LegacyField& f : m_pair.fields)
                columns << f.name;
        }
    }
    for (const QString& column : columns) {
        if (column.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0
            || readsWhole(LegacyColumnSql(m_pair, column)))
            continue;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            // Probing starts at index m_rowsRead and wraps: ids 3, 5, 8, 9 with 2 rows read are
            // tried as 8, 9, 3, 5.
            const qint64 id = ids[(i + m_rowsRead) % ids.size()];
            try {
                db::TextCursor value(m_legacy, LegacyValueSql(m_pair, column, id), kMaxChars);
                while (value.next()) {
                }
            } catch (const db::DbError& e) {
                throw ImportFailure{tableText(m_pair) + QStringLiteral(", запись id=%1, поле %2").arg(id).arg(column),
                                    e.serverText()};
            }
        }
        // The column fails whole yet gives each value alone, or there are no ids, so it is named
        // without a row.
        throw ImportFailure{tableText(m_pair) + QStringLiteral(", поле %1").arg(column), error.serverText()};
    }
    // Every column reads whole, so only the first error is left to report.
    throw ImportFailure{unreadableText(m_pair), error.serverText()};
}
