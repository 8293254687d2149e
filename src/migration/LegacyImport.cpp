#include "LegacyImport.h"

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

QString rowLabel(const LegacyPair& pair, db::Query& source, int row)
{
    const int id = source.fieldIndex(QStringLiteral("id"));
    if (id >= 0 && !db::isNullValue(source.valueAt(row, id)))
        return QStringLiteral("таблица %1 старой базы, запись id=%2")
            .arg(pair.source, db::toText(source.valueAt(row, id)));
    return QStringLiteral("таблица %1 старой базы, запись №%2").arg(pair.source).arg(row + 1);
}

QString questionText(const QList<int>& counts)
{
    QStringList parts;
    int total = 0;
    for (int i = 0; i < counts.size(); ++i) {
        parts << QStringLiteral("%1 — %2").arg(LegacyPairs()[i].source).arg(counts[i]);
        total += counts[i];
    }
    return QStringLiteral(
               "Импорт заменит данные программы данными старой базы «Tabel»: табель, изделия, номенклатуру, "
               "расценки, виды операций, рабочих и журнал смен.\n"
               "Записей в старой базе: %1 (всего %2).\n"
               "Заменить данные?")
        .arg(parts.join(QStringLiteral(", ")))
        .arg(total);
}

}  // namespace

QString ImportFailure::message() const
{
    return QStringLiteral("Импорт не выполнен")
        + (where.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + where + QLatin1Char('.')) + QLatin1Char('\n')
        + reason + QStringLiteral("\nДанные не изменены.");
}

LegacyImport* Import = nullptr;

LegacyImport::LegacyImport()
{
    MSA.setConnectionString(LegacySourceConnectionString());
    PGSQL.setConnectionString(ImportTargetConnectionString());
}

bool LegacyImport::Execute()
{
    const auto closeDataSources = qScopeGuard([this] {
        PGSQL.close();
        MSA.close();
    });
    std::optional<ImportFailure> failure;
    int copied = 0;
    try {
        OpenDataSources();
        const QList<int> counts = CountLegacyRows();
        if (!ui::ask(questionText(counts), kCaption))
            return false;
        ui::HourGlass wait;
        copied = ReplaceTables();
    } catch (const ImportFailure& f) {
        // The transaction has been rolled back by now: the message waits for nobody's lock.
        failure = f;
    }
    if (failure) {
        ui::showError(failure->message());
        return false;
    }
    ui::showMessage(QStringLiteral("Импорт завершён. Перенесено записей: %1.").arg(copied), kCaption,
                    ui::Icon::Information, ui::Buttons::Ok);
    return true;
}

void LegacyImport::OpenDataSources()
{
    struct Source {
        db::Connection& connection;
        const char* name;
    };
    PGSQL.setSessionStatements(SessionStatements(RoleName(loginRole)));
    for (const Source& s : {Source{MSA, "Tabel"}, Source{PGSQL, "Tabel_PgSQL"}}) {
        try {
            s.connection.open();
        } catch (const db::DbError& e) {
            throw ImportFailure{QStringLiteral("нет подключения к источнику данных «%1»").arg(QLatin1String(s.name)),
                                e.serverText()};
        }
    }
}

QList<int> LegacyImport::CountLegacyRows()
{
    QList<int> counts;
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

int LegacyImport::ReplaceTables()
{
    auto transaction = PGSQL.transaction();
    int copied = 0;
    try {
        cmd.execute(LockTargetsSql());
        // One entry in the change history for all the rows replaced.
        cmd.execute(BeginImportSummarySql(QStringLiteral("Импорт из старой базы «Tabel»")));
        cmd.execute(DeferKindCheckSql());
        ClearTargets();
        for (const LegacyPair& pair : LegacyPairs()) {
            copied += CopyPair(pair);
            if (pair.source == QLatin1String("OPER"))
                cmd.execute(FirstNormsSql());
            if (pair.source == QLatin1String("VID_OPER"))
                CheckOperationKinds();
        }
        MoveSequences();
        cmd.execute(EndSummarySql());
        transaction.commit();
    } catch (const db::DbError& e) {
        throw ImportFailure{QString(), e.serverText()};
    }
    return copied;
}

void LegacyImport::ClearTargets()
{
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

int LegacyImport::CopyPair(const LegacyPair& pair)
{
    db::Query source(MSA);
    QList<int> columns;
    try {
        source.sql().add(LegacySelectSql(pair));
        source.open();
        for (const LegacyField& f : pair.fields) {
            const int column = source.fieldIndex(f.name);
            if (column < 0)
                throw db::DbError(QStringLiteral("нет поля %1").arg(f.name));
            columns << column;
        }
    } catch (const db::DbError& e) {
        throw ImportFailure{QStringLiteral("не удалось прочитать таблицу %1 старой базы").arg(pair.source),
                            e.serverText()};
    }
    const int total = source.recordCount();
    Report(ImportProgressText(pair, 0, total));
    for (int first = 0; first < total; first += batchRows) {
        const int end = std::min(total, first + batchRows);
        QList<QStringList> rows;
        rows.reserve(end - first);
        for (int row = first; row < end; ++row) {
            QStringList literals;
            literals.reserve(columns.size());
            try {
                for (int i = 0; i < columns.size(); ++i)
                    literals << LegacyLiteral(source.valueAt(row, columns[i]), pair.fields[i].conversion,
                                              pair.fields[i].name);
            } catch (const LegacyValueError& e) {
                throw ImportFailure{rowLabel(pair, source, row), e.text()};
            }
            rows << literals;
        }
        WriteBatch(pair, source, first, rows);
        Report(ImportProgressText(pair, end, total));
    }
    source.close();
    return total;
}

// A batch the server refuses is taken back and its rows written one by one: the first that fails
// names the legacy row for the message.
void LegacyImport::WriteBatch(const LegacyPair& pair, db::Query& source, int firstRow, const QList<QStringList>& rows)
{
    cmd.execute(BatchSavepointSql());
    try {
        for (const QString& statement : RowStatements(pair, rows))
            cmd.execute(statement);
    } catch (const db::DbError& batchError) {
        cmd.execute(UndoBatchSql());
        for (int i = 0; i < rows.size(); ++i) {
            try {
                for (const QString& statement : RowStatements(pair, {rows[i]}))
                    cmd.execute(statement);
            } catch (const db::DbError& e) {
                throw ImportFailure{rowLabel(pair, source, firstRow + i), e.serverText()};
            }
        }
        throw ImportFailure{QStringLiteral("таблица %1 старой базы").arg(pair.source), batchError.serverText()};
    }
    cmd.execute(ReleaseBatchSql());
}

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
    for (const LegacyPair& pair : LegacyPairs())
        if (!pair.sequence.isEmpty())
            cmd.execute(MoveSequenceSql(pair.sequence, pair.numberedTable, pair.stepsOverReservedIds));
    cmd.execute(MovePersonSequenceSql());
}

void LegacyImport::Report(const QString& text)
{
    if (onProgress)
        onProgress(text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
