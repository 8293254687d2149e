/*
 * Covers how database changes reach the program. `ParseChangePayload` reads the notification text
 * into a sender process id and a `TableChange`. The text is: sender, table, then a day with a
 * shift, a day, a year-month, '*', or nothing. `ChangeBatch` answers whether a set of changes
 * concerns a given day, month, table or shift. `NotifyTriggersTest` runs against a real test
 * database: a second `Connection` writes, and a `Listener` on `kChangesChannel` hears the
 * triggers' payloads.
 */
#include "TestDatabase.h"
#include "base/LiveChanges.h"
#include "platform/data/Connection.h"
#include "platform/data/Listener.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

// What the database says changed (db/notify.sql) and how the program reads it.

namespace {

// `TableChange` is built positionally as table, day, shift, month, year, and a flag for the whole
// table. A day also fills month and year, so "2024-03-05" gives 3 and 2024.
TEST(ChangePayload, ReadAsTheTriggersWriteIt)
{
    struct Case {
        const char* payload;
        std::optional<TableChange> change;
        int sender;
    };
    // These payloads are refused: empty text, a missing sender, month 13, 30 February, and a shift
    // that is not a number.
    const Case cases[] = {
        {"4711 smena 2024-03-05 2", TableChange{"smena", QDate(2024, 3, 5), 2, 3, 2024, false}, 4711},
        {"4711 fatigue 2024-12-31", TableChange{"fatigue", QDate(2024, 12, 31), 0, 12, 2024, false}, 4711},
        {"12 h_tabel 2024-03", TableChange{"h_tabel", {}, 0, 3, 2024, false}, 12},
        {"12 closed_month 2025-11", TableChange{"closed_month", {}, 0, 11, 2025, false}, 12},
        {"12 person", TableChange{"person", {}, 0, 0, 0, true}, 12},
        {"12 smena *", TableChange{"smena", {}, 0, 0, 0, true}, 12},
        {"", std::nullopt, 0},
        {"smena 2024-03-05 2", std::nullopt, 0},
        {"12 h_tabel 2024-13", std::nullopt, 0},
        {"12 smena 2024-02-30 1", std::nullopt, 0},
        {"12 smena 2024-03-05 x", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const std::optional<Notified> read = ParseChangePayload(QString::fromUtf8(c.payload));
        // Presence must match before fields are compared; the rejected cases stop here.
        ASSERT_EQ(read.has_value(), c.change.has_value());
        if (!read)
            continue;
        EXPECT_EQ(read->senderProcessId, c.sender);
        EXPECT_TRUE(read->change == *c.change) << read->change.table.toStdString();
    }
}

TEST(ChangeBatch, TellsAWindowWhetherItTouchesWhatItShows)
{
    const auto change = [](const char* payload) { return ParseChangePayload(QString::fromUtf8(payload))->change; };
    // The batch holds two `smena` shifts on 5 March, `h_tabel` for April and the whole `person`
    // table.
    const ChangeBatch batch({change("1 smena 2024-03-05 2"), change("1 smena 2024-03-05 4"), change("1 h_tabel 2024-04"),
                             change("1 person")},
                            false);
    EXPECT_TRUE(batch.touchesDay("smena", QDate(2024, 3, 5)));
    EXPECT_FALSE(batch.touchesDay("smena", QDate(2024, 3, 6)));
    EXPECT_FALSE(batch.touchesDay("fatigue", QDate(2024, 3, 5)));
    // A day change counts for its whole month.
    EXPECT_TRUE(batch.touchesMonth("smena", 3, 2024)) << "a day of the month";
    EXPECT_TRUE(batch.touchesMonth("h_tabel", 4, 2024));
    EXPECT_FALSE(batch.touchesMonth("h_tabel", 4, 2023));
    EXPECT_TRUE(batch.touchesMonth("person", 1, 2000)) << "a table as a whole touches every month";
    EXPECT_EQ(batch.shiftsOn(QDate(2024, 3, 5)), (QSet<int>{2, 4}));
    EXPECT_TRUE(batch.shiftsOn(QDate(2024, 3, 6)).isEmpty());

    // "*" means the whole table, so it touches any day and all four shifts.
    const ChangeBatch emptied({change("1 smena *")}, false);
    EXPECT_TRUE(emptied.touchesDay("smena", QDate(2030, 1, 1)));
    EXPECT_EQ(emptied.shiftsOn(QDate(2030, 1, 1)), (QSet<int>{1, 2, 3, 4}));

    // No changes but the flag set: the batch answers yes to every table, day and month and lists
    // shifts 1 to 4.
    const ChangeBatch lost({}, true);
    EXPECT_TRUE(lost.touchesDay("fatigue", QDate(2030, 1, 1)));
    EXPECT_TRUE(lost.touches("item"));
    EXPECT_EQ(lost.shiftsOn(QDate(2030, 1, 1)), (QSet<int>{1, 2, 3, 4}));
}

// The triggers: one notification per date or month a statement touched, the sender's process
// first; nothing for a statement that changed nothing or a transaction rolled back.
class NotifyTriggersTest : public ::testing::Test {
protected:
    // The listener must be listening before anything is written, or early notifications are lost;
    // it gets up to 5 s. The seeding rows notify too, so the final `heard()` drains them and each
    // test starts with nothing pending.
    void SetUp() override
    {
        database = std::make_unique<TestDatabase>();
        listener.start(ListeningAddressFor(database->address()), {kChangesChannel});
        ASSERT_TRUE(QTest::qWaitFor([this] { return listener.isListening(); }, 5000));
        other.setConnectionString(database->connectionString());
        other.open();
        pid = other.serverProcessId();
        database->exec("insert into accounts_dep.person(id, fio) values (1, 'Белов Д.С.'), (2, 'Жуков Р.Г.')");
        database->exec("insert into cmn_gds_and_srv.gds_and_srv(id, s_caption, massa, id_class_item) values "
                       "(10, 'КР-101', 0.5, 1)");
        database->exec("insert into accounts_dep.vid_oper(id, vid) values (1, 'Резка')");
        database->exec("insert into accounts_dep.oper(id, i_id, vid, naimen) values (20, 10, 1, 0)");
        heard();
    }

    // What was notified since the last call, the sender's process written as "me".
    QStringList heard()
    {
        // Waits a fixed 150 ms for delivery; anything arriving later shows up in the next call.
        QTest::qWait(150);
        QStringList out;
        for (const QList<QVariant>& n : spy)
            out << n[1].toString().replace(QRegularExpression("^" + QString::number(pid) + " "), "me ");
        spy.clear();
        return out;
    }

    std::unique_ptr<TestDatabase> database;
    db::Listener listener;
    // Members are built in declaration order, so the spy attaches to an already constructed
    // listener.
    QSignalSpy spy{&listener, &db::Listener::notified};
    db::Connection other;  // another copy's connection, which writes
    int pid = 0;
};

// Shared column list for `smena` inserts; each case appends its own values.
const char* kRecord = "insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, ok) values ";

TEST_F(NotifyTriggersTest, OneNotificationPerDateShiftOrMonthTouched)
{
    struct Case {
        QString sql;
        QStringList heard;
    };
    // Four rows notify three times because two rows share 5 March, shift 1. Moving a date notifies
    // both the old and the new day.
    const Case cases[] = {
        {QString(kRecord) + "('05.03.2024', 1, 1, 10, 20, 1, 1, 0, 8, 'no'), ('05.03.2024', 1, 2, 10, 20, 1, 1, 0, 8, "
                            "'no'), ('05.03.2024', 2, 1, 10, 20, 1, 1, 0, 8, 'no'), ('06.03.2024', 1, 1, 10, 20, 1, 1, 0, 8, 'no')",
         {"me smena 2024-03-05 1", "me smena 2024-03-05 2", "me smena 2024-03-06 1"}},
        {"update accounts_dep.smena set data='07.03.2024' where data='06.03.2024'",
         {"me smena 2024-03-06 1", "me smena 2024-03-07 1"}},
        {"update accounts_dep.smena set time=9 where id < 0", {}},
        {"insert into accounts_dep.fatigue(d_date, i_mnth, i_year, id_p, id_o, id_nom, cnt, price, i_holiday, i_night) "
         "values ('05.03.2024', 3, 2024, 1, 7777, 1, 8, 10, 0, 0)",
         {"me fatigue 2024-03-05"}},
        {"insert into accounts_dep.h_tabel(w_id, month, year, smena, d5) values (1, 3, 2024, 1, 8), (2, 3, 2024, 1, 8), "
         "(1, 4, 2024, 1, 8)",
         {"me h_tabel 2024-03", "me h_tabel 2024-04"}},
        {"update accounts_dep.person set fio='Белова Д.С.' where id=1", {"me person"}},
        {"delete from accounts_dep.h_tabel where month=4", {"me h_tabel 2024-04"}},
        {"truncate accounts_dep.h_tabel", {"me h_tabel *"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        other.execute(c.sql);
        QStringList got = heard();
        // Arrival order is not checked, so the result is sorted and the expected lists are written
        // sorted.
        got.sort();
        EXPECT_EQ(got, c.heard);
    }
    {
        // The transaction leaves scope at the brace without `commit`, which the test expects to
        // roll it back.
        auto rolledBack = other.transaction();
        other.execute("update accounts_dep.person set fio='Х' where id=2");
    }
    EXPECT_EQ(heard(), QStringList{}) << "a transaction rolled back says nothing";
}

TEST_F(NotifyTriggersTest, ATransactionOfManyStatementsArrivesOnceAtItsCommit)
{
    // 31 upserts inside one transaction, alternating between workers 1 and 2, all in March 2024.
    auto transaction = other.transaction();
    for (int day = 1; day <= 31; ++day) {
        other.execute(QStringLiteral("insert into accounts_dep.h_tabel(w_id, month, year, smena, d%1) values (%2, 3, "
                                     "2024, 1, 8) on conflict (year, month, w_id, smena) where smena > 0 do update set "
                                     "d%1=8")
                          .arg(day)
                          .arg(1 + day % 2));
        // Halfway through, nothing has been delivered yet.
        if (day == 15) {
            EXPECT_EQ(heard(), QStringList{}) << "nothing before the commit";
        }
    }
    transaction.commit();
    // One notification for the whole month, however many statements touched it.
    EXPECT_EQ(heard(), QStringList{"me h_tabel 2024-03"});
}

}  // namespace
