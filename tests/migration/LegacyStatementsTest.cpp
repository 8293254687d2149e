#include "QtPrinters.h"
#include "migration/LegacyPairs.h"
#include "migration/LegacyStatements.h"

#include <QDateTime>
#include <gtest/gtest.h>

// The import's statements as pure functions of the pairs and the legacy rows.

namespace {

QString literal(const QVariant& v, LegacyConversion c)
{
    return LegacyLiteral(v, c, QStringLiteral("kol_vo"));
}

}  // namespace

TEST(LegacyStatements, PairsInTheirOrderWithTheirFields)
{
    QStringList sources;
    for (const LegacyPair& pair : LegacyPairs())
        sources << pair.source + QStringLiteral(">") + pair.target;
    EXPECT_EQ(sources,
              (QStringList{"H_TABEL>accounts_dep.h_tabel", "IZDEL>accounts_dep.izdel", "NOMENKL>accounts_dep.nomenkl",
                           "OPER>accounts_dep.oper", "VID_OPER>accounts_dep.vid_oper", "WORKERS>accounts_dep.workers",
                           "smena>accounts_dep.smena"}));
    EXPECT_FALSE(LegacyPairOf("NOMENKL").keepsIds());
    EXPECT_FALSE(LegacyPairOf("NOMENKL").sortedById);
    EXPECT_TRUE(LegacyPairOf("smena").keepsIds());
    EXPECT_EQ(LegacyPairOf("H_TABEL").fields.size(), 36);
}

TEST(LegacyStatements, ValuesAsTheirFieldsTakeThem)
{
    using C = LegacyConversion;
    struct Case {
        QVariant value;
        C conversion;
        const char* expected;
    };
    const Case cases[] = {
        {QVariant(12), C::Integer, "12"},
        {QVariant(qint64(-3)), C::Integer, "-3"},
        {QVariant(2.5), C::Integer, "3"},
        {QVariant(-2.5), C::Integer, "-3"},
        {QVariant(QStringLiteral(" 40 ")), C::Integer, "40"},
        {QVariant(QStringLiteral("7,6")), C::Integer, "8"},
        {QVariant(QStringLiteral("")), C::Integer, "NULL"},
        {QVariant(QMetaType(QMetaType::Int)), C::Integer, "NULL"},
        {QVariant(0.1), C::Float, "0.1"},
        {QVariant(1234567.125), C::Float, "1234567.125"},
        {QVariant(1e6), C::Float, "1000000"},
        {QVariant(7), C::Float, "7"},
        {QVariant(QStringLiteral("2,75")), C::Float, "2.75"},
        {QVariant(QMetaType(QMetaType::Double)), C::Float, "NULL"},
        {QVariant(QStringLiteral("ok")), C::Text, "'ok'"},
        {QVariant(QStringLiteral("д'Артаньян")), C::Text, "'д''Артаньян'"},
        {QVariant(QStringLiteral("")), C::Text, "''"},
        {QVariant(8), C::Text, "'8'"},
        {QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), C::Text, "'2024-03-05 00:00:00'"},
        {QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 250))), C::Text, "'2024-03-05 14:07:09.250'"},
        {QVariant(QDate(2024, 12, 1)), C::Text, "'2024-12-01'"},
        {QVariant(QMetaType(QMetaType::QDateTime)), C::Text, "NULL"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(literal(c.value, c.conversion).toStdString(), c.expected) << c.value.toString().toStdString();
}

TEST(LegacyStatements, TextThatIsNoNumberIsRefusedWithItsField)
{
    try {
        LegacyLiteral(QVariant(QStringLiteral("abc")), LegacyConversion::Integer, QStringLiteral("kol_vo"));
        FAIL() << "no error";
    } catch (const LegacyValueError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("значение «abc» поля kol_vo — не число"));
    }
    EXPECT_THROW(literal(QVariant(QStringLiteral("1.2.3")), LegacyConversion::Float), LegacyValueError);
    EXPECT_THROW(literal(QVariant(QDate(2024, 1, 1)), LegacyConversion::Integer), LegacyValueError);
}

TEST(LegacyStatements, ReadingTheLegacyTables)
{
    EXPECT_EQ(LegacyCountSql(LegacyPairOf("H_TABEL")), QStringLiteral("select count(*) as cnt from H_TABEL"));
    EXPECT_EQ(LegacySelectSql(LegacyPairOf("smena")), QStringLiteral("select * from smena order by id"));
    EXPECT_EQ(LegacySelectSql(LegacyPairOf("NOMENKL")), QStringLiteral("select * from NOMENKL"));
    EXPECT_EQ(LegacySourceConnectionString(), QStringLiteral("DSN=Tabel;PWD=lamprevox"));
    EXPECT_EQ(ImportTargetConnectionString(), QStringLiteral("DSN=Tabel_PgSQL;UID=sys"));
    EXPECT_EQ(ImportProgressText(LegacyPairOf("H_TABEL"), 12, 340), QStringLiteral("H_TABEL: 12 из 340 записей"));
}

TEST(LegacyStatements, OldRowsGoDependantsFirstAndTheHourlyRowsStay)
{
    QStringList deletes;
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
    EXPECT_EQ(InsertRowsSql(LegacyPairOf("OPER"), {{"5", "2", "0", "12", "10"}, {"6", "3", "1", "NULL", "10"}}),
              QStringLiteral("insert into accounts_dep.oper (id, vid, naimen, cena, i_id) values (5, 2, 0, 12, 10), "
                             "(6, 3, 1, NULL, 10)"));
    EXPECT_EQ(InsertRowsSql(LegacyPairOf("NOMENKL"), {{"'КР'", "'Кронштейн'"}}),
              QStringLiteral("insert into accounts_dep.nomenkl (marka, nom) values ('КР', 'Кронштейн')"));
    EXPECT_EQ(RowStatements(LegacyPairOf("smena"), {{"1"}}).size(), 1);
}

TEST(LegacyStatements, ProductsFindOrMakeTheirGroupFirst)
{
    const QStringList statements = RowStatements(LegacyPairOf("IZDEL"),
                                                 {{"10", "'КР-1'", "'Кронштейны'", "0.5"},
                                                  {"11", "'КР-2'", "'Кронштейны'", "1"},
                                                  {"12", "'Б-1'", "NULL", "NULL"},
                                                  {"13", "'Б-2'", "'Болты'", "2"}});
    EXPECT_EQ(
        statements,
        (QStringList{"insert into cmn_classifier.item (s_caption, b_excluded) select v.nom, 0 from (values "
                     "('Кронштейны'), ('Болты')) as v(nom) where not exists (select 1 from cmn_classifier.item i "
                     "where i.id_level=2 and i.s_caption=v.nom)",
                     "insert into accounts_dep.izdel (id, marka, nom, massa) values (10, 'КР-1', 'Кронштейны', 0.5), "
                     "(11, 'КР-2', 'Кронштейны', 1), (12, 'Б-1', NULL, NULL), (13, 'Б-2', 'Болты', 2)"}));
    EXPECT_EQ(RowStatements(LegacyPairOf("IZDEL"), {{"12", "'Б-1'", "NULL", "NULL"}}).size(), 1);
}

TEST(LegacyStatements, WorkersBecomePersonsUnderTheirNumbers)
{
    EXPECT_EQ(RowStatements(LegacyPairOf("WORKERS"), {{"1", "'Белов Д.С.'", "'Заречная, 4'"}, {"2", "NULL", "NULL"}}),
              (QStringList{"insert into accounts_dep.workers (id, fio, addr) values (1, 'Белов Д.С.', 'Заречная, 4'), "
                           "(2, NULL, NULL)",
                           "insert into accounts_dep.person (id, fio) values (1, 'Белов Д.С.'), (2, NULL) on conflict "
                           "(id) do update set fio=excluded.fio"}));
}

TEST(LegacyStatements, NormsKindsAndLocks)
{
    EXPECT_EQ(FirstNormsSql(),
              QStringLiteral("insert into accounts_dep.norm (o_id, norma, prize, price) select o.id, 0, 0, "
                             "coalesce(o.cena, 0) from accounts_dep.oper o where o.id>0 and not exists "
                             "(select 1 from accounts_dep.norm n where n.o_id=o.id)"));
    EXPECT_EQ(DeferKindCheckSql(), QStringLiteral("set constraints accounts_dep.oper_vid_fkey deferred"));
    EXPECT_EQ(CheckKindsNowSql(), QStringLiteral("set constraints accounts_dep.oper_vid_fkey immediate"));
    EXPECT_EQ(
        KindlessOperationSql(),
        QStringLiteral("select o.id, o.vid from accounts_dep.oper o where o.vid is not null and not exists (select "
                       "1 from accounts_dep.vid_oper v where v.id=o.vid) order by o.id limit 1"));
    EXPECT_EQ(
        LockTargetsSql(),
        QStringLiteral("lock table accounts_dep.smena, accounts_dep.h_tabel, accounts_dep.oper, accounts_dep.norm, "
                       "cmn_gds_and_srv.gds_and_srv, accounts_dep.vid_oper, accounts_dep.workers, "
                       "accounts_dep.nomenkl, accounts_dep.person in share row exclusive mode"));
    EXPECT_EQ(BatchSavepointSql(), QStringLiteral("savepoint legacy_rows"));
    EXPECT_EQ(UndoBatchSql(), QStringLiteral("rollback to savepoint legacy_rows"));
    EXPECT_EQ(ReleaseBatchSql(), QStringLiteral("release savepoint legacy_rows"));
}

TEST(LegacyStatements, SequencesMovePastTheIdsNeverBack)
{
    const LegacyPair& products = LegacyPairOf("IZDEL");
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
    QStringList numbered;
    for (const LegacyPair& pair : LegacyPairs())
        if (!pair.sequence.isEmpty())
            numbered << pair.numberedTable + (pair.stepsOverReservedIds ? QStringLiteral(" (7777, 7778)") : QString());
    EXPECT_EQ(numbered,
              (QStringList{"accounts_dep.h_tabel", "cmn_gds_and_srv.gds_and_srv (7777, 7778)",
                           "accounts_dep.oper (7777, 7778)", "accounts_dep.vid_oper (7777, 7778)",
                           "accounts_dep.workers", "accounts_dep.smena"}));
}
