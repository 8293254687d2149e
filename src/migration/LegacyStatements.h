#pragma once

#include "LegacyCheck.h"
#include "LegacyPairs.h"

#include <QList>
#include <QString>
#include <QStringList>

// The statements of the import from the legacy database, built as text from the pairs and the
// legacy rows.

// The two data sources: the legacy database and this program's database.
QString LegacySourceConnectionString();  // DSN=Tabel;PWD=lamprevox
QString ImportTargetConnectionString();  // DSN=Tabel_PgSQL;UID=sys (the program's role)

// Reading the legacy tables.
QString LegacyCountSql(const LegacyPair& pair);   // select count(*) as cnt from H_TABEL
QString LegacySelectSql(const LegacyPair& pair);  // select * from H_TABEL order by id
// Where a table cannot be read, its parts are read alone to find the row and column that fail:
// its columns without a row, its ids, each column, each value.
QString LegacyColumnsSql(const LegacyPair& pair);                                  // select * from H_TABEL where 0=1
QString LegacyIdsSql(const LegacyPair& pair);                                      // select id from H_TABEL order by id
QString LegacyColumnSql(const LegacyPair& pair, const QString& column);            // select d5 from H_TABEL
QString LegacyValueSql(const LegacyPair& pair, const QString& column, qint64 id);  // select d5 from H_TABEL where id=3

// The progress of a pair's check and of its writing: "Проверка: H_TABEL: 12 из 340 записей",
// "H_TABEL: 12 из 340 записей".
QString CheckProgressText(const LegacyPair& pair, int done, int total);
QString ImportProgressText(const LegacyPair& pair, int done, int total);
// The progress of the file of the rows left out: "Не перенесённые записи: 500 из 1200 в файле".
QString LeftOutProgressText(int done, int total);

// Which database and server a connection reaches: its name, the server's port and the
// identifier of the server's cluster, which no other server shares whatever name it is reached by.
QString DatabaseIdentitySql();

// What of the target the legacy rows are checked against: the rows a pair keeps, with the
// columns that tell them apart; the persons; the numbers other persons of the enterprise carry
// (their ids and codes), which a worker cannot take.
QString KeptRowsSql(const LegacyPair& pair);
QString PersonIdsSql();
QString TakenNumbersSql();
// The closed months, whose records and time-sheet rows the server refuses, with the refusal.
QString ClosedMonthsSql();

// Every table the import writes is held against other writers until it ends, so no copy of the
// program adds a row under an id the import is about to use.
QString LockTargetsSql();

// Operations are copied before their kinds: their reference to a kind is checked once the kinds
// are in (KindlessOperationSql names the first operation without one), then at once.
QString DeferKindCheckSql();
QString KindlessOperationSql();
QString CheckKindsNowSql();

// The old rows of a target: those with an id above 0, the rows the pair keeps aside.
QString ClearTargetSql(const QString& target, const QString& keptRows);

// The rows of a pair, each given as the literals of its fields in the pair's order joined by ", ".
QString InsertRowsSql(const LegacyPair& pair, const QStringList& rows);

// What the rows first … end-1 of a pair write: the rows themselves and what the program reads
// them through. Products name their nomenclature group by its caption, so a caption not yet
// known becomes a group first; workers become persons under the same number, with the name the
// journal and the reports show.
QStringList BatchStatements(const LegacyPair& pair, const RowsToWrite& rows, int first, int end);
QString ProductGroupsSql(const QStringList& captionLiterals);
QString WorkerPersonsSql(const QStringList& idAndName);

// Every imported operation gets a first norm carrying its legacy price, which puts it into the
// prices list and lets records be priced by it.
QString FirstNormsSql();

// Moves a sequence past the ids in its table, never back. Ids 7777 and 7778 do not count where
// the numbering steps over them.
QString MoveSequenceSql(const QString& sequence, const QString& table, bool stepsOverReservedIds);

// The persons are numbered by the legacy workers' ids as well.
QString MovePersonSequenceSql();

// A failed batch is taken back to find the row the server refuses.
QString BatchSavepointSql();
QString ReleaseBatchSql();
QString UndoBatchSql();
