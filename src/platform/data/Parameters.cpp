/*
 * Finds the ":name" parameters of a statement's text and keeps the list of parameters with their
 * declared types and values. parseParameters() copies the text character by character, replacing
 * each parameter by "?" and copying quoted texts, "--" comments and "::" casts unchanged.
 * Parameters matches names without regard to case and rebuilds its list from parsed names with
 * refresh(); bindValue() turns a stored value into its declared type when the statement runs.
 */
#include "Parameters.h"

#include "DbError.h"

namespace db {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

}  // namespace

ParsedStatement parseParameters(const QString& sql)
{
    ParsedStatement out;
    out.positionalText.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        // A quote left open runs to the end of the text; in 'a'':b' the doubled quote keeps ":b"
        // inside the text.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text or identifier; a doubled quote stays inside.
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const int end = qMin(j + 1, n);
            out.positionalText += sql.mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // The comment is copied up to its newline, which the next turn copies as an ordinary
            // character.
            int j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out.positionalText += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
            // Both colons are copied, so "x::text" keeps its cast and has no parameter.
            out.positionalText += QStringLiteral("::");
            i += 2;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameChar(sql[i + 1])) {
            // "a = :id and b = :id" gives two "?" and the order id, id; a colon before a blank
            // stays as it is.
            int j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            out.order << sql.mid(i + 1, j - i - 1);
            out.positionalText += QLatin1Char('?');
            i = j;
        } else {
            out.positionalText += c;
            ++i;
        }
    }
    return out;
}

QVariant Parameter::bindValue() const
{
    const bool empty = !m_value.isValid() || m_value.isNull();
    switch (m_type) {
    case FieldType::Integer:
        // An empty value is bound as a null of the declared type.
        return empty ? QVariant(QMetaType(QMetaType::Int)) : QVariant(int(toLargeInt(m_value)));
    case FieldType::LargeInt:
        return empty ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(toLargeInt(m_value));
    case FieldType::Float:
    case FieldType::Decimal:
        return empty ? QVariant(QMetaType(QMetaType::Double)) : QVariant(toFloat(m_value));
    case FieldType::Text:
        return empty ? QVariant(QMetaType(QMetaType::QString)) : QVariant(toText(m_value));
    case FieldType::Date:
        return empty ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(toDate(m_value));
    case FieldType::DateTime:
        return empty ? QVariant(QMetaType(QMetaType::QDateTime)) : QVariant(toDateTime(m_value));
    case FieldType::Boolean:
        // A text that reads as no number, such as "yes", gives 0 and so false.
        return empty ? QVariant(QMetaType(QMetaType::Bool)) : QVariant(toLargeInt(m_value) != 0);
    case FieldType::Unknown:
        break;
    }
    if (empty)
        return QVariant(QMetaType(QMetaType::QString));
    return m_value;
}

// Names are kept once, in order of first occurrence and first spelling: id, ID, d gives id, d.
// Names no longer in the statement are dropped, declared ones too.
void Parameters::refresh(const QStringList& names)
{
    QList<Parameter> next;
    for (const QString& name : names) {
        bool seen = false;
        for (const Parameter& p : next)
            seen = seen || p.name().compare(name, Qt::CaseInsensitive) == 0;
        if (seen)
            continue;
        // Looks in the old list, which is replaced only after the loop.
        const Parameter* old = find(name);
        next << (old ? *old : Parameter(name, FieldType::Unknown));
    }
    m_list = next;
}

void Parameters::declare(const QString& name, FieldType type)
{
    for (Parameter& p : m_list) {
        if (p.name().compare(name, Qt::CaseInsensitive) == 0) {
            p.setDataType(type);
            return;
        }
    }
    m_list << Parameter(name, type);
}

// The pointer points into the list and holds only until refresh() or declare() changes it.
const Parameter* Parameters::find(const QString& name) const
{
    for (const Parameter& p : m_list)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

Parameter& Parameters::byName(const QString& name)
{
    for (Parameter& p : m_list)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    throw DbError(QStringLiteral("Параметр '%1' не найден").arg(name));
}

}  // namespace db
