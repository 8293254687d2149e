#pragma once

#include "ProductionRecord.h"
#include "base/DayCell.h"
#include "base/FilledFrom.h"

#include <QDate>
#include <QString>
#include <optional>

// Brings a worker's day cell in the production time sheet up to date with his records: the sum
// of their hours on that date and shift. A cell of a row that exists only is emptied (NULL) when
// no hours are left, while the other days of the row keep theirs; a cell whose row is created
// when missing holds the total as it is, 0 included. Runs inside the caller's transaction and
// holds the row's lock and the month's shared lock until it ends, so that copies writing the same
// row at once each see the other's records and the row is created once, and a rebuild of the month
// comes wholly before or wholly after.
void UpdateProductionDayCell(int workerId, int shift, const QDate& date, DayCellRow row = DayCellRow::ExistingOnly);

// Where a record stands now (worker, shift, date), read under its row lock so that no other copy
// moves or deletes it before the caller's transaction ends; nothing when it is gone. Throws
// ChangedMeanwhile when the record no longer holds what a dialog was filled from.
std::optional<ProductionDay> LockedRecordDay(int id, const FilledFrom& filledFrom = {});

// After a record was saved: its own day cell, and the one it left when an edit moved it to
// another worker, date or shift. Both rows, then their months, are locked first, in one fixed
// order, so that two saves moving records crosswise between the same two rows never wait on each
// other.
void UpdateProductionDayCellsAfterSave(const ProductionDay& saved, const std::optional<ProductionDay>& left);
