#pragma once

#include "HouseholdRecord.h"

#include <optional>

// Where a record stands now, read under its row lock so that no other copy moves or deletes it
// before the caller's transaction ends; nothing when it is gone.
std::optional<HouseholdDay> LockedHouseholdRecordDay(int id);

// Brings a worker's day cell in the household time sheet up to date with his records of that
// kind, night flag and group: the sum of their hours on that day. Runs inside the caller's
// transaction and holds the row's lock and the month's shared lock until it ends (see
// UpdateDayCell), so that a household rebuild of the month comes wholly before or after.
void UpdateHouseholdDayCell(const HouseholdDay& day, DayCellRow row = DayCellRow::ExistingOnly);

// After a record was saved: its own day cell, and the one it left when an edit moved it to
// another worker, kind or group. Both rows, then their months, are locked first, in one fixed
// order.
void UpdateHouseholdDayCellsAfterSave(const HouseholdDay& saved, const std::optional<HouseholdDay>& left);
