/*
 * Checks the rows of legacy tables before an import writes them, one table at a time: beginTable,
 * then checkRow for each row, then endTable, which gives new ids to the rows held back. A row is
 * refused for a value it cannot hold, a repeated id, a rule of its own, a reference to a refused
 * or absent row, or a key another row already holds. Rows that pass are gathered per table as
 * value lists ready to write. The ids recorded per table (seen, refused, written) outlive the
 * table, so a reference is translated to the id its row was written under only when the referenced
 * table was checked earlier.
 */
#include "LegacyCheck.h"

#include <QVariant>
#include <algorithm>

namespace {

// Joins whole numbers with '|', so {3, 7, 12} gives "3|7|12"; any null part makes the whole key
// empty, and an empty key means the row is not checked for duplicates.
QString joined(const QVariantList& parts)
{
    QStringList texts;
    for (const QVariant& part : parts) {
        if (part.isNull())
            return QString();
        texts << QString::number(part.toLongLong());
    }
    return texts.join(QLatin1Char('|'));
}

// The legacy fields whose values make a row's key, as the target's unique index takes them.
QStringList keyFieldsOf(const LegacyPair& pair)
{
    // The columns named in a duplicate's refusal, in the order they are shown there.
    if (pair.source == QLatin1String("VID_OPER"))
        return {"vid"};
    if (pair.source == QLatin1String("IZDEL"))
        return {"marka"};
    if (pair.source == QLatin1String("OPER"))
        return {"vid", "naimen", "i_id"};
    if (pair.source == QLatin1String("H_TABEL"))
        return {"w_id", "month", "year", "smena"};
    return {};
}

}  // namespace

// The key under which the target's unique index would clash: the uppercased text for VID_OPER and
// IZDEL, so names differing only in case are duplicates; the joined numbers for OPER; for H_TABEL,
// "p|year|month|w_id|smena" for a production shift, so w_id 12 in shift 2 ends in "|12|2".
QString RowKey(const QString& source, const std::function<QVariant(const char* column)>& valueOf)
{
    const auto& v = valueOf;
    if (source == QLatin1String("VID_OPER"))
        return v("vid").toString().toUpper();
    if (source == QLatin1String("IZDEL"))
        return v("marka").toString().toUpper();
    if (source == QLatin1String("OPER"))
        return joined({v("vid"), v("naimen"), v("i_id")});
    // Other tables, and a time-sheet row with no shift, have no key.
    if (source != QLatin1String("H_TABEL") || v("smena").isNull())
        return QString();
    const qint64 shift = v("smena").toLongLong();
    if (shift > 0) {
        const QString key = joined({v("year"), v("month"), v("w_id"), v("smena")});
        return key.isEmpty() ? key : QStringLiteral("p|") + key;
    }
    // A negative shift has no key; shift 0 is a household row, keyed by its type, night flag and
    // group.
    if (shift < 0)
        return QString();
    // A household row: its night flag and group count as -1 where they are empty.
    const QVariant night = v("i_night");
    const QVariant group = v("id_nom");
    const QString key = joined({v("year"), v("month"), v("w_id"), v("i_type"), night.isNull() ? QVariant(-1) : night,
                                group.isNull() ? QVariant(-1) : group});
    return key.isEmpty() ? key : QStringLiteral("h|") + key;
}

// Unpadded, so month 3 gives "<year>-3"; the closed months of the target are looked up in this
// form.
QString MonthKey(qint64 year, qint64 month)
{
    return QStringLiteral("%1-%2").arg(year).arg(month);
}

LegacyCheck::LegacyCheck(ImportTargetState target) : m_target(std::move(target))
{}

// A table never begun gives one shared empty set, so the reference returned stays valid.
const RowsToWrite& LegacyCheck::toWrite(const QString& table) const
{
    static const RowsToWrite none;
    const auto it = m_toWrite.constFind(table);
    return it == m_toWrite.cend() ? none : *it;
}

// Clears only this table's state; the ids of tables checked before stay for the references. The
// keys of rows the target keeps are registered first, so a legacy row with the same key is refused
// as their duplicate. Beginning a table again drops the rows gathered for it.
void LegacyCheck::beginTable(const LegacyPair& pair, const QStringList& columns, const QList<int>& fieldColumns)
{
    m_pair = &pair;
    m_columns = columns;
    m_fieldColumns = fieldColumns;
    m_keyOwners.clear();
    m_pending.clear();
    m_largestLegacyId = 0;
    m_refused.addTable(pair.source, columns, pair.keepsIds());
    m_toWrite[pair.source] = RowsToWrite();
    for (const KeptRow& kept : m_target.keptRows.value(pair.source))
        if (!kept.key.isEmpty())
            m_keyOwners.insert(kept.key, QStringLiteral("записи программы с id %1").arg(kept.id));
}

// The legacy column a target field came from, for messages; a field the pair lacks is named as it
// stands.
QString LegacyCheck::columnOf(const char* field) const
{
    const int i = m_pair->fieldIndex(QLatin1String(field));
    return i < 0 ? QString::fromLatin1(field) : m_columns.value(m_fieldColumns[i]);
}

void LegacyCheck::refuse(const QString& rowName, const Refusal& reason, const QVector<db::TextValue>& row)
{
    m_refused.add(m_pair->source, rowName, reason, row);
}

// The checks run in order and the first failure refuses the row: the id, every other value, the
// row's own rules, its references, its key. A row refused after its id was taken is noted as
// refused, so rows of later tables that refer to it are refused too.
void LegacyCheck::checkRow(int rowNumber, const QVector<db::TextValue>& row)
{
    const LegacyPair& pair = *m_pair;
    const int idField = pair.fieldIndex(QStringLiteral("id"));
    QVector<LegacyValue> values(pair.fields.size());
    auto take = [&](int field) {
        const int column = m_fieldColumns[field];
        return TakeLegacyValue(row[column], pair.fields[field], m_columns[column], values[field]);
    };

    Ids& ids = m_ids[pair.source];
    QString rowName = QStringLiteral("№%1").arg(rowNumber);
    // Without an id column the row number is the key handed to accept.
    qint64 id = rowNumber;
    if (idField >= 0) {
        if (const auto refusal = take(idField)) {
            refuse(rowName, *refusal, row);
            return;
        }
        id = values[idField].whole;
        rowName = QString::number(id);
        // The first row under an id stands; rows that name the id name that one.
        if (ids.seen.contains(id)) {
            const QString column = columnOf("id");
            refuse(rowName,
                   {column + QStringLiteral(": повтор"),
                    column + QStringLiteral(": ") + rowName + QStringLiteral(" — повтор")},
                   row);
            return;
        }
        ids.seen.insert(id);
    }
    // A refusal once the id is known marks that id refused for the references of later tables.
    auto refuseRow = [&](const Refusal& reason) {
        if (idField >= 0)
            ids.refused.insert(id, rowName);
        refuse(rowName, reason, row);
    };
    for (int field = 0; field < pair.fields.size(); ++field) {
        if (field == idField)
            continue;
        if (const auto refusal = take(field)) {
            refuseRow(*refusal);
            return;
        }
    }
    if (const auto refusal = checkRowItself(values, id)) {
        refuseRow(*refusal);
        return;
    }
    // Runs after the row's own rules and rewrites each reference to the id its row was written
    // under, so the key below is built from target ids.
    if (const auto refusal = followReferences(values)) {
        refuseRow(*refusal);
        return;
    }

    // A row whose key equals that of the kept row under the same id, in a table that takes kept
    // rows, is that row: its id maps to the kept one and nothing is written.
    const QString key = uniqueKey(values);
    const KeptRow* kept = idField >= 0 ? keptRowAt(id) : nullptr;
    if (kept && pair.takesKeptRows() && !key.isEmpty() && key == kept->key) {
        ids.written.insert(id, kept->id);
        m_takenAsKept << pair.source + QLatin1Char(' ') + rowName;
        return;
    }
    // The first holder of a key stands, whether a kept row or an earlier row of this table; a
    // later row with the same key is refused, naming its key values and that holder.
    if (!key.isEmpty()) {
        const QString owner = m_keyOwners.value(key);
        if (!owner.isEmpty()) {
            QStringList columns;
            QStringList shown;
            for (const QString& field : keyFieldsOf(pair)) {
                const int i = pair.fieldIndex(field);
                columns << m_columns[m_fieldColumns[i]];
                shown << (values[i].isNull ? QStringLiteral("NULL") : row[m_fieldColumns[i]].text);
            }
            const QString head = columns.join(QStringLiteral(", "));
            refuseRow({head + QStringLiteral(": повтор"),
                       head + QStringLiteral(": ") + shown.join(QStringLiteral(", ")) + QStringLiteral(" — повтор ")
                           + owner});
            return;
        }
        m_keyOwners.insert(key, QStringLiteral("записи %1 %2").arg(pair.source, rowName));
    }

    // The literals are moved out, since values are not read after this.
    QStringList literals;
    literals.reserve(values.size());
    for (LegacyValue& value : values)
        literals << std::move(value.literal);
    // A row under an id the target keeps (or 0 or less, which the target keeps) gets a new id
    // once the table's own ids are known.
    if (idField >= 0 && (id <= 0 || kept)) {
        m_pending.append({literals, id});
        return;
    }
    // A row that keeps its legacy id maps to itself; the largest such id is where endTable starts
    // numbering.
    if (idField >= 0) {
        ids.written.insert(id, id);
        m_largestLegacyId = std::max(m_largestLegacyId, id);
    }
    accept(literals, id);
}

// Rules of a single row: a record's rejects above its quantity, a record or time-sheet row in a
// month the target has closed, and a worker number already held by another person of the
// enterprise.
std::optional<Refusal> LegacyCheck::checkRowItself(const QVector<LegacyValue>& values, qint64 id)
{
    const LegacyPair& pair = *m_pair;
    if (pair.source == QLatin1String("smena")) {
        const LegacyValue& quantity = values[pair.fieldIndex(QStringLiteral("kol_vo"))];
        const LegacyValue& rejects = values[pair.fieldIndex(QStringLiteral("brak"))];
        if (!quantity.isNull && !rejects.isNull && rejects.whole > quantity.whole)
            return Refusal{columnOf("brak") + QStringLiteral(": больше ") + columnOf("kol_vo"),
                           QStringLiteral("%1: %2 больше %3 %4")
                               .arg(columnOf("brak"), QString::number(rejects.whole), columnOf("kol_vo"),
                                    QString::number(quantity.whole))};
    }
    if (!m_target.closedMonths.isEmpty()) {
        // A record or time-sheet row of a closed month is refused as the server refuses it.
        QString month;
        QString columns;
        if (pair.source == QLatin1String("smena")) {
            const QString& date = values[pair.fieldIndex(QStringLiteral("data"))].text;
            // The date text is read as a four-digit year, then the month at the sixth and seventh
            // characters, so "…-03-…" gives month 3.
            month = MonthKey(date.left(4).toLongLong(), date.mid(5, 2).toLongLong());
            columns = columnOf("data");
        } else if (pair.source == QLatin1String("H_TABEL")) {
            const LegacyValue& y = values[pair.fieldIndex(QStringLiteral("year"))];
            const LegacyValue& m = values[pair.fieldIndex(QStringLiteral("month"))];
            if (!y.isNull && !m.isNull)
                month = MonthKey(y.whole, m.whole);
            columns = columnOf("month") + QStringLiteral(", ") + columnOf("year");
        }
        const QString closed = m_target.closedMonths.value(month);
        if (!closed.isEmpty())
            return Refusal{columns + QStringLiteral(": месяц закрыт"), columns + QStringLiteral(": ") + closed};
    }
    // A worker id that is not one of the target's persons but is among its taken numbers belongs
    // to someone else.
    if (pair.source == QLatin1String("WORKERS") && !m_target.personIds.contains(id)
        && m_target.takenNumbers.contains(id))
        return Refusal{
            columnOf("id") + QStringLiteral(": номер уже носит другое лицо предприятия"),
            QStringLiteral("%1: номер %2 уже носит другое лицо предприятия").arg(columnOf("id"), QString::number(id))};
    return std::nullopt;
}

// For each referring value that is not null: a referenced row refused gives a refusal; a
// referenced row accepted replaces the value with its written id; otherwise, where the row must
// exist, it is looked for among the target's own rows.
std::optional<Refusal> LegacyCheck::followReferences(QVector<LegacyValue>& values)
{
    const LegacyPair& pair = *m_pair;
    for (int i = 0; i < pair.fields.size(); ++i) {
        const LegacyField& field = pair.fields[i];
        LegacyValue& value = values[i];
        if (field.refersTo.isEmpty() || value.isNull)
            continue;
        const Ids& named = m_ids[field.refersTo];
        if (const auto refused = named.refused.constFind(value.whole); refused != named.refused.cend()) {
            const QString kind = QStringLiteral("ссылается на отклонённую запись ") + field.refersTo;
            return Refusal{kind, kind + QLatin1Char(' ') + *refused};
        }
        if (const auto written = named.written.constFind(value.whole); written != named.written.cend()) {
            value.whole = *written;
            value.literal = QString::number(*written);
            continue;
        }
        if (field.mustExist && !existsInTarget(field.refersTo, value.whole)) {
            const QString column = m_columns[m_fieldColumns[i]];
            return Refusal{column + QStringLiteral(": нет в ") + field.refersTo,
                           QStringLiteral("%1: %2 нет в %3").arg(column, QString::number(value.whole), field.refersTo)};
        }
    }
    return std::nullopt;
}

// Workers are looked up among the target's persons, any other table among the rows it keeps.
bool LegacyCheck::existsInTarget(const QString& table, qint64 id) const
{
    if (table == QLatin1String("WORKERS"))
        return m_target.personIds.contains(id);
    const QList<KeptRow> kept = m_target.keptRows.value(table);
    return std::any_of(kept.cbegin(), kept.cend(), [id](const KeptRow& row) { return row.id == id; });
}

// A linear search; the pointer points into m_target and stays valid while m_target is unchanged.
const KeptRow* LegacyCheck::keptRowAt(qint64 id) const
{
    const auto it = m_target.keptRows.constFind(m_pair->source);
    if (it == m_target.keptRows.cend())
        return nullptr;
    for (const KeptRow& row : *it)
        if (row.id == id)
            return &row;
    return nullptr;
}

// Feeds RowKey from the checked values: a text field as text, any other as its number; a missing
// i_type counts as 0, any other missing column as null.
QString LegacyCheck::uniqueKey(const QVector<LegacyValue>& values) const
{
    const LegacyPair& pair = *m_pair;
    return RowKey(pair.source, [&](const char* column) -> QVariant {
        const int i = pair.fieldIndex(QLatin1String(column));
        if (i < 0)  // a column the legacy table lacks: the target's default
            return qstrcmp(column, "i_type") == 0 ? QVariant(0) : QVariant();
        const LegacyValue& value = values[i];
        if (value.isNull)
            return QVariant();
        return pair.fields[i].kind == LegacyKind::Text ? QVariant(value.text) : QVariant(value.whole);
    });
}

// Adds the row's literals as one comma-joined list, with its legacy id or row number as its key;
// IZDEL rows also add their nom, WORKERS rows their id and name.
void LegacyCheck::accept(const QStringList& literals, qint64 key)
{
    const LegacyPair& pair = *m_pair;
    RowsToWrite& rows = m_toWrite[pair.source];
    rows.values << literals.join(QStringLiteral(", "));
    rows.keys << key;
    auto literal = [&](const char* field) { return literals[pair.fieldIndex(QLatin1String(field))]; };
    if (pair.source == QLatin1String("IZDEL"))
        rows.groups << literal("nom");
    if (pair.source == QLatin1String("WORKERS"))
        rows.persons << literal("id") + QStringLiteral(", ") + literal("fio");
}

// Gives the held-back rows new ids after the largest legacy id kept, stepping over taken ones, in
// the order they came. With that id 10, ids 1…10 and 12 seen and 11 kept, next steps 11, 12, 13:
// the first row gets 13, the next 14. Each is mapped for later references and recorded as
// renumbered.
void LegacyCheck::endTable()
{
    const LegacyPair& pair = *m_pair;
    Ids& ids = m_ids[pair.source];
    const int idField = pair.fieldIndex(QStringLiteral("id"));
    qint64 next = m_largestLegacyId;
    // The new ids step over every legacy id of the table and every row the target keeps (the
    // hourly kinds' among them).
    auto taken = [&](qint64 id) { return ids.seen.contains(id) || keptRowAt(id); };
    for (Pending& row : m_pending) {
        do
            ++next;
        while (taken(next));
        ids.written.insert(row.legacyId, next);
        m_renumbered.append({pair.source, row.legacyId, next});
        row.literals[idField] = QString::number(next);
        accept(row.literals, row.legacyId);
    }
    // The table is finished: beginTable must come before the next checkRow.
    m_pending.clear();
    m_pair = nullptr;
}
