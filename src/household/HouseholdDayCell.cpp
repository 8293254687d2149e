/*
 * Reads a household record's time-sheet place under its row lock, and updates the household
 * time-sheet cells a saved record counts in. Both work through the shared Control query and the
 * DayCell helpers, and both expect to run inside the caller's transaction.
 */
#include "HouseholdDayCell.h"

#include "base/Unit6.h"

std::optional<HouseholdDay> LockedHouseholdRecordDay(int id)
{
    db::Query& control = DataModule6->Control;
    // Control is a shared query: it is closed and its text replaced before this statement runs,
    // and closed again afterwards so the next user finds it closed.
    control.close();
    control.sql().clear();
    control.sql().add(HouseholdRecordPlaceSql(id));
    control.open();
    std::optional<HouseholdDay> day;
    if (!control.isEmpty())
        day = HouseholdDay{
            control.field(QStringLiteral("id_p")).asInteger(), control.field(QStringLiteral("id_o")).asInteger(),
            control.field(QStringLiteral("i_night")).asInteger() != 0,
            control.field(QStringLiteral("id_nom")).asInteger(), control.field(QStringLiteral("d_date")).asDate()};
    control.close();
    return day;
}

void UpdateHouseholdDayCell(const HouseholdDay& day, DayCellRow row)
{
    UpdateDayCell(HouseholdDayCell(day), row);
}

// Every row key is locked before any month key.
void UpdateHouseholdDayCellsAfterSave(const HouseholdDay& saved, const std::optional<HouseholdDay>& left)
{
    QStringList keys{HouseholdDayRowLockKey(saved)};
    if (left)
        keys << HouseholdDayRowLockKey(*left);
    LockDayRows(keys);
    QStringList months{HouseholdMonthLockKey(saved.date.month(), saved.date.year())};
    if (left)
        months << HouseholdMonthLockKey(left->date.month(), left->date.year());
    LockDayMonths(months);

    UpdateHouseholdDayCell(saved, DayCellRow::CreatedWhenMissing);
    // The left cell is only updated where its row already exists, and is skipped when it is the
    // saved cell itself, so one cell is not recomputed twice.
    if (left && *left != saved)
        UpdateHouseholdDayCell(*left, DayCellRow::ExistingOnly);
}
