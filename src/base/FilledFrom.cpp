/*
 * Keeps the values a window was filled from and compares them with a row read again later. Each
 * reading helper runs its statement through the data module's single Control query and closes it
 * before returning or throwing. ReadLockedRow is the core of a save; RequireUnchangedRow and
 * RefillFromRow turn a missing row into a DbError. CompareWithRowNow reports Unchanged, Changed or
 * Gone without throwing. The callbacks are handed Control itself, which is closed right after they
 * return.
 */
#include "FilledFrom.h"

#include "Unit6.h"
#include "platform/data/DbError.h"
#include "platform/data/Values.h"
#include "platform/ui/Messages.h"

FilledFrom::FilledFrom(db::Dataset& row, const QStringList& columns) : m_columns(columns)
{
    m_values.reserve(columns.size());
    for (const QString& column : columns)
        m_values << row.field(column).asVariant();
}

bool FilledFrom::sameAs(db::Dataset& now) const
{
    // Columns are compared in the order they were captured; a default-made FilledFrom has none, so
    // the loop never runs and the result is true.
    for (int i = 0; i < m_columns.size(); ++i) {
        const QVariant then = m_values.at(i);
        const QVariant value = now.field(m_columns.at(i)).asVariant();
        // Nulls are settled first: two nulls count as equal, and a null against any value counts
        // as changed without calling compareValues.
        const bool thenNull = db::isNullValue(then);
        if (thenNull != db::isNullValue(value))
            return false;
        if (!thenNull && db::compareValues(then, value) != 0)
            return false;
    }
    return true;
}

ChangedMeanwhile::ChangedMeanwhile() : std::runtime_error(ChangedMeanwhileMessage().toStdString()) {}

QString ChangedMeanwhileMessage()
{
    return QStringLiteral("Позиция изменена другим пользователем: запись не выполнена. "
                          "В окне показаны её новые данные — проверьте их и запишите снова.");
}

QString DeletedFromJournalMessage()
{
    return QStringLiteral("Позиция удалена из журнала, пока её изменяли: запись невозможна.");
}

namespace {

QString deletedMeanwhile()
{
    return QStringLiteral("Позиция удалена другим пользователем, пока её изменяли: запись невозможна.");
}

// The general query Control, opened on one statement.
db::Query& openedControl(const QString& sql)
{
    db::Query& control = DataModule6->Control;
    // Closing and clearing first keeps an earlier statement and its result from mixing with the
    // new one.
    control.close();
    control.sql().clear();
    control.sql().add(sql);
    control.open();
    return control;
}

}  // namespace

bool ReadLockedRow(const QString& lockingSql, const FilledFrom& filledFrom, const std::function<void(db::Dataset&)>& read)
{
    db::Query& control = openedControl(lockingSql);
    const bool found = !control.isEmpty();
    // A missing row counts as same, so the call returns false instead of throwing; read runs only
    // for a row that is found and unchanged.
    const bool same = !found || filledFrom.sameAs(control);
    if (found && same && read)
        read(control);
    // Control is closed before the throw, so the exception never leaves it open.
    control.close();
    if (!same)
        throw ChangedMeanwhile();
    return found;
}

bool SaveUnlessChangedMeanwhile(const std::function<void()>& save, const std::function<void()>& reload)
{
    try {
        save();
        return true;
    } catch (const ChangedMeanwhile&) {
    }
    reload();
    ui::showError(ChangedMeanwhileMessage());
    return false;
}

bool FillFromRow(const QString& sql, const std::function<void(db::Dataset&)>& fill)
{
    db::Query& control = openedControl(sql);
    const bool found = !control.isEmpty();
    if (found)
        fill(control);
    control.close();
    return found;
}

void RequireUnchangedRow(const QString& lockingSql, const FilledFrom& filledFrom)
{
    if (!ReadLockedRow(lockingSql, filledFrom))
        throw db::DbError(deletedMeanwhile());
}

void RefillFromRow(const QString& sql, const std::function<void(db::Dataset&)>& fill)
{
    if (!FillFromRow(sql, fill))
        throw db::DbError(deletedMeanwhile());
}

RowNow CompareWithRowNow(const QString& sql, const FilledFrom& filledFrom)
{
    RowNow now = RowNow::Gone;
    // The lambda runs only when a row is found, so now stays Gone for an empty result.
    FillFromRow(sql, [&](db::Dataset& row) { now = filledFrom.sameAs(row) ? RowNow::Unchanged : RowNow::Changed; });
    return now;
}
