#pragma once

#include "ImportFailure.h"
#include "ImportTarget.h"
#include "LegacyCheck.h"
#include "LegacyPairs.h"
#include "base/LoginRole.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QList>
#include <QString>
#include <functional>

// The one-shot import of the legacy database: the seven legacy tables replace the contents of
// their tables in this program's database, the legacy ids kept. Run from the journal's hidden
// menu item "Импорт" (the shell's Import, made with the windows).
//
// It reads the legacy data source "Tabel" and writes through the data source "Tabel_PgSQL", two
// connections of its own beside the program's, and only when "Tabel_PgSQL" leads to the database
// the program works on. Before anything is written every legacy row is checked as the target
// would take it; the question names the database it replaces and the rows that cannot be
// written, by table and reason, and the user imports the rest or nothing. The rest is written in
// one transaction: a failure anywhere leaves every table as it was and names the legacy table
// and row that failed; the rows left out go to a spreadsheet named in the closing message. The
// rows of the two kinds of hourly work stay, as do rows with an id of 0 or less; a legacy row
// under such an id is taken as that row when it is the same, else it gets a new id which the
// rows naming it follow. Imported workers become persons under their numbers, imported
// operations get a first norm with their legacy price, and the numbering of every table
// continues after the imported ids.
class LegacyImport {
public:
    LegacyImport();

    db::Connection MSA;    // the legacy source
    db::Connection PGSQL;  // this program's database, as the import writes it
    db::Command cmd{PGSQL};

    // Shows the progress ("H_TABEL: 12 из 340 записей"); called after every batch of rows, after
    // which the window's pending events (paint, timers, not the user's input) are processed.
    std::function<void(const QString&)> onProgress;

    // Rows written by one insert, and checked between two progress reports.
    int batchRows = 500;

    // The login the import's changes are written down under in the change history.
    LoginRole loginRole = LoginRole::None;

    // The whole import into the database of the program's connection; true when the tables were
    // replaced. Every outcome has been told to the user: the question, a failure, or the rows
    // copied.
    bool Execute(db::Connection& programDatabase);

private:
    void OpenDataSources();
    DatabaseIdentity CheckTarget(db::Connection& programDatabase);
    QList<int> CountLegacyRows();
    ImportTargetState ReadTarget();
    void CheckLegacyRows(LegacyCheck& check, const QList<int>& counts);
    int ReplaceTables(const LegacyCheck& check);
    void ClearTargets();
    int WritePair(const LegacyPair& pair, const RowsToWrite& rows);
    void WriteBatch(const LegacyPair& pair, const RowsToWrite& rows, int first, int end);
    void CheckOperationKinds();
    void MoveSequences();
    void Report(const QString& text);
};

extern LegacyImport* Import;
