#pragma once

#include <QString>

// Runs a statement that writes time-sheet rows on the program's connection, through the data
// module's holder H_Tabel_ins: the day cells kept in step with their records and the months'
// rebuilds. Inside the caller's transaction when one is open.
void WriteTimeSheetRows(const QString& statement);
