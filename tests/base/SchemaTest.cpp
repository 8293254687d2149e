// What the program relies on from the database itself.
#include "DbTest.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"

// `one` reads a single value through the test's own database handle. `refusal` runs a statement on
// the program's connection, as the program would.
class SchemaTest : public DbTest {
protected:
    QVariant one(const QString& sql) { return database->scalar(sql); }

    // The text of the error a statement on the program's connection ends with; empty when it ran.
    QString refusal(const QString& sql)
    {
        // Only `DbError` is caught; any other exception escapes and fails the test.
        try {
            connection->execute(sql);
        } catch (const db::DbError& e) {
            return e.text();
        }
        // An empty text means the statement ran, so tests compare against `QString()` for success.
        return QString();
    }
};

// Products are written into the goods table and read back through `accounts_dep.izdel`, with
// inserts, updates and deletes all visible there.
TEST_F(SchemaTest, ProductsWrittenAsGoodsAreReadAsIzdel)
{
    // Only the classifier is given; the test expects the database to place the new group at level
    // 2.
    database->exec("insert into cmn_classifier.item(id_classifier, s_caption, b_excluded) values (1, 'Петли', 0)");
    const int group = one("select id from cmn_classifier.item where s_caption = 'Петли'").toInt();
    EXPECT_EQ(one(QString("select id_level from cmn_classifier.item where id = %1").arg(group)).toInt(), 2);

    connection->execute(QString("INSERT INTO cmn_gds_and_srv.gds_and_srv(s_caption, s_description, id_msm_bs, massa, "
                                "id_class_item)VALUES('ПТ-101', '', 6, 0.25,%1)").arg(group));
    const int id = one("select id from cmn_gds_and_srv.gds_and_srv where s_caption = 'ПТ-101'").toInt();
    // The lambda re-queries on every call, so each check sees the latest state after an update or
    // delete.
    auto izdel = [&] {
        return database->rows(QString("select marka, nom, massa, id_class_item, id_nom from accounts_dep.izdel where id = %1").arg(id));
    };
    ASSERT_EQ(izdel().size(), 1);
    EXPECT_EQ(izdel()[0][0].toString(), QString::fromUtf8("ПТ-101"));
    EXPECT_EQ(izdel()[0][1].toString(), QString::fromUtf8("Петли"));
    EXPECT_DOUBLE_EQ(izdel()[0][2].toDouble(), 0.25);
    EXPECT_EQ(izdel()[0][3].toInt(), group);
    // The group's id shows up both as `id_class_item` and as `id_nom`.
    EXPECT_EQ(izdel()[0][4].toInt(), group);

    connection->execute(QString("UPDATE cmn_gds_and_srv.gds_and_srv SET s_caption='ПТ-102', massa=1.5 where id=%1").arg(id));
    EXPECT_EQ(izdel()[0][0].toString(), QString::fromUtf8("ПТ-102"));
    EXPECT_DOUBLE_EQ(izdel()[0][2].toDouble(), 1.5);
    connection->execute(QString("delete from cmn_gds_and_srv.gds_and_srv  where id=%1").arg(id));
    EXPECT_TRUE(izdel().isEmpty());

    // Marks are unique without regard to letter case, Cyrillic included.
    connection->execute("insert into cmn_gds_and_srv.gds_and_srv(s_caption) values ('кр-1ё')");
    // "КР-1Ё" collides with "кр-1ё", so uniqueness compares Cyrillic letters without regard to
    // case.
    EXPECT_FALSE(refusal("insert into cmn_gds_and_srv.gds_and_srv(s_caption) values ('КР-1Ё')").isEmpty());
    EXPECT_EQ(one("select count(*) from accounts_dep.izdel where upper(marka) = 'КР-1Ё'").toInt(), 1);
}

TEST_F(SchemaTest, WorkersAreKnownToThePersonsUnderTheSameNumber)
{
    // A worker inserted into `accounts_dep.person` appears in `cmn_contractor.person` under the
    // same id, with its code set to the id as text.
    connection->execute("INSERT INTO accounts_dep.person (fio, s_staffpos_hl)VALUES('Петров А.С.', 'Токарь')");
    // The table holds only this worker, so no filter is needed.
    const int id = one("select id from accounts_dep.person").toInt();
    auto person = [&] {
        return database->rows(QString("select s_caption, s_code from cmn_contractor.person where id = %1").arg(id));
    };
    ASSERT_EQ(person().size(), 1);
    EXPECT_EQ(person()[0][0].toString(), QString::fromUtf8("Петров А.С."));
    EXPECT_EQ(person()[0][1].toString(), QString::number(id));

    connection->execute(QString("UPDATE accounts_dep.person SET fio='Петров А.С. (ст.)', s_staffpos_hl='' where accounts_dep.person.id=%1").arg(id));
    EXPECT_EQ(person()[0][0].toString(), QString::fromUtf8("Петров А.С. (ст.)"));

    connection->execute(QString("delete from accounts_dep.person where id =%1").arg(id));
    EXPECT_TRUE(person().isEmpty());

    // A code that is not a number would break every statement that reads it as one.
    EXPECT_FALSE(refusal("insert into cmn_contractor.person(id, s_caption, s_code) values (900, 'X', 'A12')").isEmpty());
    // A leading space is refused as well as letters.
    EXPECT_FALSE(refusal("insert into cmn_contractor.person(id, s_caption, s_code) values (900, 'X', ' 12')").isEmpty());
}

TEST_F(SchemaTest, AWorkerNeverTakesTheNumberOfAnotherPerson)
{
    // Persons of the enterprise that are not workers: 5 (its code 5) and 20 (its code 007).
    database->exec("insert into cmn_contractor.person(id, s_caption, s_code) values (5, 'Иванова (бухгалтерия)', '5'), "
                   "(20, 'Охрана', '007')");
    // The sequence is set to 4, so the next number it gives would be 5, which person 5 already
    // holds.
    database->exec("select setval('accounts_dep.person_id_seq', 4)");
    const auto others = [&] {
        return one("select string_agg(id || ':' || s_caption || ':' || s_code, ',' order by id) from cmn_contractor.person "
                   "where id in (5, 20)")
            .toString();
    };
    const QString untouched = QString::fromUtf8("5:Иванова (бухгалтерия):5,20:Охрана:007");
    const QString taken = QString::fromUtf8("Запись невозможна: номер %1 уже носит другое лицо предприятия.");

    // New workers numbered by the database step over the numbers taken, as id or as code.
    connection->execute("insert into accounts_dep.person(fio) values ('Петров А.С.')");
    // 5 is taken as an id, so the worker gets 6.
    EXPECT_EQ(one("select id from accounts_dep.person where fio = 'Петров А.С.'").toInt(), 6);
    // The next value would be 7, but person 20's code "007" reads as 7, so the worker gets 8.
    database->exec("select setval('accounts_dep.person_id_seq', 6)");
    connection->execute("insert into accounts_dep.person(fio) values ('Сидоров В.В.')");
    EXPECT_EQ(one("select id from accounts_dep.person where fio = 'Сидоров В.В.'").toInt(), 8);
    EXPECT_EQ(others(), untouched);

    struct Case {
        const char* statement;
        int number;
    };
    // Explicit numbers are checked as well, both on insert and when an update changes the id.
    const Case refused[] = {
        {"insert into accounts_dep.person(id, fio) values (5, 'Козлов')", 5},
        {"insert into accounts_dep.person(id, fio) values (7, 'Козлов')", 7},  // 007 is 7
        {"update accounts_dep.person set id = 20 where id = 6", 20},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.statement);
        // Each refusal names the number, and the other persons stay untouched.
        EXPECT_EQ(refusal(QString::fromUtf8(c.statement)), taken.arg(c.number));
        EXPECT_EQ(others(), untouched);
    }
    // The refused statements left no rows; only the two numbered workers remain, both mirrored as
    // persons.
    EXPECT_EQ(one("select string_agg(id::text, ',' order by id) from accounts_dep.person").toString(), "6,8");
    EXPECT_EQ(one("select count(*) from cmn_contractor.person where id in (6, 8)").toInt(), 2);
}

TEST_F(SchemaTest, DefaultsAndKeysTheProgramReliesOn)
{
    // A shift row gets `i_type` 0 by default, an hourly row with `i_type` 7777 gets `smena` 0, and
    // day columns not written stay NULL.
    connection->execute("insert into accounts_dep.h_tabel(smena, w_id, month, year, d5) values(1, 12, 3, 2024, 8)");
    connection->execute("insert into accounts_dep.h_tabel(i_type, w_id, month, year, d5, i_night, id_nom) values(7777, 12, 3, 2024, 4, 0, 1)");
    EXPECT_EQ(one("select i_type from accounts_dep.h_tabel where smena = 1").toInt(), 0);
    EXPECT_EQ(one("select smena from accounts_dep.h_tabel where i_type = 7777").toInt(), 0);
    EXPECT_TRUE(one("select d1 from accounts_dep.h_tabel where smena = 1").isNull());

    // One time-sheet row per key, whoever writes it.
    EXPECT_FALSE(refusal("insert into accounts_dep.h_tabel(smena, w_id, month, year, d6) values(1, 12, 3, 2024, 8)").isEmpty());
    EXPECT_FALSE(refusal("insert into accounts_dep.h_tabel(i_type, w_id, month, year, d6, i_night, id_nom) "
                         "values(7777, 12, 3, 2024, 4, 0, 1)").isEmpty());
    // For hourly rows `i_night` is part of the key: 0 again is refused, 1 is accepted.
    EXPECT_TRUE(refusal("insert into accounts_dep.h_tabel(i_type, w_id, month, year, d6, i_night, id_nom) "
                        "values(7777, 12, 3, 2024, 4, 1, 1)").isEmpty());

    // Exactly one version row, with its separator.
    EXPECT_EQ(database->rows("select d, t, delim from accounts_dep.ver").size(), 1);
    // The separator stored here is the one `ServerDecimal` falls back on.
    EXPECT_EQ(one("select delim from accounts_dep.ver").toString(), ".");
    EXPECT_FALSE(refusal("insert into accounts_dep.ver(d, t, delim) values (1, 1, '.')").isEmpty());

    // Every session of the database reads dates day first.
    const QString tpl = one("select datname from pg_database where datname like 'tabel_tpl_%' order by oid desc limit 1").toString();
    EXPECT_TRUE(one(QString("select array_to_string(setconfig, ',') from pg_db_role_setting s join pg_database d "
                            "on d.oid = s.setdatabase where d.datname = '%1'").arg(tpl)).toString().contains("DMY"));

    // The integer types the statements cast to.
    EXPECT_EQ(one("select '0042'::t_id + '8'::t_integer").toInt(), 50);
}

TEST_F(SchemaTest, HourlyWorkIsReadyFromTheFirstStart)
{
    // The hourly operations sit on products and kinds numbered from 7777, joined to their norms.
    const auto kinds = database->rows(
        "select o.id, o.i_id, o.vid, n.price, g.marka from accounts_dep.oper o join accounts_dep.norm n on n.o_id = o.id "
        "join accounts_dep.izdel g on g.id = o.i_id where o.i_id >= 7777 and o.vid >= 7777 order by o.id");
    // Two operations: the first on product 7777, the second of kind 7778.
    ASSERT_EQ(kinds.size(), 2);
    EXPECT_EQ(kinds[0][1].toInt(), 7777);
    EXPECT_EQ(kinds[1][2].toInt(), 7778);

    // New rows never take the reserved numbers.
    database->exec("select setval('accounts_dep.vid_oper_id_seq', 7776)");
    connection->execute("insert into accounts_dep.vid_oper(vid) values ('Резка')");
    EXPECT_EQ(one("select id from accounts_dep.vid_oper where vid = 'Резка'").toInt(), 7779);

    // The hourly kinds, operations and products stay.
    for (const char* sql : {"delete from accounts_dep.vid_oper where id = 7778",
                            "delete from accounts_dep.oper where id = 7777",
                            "delete from cmn_gds_and_srv.gds_and_srv where id = 7777"})
        EXPECT_TRUE(refusal(sql).startsWith(QString::fromUtf8("Удаление невозможно"))) << sql;
}

TEST_F(SchemaTest, DeletesThatWouldOrphanRecordsAreRefused)
{
    database->exec("insert into accounts_dep.person(id, fio) values (1, 'Белов Д.С.'), (2, 'Жуков Р.Г.')");
    database->exec("insert into accounts_dep.vid_oper(id, vid) values (1, 'Резка'), (2, 'Гибка')");
    database->exec("insert into cmn_classifier.item(id, s_caption) values (5, 'Кронштейны'), (6, 'Петли')");
    database->exec("insert into cmn_gds_and_srv.gds_and_srv(id, s_caption, id_class_item) values (10, 'КР-101', 5), (11, 'КР-102', 5)");
    database->exec("insert into accounts_dep.oper(id, i_id, vid, naimen) values (20, 10, 1, 0), (21, 11, 1, 0)");
    database->exec("insert into accounts_dep.norm(o_id, norma, price) values (20, 10, 1.5), (21, 10, 2)");
    // The shift record ties up worker 1, product 10 and operation 20. The household record ties up
    // worker 2 and group 6.
    database->exec("insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, time) values ('01.03.2024', 1, 1, 10, 20, 8)");
    database->exec("insert into accounts_dep.fatigue(d_date, id_p, id_o, id_nom, cnt, price) values ('01.03.2024', 2, 7777, 6, 2, 100)");

    struct Case {
        const char* sql;
        const char* message;
    };
    // Each refusal comes in the schema's own words, not a raw foreign-key text.
    const Case cases[] = {
        {"delete from accounts_dep.person where id =1", "Удаление невозможно: у работника есть записи в журнале смен."},
        {"delete from accounts_dep.person where id =2", "Удаление невозможно: у работника есть записи хоз. работ."},
        {"delete from cmn_gds_and_srv.gds_and_srv  where id=10", "Удаление невозможно: по изделию есть расценки."},
        {"delete from accounts_dep.oper where id=20", "Удаление невозможно: по операции есть записи в журнале смен."},
        {"delete from accounts_dep.vid_oper where id=1", "Удаление невозможно: вид операции используется в расценках."},
        {"DELETE FROM cmn_classifier.item WHERE id=5", "В номенклатурной группе есть изделия."},
        {"DELETE FROM cmn_classifier.item WHERE id=6", "В номенклатурной группе есть операции."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal(c.sql), QString::fromUtf8(c.message)) << c.sql;

    // What nothing refers to goes, an operation together with its norms.
    EXPECT_EQ(refusal("delete from accounts_dep.oper where id=21"), QString());
    EXPECT_EQ(one("select count(*) from accounts_dep.norm where o_id = 21").toInt(), 0);
    // Product 11 can go only after its operation 21 has been deleted above; the order of these
    // statements matters.
    EXPECT_EQ(refusal("delete from cmn_gds_and_srv.gds_and_srv  where id=11"), QString());
    EXPECT_EQ(refusal("delete from accounts_dep.vid_oper where id=2"), QString());

    // A household record for a worker or group that is gone is refused.
    EXPECT_FALSE(refusal("insert into accounts_dep.fatigue(d_date, id_p, id_o, id_nom, cnt) values ('01.03.2024', 99, 7777, 6, 1)").isEmpty());
    EXPECT_FALSE(refusal("insert into accounts_dep.fatigue(d_date, id_p, id_o, id_nom, cnt) values ('01.03.2024', 2, 7777, 99, 1)").isEmpty());
}
