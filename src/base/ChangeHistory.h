#pragma once

#include <QString>

// The change history is written by the database itself (db/history.sql). A rebuild or the import,
// which replace many rows at once, stand in it as one summary entry each instead of an entry per
// row: the entry is opened in their transaction before the rows are written and closed after
// them; it counts the rows of each table inserted, updated and deleted meanwhile.

// A month's rebuild of the rows of a table.
QString BeginRebuildSummarySql(const QString& table, int month, int year, const QString& note);
// The import from the legacy database.
QString BeginImportSummarySql(const QString& note);
QString EndSummarySql();
