#pragma once

#include "LegacyPairs.h"
#include "base/LoginRole.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The one-shot import of the legacy database: the seven legacy tables replace the contents of
// their tables in this program's database, the legacy ids kept. Run from the journal's hidden
// menu item "Импорт" (the shell's Import, made with the windows).
//
// It reads the legacy data source "Tabel" and writes through the data source "Tabel_PgSQL", two
// connections of its own beside the program's. The import asks first, then writes everything in
// one transaction: a failure anywhere leaves every table as it was and names the legacy table
// and row that failed. The rows of the two kinds of hourly work stay, as do rows with an id of 0
// or less; imported workers become persons under their numbers, imported operations get a first
// norm with their legacy price, and the numbering of every table continues after the imported ids.
class LegacyImport {
public:
    LegacyImport();

    db::Connection MSA;    // the legacy source
    db::Connection PGSQL;  // this program's database, as the import writes it
    db::Command cmd{PGSQL};

    // Shows the progress ("H_TABEL: 12 из 340 записей"); called after every batch of rows, after
    // which the window's pending events (paint, timers, not the user's input) are processed.
    std::function<void(const QString&)> onProgress;

    // Rows written by one insert.
    int batchRows = 500;

    // The login the import's changes are written down under in the change history.
    LoginRole loginRole = LoginRole::None;

    // The whole import; true when the tables were replaced. Every outcome has been told to the
    // user: the question, a failure, or the rows copied.
    bool Execute();

private:
    void OpenDataSources();
    QList<int> CountLegacyRows();
    int ReplaceTables();
    void ClearTargets();
    int CopyPair(const LegacyPair& pair);
    void WriteBatch(const LegacyPair& pair, db::Query& source, int firstRow, const QList<QStringList>& rows);
    void CheckOperationKinds();
    void MoveSequences();
    void Report(const QString& text);
};

extern LegacyImport* Import;

// Why the import stopped: where (a legacy row, a table) and the reason (the server's text).
struct ImportFailure {
    QString where;
    QString reason;

    QString message() const;
};
