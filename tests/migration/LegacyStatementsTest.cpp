/*
 * Checks the import's SQL builders as pure functions of the pair table and of row literals handed
 * in, with no database involved. LegacyPairs gives the ordered source-to-target pairs,
 * LegacyPairOf finds one by its source name, and each builder turns a pair, or the pairs together,
 * into reading, checking, clearing, inserting, locking and sequence statements. The tests also fix
 * the orders the import relies on: CheckingOrder puts every referenced table before the tables
 * naming it, and ClearingOrder deletes dependants before what they depend on. Batches are slices
 * of prepared literal rows, and some pairs add a statement before or after their insert.
 */
#include "QtPrinters.h"
#include "migration/LegacyPairs.h"
#include "migration/LegacyStatements.h"

#include <gtest/gtest.h>

// The import's statements as pure functions of the pairs and the legacy rows.

TEST(LegacyStatements, PairsInTheirOrderWithTheirFields)
{
    // Joining source and target per pair checks the order of LegacyPairs and each mapping at once;
    // the later loops over LegacyPairs produce their lists in this order.
    QStringList sources;
    for (const LegacyPair& pair : LegacyPairs())
        sources << pair.source + QStringLiteral(">") + pair.target;
    EXPECT_EQ(sources,
              (QStringList{"H_TABEL>accounts_dep.h_tabel", "IZDEL>accounts_dep.izdel", "NOMENKL>accounts_dep.nomenkl",
                           "OPER>accounts_dep.oper", "VID_OPER>accounts_dep.vid_oper", "WORKERS>accounts_dep.workers",
                           "smena>accounts_dep.smena"}));
    // keepsIds and sortedById are separate flags: NOMENKL has neither, smena keeps its ids, and
    // only a pair sorted by id is read with an order by.
    EXPECT_FALSE(LegacyPairOf("NOMENKL").keepsIds());
    EXPECT_FALSE(LegacyPairOf("NOMENKL").sortedById);
    EXPECT_TRUE(LegacyPairOf("smena").keepsIds());
    EXPECT_EQ(LegacyPairOf("H_TABEL").fields.size(), 36);

    // Every table is checked after the tables its rows name, so a row naming a refused one is
    // refused with it.
    QStringList checked;
    // A field whose refersTo names a table not yet in checked fails the test; the size check after
    // the loop then requires as many checked entries as there are pairs.
    for (const QString& source : CheckingOrder()) {
        for (const LegacyField& field : LegacyPairOf(source).fields) {
            if (!field.refersTo.isEmpty()) {
                EXPECT_TRUE(checked.contains(field.refersTo))
                    << source.toStdString() << " before " << field.refersTo.toStdString();
            }
        }
        checked << source;
    }
    EXPECT_EQ(checked.size(), LegacyPairs().size());
}

TEST(LegacyStatements, ReadingTheLegacyTables)
{
    EXPECT_EQ(LegacyCountSql(LegacyPairOf("H_TABEL")), QStringLiteral("select count(*) as cnt from H_TABEL"));
    EXPECT_EQ(LegacySelectSql(LegacyPairOf("smena")), QStringLiteral("select * from smena order by id"));
    EXPECT_EQ(LegacySelectSql(LegacyPairOf("NOMENKL")), QStringLiteral("select * from NOMENKL"));
    EXPECT_EQ(LegacySourceConnectionString(), QStringLiteral("DSN=Tabel;PWD=lamprevox"));
    EXPECT_EQ(ImportTargetConnectionString(), QStringLiteral("DSN=Tabel_PgSQL;UID=sys"));
    // Progress texts take the count done first and the total second, so 12 and 340 read as 12 of
    // 340 records.
    EXPECT_EQ(ImportProgressText(LegacyPairOf("H_TABEL"), 12, 340), QStringLiteral("H_TABEL: 12 из 340 записей"));
    EXPECT_EQ(CheckProgressText(LegacyPairOf("smena"), 0, 3), QStringLiteral("Проверка: smena: 0 из 3 записей"));
    EXPECT_EQ(LeftOutProgressText(500, 1200), QStringLiteral("Не перенесённые записи: 500 из 1200 в файле"));
    // A table that cannot be read whole is read in parts to find the row and column that fail.
    EXPECT_EQ(LegacyColumnsSql(LegacyPairOf("WORKERS")), QStringLiteral("select * from WORKERS where 0=1"));
    EXPECT_EQ(LegacyIdsSql(LegacyPairOf("WORKERS")), QStringLiteral("select id from WORKERS order by id"));
    EXPECT_EQ(LegacyColumnSql(LegacyPairOf("WORKERS"), "ADDR"), QStringLiteral("select ADDR from WORKERS"));
    EXPECT_EQ(LegacyValueSql(LegacyPairOf("WORKERS"), "ADDR", 17),
              QStringLiteral("select ADDR from WORKERS where id=17"));
}

TEST(LegacyStatements, WhatOfTheTargetTheRowsAreCheckedAgainst)
{
    EXPECT_EQ(DatabaseIdentitySql(),
              QStringLiteral("select current_database() as name, current_setting('port') as port, "
                             "(select system_identifier::text from pg_control_system()) as cluster"));
    // Only pairs that keep ids appear, so NOMENKL is absent; each query keeps rows with id<=0 and,
    // where the pair has keptRows, rows for which that condition is true, so a condition that
    // evaluates to null keeps nothing.
    QStringList kept;
    for (const LegacyPair& pair : LegacyPairs())
        if (pair.keepsIds())
            kept << KeptRowsSql(pair);
    EXPECT_EQ(kept,
              (QStringList{
                  "select id, year, month, w_id, smena, i_type, i_night, id_nom from accounts_dep.h_tabel where id<=0 "
                  "order by id",
                  "select id, marka from accounts_dep.izdel where id<=0 or (id in (7777, 7778)) is true order by id",
                  "select id, vid, naimen, i_id from accounts_dep.oper where id<=0 or (i_id>=7777 and vid>=7777) is "
                  "true order by id",
                  "select id, vid from accounts_dep.vid_oper where id<=0 or (id in (7777, 7778)) is true order by id",
                  "select id from accounts_dep.workers where id<=0 order by id",
                  "select id from accounts_dep.smena where id<=0 order by id",
              }));
    EXPECT_EQ(PersonIdsSql(), QStringLiteral("select id from accounts_dep.person"));
    EXPECT_EQ(ClosedMonthsSql(),
              QStringLiteral("select year, month, accounts_dep.closed_month_message(month, year) as "
                             "message from accounts_dep.closed_month"));
    EXPECT_EQ(TakenNumbersSql(),
              QStringLiteral("select c.id, c.s_code from cmn_contractor.person c where not exists "
                             "(select 1 from accounts_dep.person p where p.id=c.id)"));
}

TEST(LegacyStatements, OldRowsGoDependantsFirstAndTheHourlyRowsStay)
{
    QStringList deletes;
    // ClearTargetSql is the mirror of the kept-rows query: it deletes id>0 and, where keptRows is
    // set, only rows for which the condition is not true, so a null result is deleted. smena and
    // h_tabel go first and nomenkl last.
    for (const QString& target : ClearingOrder()) {
        QString kept;
        for (const LegacyPair& pair : LegacyPairs())
            if (pair.target == target)
                kept = pair.keptRows;
        deletes << ClearTargetSql(target, kept);
    }
    EXPECT_EQ(deletes,
              (QStringList{
                  "delete from accounts_dep.smena where id>0",
                  "delete from accounts_dep.h_tabel where id>0",
                  "delete from accounts_dep.oper where id>0 and (i_id>=7777 and vid>=7777) is not true",
                  "delete from accounts_dep.izdel where id>0 and (id in (7777, 7778)) is not true",
                  "delete from accounts_dep.vid_oper where id>0 and (id in (7777, 7778)) is not true",
                  "delete from accounts_dep.workers where id>0",
                  "delete from accounts_dep.nomenkl where id>0",
              }));
}

TEST(LegacyStatements, RowsOfAPairInOneInsert)
{
    // The row strings are already literals; InsertRowsSql only joins them as tuples after the
    // target's column list, so NULL and quoted texts pass through unchanged.
    EXPECT_EQ(InsertRowsSql(LegacyPairOf("OPER"), {"5, 2, 0, 12, 10", "6, 3, 1, NULL, 10"}),
              QStringLiteral("insert into accounts_dep.oper (id, vid, naimen, cena, i_id) values (5, 2, 0, 12, 10), "
                             "(6, 3, 1, NULL, 10)"));
    EXPECT_EQ(InsertRowsSql(LegacyPairOf("NOMENKL"), {"'КР', 'Кронштейн'"}),
              QStringLiteral("insert into accounts_dep.nomenkl (marka, nom) values ('КР', 'Кронштейн')"));
    RowsToWrite records;
    records.values = QStringList{"1, 2", "3, 4", "5, 6"};
    // The slice is from index 1 up to but not including 3, giving "3, 4" and "5, 6"; the rows hold
    // two values against thirteen columns, so the statement text is built without checking row
    // width.
    EXPECT_EQ(BatchStatements(LegacyPairOf("smena"), records, 1, 3),
              QStringList{"insert into accounts_dep.smena (id, w_id, i_id, o_id, kol_vo, brak, smena, cena, color, ok, "
                          "data, time, vvod) values (3, 4), (5, 6)"});
}

TEST(LegacyStatements, ProductsFindOrMakeTheirGroupFirst)
{
    RowsToWrite products;
    products.values = QStringList{"10, 'КР-1', 'Кронштейны', 0.5", "11, 'КР-2', 'Кронштейны', 1",
                                  "12, 'Б-1', NULL, NULL", "13, 'Б-2', 'Болты', 2"};
    // groups runs parallel to values: each entry is the group literal of the row at the same
    // index.
    products.groups = QStringList{"'Кронштейны'", "'Кронштейны'", "NULL", "'Болты'"};
    // For IZDEL the batch first adds each distinct non-null group once, so Кронштейны appears once
    // and NULL not at all, as a classifier item only where no level-2 item has that caption, then
    // inserts the izdel rows.
    EXPECT_EQ(
        BatchStatements(LegacyPairOf("IZDEL"), products, 0, 4),
        (QStringList{"insert into cmn_classifier.item (s_caption, b_excluded) select v.nom, 0 from (values "
                     "('Кронштейны'), ('Болты')) as v(nom) where not exists (select 1 from cmn_classifier.item i "
                     "where i.id_level=2 and i.s_caption=v.nom)",
                     "insert into accounts_dep.izdel (id, marka, nom, massa) values (10, 'КР-1', 'Кронштейны', 0.5), "
                     "(11, 'КР-2', 'Кронштейны', 1), (12, 'Б-1', NULL, NULL), (13, 'Б-2', 'Болты', 2)"}));
    // Rows 2 to 3 hold only the NULL group, so no group statement is made and the batch is the
    // insert alone.
    EXPECT_EQ(BatchStatements(LegacyPairOf("IZDEL"), products, 2, 3).size(), 1);
}

TEST(LegacyStatements, WorkersBecomePersonsUnderTheirNumbers)
{
    RowsToWrite workers;
    workers.values = QStringList{"1, 'Белов Д.С.', 'Заречная, 4'", "2, NULL, NULL"};
    workers.persons = QStringList{"1, 'Белов Д.С.'", "2, NULL"};
    // A WORKERS batch inserts the workers, then upserts persons with the same ids, updating fio on
    // an id conflict instead of failing.
    EXPECT_EQ(BatchStatements(LegacyPairOf("WORKERS"), workers, 0, 2),
              (QStringList{"insert into accounts_dep.workers (id, fio, addr) values (1, 'Белов Д.С.', 'Заречная, 4'), "
                           "(2, NULL, NULL)",
                           "insert into accounts_dep.person (id, fio) values (1, 'Белов Д.С.'), (2, NULL) on conflict "
                           "(id) do update set fio=excluded.fio"}));
    // The person upsert takes the same slice as the workers, so rows 1 to 2 keep only the second
    // person.
    EXPECT_EQ(
        BatchStatements(LegacyPairOf("WORKERS"), workers, 1, 2).last(),
        QStringLiteral("insert into accounts_dep.person (id, fio) values (2, NULL) on conflict (id) do update set "
                       "fio=excluded.fio"));
}

TEST(LegacyStatements, NormsKindsAndLocks)
{
    // Every positive oper without a norm gets a zero norm priced at its cena, or 0 when cena is
    // null; the not exists makes a rerun add nothing.
    EXPECT_EQ(FirstNormsSql(),
              QStringLiteral("insert into accounts_dep.norm (o_id, norma, prize, price) select o.id, 0, 0, "
                             "coalesce(o.cena, 0) from accounts_dep.oper o where o.id>0 and not exists "
                             "(select 1 from accounts_dep.norm n where n.o_id=o.id)"));
    // Deferring the oper.vid foreign key lets operations be written before their kinds;
    // KindlessOperationSql then finds the first operation, by id, whose kind is missing, so it can
    // be named.
    EXPECT_EQ(DeferKindCheckSql(), QStringLiteral("set constraints accounts_dep.oper_vid_fkey deferred"));
    EXPECT_EQ(CheckKindsNowSql(), QStringLiteral("set constraints accounts_dep.oper_vid_fkey immediate"));
    EXPECT_EQ(
        KindlessOperationSql(),
        QStringLiteral("select o.id, o.vid from accounts_dep.oper o where o.vid is not null and not exists (select "
                       "1 from accounts_dep.vid_oper v where v.id=o.vid) order by o.id limit 1"));
    // Share row exclusive mode conflicts with itself and with writers, so concurrent writes to
    // these tables wait until the transaction ends.
    EXPECT_EQ(
        LockTargetsSql(),
        QStringLiteral("lock table accounts_dep.smena, accounts_dep.h_tabel, accounts_dep.oper, accounts_dep.norm, "
                       "cmn_gds_and_srv.gds_and_srv, accounts_dep.vid_oper, accounts_dep.workers, "
                       "accounts_dep.nomenkl, accounts_dep.person in share row exclusive mode"));
    // One fixed savepoint name serves every batch: each batch sets it, then either rolls back to
    // it or releases it, leaving earlier batches in place.
    EXPECT_EQ(BatchSavepointSql(), QStringLiteral("savepoint legacy_rows"));
    EXPECT_EQ(UndoBatchSql(), QStringLiteral("rollback to savepoint legacy_rows"));
    EXPECT_EQ(ReleaseBatchSql(), QStringLiteral("release savepoint legacy_rows"));
}

TEST(LegacyStatements, SequencesMovePastTheIdsNeverBack)
{
    const LegacyPair& products = LegacyPairOf("IZDEL");
    // The sequence is set to the larger of the highest id, leaving out the listed ids when
    // stepsOverReservedIds is set, and the last value it issued, plus one, with is_called false so
    // the next nextval returns exactly that. With max id 120 and last_value 90 already called, the
    // next id is 121.
    EXPECT_EQ(
        MoveSequenceSql(products.sequence, products.numberedTable, products.stepsOverReservedIds),
        QStringLiteral("select setval('cmn_gds_and_srv.gds_and_srv_id_seq', greatest(coalesce(max(id), 0), (select "
                       "case when is_called then last_value else last_value-1 end from "
                       "cmn_gds_and_srv.gds_and_srv_id_seq))+1, false) from cmn_gds_and_srv.gds_and_srv where id "
                       "not in (7777, 7778)"));
    EXPECT_EQ(
        MovePersonSequenceSql(),
        QStringLiteral("select setval('accounts_dep.person_id_seq', greatest(coalesce(max(id), 0), (select case "
                       "when is_called then last_value else last_value-1 end from accounts_dep.person_id_seq))+1, "
                       "false) from accounts_dep.person"));
    // Only pairs with a sequence are listed; IZDEL numbers gds_and_srv, and NOMENKL has no entry.
    QStringList numbered;
    for (const LegacyPair& pair : LegacyPairs())
        if (!pair.sequence.isEmpty())
            numbered << pair.numberedTable + (pair.stepsOverReservedIds ? QStringLiteral(" (7777, 7778)") : QString());
    EXPECT_EQ(numbered,
              (QStringList{"accounts_dep.h_tabel", "cmn_gds_and_srv.gds_and_srv (7777, 7778)",
                           "accounts_dep.oper (7777, 7778)", "accounts_dep.vid_oper (7777, 7778)",
                           "accounts_dep.workers", "accounts_dep.smena"}));
}
