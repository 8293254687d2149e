/*
 * Keeps refused legacy rows in memory and reports them in two ways. Tables are registered by name
 * in m_tables, and each row holds the index of its table, so both reports can go table by table.
 * summary groups rows by table and reason kind, in the order each group was first met.
 * writeWorkbook writes one block per registered table through the Excel* calls, and cellText fits
 * each legacy value into a spreadsheet cell.
 */
#include "RefusedRows.h"

#include "base/Excel.h"

#include <QHash>

namespace {

// Names listed per summary line: a kind met seven times lists five names, then ", …".
constexpr int kFirstRowsShown = 5;
constexpr int kRowsBetweenReports = 500;
// A cell of a spreadsheet holds at most this many characters.
constexpr qsizetype kCellChars = 32767;

// A value is written unchanged only when the reader kept it whole (length not above the text kept)
// and it fits a cell; otherwise what fits goes before a tail with the full length. For example, a
// value of 10000 characters of which 2000 were kept shows those 2000 and then "… (всего 10000
// знаков)".
QString cellText(const db::TextValue& value)
{
    if (!value.error.isEmpty())
        return QStringLiteral("(не прочитано: %1)").arg(value.error);
    if (value.length <= value.text.size() && value.text.size() <= kCellChars)
        return value.text;
    const QString tail = QStringLiteral("… (всего %1 знаков)").arg(value.length);
    return value.text.left(kCellChars - tail.size()) + tail;
}

}  // namespace

void RefusedRows::addTable(const QString& table, const QStringList& columns, bool namedById)
{
    // A table registered twice keeps its first columns and naming.
    if (tableIndex(table) < 0)
        m_tables.append({table, columns, namedById});
}

int RefusedRows::tableIndex(const QString& table) const
{
    for (int i = 0; i < m_tables.size(); ++i)
        if (m_tables[i].name == table)
            return i;
    return -1;
}

void RefusedRows::add(const QString& table, const QString& rowName, const Refusal& reason,
                      QVector<db::TextValue> values)
{
    int index = tableIndex(table);
    // A row of an unregistered table registers that table with no columns and named by id; the
    // table is appended, so its index is the last.
    if (index < 0) {
        addTable(table, {}, true);
        index = int(m_tables.size()) - 1;
    }
    m_rows.append({index, rowName, reason, std::move(values)});
}

QStringList RefusedRows::summary() const
{
    struct Group {
        int table;
        QString kind;
        int count = 0;
        QStringList first = {};
    };
    QList<Group> groups;
    QHash<QString, int> found;
    for (const Row& row : m_rows) {
        // The newline joins table index and kind so that one hash lookup finds the group, while
        // groups keeps the groups in the order first met.
        const QString key = QString::number(row.table) + QLatin1Char('\n') + row.reason.kind;
        auto it = found.constFind(key);
        if (it == found.cend()) {
            it = found.insert(key, int(groups.size()));
            groups.append({row.table, row.reason.kind, 0, {}});
        }
        Group& g = groups[*it];
        ++g.count;
        if (g.first.size() < kFirstRowsShown)
            g.first << row.name;
    }
    QStringList lines;
    for (const Group& g : groups) {
        const Table& t = m_tables[g.table];
        const QString more = g.count > g.first.size() ? QStringLiteral(", …") : QString();
        lines << QStringLiteral("%1 — %2: %3 (%4%5%6)")
                     .arg(t.name, g.kind, QString::number(g.count), t.namedById ? QStringLiteral("id ") : QString(),
                          g.first.join(QStringLiteral(", ")), more);
    }
    return lines;
}

QString RefusedRows::writeWorkbook(const std::function<void(int done)>& progress) const
{
    ExcelApp app;
    if (ExcelOpen(app, QString()) == -1)
        return QString();
    // Sheet rows run on across tables; an empty row separates each block from the one before.
    int line = 1;
    int done = 0;
    for (int t = 0; t < m_tables.size(); ++t) {
        // The head is written at a table's first row, so a table without refused rows gets no
        // block.
        bool headWritten = false;
        for (const Row& row : m_rows) {
            if (row.table != t)
                continue;
            const Table& table = m_tables[t];
            if (!headWritten) {
                if (line > 1)
                    ++line;
                const QStringList head =
                    QStringList{QStringLiteral("Таблица"), QStringLiteral("Причина")} + table.columns;
                for (int c = 0; c < head.size(); ++c)
                    if (ExcelWriteCell(app, 1, c + 1, line, head[c], true, c < 2, true) == -1)
                        return QString();
                ++line;
                headWritten = true;
            }
            if (ExcelWriteCell(app, 1, 1, line, table.name, true, true, false) == -1
                || ExcelWriteCell(app, 1, 2, line, row.reason.detail, true, true, false) == -1)
                return QString();
            for (int c = 0; c < row.values.size(); ++c)
                if (ExcelWriteCell(app, 1, c + 3, line, cellText(row.values[c]), true, false, false) == -1)
                    return QString();
            ++line;
            if (++done % kRowsBetweenReports == 0 && progress)
                progress(done);
        }
    }
    ExcelSetVisible(app, true);
    const sheet::Workbook* book = app ? app->activeWorkbook() : nullptr;
    // The file name is given only when the active workbook reports no unsaved changes; otherwise
    // the text is empty.
    return book && !book->modified() ? book->fileName() : QString();
}
