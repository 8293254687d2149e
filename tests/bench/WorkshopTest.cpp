// The benchmarks' workshop generator, on a small workshop: what it writes holds together as the
// program would have written it.
#include "TestDatabase.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

void generate(TestDatabase& db, int workers, int months)
{
    QProcess psql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PGPASSWORD", "qwpzmxl");
    psql.setProcessEnvironment(env);
    psql.start("psql", {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", "localhost", "-U", "sys", "-d", db.name(),
                        "--single-transaction", "-v", QString("workers=%1").arg(workers), "-v",
                        QString("months=%1").arg(months), "-f", TABEL_SOURCE_DIR "/bench/workshop.sql"});
    ASSERT_TRUE(psql.waitForFinished(120000));
    ASSERT_EQ(psql.exitCode(), 0) << psql.readAllStandardError().toStdString();
}

// Hours per (worker, shift or kind/night/group, year, month, day) as the time sheets hold them and
// as the records sum up; what one side has and the other lacks.
const char* kSheetDays =
    "select h.w_id, h.smena, h.i_type, coalesce(h.i_night, -1) as night, coalesce(h.id_nom, -1) as nom, h.year, "
    "h.month, d.day, d.hours from accounts_dep.h_tabel h cross join lateral (values (1, h.d1), (2, h.d2), (3, h.d3), "
    "(4, h.d4), (5, h.d5), (6, h.d6), (7, h.d7), (8, h.d8), (9, h.d9), (10, h.d10), (11, h.d11), (12, h.d12), "
    "(13, h.d13), (14, h.d14), (15, h.d15), (16, h.d16), (17, h.d17), (18, h.d18), (19, h.d19), (20, h.d20), "
    "(21, h.d21), (22, h.d22), (23, h.d23), (24, h.d24), (25, h.d25), (26, h.d26), (27, h.d27), (28, h.d28), "
    "(29, h.d29), (30, h.d30), (31, h.d31)) d(day, hours) where d.hours is not null";
const char* kRecordDays =
    "select w_id, smena::integer, 0, -1, -1::numeric, extract(year from data)::integer, extract(month from data)::integer, "
    "extract(day from data)::integer, sum(time)::integer from accounts_dep.smena group by w_id, smena, data "
    "union all "
    "select id_p::integer, 0, id_o::integer, i_night, id_nom, extract(year from d_date)::integer, "
    "extract(month from d_date)::integer, extract(day from d_date)::integer, sum(cnt)::integer "
    "from accounts_dep.fatigue group by id_p, id_o, i_night, id_nom, d_date";

// Every row of the tables the generator fills, in id order, as one hash.
const char* kFingerprint =
    "select md5(string_agg(t, '|')) from ("
    "(select string_agg(s::text, ',' order by id) t from accounts_dep.smena s) union all "
    "(select string_agg(f::text, ',' order by id) from accounts_dep.fatigue f) union all "
    "(select string_agg(h::text, ',' order by id) from accounts_dep.h_tabel h) union all "
    "(select string_agg(o::text, ',' order by id) from accounts_dep.oper o) union all "
    "(select string_agg(n::text, ',' order by id) from accounts_dep.norm n) union all "
    "(select string_agg(p::text, ',' order by id) from accounts_dep.person p)) parts";

qlonglong count(TestDatabase& db, const QString& sql)
{
    return db.scalar(sql).toLongLong();
}

}  // namespace

TEST(Workshop, TimeSheetsAreWhatARebuildFromTheRecordsGives)
{
    TestDatabase db;
    generate(db, 12, 8);
    ASSERT_GT(count(db, "select count(*) from accounts_dep.smena"), 1000);
    ASSERT_GT(count(db, "select count(*) from accounts_dep.fatigue"), 100);

    EXPECT_EQ(count(db, QString("select count(*) from ((%1) except all (%2)) x").arg(kSheetDays, kRecordDays)), 0);
    EXPECT_EQ(count(db, QString("select count(*) from ((%2) except all (%1)) x").arg(kSheetDays, kRecordDays)), 0);
    // Production rows leave kind, night flag and group unset; household rows have shift 0.
    EXPECT_EQ(count(db, "select count(*) from accounts_dep.h_tabel where smena > 0 "
                        "and (i_type <> 0 or i_night is not null or id_nom is not null)"), 0);
    EXPECT_EQ(count(db, "select count(*) from accounts_dep.h_tabel where smena = 0 and i_type not in (7777, 7778)"), 0);
}

TEST(Workshop, RecordsLookLikeTheWorkshopsOwn)
{
    TestDatabase db;
    generate(db, 40, 8);
    // Workers with namesakes, each known to the persons under his number.
    EXPECT_GT(count(db, "select count(*) from (select fio from accounts_dep.person group by fio having count(*) > 1) x"), 0);
    EXPECT_EQ(count(db, "select count(*) from accounts_dep.person p left join cmn_contractor.person c "
                        "on c.id = p.id and c.s_code = p.id::text and c.s_caption = p.fio where c.id is null"), 0);
    // Operations with several norms; each record priced from the lowest norm of its operation.
    EXPECT_GT(count(db, "select count(*) from (select o_id from accounts_dep.norm group by o_id having count(*) > 1) x"), 0);
    EXPECT_EQ(count(db, "select count(*) from accounts_dep.smena s where not exists "
                        "(select 1 from accounts_dep.norm n where n.o_id = s.o_id)"), 0);
    EXPECT_EQ(count(db, "select count(*) from accounts_dep.smena s join accounts_dep.oper o on o.id = s.o_id "
                        "where s.i_id <> o.i_id"), 0);
    // Three shifts and overtime, work on days off, rejects, every acceptance mark.
    EXPECT_EQ(count(db, "select count(distinct smena) from accounts_dep.smena"), 4);
    EXPECT_GT(count(db, "select count(*) from accounts_dep.smena where extract(isodow from data) >= 6"), 0);
    EXPECT_GT(count(db, "select count(*) from accounts_dep.smena where brak > 0"), 0);
    EXPECT_EQ(count(db, "select count(*) from accounts_dep.smena where brak > kol_vo"), 0);
    EXPECT_EQ(count(db, "select count(distinct ok) from accounts_dep.smena"), 3);
    // Colours exactly on the paint operations.
    EXPECT_GT(count(db, "select count(*) from accounts_dep.smena where color > 0"), 0);
    EXPECT_EQ(count(db, "select count(*) from accounts_dep.smena s join accounts_dep.oper o on o.id = s.o_id "
                        "join accounts_dep.vid_oper v on v.id = o.vid "
                        "where (s.color <> 0) <> (upper(v.vid) like '%КРАСКА%')"), 0);
    // Household work of both kinds, by day and by night, over several groups.
    EXPECT_EQ(count(db, "select count(distinct id_o) from accounts_dep.fatigue"), 2);
    EXPECT_EQ(count(db, "select count(distinct i_night) from accounts_dep.fatigue"), 2);
    EXPECT_GT(count(db, "select count(distinct id_nom) from accounts_dep.fatigue"), 5);
    EXPECT_EQ(count(db, "select count(*) from accounts_dep.fatigue where i_mnth <> extract(month from d_date) "
                        "or i_year <> extract(year from d_date)"), 0);
    // Only the two hourly kinds, their operations and products carry the reserved ids.
    EXPECT_EQ(count(db, "select count(*) from accounts_dep.vid_oper where id in (7777, 7778)"), 2);
    EXPECT_EQ(count(db, "select count(*) from accounts_dep.oper where id in (7777, 7778) and i_id < 7777"), 0);
}

TEST(Workshop, TheSameSizesGiveTheSameWorkshop)
{
    TestDatabase first;
    TestDatabase second;
    generate(first, 6, 2);
    generate(second, 6, 2);
    EXPECT_EQ(first.scalar(kFingerprint).toString(), second.scalar(kFingerprint).toString());
    EXPECT_FALSE(first.scalar(kFingerprint).toString().isEmpty());
}

// Its change history: the generation itself as one summary entry, then ten years as the program
// would have written them, each record entered once, some accepted later, some deleted.
TEST(Workshop, TheHistoryIsOneEntryForTheGenerationAndEveryRecordsOwn)
{
    TestDatabase db;
    generate(db, 12, 8);
    const qlonglong records = count(db, "select count(*) from accounts_dep.smena");
    const qlonglong household = count(db, "select count(*) from accounts_dep.fatigue");
    EXPECT_EQ(count(db, "select (counts->'smena'->>'inserted')::bigint from accounts_dep.change_log where action = 'import'"),
              records);
    EXPECT_EQ(count(db, "select count(*) from accounts_dep.change_log where coalesce(table_name, '') not in ('smena', 'fatigue')"), 1);
    // Every record entered once, as it stood (the accepted ones of every tenth entered unaccepted).
    EXPECT_EQ(count(db, "select count(*) from accounts_dep.smena s join accounts_dep.change_log h on h.table_name = "
                        "'smena' and h.row_id = s.id and h.action = 'insert' where h.new_row - 'ok' = "
                        "jsonb_strip_nulls(to_jsonb(s)) - 'ok' and h.record_date = s.data"),
              records);
    EXPECT_EQ(count(db, "select count(*) from accounts_dep.change_log where table_name = 'fatigue' and action = 'insert'"),
              household);
    EXPECT_EQ(count(db, "select count(*) from accounts_dep.change_log h join accounts_dep.smena s on s.id = h.row_id "
                        "where h.action = 'update' and h.old_row->>'ok' = 'no' and h.new_row->>'ok' = s.ok"),
              count(db, "select count(*) from accounts_dep.smena where ok = 'ok' and id % 10 = 0"));
    // The deleted ones: entered, deleted, no longer among the records.
    const qlonglong deleted = count(db, "select count(*) from accounts_dep.change_log where action = 'delete'");
    EXPECT_GT(deleted, 0);
    EXPECT_EQ(count(db, "select count(*) from accounts_dep.change_log d join accounts_dep.change_log i on i.row_id = "
                        "d.row_id and i.action = 'insert' and i.id < d.id where d.action = 'delete' and d.old_row = "
                        "i.new_row and not exists (select 1 from accounts_dep.smena s where s.id = d.row_id)"),
              deleted);
}
