#pragma once

#include "base/WindowLinks.h"

#include <QDate>
#include <QStringList>

// The statements of the history windows, over the change history the database writes
// (accounts_dep.change_log, db/history.sql), of either kind of record (HistoryOf).

// A record's changes, newest first: when (changed_at), what (action: "добавлена", "изменена",
// "удалена"), by which role (login_role) on which computer (computer), the record as it stood
// after the change (as it stood before, for its deletion) with the names of the worker, product,
// operation or group it names, and the fields the change altered (changed: their names joined
// by commas, for a change only).
QStringList RecordHistoryLines(HistoryOf kind, int id);

// The records deleted from a day, the latest deletion first: the record's id, when and by whom
// it was deleted, and the record as it stood last.
QStringList DeletedRecordsLines(HistoryOf kind, const QDate& date);
