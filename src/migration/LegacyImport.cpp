/*
 * Drives the import as a fixed sequence: open both connections, confirm that the write connection
 * reaches the program's own database, count the legacy rows, read what the target keeps into a
 * LegacyCheck, then feed it every legacy row, table by table. The user is asked only after all
 * rows are checked, and nothing is written before a yes. After a yes, the refused rows are saved
 * to a workbook first, and then the accepted rows are written in one transaction: cleared tables
 * first, then batch by batch, each batch under its own savepoint. Every failure becomes an
 * ImportFailure, which is caught once in Execute and shown there, while Report keeps the window
 * painting.
 */
#include "LegacyImport.h"

#include "LegacyReader.h"
#include "LegacyStatements.h"
#include "base/ChangeHistory.h"
#include "base/Session.h"
#include "platform/data/DbError.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <algorithm>
#include <optional>

namespace {

const QString kCaption = QStringLiteral("Импорт");
// Legacy rows named one by one in the question at most.
constexpr int kRowsNamed = 10;

// Shortens a list for the question. With kRowsNamed at 10, a list of 13 names becomes its first 10
// followed by "…", while 10 or fewer are joined as they are.
QString namedRows(QStringList names)
{
    if (names.size() > kRowsNamed) {
        names = names.first(kRowsNamed);
        names << QStringLiteral("…");
    }
    return names.join(QStringLiteral(", "));
}

// counts must be in LegacyPairs() order, because index i pairs counts[i] with
// LegacyPairs()[i].source. For example, counts {340, 12, …} yield "H_TABEL — 340, IZDEL — 12, …"
// and add up into the total.
QString questionText(const DatabaseIdentity& target, const QList<int>& counts, const LegacyCheck& check)
{
    QStringList parts;
    int total = 0;
    for (int i = 0; i < counts.size(); ++i) {
        parts << QStringLiteral("%1 — %2").arg(LegacyPairs()[i].source).arg(counts[i]);
        total += counts[i];
    }
    QString text = QStringLiteral(
                       "Импорт заменит данные базы данных «%1» на сервере «%2» данными старой базы «Tabel»: табель, "
                       "изделия, номенклатуру, расценки, виды операций, рабочих и журнал смен.\n"
                       "Записей в старой базе: %3 (всего %4).")
                       .arg(target.name, target.server, parts.join(QStringLiteral(", ")), QString::number(total));
    // Each extra section appears only when its list is non-empty, so a plain import gets a short
    // question.
    if (!check.takenAsKept().isEmpty())
        text += QStringLiteral("\nСовпадают с записями, которые программа сохраняет, и берутся как они: %1.")
                    .arg(namedRows(check.takenAsKept()));
    if (!check.renumbered().isEmpty()) {
        QStringList moves;
        for (const Renumbering& r : check.renumbered())
            moves << QStringLiteral("%1 %2 → %3").arg(r.table).arg(r.legacyId).arg(r.newId);
        text += QStringLiteral(
                    "\nПод номерами записей, которые программа сохраняет, получат новые номера (ссылки на "
                    "них последуют): %1.")
                    .arg(namedRows(moves));
    }
    const RefusedRows& refused = check.refused();
    // With no refusals the question only asks to replace. Otherwise it gives the refused count,
    // the summary lines from RefusedRows, and offers to write the rest.
    if (refused.isEmpty())
        return text + QStringLiteral("\nЗаменить данные?");
    return text
        + QStringLiteral(
              "\nНе могут быть перенесены записей: %1.\n%2\nПеренести остальные записи? Не перенесённые "
              "будут сохранены в файл.")
              .arg(QString::number(refused.count()), refused.summary().join(QLatin1Char('\n')));
}

// Names a legacy row in a failure message. For a pair with an "id" field, key is the legacy id.
// Otherwise key is the row's number as read, which matches what RowsToWrite::keys holds for tables
// without ids.
QString rowText(const LegacyPair& pair, qint64 key)
{
    return pair.keepsIds() ? QStringLiteral("таблица %1 старой базы, запись id=%2").arg(pair.source).arg(key)
                           : QStringLiteral("таблица %1 старой базы, запись №%2").arg(pair.source).arg(key);
}

}  // namespace

LegacyImport* Import = nullptr;

// Only the connection strings are set here. Nothing is opened until Execute, so constructing the
// object touches no database.
LegacyImport::LegacyImport()
{
    MSA.setConnectionString(LegacySourceConnectionString());
    PGSQL.setConnectionString(ImportTargetConnectionString());
}

bool LegacyImport::Execute(db::Connection& programDatabase)
{
    // The guard closes both connections on every exit: completion, the user's "no", a caught
    // ImportFailure, or any other exception passing through.
    const auto closeDataSources = qScopeGuard([this] {
        PGSQL.close();
        MSA.close();
    });
    std::optional<ImportFailure> failure;
    int copied = 0;
    int left = 0;
    QString leftFile;
    try {
        OpenDataSources();
        const DatabaseIdentity target = CheckTarget(programDatabase);
        const QList<int> counts = CountLegacyRows();
        std::optional<LegacyCheck> check;
        {
            // The hourglass is scoped to reading and checking, so the normal cursor is back before
            // the question is shown.
            ui::HourGlass wait;
            check.emplace(ReadTarget());
            CheckLegacyRows(*check, counts);
        }
        // A "no" returns false with nothing written.
        if (!ui::ask(questionText(target, counts, *check), kCaption))
            return false;
        left = check->refused().count();
        // The workbook is written before any table is touched. An empty path counts as a failure,
        // so the tables are never replaced without a file holding the rows left out.
        if (left > 0) {
            ui::HourGlass wait;
            leftFile = check->refused().writeWorkbook([&](int done) { Report(LeftOutProgressText(done, left)); });
            if (leftFile.isEmpty())
                throw ImportFailure{QStringLiteral("не перенесённые записи не удалось сохранить в файл"),
                                    QStringLiteral("Без этого файла импорт не начат.")};
        }
        ui::HourGlass wait;
        // copied is set only when ReplaceTables returns, which requires its commit to have
        // succeeded.
        copied = ReplaceTables(*check);
    } catch (const ImportFailure& f) {
        // The transaction has been rolled back by now: the message waits for nobody's lock.
        failure = f;
    }
    if (failure) {
        ui::showError(failure->message());
        return false;
    }
    QString text = QStringLiteral("Импорт завершён. Перенесено записей: %1.").arg(copied);
    if (left > 0)
        text += QStringLiteral("\nНе перенесено записей: %1, они сохранены в файле:\n%2").arg(left).arg(leftFile);
    ui::showMessage(text, kCaption, ui::Icon::Information, ui::Buttons::Ok);
    return true;
}

void LegacyImport::OpenDataSources()
{
    struct Source {
        db::Connection& connection;
        const char* name;
    };
    // The session statements are set before the loop, so PGSQL has them before it is opened.
    PGSQL.setSessionStatements(SessionStatements(RoleName(loginRole)));
    // MSA opens first, and the failure message names whichever source could not be opened,
    // together with the server's text.
    for (const Source& s : {Source{MSA, "Tabel"}, Source{PGSQL, "Tabel_PgSQL"}}) {
        try {
            s.connection.open();
        } catch (const db::DbError& e) {
            throw ImportFailure{QStringLiteral("нет подключения к источнику данных «%1»").arg(QLatin1String(s.name)),
                                e.serverText()};
        }
    }
}

// The import replaces what its data source leads to: it writes only where the program works.
DatabaseIdentity LegacyImport::CheckTarget(db::Connection& programDatabase)
{
    DatabaseIdentity target;
    DatabaseIdentity program;
    // A DbError from either lookup becomes the same failure, one that names Tabel_PgSQL.
    try {
        target = IdentityOf(PGSQL);
        program = IdentityOf(programDatabase);
    } catch (const db::DbError& e) {
        throw ImportFailure{
            QStringLiteral("не удалось узнать, в какую базу данных ведёт источник данных «Tabel_PgSQL»"),
            e.serverText()};
    }
    if (!target.isSameAs(program))
        throw ImportFailure{
            QStringLiteral("источник данных «Tabel_PgSQL» ведёт в базу данных «%1» на сервере «%2», а программа "
                           "работает с базой данных «%3» на сервере «%4»")
                .arg(target.name, target.server, program.name, program.server),
            QStringLiteral("Импорт пишет только в базу данных, с которой работает программа: исправьте источник данных "
                           "«Tabel_PgSQL» или запустите программу на той базе данных.")};
    return target;
}

QList<int> LegacyImport::CountLegacyRows()
{
    QList<int> counts;
    // One count query per pair in LegacyPairs() order. questionText and CheckLegacyRows both
    // depend on this order to index counts.
    for (const LegacyPair& pair : LegacyPairs()) {
        try {
            db::Query count(MSA);
            count.sql().add(LegacyCountSql(pair));
            count.open();
            counts << count.field(QStringLiteral("cnt")).asInteger();
        } catch (const db::DbError& e) {
            throw ImportFailure{QStringLiteral("не удалось прочитать таблицу %1 старой базы").arg(pair.source),
                                e.serverText()};
        }
    }
    return counts;
}

ImportTargetState LegacyImport::ReadTarget()
{
    ImportTargetState state;
    try {
        // Only pairs that keep ids have kept rows. Each kept row's key is built by RowKey from the
        // target's columns, so it compares with the key a legacy row of the same table gets.
        for (const LegacyPair& pair : LegacyPairs()) {
            if (!pair.keepsIds())
                continue;
            db::Query kept(PGSQL);
            kept.sql().add(KeptRowsSql(pair));
            kept.open();
            QList<KeptRow>& rows = state.keptRows[pair.source];
            for (int row = 0; row < kept.recordCount(); ++row) {
                auto valueOf = [&](const char* column) {
                    return kept.valueAt(row, kept.fieldIndex(QLatin1String(column)));
                };
                rows.append({valueOf("id").toLongLong(), RowKey(pair.source, valueOf)});
            }
        }
        db::Query persons(PGSQL);
        persons.sql().add(PersonIdsSql());
        persons.open();
        for (int row = 0; row < persons.recordCount(); ++row)
            state.personIds.insert(persons.valueAt(row, 0).toLongLong());
        db::Query taken(PGSQL);
        taken.sql().add(TakenNumbersSql());
        taken.open();
        // Each row adds its first column as a number, and also its second column when that
        // column's text parses as an integer. For example, (15, "0042") adds 15 and 42, while (15,
        // "A-7") adds only 15.
        for (int row = 0; row < taken.recordCount(); ++row) {
            state.takenNumbers.insert(taken.valueAt(row, 0).toLongLong());
            bool ok = false;
            const qint64 code = taken.valueAt(row, 1).toString().toLongLong(&ok);
            if (ok)
                state.takenNumbers.insert(code);
        }
        db::Query closed(PGSQL);
        closed.sql().add(ClosedMonthsSql());
        closed.open();
        // Each closed month is stored under MonthKey(year, month) with the third column's text as
        // the refusal to show.
        for (int row = 0; row < closed.recordCount(); ++row)
            state.closedMonths.insert(
                MonthKey(closed.valueAt(row, 0).toLongLong(), closed.valueAt(row, 1).toLongLong()),
                closed.valueAt(row, 2).toString());
    } catch (const db::DbError& e) {
        throw ImportFailure{QStringLiteral("не удалось прочитать данные программы"), e.serverText()};
    }
    return state;
}

void LegacyImport::CheckLegacyRows(LegacyCheck& check, const QList<int>& counts)
{
    // Tables follow CheckingOrder() so that referenced tables are decided before the tables naming
    // them. The total is found by matching source, since counts follow LegacyPairs() order
    // instead, and it stays 0 if no pair matches.
    for (const QString& source : CheckingOrder()) {
        const LegacyPair& pair = LegacyPairOf(source);
        int total = 0;
        for (int i = 0; i < LegacyPairs().size(); ++i)
            if (LegacyPairs()[i].source == source)
                total = counts.value(i);
        LegacyReader reader(MSA, pair);
        check.beginTable(pair, reader.columns(), reader.fieldColumns());
        Report(CheckProgressText(pair, 0, total));
        while (reader.next()) {
            check.checkRow(reader.rowNumber(), reader.row());
            // Progress is reported only when the row number is a multiple of batchRows, which is
            // every 500 rows by default, plus once at 0 per table.
            if (reader.rowNumber() % batchRows == 0)
                Report(CheckProgressText(pair, reader.rowNumber(), total));
        }
        check.endTable();
    }
}

int LegacyImport::ReplaceTables(const LegacyCheck& check)
{
    auto transaction = PGSQL.transaction();
    int copied = 0;
    try {
        // Statement order is lock, open the summary entry, defer the kind check, clear, write,
        // move the sequences, close the summary, then commit.
        cmd.execute(LockTargetsSql());
        // One entry in the change history for all the rows replaced.
        cmd.execute(BeginImportSummarySql(QStringLiteral("Импорт из старой базы «Tabel»")));
        // The kind check is deferred because pairs are written in LegacyPairs() order, which puts
        // OPER before VID_OPER, so operations arrive before the kinds they name.
        cmd.execute(DeferKindCheckSql());
        ClearTargets();
        for (const LegacyPair& pair : LegacyPairs()) {
            copied += WritePair(pair, check.toWrite(pair.source));
            // The first norms are created right after OPER, from the operations just written.
            if (pair.source == QLatin1String("OPER"))
                cmd.execute(FirstNormsSql());
            // Once VID_OPER is written, every operation's kind can exist, so the deferred check
            // can be settled here.
            if (pair.source == QLatin1String("VID_OPER"))
                CheckOperationKinds();
        }
        MoveSequences();
        cmd.execute(EndSummarySql());
        transaction.commit();
    } catch (const db::DbError& e) {
        // An ImportFailure from ClearTargets, WriteBatch or CheckOperationKinds passes this catch
        // with its own headline. Only a DbError from a statement issued directly here gets an
        // empty one.
        throw ImportFailure{QString(), e.serverText()};
    }
    return copied;
}

void LegacyImport::ClearTargets()
{
    // ClearingOrder() empties referring tables before the tables they name. kept is the pair's
    // keptRows condition, which is empty for targets that keep nothing.
    for (const QString& target : ClearingOrder()) {
        QString kept;
        for (const LegacyPair& pair : LegacyPairs())
            if (pair.target == target)
                kept = pair.keptRows;
        try {
            cmd.execute(ClearTargetSql(target, kept));
        } catch (const db::DbError& e) {
            throw ImportFailure{QStringLiteral("не удалось удалить прежние данные %1").arg(target), e.serverText()};
        }
    }
}

int LegacyImport::WritePair(const LegacyPair& pair, const RowsToWrite& rows)
{
    const int total = int(rows.values.size());
    Report(ImportProgressText(pair, 0, total));
    // Batches are half-open ranges. With 1234 rows and batchRows 500, the batches are 0–500,
    // 500–1000 and 1000–1234, and progress is reported at 0, 500, 1000 and 1234.
    for (int first = 0; first < total; first += batchRows) {
        const int end = std::min(total, first + batchRows);
        WriteBatch(pair, rows, first, end);
        Report(ImportProgressText(pair, end, total));
    }
    return total;
}

// A batch the server refuses is taken back and its rows written one by one: the first that fails
// names the legacy row for the message.
void LegacyImport::WriteBatch(const LegacyPair& pair, const RowsToWrite& rows, int first, int end)
{
    // The savepoint lets a refused batch be undone without losing the batches already written in
    // the transaction.
    cmd.execute(BatchSavepointSql());
    try {
        for (const QString& statement : BatchStatements(pair, rows, first, end))
            cmd.execute(statement);
    } catch (const db::DbError& batchError) {
        cmd.execute(UndoBatchSql());
        // Each row is retried as a one-row batch (i, i + 1), so the first row the server refuses
        // is named by its legacy key.
        for (int i = first; i < end; ++i) {
            try {
                for (const QString& statement : BatchStatements(pair, rows, i, i + 1))
                    cmd.execute(statement);
            } catch (const db::DbError& e) {
                throw ImportFailure{rowText(pair, rows.keys[i]), e.serverText()};
            }
        }
        // If every row succeeds on its own, the import still fails, naming the table with the
        // batch's server text.
        throw ImportFailure{QStringLiteral("таблица %1 старой базы").arg(pair.source), batchError.serverText()};
    }
    cmd.execute(ReleaseBatchSql());
}

// Any operation whose kind is missing from vid_oper fails the import, naming the first such row's
// legacy id and kind. Only after that is the deferred check made immediate.
void LegacyImport::CheckOperationKinds()
{
    db::Query kindless(PGSQL);
    kindless.sql().add(KindlessOperationSql());
    kindless.open();
    if (!kindless.isEmpty())
        throw ImportFailure{QStringLiteral("таблица OPER старой базы, запись id=%1")
                                .arg(kindless.field(QStringLiteral("id")).asString()),
                            QStringLiteral("вид операции %1 не найден в таблице VID_OPER")
                                .arg(kindless.field(QStringLiteral("vid")).asString())};
    cmd.execute(CheckKindsNowSql());
}

void LegacyImport::MoveSequences()
{
    // Pairs without a sequence, such as NOMENKL, are skipped. The person sequence is moved last
    // because imported workers became persons.
    for (const LegacyPair& pair : LegacyPairs())
        if (!pair.sequence.isEmpty())
            cmd.execute(MoveSequenceSql(pair.sequence, pair.numberedTable, pair.stepsOverReservedIds));
    cmd.execute(MovePersonSequenceSql());
}

void LegacyImport::Report(const QString& text)
{
    if (onProgress)
        onProgress(text);
    // User input is excluded, so the window repaints and timers run, but clicks and keys wait
    // until the import returns.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
