/*
 * Builds the SQL text for the reference lists and cards. Each function formats its values into a
 * statement, putting user text through db::sqlEscape inside single quotes and numbers through
 * QString::number. Workers, operation kinds and operations are written to accounts_dep tables.
 * Products are written to cmn_gds_and_srv.gds_and_srv but counted and read back through
 * accounts_dep.izdel. Every count query returns one column named cnt.
 */
#include "ReferenceStatements.h"

#include "platform/data/SqlText.h"

using db::sqlEscape;

namespace {

// qint64 takes both the int ids and the product ids.
QString number(qint64 value)
{
    return QString::number(value);
}

}  // namespace

QString InsertWorkerSql(const QString& fio, const QString& position)
{
    // Multi-argument arg substitutes all its markers in one pass, so a "%2" typed into fio stays
    // literal text.
    return QStringLiteral("INSERT INTO accounts_dep.person (fio, s_staffpos_hl)VALUES('%1', '%2')")
        .arg(sqlEscape(fio), sqlEscape(position));
}

QString UpdateWorkerSql(int id, const QString& fio, const QString& position)
{
    return QStringLiteral("UPDATE accounts_dep.person SET fio='%1', s_staffpos_hl='%2' where accounts_dep.person.id=%3")
        .arg(sqlEscape(fio), sqlEscape(position), number(id));
}

QString DeleteWorkerSql(int id)
{
    return QStringLiteral("delete from accounts_dep.person where id =") + number(id);
}

QString WorkerRowSql(int id)
{
    return QStringLiteral("select id, fio, s_staffpos_hl from accounts_dep.person where id=") + number(id);
}

QString LockedWorkerSql(int id)
{
    return WorkerRowSql(id) + QStringLiteral(" for update");
}

QString ProductMarkCountSql(const QString& mark, qint64 excludedId)
{
    const QString sql =
        QStringLiteral("select count(*) as cnt from accounts_dep.izdel where upper(marka)='%1'").arg(sqlEscape(mark.toUpper()));
    // The mark is uppercased before escaping and compared with upper(marka), so "ab" and "AB" are
    // the same mark. An excludedId of 0 counts every row.
    return excludedId == 0 ? sql : sql + QStringLiteral("and id<>") + number(excludedId);
}

QString InsertProductSql(const QString& mark, const QString& massa, qint64 groupId)
{
    // massa is placed as given and unquoted, so it must be a number literal with a point.
    // s_description is always written empty and id_msm_bs always 6.
    return QStringLiteral("INSERT INTO cmn_gds_and_srv.gds_and_srv(s_caption, s_description, id_msm_bs, massa, "
                          "id_class_item)VALUES('%1', '', 6, %2,%3)")
        .arg(sqlEscape(mark), massa, number(groupId));
}

QString UpdateProductSql(qint64 id, const QString& mark, const QString& massa, qint64 groupId)
{
    return QStringLiteral("UPDATE cmn_gds_and_srv.gds_and_srv SET s_caption='%1', s_description='', id_msm_bs=6, "
                          "massa=%2, id_class_item=%3 where id=%4")
        .arg(sqlEscape(mark), massa, number(groupId), number(id));
}

QString ProductRowSql(qint64 id)
{
    return QStringLiteral("select id, marka, massa, id_class_item from accounts_dep.izdel where id=") + number(id);
}

QString LockedProductSql(qint64 id)
{
    // s_caption is renamed marka and massa is cast to numeric(28,6), so the locked row carries the
    // same column names as ProductRowSql.
    return QStringLiteral("select id, s_caption as marka, massa::numeric(28,6) as massa, id_class_item from "
                          "cmn_gds_and_srv.gds_and_srv where id=")
           + number(id) + QStringLiteral(" for update");
}

// The caller binds :id_ii and :dt; the records count takes only rows dated from :dt on.
const QString kProductRecordsCountSql =
    QStringLiteral("select count(*) as cnt from accounts_dep.smena s where s.i_id =:id_ii and s.\"data\">=:dt");
const QString kProductOperationsCountSql = QStringLiteral("select count(*) as cnt from accounts_dep.oper o where o.i_id =:id_ii");

QStringList DeleteProductSql(qint64 id, bool withRecords, bool withOperations, bool product)
{
    QStringList statements;
    // Each flag adds one statement, and all three false give an empty list. Example: id 5 with
    // every flag gives three statements, the last "delete from cmn_gds_and_srv.gds_and_srv  where
    // id=5".
    if (withRecords)
        statements << QStringLiteral("delete from accounts_dep.smena s where s.i_id =") + number(id);
    if (withOperations)
        statements << QStringLiteral("delete from accounts_dep.oper o where o.i_id =") + number(id);
    if (product)
        statements << QStringLiteral("delete from cmn_gds_and_srv.gds_and_srv  where id=") + number(id);
    return statements;
}

QString KindNameCountSql(const QString& name, int excludedId)
{
    const QString sql =
        QStringLiteral("select count(*) as cnt from accounts_dep.vid_oper where upper(vid)='%1'").arg(sqlEscape(name.toUpper()));
    // Same rule as the mark test: the name is compared in upper case, and 0 excludes nothing.
    return excludedId == 0 ? sql : sql + QStringLiteral(" and id<>") + number(excludedId);
}

QString KindRowSql(int id)
{
    return QStringLiteral("select id, vid from accounts_dep.vid_oper where id=") + number(id);
}

QString OperationCountSql(const OperationKey& key, int excludedId)
{
    // Example: kind 3, category 0 and item 12 give "from accounts_dep.OPER where vid=3 and
    // naimen=0 and i_id=12".
    const QString where = QStringLiteral("from accounts_dep.OPER where vid=%1 and naimen=%2 and i_id=%3")
                              .arg(number(key.kind), number(key.category), number(key.item));
    if (excludedId == 0)
        return QStringLiteral("select count(ID) as cnt ") + where;
    // Leaving out the operation being changed keeps it from counting itself as a duplicate when it
    // is saved with its own key.
    return QStringLiteral("select count(*) as cnt ") + where + QStringLiteral(" and id<>") + number(excludedId);
}

QString InsertOperationSql(const OperationKey& key)
{
    // cena_new starts at 0; the operation's price comes with its first norm (InsertFirstNormSql).
    return QStringLiteral("insert into accounts_dep.oper(vid, naimen, i_id, cena_new)values (%1, %2, %3, 0)")
        .arg(number(key.kind), number(key.category), number(key.item));
}

QString OperationIdSql(const OperationKey& key)
{
    // Finds an operation by its three key values, for example one just inserted with them.
    return QStringLiteral("select id from accounts_dep.oper where vid=%1 and naimen=%2 and i_id=%3")
        .arg(number(key.kind), number(key.category), number(key.item));
}

QString UpdateOperationSql(int id, const OperationKey& key)
{
    return QStringLiteral("update accounts_dep.oper set vid=%1, naimen=%2,  i_id=%3 where id=%4")
        .arg(number(key.kind), number(key.category), number(key.item), number(id));
}

QString OperationRowSql(int id)
{
    // The left joins keep an operation whose product or kind row is missing, leaving marka or vid
    // null. oper.vid comes back again as oper_vid, the same name LockedOperationSql uses.
    return QStringLiteral("select oper.id, izdel.marka, vid_oper.vid, oper.naimen, oper.i_id, oper.vid as oper_vid from "
                          "accounts_dep.oper left join accounts_dep.izdel on izdel.id=oper.i_id left join "
                          "accounts_dep.vid_oper on vid_oper.id=oper.vid where oper.id=")
           + number(id);
}

QString LockedOperationSql(int id)
{
    return QStringLiteral("select id, vid as oper_vid, naimen, i_id from accounts_dep.oper where id=") + number(id)
           + QStringLiteral(" for update");
}

QString InsertFirstNormSql(int operationId, const QString& price)
{
    // norma and prize start at 0; only the price comes from the card.
    return QStringLiteral("insert into accounts_dep.norm(o_id, norma, prize, price) values (%1, 0, 0, %2)")
        .arg(number(operationId), price);
}

QString NormCountSql(int operationId)
{
    return QStringLiteral("select count(*) as cnt from accounts_dep.norm where o_id=") + number(operationId);
}

// One key covers all operations; OperationNormsLockKey covers one operation's norms, so id 7 gives
// "accounts_dep.norm.o_id=7".
const QString kOperationsLockKey = QStringLiteral("accounts_dep.oper");

QString OperationNormsLockKey(int operationId)
{
    return QStringLiteral("accounts_dep.norm.o_id=") + number(operationId);
}
