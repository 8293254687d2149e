// The change history the database writes itself: every change of the records, their time-sheet
// rows and the reference data, with the login role and the computer of the session that made
// it; an entry is never changed and outlives its record.
#include "HistoryFixture.h"
#include "QtPrinters.h"
#include "base/LoginRole.h"
#include "base/Session.h"
#include "base/Unit6.h"
#include "platform/data/DbError.h"

namespace {

// A table's three changes as the program's session makes them, and a column whose values tell
// them apart.
struct TableCase {
    // The table name as change_log.table_name stores it, without the schema the statements use.
    const char* table;
    // The row id every statement of the case uses; entries are matched by it in change_log.row_id.
    int id;
    const char* insert;
    const char* update;
    const char* remove;
    // A column the update changes, read from old_row and new_row by name; inserted and updated are
    // its text after each statement, as ->> returns it.
    const char* column;
    const char* inserted;
    const char* updated;
};

// Covers the records (smena, fatigue), the time-sheet rows (h_tabel) and the reference tables;
// each case uses its own id, so a case's entries are found by table and id alone.
const TableCase kTables[] = {
    {"person", 50, "insert into accounts_dep.person(id, fio) values (50, 'Петров П.П.')",
     "update accounts_dep.person set fio='Петров П.С.' where id=50", "delete from accounts_dep.person where id=50",
     "fio", "Петров П.П.", "Петров П.С."},
    {"gds_and_srv", 60, "insert into cmn_gds_and_srv.gds_and_srv(id, s_caption, id_class_item) values (60, 'ПТ-1', 1)",
     "update cmn_gds_and_srv.gds_and_srv set s_caption='ПТ-2' where id=60",
     "delete from cmn_gds_and_srv.gds_and_srv where id=60", "s_caption", "ПТ-1", "ПТ-2"},
    {"vid_oper", 70, "insert into accounts_dep.vid_oper(id, vid) values (70, 'Сверление')",
     "update accounts_dep.vid_oper set vid='Сверловка' where id=70", "delete from accounts_dep.vid_oper where id=70",
     "vid", "Сверление", "Сверловка"},
    {"oper", 80, "insert into accounts_dep.oper(id, i_id, vid, naimen) values (80, 10, 1, 1)",
     "update accounts_dep.oper set naimen=2 where id=80", "delete from accounts_dep.oper where id=80", "naimen", "1",
     "2"},
    {"norm", 90, "insert into accounts_dep.norm(id, o_id, norma, price) values (90, 20, 5, 12)",
     "update accounts_dep.norm set norma=6 where id=90", "delete from accounts_dep.norm where id=90", "norma", "5",
     "6"},
    {"smena", 100,
     "insert into accounts_dep.smena(id, data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, ok) "
     "values (100, '05.03.2024', 1, 1, 10, 20, 2.5, 10, 0, 8, 'no')",
     "update accounts_dep.smena set kol_vo=12 where id=100", "delete from accounts_dep.smena where id=100", "kol_vo",
     "10", "12"},
    {"fatigue", 110,
     "insert into accounts_dep.fatigue(id, d_date, i_mnth, i_year, i_smena, id_p, id_o, id_nom, cnt, price, i_holiday, "
     "i_night) values (110, '05.03.2024', 3, 2024, 1, 1, 7777, 1, 3, 100, 0, 0)",
     "update accounts_dep.fatigue set cnt=4 where id=110", "delete from accounts_dep.fatigue where id=110", "cnt", "3",
     "4"},
    {"h_tabel", 120,
     "insert into accounts_dep.h_tabel(id, w_id, month, year, smena, d5) values (120, 1, 3, 2024, 1, 8)",
     "update accounts_dep.h_tabel set d5=9 where id=120", "delete from accounts_dep.h_tabel where id=120", "d5", "8",
     "9"},
};

// Runs changes on the program's own connection and reads the log through db, whose session is not
// named and so is logged like an outside session.
class ChangeHistoryTest : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        // Without this the entries would carry no login role and the client address instead of the
        // computer name, as the outside-session test shows.
        DataModule6->NameSession(LoginRole::FullAccess);
    }

    void run(const QString& sql) { DataModule6->ADO_DB.execute(sql); }

    // The entries of a row, oldest first: "action role@computer user: before -> after" of the column.
    QStringList entries(const QString& table, int id, const QString& column)
    {
        QStringList out;
        // %1 appears twice, so the one column fills both extractions; the second arg fills %3 with
        // the id. order by id keeps the oldest entry first, and a missing old or new row (insert,
        // delete) prints as "-".
        for (const QVariantList& r : db->rows(
                 QStringLiteral("select action, login_role, computer, db_user, old_row->>'%1', new_row->>'%1' from "
                                "accounts_dep.change_log where table_name='%2' and row_id=%3 order by id")
                     .arg(column, table)
                     .arg(id)))
            out << QStringLiteral("%1 %2@%3 %4: %5 -> %6")
                       .arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(),
                            r[4].isNull() ? QStringLiteral("-") : r[4].toString(),
                            r[5].isNull() ? QStringLiteral("-") : r[5].toString());
        return out;
    }

    // The error a statement on the program's connection ends with; empty when it ran.
    QString refusal(const QString& sql)
    {
        // Only db::DbError is turned into text; any other exception leaves the test.
        try {
            run(sql);
        } catch (const db::DbError& e) {
            return e.text();
        }
        return QString();
    }
};

TEST_F(ChangeHistoryTest, EveryTablesInsertUpdateAndDeleteWithRoleAndComputer)
{
    // Every entry of the program's session expects the database user sys and this computer's name
    // alongside the role.
    const QString who = QStringLiteral("полный доступ@%1 sys").arg(ComputerName());
    for (const TableCase& c : kTables) {
        SCOPED_TRACE(c.table);
        // Insert, update and delete run in this order on one id, so exactly three entries are
        // expected for it, in that order.
        run(QString::fromUtf8(c.insert));
        run(QString::fromUtf8(c.update));
        run(QString::fromUtf8(c.remove));
        const QString inserted = QString::fromUtf8(c.inserted);
        const QString updated = QString::fromUtf8(c.updated);
        EXPECT_EQ(entries(c.table, c.id, c.column),
                  (QStringList{
                      QStringLiteral("insert %1: - -> %2").arg(who, inserted),
                      QStringLiteral("update %1: %2 -> %3").arg(who, inserted, updated),
                      QStringLiteral("delete %1: %2 -> -").arg(who, updated),
                  }));
    }
    // The records' entries carry their date and month, by which a day's deletions are found.
    EXPECT_EQ(db->lines("select distinct record_date::text, month, year from accounts_dep.change_log "
                        "where table_name in ('smena', 'fatigue') and row_id in (100, 110)"),
              QStringList{"2024-03-05|3|2024"});
    // Both smena's data and fatigue's d_date give 2024-03-05, so the record entries collapse to
    // one distinct line; h_tabel rows have a month and year but no date, so record_date stays
    // null.
    EXPECT_EQ(db->lines("select distinct record_date, month, year from accounts_dep.change_log "
                        "where table_name = 'h_tabel' and row_id = 120"),
              QStringList{"NULL|3|2024"});
}

TEST_F(ChangeHistoryTest, TheWholeRowBeforeAndAfterAndNothingForAnUpdateThatChangesNothing)
{
    // kTables[5] is the smena case: row 100 with kol_vo 10, time 8 and ok 'no'.
    run(QString::fromUtf8(kTables[5].insert));
    // This sets kol_vo to the value it already has, so no entry is expected for it.
    run("update accounts_dep.smena set kol_vo=10 where id=100");
    // The entry of this two-column update holds the whole row, so unchanged columns such as data,
    // cena and w_id are in new_row too.
    run("update accounts_dep.smena set time=7, ok='ok' where id=100");
    EXPECT_EQ(db->lines("select action, old_row->>'time', old_row->>'ok', new_row->>'time', new_row->>'ok', "
                        "new_row->>'data', new_row->>'cena', new_row->>'w_id' from accounts_dep.change_log "
                        "where table_name='smena' order by id"),
              (QStringList{"insert|NULL|NULL|8|no|2024-03-05|2.5|1", "update|8|no|7|ok|2024-03-05|2.5|1"}));
}

TEST_F(ChangeHistoryTest, TheHistoryOutlivesItsRecordAndNothingChangesIt)
{
    run(QString::fromUtf8(kTables[5].insert));
    run(QString::fromUtf8(kTables[5].remove));
    // The insert and delete of row 100 leave two entries although the row itself is gone.
    const int entries = db->scalar("select count(*) from accounts_dep.change_log where table_name='smena'").toInt();
    EXPECT_EQ(entries, 2);
    const QString kept = QStringLiteral("История изменений не изменяется и не удаляется.");
    // Update, delete and truncate of the log on the program's connection are all refused with the
    // same message.
    EXPECT_EQ(refusal("update accounts_dep.change_log set login_role='мастер'"), kept);
    EXPECT_EQ(refusal("delete from accounts_dep.change_log where table_name='smena'"), kept);
    EXPECT_EQ(refusal("truncate accounts_dep.change_log"), kept);
    // The fixture's own connection is refused as well; its helper reports the failure as
    // std::runtime_error.
    EXPECT_THROW(db->exec("delete from accounts_dep.change_log"), std::runtime_error);
    // Compared with the count read before the attempts, so none of them removed or added an entry.
    EXPECT_EQ(db->scalar("select count(*) from accounts_dep.change_log where table_name='smena'").toInt(), entries);
}

TEST_F(ChangeHistoryTest, ASessionOutsideTheProgramIsKnownByItsAddress)
{
    // db's session is not named, so this insert is logged as coming from outside the program.
    db->exec("insert into accounts_dep.vid_oper(id, vid) values (71, 'Гибка')");
    const QVariantList entry =
        db->rows("select login_role, computer, db_user from accounts_dep.change_log where row_id=71").value(0);
    ASSERT_EQ(entry.size(), 3);
    // An unnamed session records no login role.
    EXPECT_TRUE(entry[0].isNull());
    // The computer falls back to the client's address, IPv4 or IPv6 loopback depending on how the
    // fixture connects.
    EXPECT_TRUE(entry[1].toString() == "127.0.0.1" || entry[1].toString() == "::1") << qPrintable(entry[1].toString());
    EXPECT_EQ(entry[2].toString(), "sys");
}

TEST_F(ChangeHistoryTest, ATableEmptiedAtOnceIsWrittenDown)
{
    run("insert into accounts_dep.norm(o_id, norma, price) values (20, 1, 1), (20, 2, 2)");
    run("truncate accounts_dep.norm");
    // A truncate is logged as one entry whose counts->'norm'->>'deleted' holds the number of rows
    // removed, which includes rows not inserted here.
    EXPECT_EQ(db->lines("select action, counts->'norm'->>'deleted', login_role from accounts_dep.change_log "
                        "where table_name='norm' and action='truncate'"),
              QStringList{"truncate|4|полный доступ"});  // with the norms of the two hourly works
}

// A summary entry stands for the rows of its own transaction only: a mark without one would hide
// them, and is refused.
TEST_F(ChangeHistoryTest, ASummaryCountsItsRowsAndAForgedMarkIsRefused)
{
    {
        // begin_summary and end_summary must run in the same transaction as the changes they stand
        // for.
        auto transaction = DataModule6->ADO_DB.transaction();
        // Between begin and end the changes add to the summary's counts instead of writing
        // entries: 2 inserted, 2 updated (both rows are in month 3), 1 deleted.
        run("select accounts_dep.begin_summary('rebuild', 'h_tabel', 3, 2024, 'проба')");
        run("insert into accounts_dep.h_tabel(w_id, month, year, smena, d1) values (1, 3, 2024, 1, 8), (1, 3, 2024, 2, "
            "8)");
        run("update accounts_dep.h_tabel set d2=8 where month=3");
        run("delete from accounts_dep.h_tabel where smena=2");
        run("select accounts_dep.end_summary()");
        run("update accounts_dep.h_tabel set d3=8 where month=3");  // after the summary: an entry of its own
        transaction.commit();
    }
    // Only two entries are left for h_tabel: the summary with its counts and no row id, and the
    // later update with the id of the one remaining row.
    EXPECT_EQ(
        db->lines("select action, table_name, month, year, note, counts::text, row_id from accounts_dep.change_log "
                  "where table_name='h_tabel' order by id"),
        (QStringList{
            R"(rebuild|h_tabel|3|2024|проба|{"h_tabel": {"deleted": 1, "updated": 2, "inserted": 2}}|NULL)",
            "update|h_tabel|3|2024|NULL|NULL|" + db->scalar("select id from accounts_dep.h_tabel").toString(),
        }));

    // The id of a real summary, committed above.
    const QString old = db->scalar("select id from accounts_dep.change_log where action='rebuild'").toString();
    auto transaction = DataModule6->ADO_DB.transaction();
    // Setting the mark by hand to the old summary's id, local to this new transaction (true),
    // imitates an open summary; the insert is refused because that summary does not belong to this
    // transaction.
    run("select set_config('tabel.summary', '" + old + "', true)");
    EXPECT_EQ(refusal("insert into accounts_dep.h_tabel(w_id, month, year, smena, d1) values (1, 4, 2024, 1, 8)"),
              "Изменение без записи в историю невозможно.");
}

}  // namespace
