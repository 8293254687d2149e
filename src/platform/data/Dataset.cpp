/*
 * Loads the whole result of a statement into memory as rows of QVariants, then shows them through
 * a view: a list of row indices shaped by an optional compiled filter and a sort text, with a
 * cursor over it. A Field is only the dataset and a column number, so it always reads what the
 * cursor or the edit buffer holds at call time. Edits go through a buffer: edit() copies the
 * current row and append() makes a row of typed nulls; setBufferValue converts and checks each
 * value, and post() writes the changed columns back with an insert or an update ending in
 * returning *, then stores what the server returned in the cached row. Views follow the signals
 * and read values through viewRowCount and valueAt.
 */
#include "Dataset.h"

#include "BlockFetch.h"
#include "Connection.h"
#include "DbError.h"
#include "DriverError.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace db {

// ---- Field ---------------------------------------------------------------------------------

QString Field::fieldName() const
{
    return m_dataset->fieldName(m_column);
}

FieldType Field::dataType() const
{
    return m_dataset->fieldType(m_column);
}

QVariant Field::asVariant() const
{
    return m_dataset->currentValue(m_column);
}

QString Field::asString() const
{
    return toText(asVariant());
}

int Field::asInteger() const
{
    return int(toLargeInt(asVariant()));
}

qint64 Field::asLargeInt() const
{
    return toLargeInt(asVariant());
}

double Field::asFloat() const
{
    return toFloat(asVariant());
}

QDate Field::asDate() const
{
    return toDate(asVariant());
}

QDateTime Field::asDateTime() const
{
    return toDateTime(asVariant());
}

bool Field::isNull() const
{
    return isNullValue(asVariant());
}

// Goes through setBufferValue, so it throws unless the dataset is in Edit or Insert, and the value
// is first converted to the column's type.
void Field::setValue(const QVariant& value) const
{
    m_dataset->setBufferValue(m_column, value);
}

void Field::clear() const
{
    m_dataset->setBufferValue(m_column, QVariant());
}

// ---- Dataset -------------------------------------------------------------------------------

namespace {

// A null that still carries the column's metatype, so a cleared or new field keeps reporting its
// type. Decimal maps to double because snapshots read numbers with LowPrecisionDouble; any type
// not listed here becomes a null string.
QVariant typedNull(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
        return QVariant(QMetaType(QMetaType::Int));
    case FieldType::LargeInt:
        return QVariant(QMetaType(QMetaType::LongLong));
    case FieldType::Float:
    case FieldType::Decimal:
        return QVariant(QMetaType(QMetaType::Double));
    case FieldType::Date:
        return QVariant(QMetaType(QMetaType::QDate));
    case FieldType::DateTime:
        return QVariant(QMetaType(QMetaType::QDateTime));
    case FieldType::Boolean:
        return QVariant(QMetaType(QMetaType::Bool));
    default:
        return QVariant(QMetaType(QMetaType::QString));
    }
}

// A value given to a field, made into the field's own type. Text typed into a number or date
// field must read as one, or the value is refused.
QVariant convertForField(const QVariant& value, FieldType type, const QString& fieldName)
{
    // Any null input becomes the typed null before conversion is tried, so null is never refused.
    if (isNullValue(value))
        return typedNull(type);
    const bool isText = value.metaType().id() == QMetaType::QString;
    // Only QString values are parsed as text; trimming lets " 42 " read as 42.
    const QString text = isText ? value.toString().trimmed() : QString();
    // The second flag is set for Integer, LargeInt and Boolean, the third for Date and DateTime;
    // the message keeps the value as it was given, untrimmed.
    auto refuse = [&] {
        return ValueError(value.toString(), fieldName,
                          type == FieldType::Integer || type == FieldType::LargeInt || type == FieldType::Boolean,
                          type == FieldType::Date || type == FieldType::DateTime);
    };
    switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Boolean: {
        if (!isText) {
            // A non-text value is refused only if it is a floating value that is NaN or infinite;
            // anything else goes through toLargeInt, and Boolean is stored as a 64-bit integer.
            if (fieldTypeOf(value.metaType()) == FieldType::Float && !std::isfinite(value.toDouble()))
                throw refuse();
            return type == FieldType::Integer ? QVariant(int(toLargeInt(value))) : QVariant(toLargeInt(value));
        }
        // Blank text clears the field instead of being refused.
        if (text.isEmpty())
            return typedNull(type);
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        // Example: "3000000000" parses as a qint64 but exceeds INT_MAX, so it is refused for
        // Integer and accepted for LargeInt and Boolean.
        if (!ok || (type == FieldType::Integer && (n > INT_MAX || n < INT_MIN)))
            throw refuse();
        return type == FieldType::Integer ? QVariant(int(n)) : QVariant(n);
    }
    case FieldType::Float:
    case FieldType::Decimal: {
        if (!isText) {
            if (!std::isfinite(toFloat(value)))
                throw refuse();
            return QVariant(toFloat(value));
        }
        if (text.isEmpty())
            return typedNull(type);
        bool ok = false;
        // A comma becomes a point, so "12,5" reads as 12.5; "1,234.5" becomes "1.234.5" and is
        // refused.
        const double d = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        // "nan" and "inf" read as numbers to the C library; no column of the program holds one.
        if (!ok || !std::isfinite(d))
            throw refuse();
        return QVariant(d);
    }
    case FieldType::Date: {
        // Only blank text clears; any other value, text or not, must give a valid date through
        // toDate.
        if (isText && text.isEmpty())
            return typedNull(type);
        const QDate d = toDate(value);
        if (!d.isValid())
            throw refuse();
        return QVariant(d);
    }
    case FieldType::DateTime: {
        if (isText && text.isEmpty())
            return typedNull(type);
        const QDateTime d = toDateTime(value);
        if (!d.isValid())
            throw refuse();
        return QVariant(d);
    }
    case FieldType::Text:
        // Text fields accept any value, made into text by toText.
        return QVariant(toText(value));
    case FieldType::Unknown:
        break;
    }
    // Unknown types keep the value exactly as given.
    return value;
}

struct SortKey {
    int column;
    bool descending;
};

}  // namespace

Dataset::Dataset(Connection& connection, QObject* parent) : QObject(parent), m_connection(connection) {}

void Dataset::ensureBrowse(const char* what) const
{
    if (m_state == State::Inactive)
        throw DbError(QStringLiteral("Операция \"%1\" невозможна: набор данных закрыт").arg(QLatin1String(what)));
}

// Column names and types come from the query's record. When fetchInBlocks returns false the rows
// are read one at a time instead, and a driver error left after that loop is thrown, so a partial
// result is never kept.
Dataset::Snapshot Dataset::fetch(QSqlQuery& query)
{
    Snapshot snapshot;
    const QSqlRecord record = query.record();
    snapshot.columns.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        snapshot.columns.push_back({record.fieldName(i), fieldTypeOf(record.field(i).metaType())});

    if (!fetchInBlocks(query, snapshot.rows)) {
        const int count = int(snapshot.columns.size());
        while (query.next()) {
            QVector<QVariant> row(count);
            for (int i = 0; i < count; ++i)
                row[i] = query.value(i);
            snapshot.rows.push_back(std::move(row));
        }
        if (query.lastError().isValid())
            throw errorOf(query);
    }
    return snapshot;
}

namespace {

QSqlQuery snapshotQuery(Connection& connection)
{
    // Forward-only because each row is read once; low-precision doubles make numeric and decimal
    // columns arrive as double, matching typedNull.
    QSqlQuery q(connection.database());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    return q;
}

}  // namespace

void Dataset::open()
{
    // Closing first makes a reopen emit closed() and drop the old rows and buffer before the new
    // snapshot replaces them.
    close();
    QSqlQuery q = snapshotQuery(m_connection);
    runStatement(q);
    loadSnapshot(q);
}

void Dataset::loadSnapshot(QSqlQuery& query)
{
    Snapshot snapshot = fetch(query);
    m_columns = std::move(snapshot.columns);
    m_rows = std::move(snapshot.rows);
    m_state = State::Browse;
    m_buffer.clear();
    m_modifiedColumns.clear();
    m_filterExpr.reset();
    // The filter is compiled again because its field indexes are tied to the column layout, which
    // a new statement may change. A bad filter turns filtering off and the snapshot still loads;
    // the error is thrown only after the signals, so views already see an open, unfiltered
    // dataset.
    std::optional<DbError> filterFailure;
    if (m_filtered && !m_filterText.trimmed().isEmpty()) {
        try {
            m_filterExpr = compileFilter(m_filterText);
        } catch (const DbError& e) {
            m_filtered = false;
            filterFailure = e;
        }
    }
    rebuildView(false);
    m_cur = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    emit opened();
    emit rowsReset();
    emit currentChanged(m_cur);
    if (filterFailure)
        throw *filterFailure;
}

void Dataset::close()
{
    // A second close does nothing and sends no signals. The column list is kept, so fieldIndex
    // still answers while closed.
    if (m_state == State::Inactive)
        return;
    m_state = State::Inactive;
    m_rows.clear();
    m_view.clear();
    m_buffer.clear();
    m_modifiedColumns.clear();
    m_cur = -1;
    m_bof = m_eof = true;
    emit closed();
    emit rowsReset();
    emit currentChanged(-1);
}

void Dataset::refresh()
{
    ensureBrowse("refresh");
    // A pending edit is posted first; if post throws, nothing is reread.
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    const QVariant key = keyOfCurrent();
    const int oldRecNo = recNo();
    open();
    // The row is found again by its key value; failing that, by position, clamped by setRecNo.
    // Example: at record 7 whose key is gone, with 5 rows now, the cursor lands on record 5.
    if (!isNullValue(key) && locate(m_keyField.isEmpty() ? QStringLiteral("id") : m_keyField, key))
        return;
    if (oldRecNo > 0)
        setRecNo(oldRecNo);
}

void Dataset::reopenAt(int recNo)
{
    close();
    open();
    // recNo is 1-based; 0 or less leaves the cursor on the first row that open() chose.
    if (!isEmpty() && recNo > 0)
        setRecNo(recNo);
}

QList<int> Dataset::rowKeyColumns() const
{
    // Names from m_rowKey, else the key field, else "id". If any of them is not a column, the
    // result is empty and reread falls back to the old position.
    QStringList names = m_rowKey;
    if (names.isEmpty())
        names << (m_keyField.isEmpty() ? QStringLiteral("id") : m_keyField);
    QList<int> columns;
    for (const QString& name : names) {
        const int column = fieldIndex(name);
        if (column < 0)
            return {};
        columns << column;
    }
    return columns;
}

QVariantList Dataset::rowKeyAt(const QList<int>& keyColumns, int viewRow) const
{
    QVariantList key;
    // An empty key for a row outside the view, such as -1 when there is no current row.
    if (viewRow < 0 || viewRow >= int(m_view.size()))
        return key;
    for (int column : keyColumns)
        key << m_rows[m_view[viewRow]][column];
    return key;
}

void Dataset::reread()
{
    ensureBrowse("reread");
    // Unlike refresh, a pending edit is refused rather than posted, no opened() is sent and the
    // compiled filter is kept as it is.
    if (m_state != State::Browse)
        throw DbError(QStringLiteral("Набор данных нельзя перечитать, пока запись изменяется"));
    QSqlQuery q = snapshotQuery(m_connection);
    runStatement(q);
    // The new rows are fetched before any state changes, so a failing statement leaves the dataset
    // exactly as it was.
    Snapshot snapshot = fetch(q);

    const QList<int> keyColumns = rowKeyColumns();
    const QVariantList key = rowKeyAt(keyColumns, m_cur);
    const int oldCur = m_cur;
    m_columns = std::move(snapshot.columns);
    m_rows = std::move(snapshot.rows);
    rebuildView(false);
    int found = -1;
    if (!key.isEmpty()) {
        for (int row = 0; row < int(m_view.size()) && found < 0; ++row) {
            bool same = true;
            for (int i = 0; i < keyColumns.size() && same; ++i) {
                const QVariant& value = m_rows[m_view[row]][keyColumns[i]];
                // A null key part matches only a null, and a non-null only an equal non-null
                // value.
                same = isNullValue(value) ? isNullValue(key[i])
                                          : !isNullValue(key[i]) && compareValues(value, key[i]) == 0;
            }
            if (same)
                found = row;
        }
    }
    if (m_view.empty())
        m_cur = -1;
    else if (found >= 0)
        m_cur = found;
    else
        m_cur = std::clamp(oldCur, 0, int(m_view.size()) - 1);
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    emit rowsReset();
    emit currentChanged(m_cur);
}

int Dataset::fieldIndex(const QString& name) const
{
    // Case-insensitive; with duplicate names the first column wins.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Field Dataset::field(const QString& name)
{
    const int column = fieldIndex(name);
    if (column < 0)
        throw DbError(QStringLiteral("Поле '%1' не найдено").arg(name));
    return Field(this, column);
}

QVariant Dataset::currentValue(int column) const
{
    ensureBrowse("read");
    // During Edit and Insert the buffer is read, so fields show pending values; value() gives an
    // invalid QVariant for a column outside the row.
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer.value(column);
    if (m_cur < 0 || m_cur >= int(m_view.size()))
        return QVariant();
    return m_rows[m_view[m_cur]].value(column);
}

int Dataset::recNo() const
{
    // 1-based; -1 during Insert because the new row has no place in the view yet.
    if (m_state == State::Insert || m_cur < 0)
        return -1;
    return m_cur + 1;
}

void Dataset::moveTo(int viewRow)
{
    m_cur = viewRow;
    m_bof = false;
    m_eof = false;
    emit currentChanged(m_cur);
}

void Dataset::setRecNo(int recNo)
{
    if (m_view.empty() || m_state == State::Inactive)
        return;
    // Clamped: 0 becomes record 1, and 100 with 20 rows becomes record 20.
    const int row = std::clamp(recNo, 1, int(m_view.size())) - 1;
    if (m_state == State::Edit || m_state == State::Insert) {
        // A modified buffer is posted and an untouched one dropped; if post throws, the cursor
        // does not move.
        if (modified())
            post();
        else
            cancel();
    }
    moveTo(row);
}

void Dataset::first()
{
    ensureBrowse("first");
    if (!m_view.empty())
        moveTo(0);
    // Set after moveTo, which clears both flags.
    m_bof = true;
    m_eof = m_view.empty();
}

void Dataset::last()
{
    ensureBrowse("last");
    if (!m_view.empty())
        moveTo(int(m_view.size()) - 1);
    m_eof = true;
    m_bof = m_view.empty();
}

void Dataset::next()
{
    ensureBrowse("next");
    if (m_cur + 1 < int(m_view.size())) {
        moveTo(m_cur + 1);
    } else {
        // At the last row the cursor stays and only eof is set, so a loop running next() until eof
        // ends.
        m_eof = true;
    }
}

void Dataset::prior()
{
    ensureBrowse("prior");
    if (m_cur > 0) {
        moveTo(m_cur - 1);
    } else {
        m_bof = true;
    }
}

// Scans the view in order and moves to the first match. A null matches only a null. partialKey
// compares the text of any column as a prefix ("ab" matches "abc"); caseInsensitive alone applies
// only to text columns; other columns compare by compareValues.
bool Dataset::locate(const QString& fieldName, const QVariant& value, bool caseInsensitive, bool partialKey)
{
    ensureBrowse("locate");
    const int column = fieldIndex(fieldName);
    if (column < 0)
        throw DbError(QStringLiteral("Поле '%1' не найдено").arg(fieldName));
    for (int i = 0; i < int(m_view.size()); ++i) {
        const QVariant& v = m_rows[m_view[i]][column];
        if (isNullValue(v) || isNullValue(value)) {
            if (isNullValue(v) && isNullValue(value)) {
                moveTo(i);
                return true;
            }
            continue;
        }
        bool match;
        if (partialKey || (caseInsensitive && fieldTypeOf(v.metaType()) == FieldType::Text)) {
            const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
            const QString text = toText(v);
            match = partialKey ? text.startsWith(toText(value), cs) : text.compare(toText(value), cs) == 0;
        } else if (fieldTypeOf(v.metaType()) == FieldType::Text) {
            match = toText(v) == toText(value);
        } else {
            match = compareValues(v, value) == 0;
        }
        if (match) {
            moveTo(i);
            return true;
        }
    }
    return false;
}

std::optional<FilterExpression> Dataset::compileFilter(const QString& text) const
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // Field names are resolved to column indexes now, so the expression holds only for the current
    // column layout.
    return FilterExpression::compile(text, [this](const QString& name) { return fieldIndex(name); });
}

void Dataset::setFilter(const QString& text)
{
    if (m_filtered && active()) {
        // Compiling before storing the text means a throw leaves both the old text and the old
        // view in place. While filtering is off or the dataset is closed, the text is only stored
        // and compiled later.
        m_filterExpr = compileFilter(text);  // a malformed text throws here and changes nothing
        m_filterText = text;
        rebuildView(false);
        m_cur = m_view.empty() ? -1 : 0;
        m_bof = true;
        m_eof = m_view.empty();
        emit rowsReset();
        emit currentChanged(m_cur);
        return;
    }
    m_filterText = text;
}

void Dataset::setFiltered(bool on)
{
    if (on == m_filtered)
        return;
    if (!active()) {
        m_filtered = on;
        return;
    }
    // Turning filtering on may throw from compile, leaving m_filtered and the view unchanged.
    if (on)
        m_filterExpr = compileFilter(m_filterText);
    else
        m_filterExpr.reset();
    m_filtered = on;
    rebuildView(false);
    m_cur = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    emit rowsReset();
    emit currentChanged(m_cur);
}

void Dataset::setSort(const QString& text)
{
    m_sortText = text;
    if (!active())
        return;
    // The current row is kept if it survives the rebuild.
    rebuildView(true);
    emit rowsReset();
    emit currentChanged(m_cur);
}

void Dataset::rebuildView(bool keepCurrent)
{
    // The underlying row index, not the view position, is remembered, so the same record can be
    // found again after filtering and sorting.
    const int currentRowIndex = (keepCurrent && m_cur >= 0 && m_cur < int(m_view.size())) ? m_view[m_cur] : -1;

    m_view.clear();
    m_view.reserve(m_rows.size());
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (m_filterExpr) {
            const QVector<QVariant>& row = m_rows[i];
            if (!m_filterExpr->matches([&row](int column) -> const QVariant& { return row[column]; }))
                continue;
        }
        m_view.push_back(i);
    }

    std::vector<SortKey> keys;
    static const QRegularExpression separator(QStringLiteral("\\s*,\\s*"));
    // The sort text is comma-separated "name [DESC]" parts; anything but DESC sorts ascending.
    // Example: "amount desc, name" orders by amount downwards, then by name.
    for (const QString& part : m_sortText.split(separator, Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        const int column = fieldIndex(words.value(0));
        if (column < 0)
            throw DbError(QStringLiteral("Поле '%1' не найдено").arg(words.value(0)));
        keys.push_back({column, words.value(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0});
    }
    if (!keys.empty()) {
        // Stable, so rows tying on every key keep their load order.
        std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
            for (const SortKey& k : keys) {
                const QVariant& x = m_rows[a][k.column];
                const QVariant& y = m_rows[b][k.column];
                int c;
                if (isNullValue(x) || isNullValue(y))
                    c = int(!isNullValue(x)) - int(!isNullValue(y));
                else
                    c = compareValues(x, y);
                if (c != 0)
                    return k.descending ? c > 0 : c < 0;
            }
            return false;
        });
    }

    m_cur = -1;
    if (currentRowIndex >= 0) {
        const auto it = std::find(m_view.begin(), m_view.end(), currentRowIndex);
        if (it != m_view.end())
            m_cur = int(it - m_view.begin());
    }
    // When the remembered row is filtered out, or nothing was remembered, the cursor goes to the
    // first row.
    if (m_cur < 0 && !m_view.empty())
        m_cur = 0;
}

// ---- editing -------------------------------------------------------------------------------

void Dataset::setUpdateTable(const QString& table, const QString& keyField)
{
    m_updateTable = table;
    m_keyField = keyField;
}

void Dataset::setMinimum(const QString& fieldName, double minimum)
{
    // Lower-cased to match the lookup in setBufferValue, which makes minimums case-insensitive.
    m_minimums.insert(fieldName.toLower(), minimum);
}

void Dataset::setBufferValue(int column, const QVariant& value)
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw DbError(QStringLiteral("Набор данных не находится в режиме редактирования"));
    const Column& c = m_columns[column];
    const auto minimum = m_minimums.constFind(c.name.toLower());
    const bool whole = c.type == FieldType::Integer || c.type == FieldType::LargeInt;
    QVariant converted;
    try {
        converted = convertForField(value, c.type, c.name);
    } catch (const ValueError&) {
        // A value that cannot be converted is refused with the minimum named in the error when the
        // field has one.
        if (minimum == m_minimums.constEnd())
            throw;
        throw ValueError(value.toString(), c.name, whole, false, *minimum);
    }
    // Example: with a minimum of 0, -5 is refused while null passes.
    if (minimum != m_minimums.constEnd() && !isNullValue(converted) && toFloat(converted) < *minimum)
        throw ValueError(value.toString(), c.name, whole, false, *minimum);
    m_buffer[column] = converted;
    m_modifiedColumns.insert(column);
    // currentRow() is the view size during Insert, so a view repaints the trailing new row.
    emit rowChanged(currentRow());
}

void Dataset::append()
{
    ensureBrowse("append");
    if (m_state == State::Edit || m_state == State::Insert) {
        if (modified())
            post();
        else
            cancel();
    }
    if (m_updateTable.isEmpty())
        throw DbError(QStringLiteral("Набор данных нельзя изменять"));
    // Kept so that cancel can return the cursor to where it was.
    m_curBeforeInsert = m_cur;
    m_buffer = QVector<QVariant>(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        m_buffer[i] = typedNull(m_columns[i].type);
    // No column is marked modified, so posting an untouched new row inserts default values.
    m_modifiedColumns.clear();
    m_state = State::Insert;
    // A full reset because viewRowCount grows by one for the new row.
    emit rowsReset();
    emit currentChanged(currentRow());
}

void Dataset::edit()
{
    ensureBrowse("edit");
    // A second edit() keeps the buffer and its changes.
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (m_updateTable.isEmpty())
        throw DbError(QStringLiteral("Набор данных нельзя изменять"));
    if (m_cur < 0)
        throw DbError(QStringLiteral("Нет текущей записи"));
    // The buffer is a copy of the row, so the cached row holds the values as read until post
    // succeeds.
    m_buffer = m_rows[m_view[m_cur]];
    m_modifiedColumns.clear();
    m_state = State::Edit;
    emit rowChanged(m_cur);
}

QVariant Dataset::keyOfCurrent() const
{
    const int keyColumn = fieldIndex(m_keyField.isEmpty() ? QStringLiteral("id") : m_keyField);
    // An invalid QVariant when the key column does not exist or there is no current row.
    if (keyColumn < 0 || m_cur < 0 || m_cur >= int(m_view.size()))
        return QVariant();
    return m_rows[m_view[m_cur]][keyColumn];
}

// Binds values by position in the order given. If the statement returns rows, only the first row's
// names and values are kept; a statement with no rows gives an empty result, which is an error
// only when expectRow is set.
Dataset::Returned Dataset::writeBack(const QString& sql, const QVariantList& values, bool expectRow)
{
    QSqlQuery q(m_connection.database());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q.prepare(sql))
        raiseErrorOf(q);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        raiseErrorOf(q);
    Returned returned;
    if (q.isSelect() && q.next()) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) {
            returned.names << r.fieldName(i);
            returned.values.push_back(q.value(i));
        }
    } else if (expectRow) {
        throw DbError(QStringLiteral("Запись не найдена: её изменил или удалил другой пользователь"));
    }
    return returned;
}

void Dataset::storeReturned(int row, const Returned& returned)
{
    // Matched by name, case-insensitively; returned columns the dataset does not have are ignored.
    // This brings server defaults and generated keys into the cached row.
    for (int i = 0; i < int(returned.values.size()); ++i) {
        const int column = fieldIndex(returned.names[i]);
        if (column >= 0)
            m_rows[row][column] = returned.values[i];
    }
}

void Dataset::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    // The hook runs first and can stop the post by throwing.
    if (m_beforePost)
        m_beforePost();
    QStringList columns;
    QVariantList values;
    QList<int> ordered = m_modifiedColumns.values();
    // Sorted by column index so the column names and their values stay in the same order.
    std::sort(ordered.begin(), ordered.end());
    for (int c : ordered) {
        columns << m_columns[c].name;
        values << m_buffer[c];
    }

    if (m_state == State::Insert) {
        QString sql;
        if (columns.isEmpty()) {
            sql = QStringLiteral("insert into %1 default values returning *").arg(m_updateTable);
        } else {
            QStringList marks;
            for (int i = 0; i < columns.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("insert into %1 (%2) values (%3) returning *")
                      .arg(m_updateTable, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        const Returned returned = writeBack(sql, values, true);
        // The new row goes to the end of the rows and of the view whatever the sort or filter,
        // until the view is next rebuilt.
        m_rows.push_back(m_buffer);
        storeReturned(int(m_rows.size()) - 1, returned);
        m_view.push_back(int(m_rows.size()) - 1);
        m_state = State::Browse;
        m_buffer.clear();
        m_modifiedColumns.clear();
        m_cur = int(m_view.size()) - 1;
        m_bof = m_eof = false;
        emit rowsReset();
        emit currentChanged(m_cur);
        return;
    }

    // An edit that changed nothing writes nothing and only returns to Browse.
    if (!columns.isEmpty()) {
        const QVariant key = keyOfCurrent();
        if (isNullValue(key))
            throw DbError(QStringLiteral("У записи нет ключа %1").arg(m_keyField));
        QStringList assignments;
        for (const QString& c : columns)
            assignments << c + QStringLiteral("=?");
        values << key;
        // The row is written only while the columns being changed still hold what was read: a
        // value another user stored meanwhile is never overwritten unseen. Columns not changed
        // here are not named, so another user's change of those stays as it is.
        QStringList held;
        for (int c : ordered) {
            held << m_columns[c].name + QStringLiteral(" is not distinct from ?");
            // Bound values run: new values, key, then the values as read. Example with columns a
            // and b: a', b', key, a0, b0 for "set a=?, b=? where id=? and a is not distinct from ?
            // and b is not distinct from ?"; the comparison treats two nulls as equal.
            values << m_rows[m_view[m_cur]][c];
        }
        const QString sql = QStringLiteral("update %1 set %2 where %3=? and %4 returning *")
                                .arg(m_updateTable, assignments.join(QStringLiteral(", ")), m_keyField,
                                     held.join(QStringLiteral(" and ")));
        const Returned returned = writeBack(sql, values, false);
        // No returned row means the key, or one of the read values, no longer matches on the
        // server.
        if (returned.names.isEmpty())
            throwRowChangedMeanwhile(key);
        m_rows[m_view[m_cur]] = m_buffer;
        storeReturned(m_view[m_cur], returned);
    }
    m_state = State::Browse;
    m_buffer.clear();
    m_modifiedColumns.clear();
    emit rowChanged(m_cur);
}

void Dataset::throwRowChangedMeanwhile(const QVariant& key)
{
    // Nothing was written: the edit is dropped and the row shown as it is now.
    const Returned now = writeBack(QStringLiteral("select * from %1 where %2=?").arg(m_updateTable, m_keyField), {key}, false);
    m_state = State::Browse;
    m_buffer.clear();
    m_modifiedColumns.clear();
    if (now.names.isEmpty()) {
        dropCurrentRow();
        throw DbError(QStringLiteral("Запись удалена другим пользователем: изменение не сохранено."));
    }
    // The cached row takes the server's values so the user sees what to edit again.
    storeReturned(m_view[m_cur], now);
    emit rowChanged(m_cur);
    throw RowChanged(QStringLiteral("Запись изменена другим пользователем: изменение не сохранено, показаны её новые значения."));
}

void Dataset::cancel()
{
    if (m_state == State::Insert) {
        m_state = State::Browse;
        m_buffer.clear();
        m_modifiedColumns.clear();
        // Returns to the row held before append, or to the last row if the view has since shrunk;
        // -1 stays -1.
        m_cur = m_curBeforeInsert < int(m_view.size()) ? m_curBeforeInsert : int(m_view.size()) - 1;
        emit rowsReset();
        emit currentChanged(m_cur);
    } else if (m_state == State::Edit) {
        m_state = State::Browse;
        m_buffer.clear();
        m_modifiedColumns.clear();
        emit rowChanged(m_cur);
    }
}

void Dataset::remove()
{
    ensureBrowse("delete");
    // A new row is only discarded; nothing is sent to the server.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (m_updateTable.isEmpty())
        throw DbError(QStringLiteral("Набор данных нельзя изменять"));
    if (m_cur < 0)
        throw DbError(QStringLiteral("Нет текущей записи"));
    const QVariant key = keyOfCurrent();
    if (isNullValue(key))
        throw DbError(QStringLiteral("У записи нет ключа %1").arg(m_keyField));
    // The row is dropped locally whether or not the delete touched any row.
    writeBack(QStringLiteral("delete from %1 where %2=?").arg(m_updateTable, m_keyField), {key}, false);
    dropCurrentRow();
}

void Dataset::dropCurrentRow()
{
    const int removed = m_view[m_cur];
    // Erasing from m_rows shifts later rows down by one, so view indices above it are lowered.
    // Example: removed 3, view [5,3,1] at position 1 becomes [4,1].
    m_rows.erase(m_rows.begin() + removed);
    m_view.erase(m_view.begin() + m_cur);
    for (int& index : m_view)
        if (index > removed)
            --index;
    // The cursor keeps its position, moves to the new last row, or becomes -1 when the view is
    // empty.
    if (m_cur >= int(m_view.size()))
        m_cur = int(m_view.size()) - 1;
    m_eof = m_view.empty();
    emit rowsReset();
    emit currentChanged(m_cur);
}

// ---- what views read -----------------------------------------------------------------------

int Dataset::viewRowCount() const
{
    // During Insert the new row is shown as one extra row after the last.
    return int(m_view.size()) + (m_state == State::Insert ? 1 : 0);
}

QVariant Dataset::valueAt(int viewRow, int column) const
{
    if (m_state == State::Insert && viewRow == int(m_view.size()))
        return m_buffer.value(column);
    // While editing, the current row shows the buffer, so a view sees pending values.
    if (m_state == State::Edit && viewRow == m_cur)
        return m_buffer.value(column);
    if (viewRow < 0 || viewRow >= int(m_view.size()))
        return QVariant();
    return m_rows[m_view[viewRow]].value(column);
}

int Dataset::currentRow() const
{
    if (m_state == State::Insert)
        return int(m_view.size());
    return m_cur;
}

void Dataset::setCurrentRow(int viewRow)
{
    // Re-selecting the current row and negative rows are ignored; during Insert the new row itself
    // cannot be selected this way.
    if (viewRow == currentRow() || viewRow < 0)
        return;
    if (m_state == State::Insert && viewRow >= int(m_view.size()))
        return;
    // setRecNo posts or drops a pending edit before moving.
    setRecNo(viewRow + 1);
}

}  // namespace db
