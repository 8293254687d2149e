#pragma once

#include <QDate>
#include <functional>

// The windows of one feature that another feature's windows open: the shell sets how each is
// opened when it creates the windows, so that no feature includes another's window to open it.

// Whose history: a production record (accounts_dep.smena) or a household work record
// (accounts_dep.fatigue).
enum class HistoryOf { ProductionRecord, HouseholdRecord };

struct WindowLinks {
    // "История": a record's changes, newest first.
    std::function<void(HistoryOf, int recordId)> recordHistory;
    // "Удалённые за день": the records of a date that were deleted, with their last state.
    std::function<void(HistoryOf, const QDate& date)> deletedOfDay;
    // "Ср.сд./хоз. работы": the household works journal on a date.
    std::function<void(const QDate& date)> householdJournal;
};

extern WindowLinks Links;
