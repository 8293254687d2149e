#include "HouseholdDayCell.h"

#include "platform/data/Dataset.h"

std::optional<HouseholdDay> LockedHouseholdRecordDay(int id, const FilledFrom& filledFrom)
{
    std::optional<HouseholdDay> day;
    ReadLockedRow(HouseholdRecordPlaceSql(id), filledFrom, [&day](db::Dataset& record) {
        day = HouseholdDay{record.field(QStringLiteral("id_p")).asInteger(), record.field(QStringLiteral("id_o")).asInteger(),
                           record.field(QStringLiteral("i_night")).asInteger() != 0,
                           record.field(QStringLiteral("id_nom")).asInteger(), record.field(QStringLiteral("d_date")).asDate()};
    });
    return day;
}

void UpdateHouseholdDayCell(const HouseholdDay& day, DayCellRow row)
{
    UpdateDayCell(HouseholdDayCell(day), row);
}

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
    if (left && *left != saved)
        UpdateHouseholdDayCell(*left, DayCellRow::ExistingOnly);
}
