/*
 * Builds every SQL text the import runs by joining the pair's table and column names with values
 * that arrive already written as literals. The reading statements address the legacy source, and
 * the rest address the PostgreSQL target. KeptRowsSql and ClearTargetSql select complementary rows
 * of a target. BatchStatements lists the statements of one batch in the order the target needs
 * them. The savepoint texts share one name, so a batch is released or rolled back before the next
 * one opens.
 */
#include "LegacyStatements.h"

#include "base/ConnectionString.h"
#include "base/TimeSheetKeys.h"

QString LegacySourceConnectionString()
{
    return QStringLiteral("DSN=Tabel;PWD=lamprevox");
}

QString ImportTargetConnectionString()
{
    return QStringLiteral("DSN=Tabel_PgSQL;UID=") + QLatin1String(kDatabaseUser);
}

QString LegacyCountSql(const LegacyPair& pair)
{
    return QStringLiteral("select count(*) as cnt from ") + pair.source;
}

QString LegacySelectSql(const LegacyPair& pair)
{
    // Rows come in id order only for pairs marked sortedById; otherwise they come in whatever
    // order the source gives.
    return QStringLiteral("select * from ") + pair.source
        + (pair.sortedById ? QStringLiteral(" order by id") : QString());
}

QString LegacyColumnsSql(const LegacyPair& pair)
{
    // The condition is never true, so the result carries the table's columns without reading a
    // row.
    return QStringLiteral("select * from ") + pair.source + QStringLiteral(" where 0=1");
}

QString LegacyIdsSql(const LegacyPair& pair)
{
    // This is ordered by id whatever sortedById says, which gives the reader's probing a fixed
    // order.
    return QStringLiteral("select id from ") + pair.source + QStringLiteral(" order by id");
}

QString LegacyColumnSql(const LegacyPair& pair, const QString& column)
{
    return QStringLiteral("select ") + column + QStringLiteral(" from ") + pair.source;
}

QString LegacyValueSql(const LegacyPair& pair, const QString& column, qint64 id)
{
    return LegacyColumnSql(pair, column) + QStringLiteral(" where id=") + QString::number(id);
}

QString CheckProgressText(const LegacyPair& pair, int done, int total)
{
    return QStringLiteral("Проверка: ") + ImportProgressText(pair, done, total);
}

QString ImportProgressText(const LegacyPair& pair, int done, int total)
{
    return pair.source + QStringLiteral(": %1 из %2 записей").arg(done).arg(total);
}

QString LeftOutProgressText(int done, int total)
{
    return QStringLiteral("Не перенесённые записи: %1 из %2 в файле").arg(done).arg(total);
}

QString DatabaseIdentitySql()
{
    return QStringLiteral(
        "select current_database() as name, current_setting('port') as port, "
        "(select system_identifier::text from pg_control_system()) as cluster");
}

QString KeptRowsSql(const LegacyPair& pair)
{
    QString sql = QStringLiteral("select id");
    if (!pair.keyColumns.isEmpty())
        sql += QStringLiteral(", ") + pair.keyColumns;
    // Kept rows are those with id 0 or less plus those the pair's predicate marks, and "is true"
    // leaves out a row whose predicate is null. Example: a pair with no keptRows or keyColumns
    // gives select id from its target where id<=0 order by id.
    sql += QStringLiteral(" from ") + pair.target + QStringLiteral(" where id<=0");
    if (!pair.keptRows.isEmpty())
        sql += QStringLiteral(" or (") + pair.keptRows + QStringLiteral(") is true");
    return sql + QStringLiteral(" order by id");
}

QString PersonIdsSql()
{
    return QStringLiteral("select id from accounts_dep.person");
}

QString ClosedMonthsSql()
{
    return QStringLiteral(
        "select year, month, accounts_dep.closed_month_message(month, year) as message from accounts_dep.closed_month");
}

QString TakenNumbersSql()
{
    // These are contractor persons not yet among this department's persons, with their ids and
    // codes.
    return QStringLiteral(
        "select c.id, c.s_code from cmn_contractor.person c where not exists "
        "(select 1 from accounts_dep.person p where p.id=c.id)");
}

QString LockTargetsSql()
{
    // Share row exclusive mode conflicts with itself and with ordinary row writes, so a second
    // import or any writer waits on these tables until the transaction ends.
    return QStringLiteral(
        "lock table accounts_dep.smena, accounts_dep.h_tabel, accounts_dep.oper, accounts_dep.norm, "
        "cmn_gds_and_srv.gds_and_srv, accounts_dep.vid_oper, accounts_dep.workers, "
        "accounts_dep.nomenkl, accounts_dep.person in share row exclusive mode");
}

QString DeferKindCheckSql()
{
    // This is set before operations are inserted. The pending check runs when CheckKindsNowSql
    // makes it immediate, after KindlessOperationSql has named the first operation without a kind.
    return QStringLiteral("set constraints accounts_dep.oper_vid_fkey deferred");
}

QString KindlessOperationSql()
{
    return QStringLiteral(
        "select o.id, o.vid from accounts_dep.oper o where o.vid is not null and not exists "
        "(select 1 from accounts_dep.vid_oper v where v.id=o.vid) order by o.id limit 1");
}

QString CheckKindsNowSql()
{
    return QStringLiteral("set constraints accounts_dep.oper_vid_fkey immediate");
}

QString ClearTargetSql(const QString& target, const QString& keptRows)
{
    // This is the exact complement of KeptRowsSql: id above 0 and a predicate that is false or
    // null. Every row is therefore either kept or deleted, never both.
    QString sql = QStringLiteral("delete from ") + target + QStringLiteral(" where id>0");
    if (!keptRows.isEmpty())
        sql += QStringLiteral(" and (") + keptRows + QStringLiteral(") is not true");
    return sql;
}

QString InsertRowsSql(const LegacyPair& pair, const QStringList& rows)
{
    QStringList columns;
    for (const LegacyField& f : pair.fields)
        columns << f.name;
    // Column order follows pair.fields, so each row text must list its literals in that same
    // order; the rows go in unchanged.
    QString sql = QStringLiteral("insert into ") + pair.target + QStringLiteral(" (")
        + columns.join(QStringLiteral(", ")) + QStringLiteral(") values ");
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0)
            sql += QStringLiteral(", ");
        sql += QLatin1Char('(') + rows[i] + QLatin1Char(')');
    }
    return sql;
}

QStringList BatchStatements(const LegacyPair& pair, const RowsToWrite& rows, int first, int end)
{
    QStringList statements;
    if (!rows.groups.isEmpty()) {
        QStringList captions;
        // groups, values and persons are index-aligned with the rows, and each one that is
        // non-empty is sliced over the same first…end range.
        for (int i = first; i < end; ++i)
            if (rows.groups[i] != QLatin1String("NULL") && !captions.contains(rows.groups[i]))
                captions << rows.groups[i];
        // The groups go first so that the product rows inserted next can find their captions.
        if (!captions.isEmpty())
            statements << ProductGroupsSql(captions);
    }
    statements << InsertRowsSql(pair, rows.values.mid(first, end - first));
    if (!rows.persons.isEmpty())
        statements << WorkerPersonsSql(rows.persons.mid(first, end - first));
    return statements;
}

QString ProductGroupsSql(const QStringList& captionLiterals)
{
    QStringList values;
    for (const QString& caption : captionLiterals)
        values << QLatin1Char('(') + caption + QLatin1Char(')');
    // The captions come already quoted. A caption already present at id_level 2 is skipped, so
    // repeating a batch adds no group twice.
    return QStringLiteral("insert into cmn_classifier.item (s_caption, b_excluded) select v.nom, 0 from (values ")
        + values.join(QStringLiteral(", "))
        + QStringLiteral(
               ") as v(nom) where not exists (select 1 from cmn_classifier.item i where i.id_level=2 and "
               "i.s_caption=v.nom)");
}

QString WorkerPersonsSql(const QStringList& idAndName)
{
    QStringList values;
    for (const QString& person : idAndName)
        values << QLatin1Char('(') + person + QLatin1Char(')');
    // A worker whose id is already a person renames that person instead of failing on the key.
    return QStringLiteral("insert into accounts_dep.person (id, fio) values ") + values.join(QStringLiteral(", "))
        + QStringLiteral(" on conflict (id) do update set fio=excluded.fio");
}

QString FirstNormsSql()
{
    // Only operations with id above 0 and no norm yet get one, so a second run adds nothing; a
    // null price becomes 0.
    return QStringLiteral(
        "insert into accounts_dep.norm (o_id, norma, prize, price) select o.id, 0, 0, coalesce(o.cena, 0) "
        "from accounts_dep.oper o where o.id>0 and not exists (select 1 from accounts_dep.norm n "
        "where n.o_id=o.id)");
}

QString MoveSequenceSql(const QString& sequence, const QString& table, bool stepsOverReservedIds)
{
    // Takes the larger of the highest id and the last number handed out (last_value when
    // is_called, one less otherwise), adds 1 and sets the sequence uncalled, so the next nextval
    // returns that number. Example: with highest id 120 and last_value 100 called, the next id is
    // 121; with highest id 50, it is 101. The aggregate gives one row even on an empty table, with
    // max taken as 0.
    return QStringLiteral(
               "select setval('%1', greatest(coalesce(max(id), 0), (select case when is_called then "
               "last_value else last_value-1 end from %1))+1, false) from %2")
               .arg(sequence, table)
        + (stepsOverReservedIds
               ? QStringLiteral(" where id not in (%1, %2)").arg(kHouseholdWorks).arg(kAveragePiecework)
               : QString());
}

QString MovePersonSequenceSql()
{
    // Persons take their numbers from the workers' ids, so the person sequence is moved past them,
    // with no reserved ids.
    return MoveSequenceSql(QStringLiteral("accounts_dep.person_id_seq"), QStringLiteral("accounts_dep.person"), false);
}

QString BatchSavepointSql()
{
    // There is one fixed name: each batch opens it and either releases it or rolls back to it
    // before the next batch opens.
    return QStringLiteral("savepoint legacy_rows");
}

QString ReleaseBatchSql()
{
    return QStringLiteral("release savepoint legacy_rows");
}

QString UndoBatchSql()
{
    return QStringLiteral("rollback to savepoint legacy_rows");
}
