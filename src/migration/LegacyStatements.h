#pragma once

#include "LegacyPairs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

// The statements of the import from the legacy database, built as text from the pairs and the
// legacy rows.

// The two data sources: the legacy database and this program's database.
QString LegacySourceConnectionString();  // DSN=Tabel;PWD=lamprevox
QString ImportTargetConnectionString();  // DSN=Tabel_PgSQL;UID=sys (the program's role)

// A legacy value that cannot be carried over as its field says ("abc" as a quantity).
class LegacyValueError : public std::runtime_error {
public:
    explicit LegacyValueError(const QString& text);
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// A legacy value as a literal of the insert: NULL for an empty value; a whole number (a
// fractional one rounded half away from zero); a floating number in its shortest exact form with
// a point; a text quoted, a date or time written year first so that it reads the same whatever
// the server's date order. Throws LegacyValueError for a text that is no number where a number
// is due.
QString LegacyLiteral(const QVariant& value, LegacyConversion conversion, const QString& fieldName);

// Reading the legacy tables.
QString LegacyCountSql(const LegacyPair& pair);   // select count(*) as cnt from H_TABEL
QString LegacySelectSql(const LegacyPair& pair);  // select * from H_TABEL order by id

// The progress of a pair: "H_TABEL: 12 из 340 записей".
QString ImportProgressText(const LegacyPair& pair, int done, int total);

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

// The rows of a pair, each given as the literals of its fields in the pair's order.
QString InsertRowsSql(const LegacyPair& pair, const QList<QStringList>& rows);

// What a batch of legacy rows writes: the rows themselves and what the program reads them
// through. Products name their nomenclature group by its caption, so a caption not yet known
// becomes a group first; workers become persons under the same number, with the name the journal
// and the reports show.
QStringList RowStatements(const LegacyPair& pair, const QList<QStringList>& rows);
QString ProductGroupsSql(const QStringList& captionLiterals);
QString WorkerPersonsSql(const QList<QStringList>& idAndName);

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
