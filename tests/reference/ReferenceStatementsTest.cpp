/*
 * Checks the SQL text built by the ReferenceStatements functions against the exact strings
 * expected. expectStatements compares each built statement with its expected text, so one case
 * failing does not stop the rest. The expected strings show quotes doubled, marks and kind names
 * upper-cased for the count checks, and "id<>N" appended when an id to exclude is passed.
 */
#include "QtPrinters.h"
#include "reference/ReferenceStatements.h"

#include <gtest/gtest.h>

// The statements of the reference cards and lists, word for word as the program sends them.

namespace {

struct StatementCase {
    QString built;
    const char* expected;
};

// Converts to std::string so a mismatch is printed readably by gtest.
void expectStatements(const std::vector<StatementCase>& cases)
{
    for (const StatementCase& c : cases)
        EXPECT_EQ(c.built.toStdString(), c.expected);
}

}  // namespace

TEST(ReferenceStatements, Workers)
{
    expectStatements({
        {InsertWorkerSql("Петров П.П.", "Цех 2"),
         "INSERT INTO accounts_dep.person (fio, s_staffpos_hl)VALUES('Петров П.П.', 'Цех 2')"},
        {UpdateWorkerSql(17, "О'Нил", ""),
         "UPDATE accounts_dep.person SET fio='О''Нил', s_staffpos_hl='' where accounts_dep.person.id=17"},
        {DeleteWorkerSql(17), "delete from accounts_dep.person where id =17"},
        // A typed text never reaches the statement as a placeholder of the builder.
        {InsertWorkerSql("%2 %1", "%1"), "INSERT INTO accounts_dep.person (fio, s_staffpos_hl)VALUES('%2 %1', '%1')"},
    });
}

TEST(ReferenceStatements, Products)
{
    expectStatements({
        {ProductMarkCountSql("кр-12'a"), "select count(*) as cnt from accounts_dep.izdel where upper(marka)='КР-12''A'"},
        {ProductMarkCountSql("КР-12", 40),
         "select count(*) as cnt from accounts_dep.izdel where upper(marka)='КР-12'and id<>40"},
        {InsertProductSql("КР-12", "1.5", 3),
         "INSERT INTO cmn_gds_and_srv.gds_and_srv(s_caption, s_description, id_msm_bs, massa, id_class_item)"
         "VALUES('КР-12', '', 6, 1.5,3)"},
        {UpdateProductSql(40, "КР-12", "0.25", 3),
         "UPDATE cmn_gds_and_srv.gds_and_srv SET s_caption='КР-12', s_description='', id_msm_bs=6, massa=0.25, "
         "id_class_item=3 where id=40"},
    });
    // With all three flags the statements delete shift records, then operations, then the product,
    // in that order. With only the second flag, only the operations are deleted. With no flag the
    // list is empty.
    EXPECT_EQ(DeleteProductSql(40, true, true, true),
              (QStringList{"delete from accounts_dep.smena s where s.i_id =40",
                           "delete from accounts_dep.oper o where o.i_id =40",
                           "delete from cmn_gds_and_srv.gds_and_srv  where id=40"}));
    EXPECT_EQ(DeleteProductSql(40, false, true, false), (QStringList{"delete from accounts_dep.oper o where o.i_id =40"}));
    EXPECT_TRUE(DeleteProductSql(40, false, false, false).isEmpty());
}

TEST(ReferenceStatements, KindsOperationsAndNorms)
{
    // The three key values become vid, naimen and i_id in every statement built from it.
    const OperationKey key{5, 1, 34};
    expectStatements({
        {KindNameCountSql("Покраска"), "select count(*) as cnt from accounts_dep.vid_oper where upper(vid)='ПОКРАСКА'"},
        {KindNameCountSql("Покраска", 9),
         "select count(*) as cnt from accounts_dep.vid_oper where upper(vid)='ПОКРАСКА' and id<>9"},
        {OperationCountSql(key), "select count(ID) as cnt from accounts_dep.OPER where vid=5 and naimen=1 and i_id=34"},
        {OperationCountSql(key, 77),
         "select count(*) as cnt from accounts_dep.OPER where vid=5 and naimen=1 and i_id=34 and id<>77"},
        {InsertOperationSql(key), "insert into accounts_dep.oper(vid, naimen, i_id, cena_new)values (5, 1, 34, 0)"},
        {OperationIdSql(key), "select id from accounts_dep.oper where vid=5 and naimen=1 and i_id=34"},
        {UpdateOperationSql(77, key), "update accounts_dep.oper set vid=5, naimen=1,  i_id=34 where id=77"},
        {InsertFirstNormSql(77, "12.5"), "insert into accounts_dep.norm(o_id, norma, prize, price) values (77, 0, 0, 12.5)"},
        {NormCountSql(77), "select count(*) as cnt from accounts_dep.norm where o_id=77"},
    });
}
