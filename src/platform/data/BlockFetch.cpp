/*
 * Reads an executed select under QtSql's ODBC driver through the ODBC API itself, taking the
 * statement handle from the QSqlQuery. fetchInBlocks binds each column into an array of blockRows
 * values and fetches a block per SQLFetch. It turns each bound value into a QVariant by its Kind,
 * and a text longer than its bound width is read again whole from its row. fetchRowAsText binds
 * nothing and reads each column of one row as wide text with SQLGetData, in parts. Driver failures
 * go through fail, which throws DbError with the statement's diagnostics.
 */
#include "BlockFetch.h"

#include "DbError.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>
#include <algorithm>
#include <sql.h>
#include <sqlext.h>

namespace db {

namespace {

// Buffers of SQLWCHAR are handed to QString as char16_t, which only holds when both are two bytes.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver's wide characters are read as UTF-16");

// A row buffer of about this many bytes: large enough that a fetch is worth its call, small
// enough for wide text columns.
constexpr qsizetype kBlockBytes = 512 * 1024;
constexpr SQLULEN kMaxRowsPerBlock = 1000;
// Texts longer than this many characters are bound at this width; a longer value is then read
// whole on its own.
constexpr qsizetype kMaxBoundChars = 8192;

// How one column is bound: the C type the driver converts into, the width of one value, and
// how a value becomes the QVariant QtSql would give for it.
enum class Kind { Int, UInt, BigInt, Double, Date, Time, Timestamp, Text };

// One column's bindings for a block: values holds blockRows values side by side, width bytes
// apart, and indicators holds one entry per row, each the value's byte length, SQL_NULL_DATA or
// SQL_NO_TOTAL.
struct BoundColumn {
    Kind kind;
    SQLSMALLINT cType;
    qsizetype width;  // bytes of one value
    QByteArray values;
    std::vector<SQLLEN> indicators;
    // A local date-time costs a walk through the system's time zone (which stats its file each
    // time); a column repeats few of them (the days records were entered), so each is made once.
    QHash<quint64, QDateTime> timestamps;
};

constexpr qsizetype kMaxCachedTimestamps = 65536;

QDateTime timestampOf(BoundColumn& c, const TIMESTAMP_STRUCT& t)
{
    // The driver's fraction is in nanoseconds, so 123456789 becomes 123 ms and anything below a
    // millisecond is dropped.
    const int ms = int(t.fraction / 1000000);
    // The key packs the fields in mixed radix (13 months, 32 days, 24 hours, 60 minutes and
    // seconds, 1000 ms), so two timestamps share a key only when every field matches.
    const quint64 key = ((((((quint64(quint16(t.year)) * 13 + t.month) * 32 + t.day) * 24 + t.hour) * 60 + t.minute) * 60
                          + t.second)
                         * 1000)
                        + quint64(ms);
    if (const auto it = c.timestamps.constFind(key); it != c.timestamps.cend())
        return *it;
    QDateTime value(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second, ms));
    if (c.timestamps.size() < kMaxCachedTimestamps)
        c.timestamps.insert(key, value);
    return value;
}

// Maps the type QtSql reports for a field to its binding; any other type returns false, and
// fetchInBlocks then binds nothing.
bool kindOf(int typeId, Kind& kind)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::Short:
        kind = Kind::Int;
        return true;
    case QMetaType::UInt:
    case QMetaType::UShort:
        kind = Kind::UInt;
        return true;
    case QMetaType::LongLong:
        kind = Kind::BigInt;
        return true;
    case QMetaType::Double:
        kind = Kind::Double;
        return true;
    case QMetaType::QDate:
        kind = Kind::Date;
        return true;
    case QMetaType::QTime:
        kind = Kind::Time;
        return true;
    case QMetaType::QDateTime:
        kind = Kind::Timestamp;
        return true;
    case QMetaType::QString:
        kind = Kind::Text;
        return true;
    default:
        return false;
    }
}

BoundColumn columnFor(Kind kind, int length)
{
    switch (kind) {
    case Kind::Int:
        return {kind, SQL_C_SLONG, sizeof(SQLINTEGER), {}, {}, {}};
    case Kind::UInt:
        return {kind, SQL_C_ULONG, sizeof(SQLUINTEGER), {}, {}, {}};
    case Kind::BigInt:
        return {kind, SQL_C_SBIGINT, sizeof(SQLBIGINT), {}, {}, {}};
    case Kind::Double:
        return {kind, SQL_C_DOUBLE, sizeof(SQLDOUBLE), {}, {}, {}};
    case Kind::Date:
        return {kind, SQL_C_DATE, sizeof(DATE_STRUCT), {}, {}, {}};
    case Kind::Time:
        return {kind, SQL_C_TIME, sizeof(TIME_STRUCT), {}, {}, {}};
    case Kind::Timestamp:
        return {kind, SQL_C_TIMESTAMP, sizeof(TIMESTAMP_STRUCT), {}, {}, {}};
    case Kind::Text: {
        // Length is the field's declared length in characters, capped at kMaxBoundChars, or 255
        // when the driver gives none; one more character holds the terminator, so a length of 100
        // binds 202 bytes.
        const qsizetype chars = length > 0 ? std::min<qsizetype>(length, kMaxBoundChars) : 255;
        return {kind, SQL_C_WCHAR, (chars + 1) * qsizetype(sizeof(SQLWCHAR)), {}, {}, {}};
    }
    }
    return {};
}

// The driver's messages on the statement and the SQLSTATE of the first.
QStringList diagnostics(SQLHSTMT stmt, QString* sqlState)
{
    QStringList texts;
    // Records are numbered from 1; the loop ends at the first number for which SQLGetDiagRecW does
    // not succeed.
    for (SQLSMALLINT i = 1;; ++i) {
        SQLWCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
        SQLWCHAR message[SQL_MAX_MESSAGE_LENGTH + 1];
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        const SQLRETURN r =
            SQLGetDiagRecW(SQL_HANDLE_STMT, stmt, i, state, &native, message, SQL_MAX_MESSAGE_LENGTH, &length);
        if (!SQL_SUCCEEDED(r))
            break;
        if (i == 1 && sqlState)
            *sqlState = QString::fromUtf16(reinterpret_cast<const char16_t*>(state), SQL_SQLSTATE_SIZE);
        // The returned length is that of the whole message, which can exceed the buffer, so it is
        // clipped to the characters actually held.
        texts << QString::fromUtf16(reinterpret_cast<const char16_t*>(message),
                                    std::min<qsizetype>(length, SQL_MAX_MESSAGE_LENGTH));
    }
    return texts;
}

// The driver's error on the statement.
[[noreturn]] void fail(SQLHSTMT stmt, const char* what)
{
    QString sqlState;
    const QStringList texts = diagnostics(stmt, &sqlState);
    throw DbError::fromDriver(texts.join(QLatin1Char(' ')), QString::fromLatin1(what), sqlState);
}

// The value of a text that did not fit its bound width, read whole from its row.
QString wholeText(SQLHSTMT stmt, SQLUSMALLINT column, SQLULEN rowInBlock)
{
    // SQLGetData reads from the row the cursor is on, so the cursor is first put on this row of
    // the block; rows in a block count from 1.
    if (!SQL_SUCCEEDED(SQLSetPos(stmt, SQLSETPOSIROW(rowInBlock + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE)))
        fail(stmt, "Unable to position on a row");
    QString text;
    std::vector<SQLWCHAR> buffer(kMaxBoundChars + 1);
    const SQLLEN bytes = SQLLEN(buffer.size() * sizeof(SQLWCHAR));
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN r = SQLGetData(stmt, column, SQL_C_WCHAR, buffer.data(), bytes, &indicator);
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r))
            fail(stmt, "Unable to read a long text");
        if (indicator == SQL_NULL_DATA)
            return QString();
        // A part that did not fit fills the buffer but for its terminator.
        const bool more = indicator == SQL_NO_TOTAL || indicator > bytes - SQLLEN(sizeof(SQLWCHAR));
        // A full part is kMaxBoundChars characters. A 20000-character value comes as 8192, 8192
        // and 3616 characters, the last part known by its indicator of 7232 bytes.
        const qsizetype chars = more ? qsizetype(buffer.size()) - 1 : qsizetype(indicator / sizeof(SQLWCHAR));
        text += QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer.data()), chars);
        if (!more)
            break;
    }
    return text;
}

QVariant valueOf(SQLHSTMT stmt, SQLUSMALLINT column, BoundColumn& c, SQLULEN row)
{
    const SQLLEN indicator = c.indicators[row];
    const char* data = c.values.constData() + row * c.width;
    if (indicator == SQL_NULL_DATA) {
        // A null comes as an empty QVariant of the kind's type; UInt nulls are typed int, and a
        // text null is an invalid QVariant.
        switch (c.kind) {
        case Kind::Int:
        case Kind::UInt:
            return QVariant(QMetaType::fromType<int>());
        case Kind::BigInt:
            return QVariant(QMetaType::fromType<qlonglong>());
        case Kind::Double:
            return QVariant(QMetaType::fromType<double>());
        case Kind::Date:
            return QVariant(QMetaType::fromType<QDate>());
        case Kind::Time:
            return QVariant(QMetaType::fromType<QTime>());
        case Kind::Timestamp:
            return QVariant(QMetaType::fromType<QDateTime>());
        case Kind::Text:
            return QVariant();
        }
    }
    switch (c.kind) {
    case Kind::Int:
        return int(*reinterpret_cast<const SQLINTEGER*>(data));
    case Kind::UInt:
        return uint(*reinterpret_cast<const SQLUINTEGER*>(data));
    case Kind::BigInt:
        return qlonglong(*reinterpret_cast<const SQLBIGINT*>(data));
    case Kind::Double:
        return double(*reinterpret_cast<const SQLDOUBLE*>(data));
    case Kind::Date: {
        const auto* d = reinterpret_cast<const DATE_STRUCT*>(data);
        return QDate(d->year, d->month, d->day);
    }
    case Kind::Time: {
        const auto* t = reinterpret_cast<const TIME_STRUCT*>(data);
        return QTime(t->hour, t->minute, t->second);
    }
    case Kind::Timestamp:
        return timestampOf(c, *reinterpret_cast<const TIMESTAMP_STRUCT*>(data));
    case Kind::Text: {
        // room leaves out the terminator. A larger indicator, or none known, means the bound value
        // was cut, so the whole text is read again from its row.
        const SQLLEN room = SQLLEN(c.width) - SQLLEN(sizeof(SQLWCHAR));
        if (indicator == SQL_NO_TOTAL || indicator > room)
            return wholeText(stmt, column, row);
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(data), qsizetype(indicator / sizeof(SQLWCHAR)));
    }
    }
    return QVariant();
}

// Puts the statement back to fetching one row into nothing, as QtSql left it.
void unbind(SQLHSTMT stmt)
{
    SQLFreeStmt(stmt, SQL_UNBIND);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
}

// The ODBC statement under an executed QODBC select; null for another driver.
SQLHSTMT statementOf(const QSqlQuery& query)
{
    // Only an active select under the driver class QODBCDriver has a statement to read here;
    // anything else gives null, and the callers then do not read through ODBC.
    if (!query.isActive() || !query.isSelect() || !query.driver()
        || qstrcmp(query.driver()->metaObject()->className(), "QODBCDriver") != 0)
        return nullptr;
    // The result's handle is a QVariant holding a void*, and that pointer is the statement handle
    // itself.
    const QVariant handle = query.result()->handle();
    if (handle.metaType() != QMetaType::fromType<void*>())
        return nullptr;
    return *static_cast<const SQLHSTMT*>(handle.constData());
}

// One value of the fetched row as text, read in parts: the first maxChars characters kept, the
// rest counted.
TextValue textValue(SQLHSTMT stmt, SQLUSMALLINT column, qsizetype maxChars)
{
    TextValue value;
    // A part holds at most 4095 characters. With maxChars 100, a 5000-character value keeps 100
    // characters of its first part and none of its second part of 905, and length ends at 5000.
    SQLWCHAR buffer[4096];
    constexpr SQLLEN bytes = SQLLEN(sizeof(buffer));
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN r = SQLGetData(stmt, column, SQL_C_WCHAR, buffer, bytes, &indicator);
        if (r == SQL_NO_DATA)
            break;
        // On a failed read the value carries the driver's messages instead of text and counts as
        // not null. Whatever was read before is dropped, and the next column is still read.
        if (!SQL_SUCCEEDED(r)) {
            value.error = diagnostics(stmt, nullptr).join(QLatin1Char(' '));
            value.text.clear();
            value.isNull = false;
            return value;
        }
        if (indicator == SQL_NULL_DATA)
            return value;
        value.isNull = false;
        // A part that did not fit fills the buffer but for its terminator.
        const bool more = indicator == SQL_NO_TOTAL || indicator > bytes - SQLLEN(sizeof(SQLWCHAR));
        const qsizetype chars = more ? qsizetype(std::size(buffer)) - 1 : qsizetype(indicator / sizeof(SQLWCHAR));
        const qsizetype kept = std::clamp<qsizetype>(maxChars - value.text.size(), 0, chars);
        if (kept > 0)
            value.text += QStringView(reinterpret_cast<const char16_t*>(buffer), kept);
        value.length += chars;
        if (!more)
            break;
    }
    return value;
}

}  // namespace

bool fetchRowAsText(QSqlQuery& query, QVector<TextValue>& row, qsizetype maxChars)
{
    const SQLHSTMT stmt = statementOf(query);
    // A query under another driver cannot be read this way, and, unlike fetchInBlocks, this is an
    // error here rather than a fallback.
    if (!stmt)
        throw DbError(QStringLiteral("Результат нельзя прочитать как текст"));
    const SQLRETURN r = SQLFetch(stmt);
    if (r == SQL_NO_DATA)
        return false;
    if (!SQL_SUCCEEDED(r))
        fail(stmt, "Unable to fetch next");
    // The count is asked for on each row and row is resized to it, so entries from an earlier row
    // never remain.
    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(stmt, &count)))
        fail(stmt, "Unable to count the columns");
    row.resize(count);
    for (int i = 0; i < count; ++i)
        row[i] = textValue(stmt, SQLUSMALLINT(i + 1), maxChars);
    return true;
}

bool fetchInBlocks(QSqlQuery& query, std::vector<QVector<QVariant>>& rows)
{
    // Only a query not yet read from, and whose doubles QtSql gives as double, is read in blocks;
    // otherwise this returns false with nothing fetched.
    if (query.at() != QSql::BeforeFirstRow || query.numericalPrecisionPolicy() != QSql::LowPrecisionDouble)
        return false;
    const SQLHSTMT stmt = statementOf(query);
    if (!stmt)
        return false;

    const QSqlRecord record = query.record();
    std::vector<BoundColumn> columns;
    qsizetype rowBytes = 0;
    for (int i = 0; i < record.count(); ++i) {
        Kind kind;
        // A single column of a type without a binding sends the whole result back to
        // value-by-value reading.
        if (!kindOf(record.field(i).metaType().id(), kind))
            return false;
        columns.push_back(columnFor(kind, record.field(i).length()));
        rowBytes += columns.back().width + qsizetype(sizeof(SQLLEN));
    }
    if (columns.empty())
        return false;
    // Rows per block follow from the bytes one row binds. With an 8-byte SQLLEN, columns of int,
    // double and a 100-character text bind 4+8, 8+8 and 202+8 bytes, 238 in all; 524288/238 gives
    // 2202, capped at 1000. A text of 8192 or more characters binds 16386+8 bytes, giving 31 rows.
    const SQLULEN blockRows = std::clamp<SQLULEN>(SQLULEN(kBlockBytes / std::max<qsizetype>(rowBytes, 1)), 1, kMaxRowsPerBlock);

    SQLULEN fetched = 0;
    std::vector<SQLUSMALLINT> status(blockRows);
    // Binding by column lets each column keep one array; fetched receives how many rows each
    // SQLFetch filled, and status receives one state per row.
    bool bound = SQL_SUCCEEDED(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_BIND_TYPE, SQLPOINTER(SQL_BIND_BY_COLUMN), 0)) &&
                 SQL_SUCCEEDED(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(blockRows), 0)) &&
                 SQL_SUCCEEDED(SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0)) &&
                 SQL_SUCCEEDED(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, status.data(), 0));
    for (int i = 0; bound && i < int(columns.size()); ++i) {
        BoundColumn& c = columns[i];
        c.values.resize(c.width * qsizetype(blockRows));
        c.indicators.resize(blockRows);
        bound = SQL_SUCCEEDED(SQLBindCol(stmt, SQLUSMALLINT(i + 1), c.cType, c.values.data(), SQLLEN(c.width),
                                         c.indicators.data()));
    }
    // Any failed attribute or binding undoes all of it and returns false before any fetch, so the
    // caller can still read the query.
    if (!bound) {
        unbind(stmt);
        return false;
    }

    // The guard unbinds on every way out, including when fail throws partway through the result.
    struct Unbind {
        SQLHSTMT stmt;
        ~Unbind() { unbind(stmt); }
    } unbindAtEnd{stmt};
    for (;;) {
        const SQLRETURN r = SQLFetch(stmt);
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r))
            fail(stmt, "Unable to fetch next");
        for (SQLULEN row = 0; row < fetched; ++row) {
            if (status[row] == SQL_ROW_NOROW)
                continue;
            if (status[row] == SQL_ROW_ERROR)
                fail(stmt, "Unable to fetch a row");
            QVector<QVariant> values(int(columns.size()));
            for (int i = 0; i < int(columns.size()); ++i)
                values[i] = valueOf(stmt, SQLUSMALLINT(i + 1), columns[i], row);
            rows.push_back(std::move(values));
        }
    }
    return true;
}

}  // namespace db
