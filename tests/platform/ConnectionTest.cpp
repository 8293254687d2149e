#include "DbTest.h"
#include "QtPrinters.h"
#include "platform/data/DbError.h"

#include <QSqlQuery>
#include <functional>

TEST_F(DbTest, TransactionRollsBackUnlessCommitted)
{
    auto count = [&] { return database->scalar("select count(*) from accounts_dep.person").toInt(); };
    {
        auto tx = connection->transaction();
        connection->execute("insert into accounts_dep.person(fio) values ('А')");
    }
    EXPECT_EQ(count(), 0);
    {
        auto tx = connection->transaction();
        connection->execute("insert into accounts_dep.person(fio) values ('А')");
        tx.commit();
    }
    EXPECT_EQ(count(), 1);

    // A failing statement inside: nothing of the action stays.
    try {
        auto tx = connection->transaction();
        connection->execute("insert into accounts_dep.person(fio) values ('Б')");
        connection->execute("insert into accounts_dep.nosuch values (1)");
        tx.commit();
    } catch (const db::DbError&) {
    }
    EXPECT_EQ(count(), 1);
    // The connection works on afterwards.
    EXPECT_EQ(connection->execute("update accounts_dep.person set fio = 'В'"), 1);
}

TEST_F(DbTest, NestedScopesJoinTheOuterTransaction)
{
    auto count = [&] { return database->scalar("select count(*) from accounts_dep.person").toInt(); };
    {
        auto outer = connection->transaction();
        connection->execute("insert into accounts_dep.person(fio) values ('А')");
        {
            auto inner = connection->transaction();
            connection->execute("insert into accounts_dep.person(fio) values ('Б')");
            inner.commit();
        }
        EXPECT_EQ(count(), 0);  // not yet visible to others
        outer.commit();
    }
    EXPECT_EQ(count(), 2);

    // An inner scope that failed makes the commit of the outer one fail loudly.
    auto outer = std::make_unique<db::Connection::Transaction>(*connection);
    connection->execute("insert into accounts_dep.person(fio) values ('В')");
    { auto inner = connection->transaction(); }
    EXPECT_THROW(outer->commit(), db::DbError);
    outer.reset();
    EXPECT_EQ(count(), 2);
}

TEST_F(DbTest, KeyLocksHoldUntilTheTransactionEnds)
{
    EXPECT_THROW(connection->lockKey("h_tabel 1"), db::DbError);  // outside a transaction it would not hold
    // Locks of this test's database only: other tests of the cluster hold theirs meanwhile.
    const QString held = "select count(*) from pg_locks where locktype = 'advisory' and granted and "
                         "database = (select oid from pg_database where datname = current_database())";
    {
        auto tx = connection->transaction();
        connection->lockKey("h_tabel 1");
        EXPECT_EQ(database->scalar(held).toInt(), 1);
        tx.commit();
    }
    EXPECT_EQ(database->scalar(held).toInt(), 0);
}

// Refusals carry the SQLSTATE the driver reported, from a statement and from a commit alike.
TEST_F(DbTest, ErrorsCarryTheDriversSqlState)
{
    connection->execute("create table t (id integer primary key, p integer references t (id) deferrable initially deferred)");
    connection->execute("insert into t values (1, null)");
    auto stateOf = [&](const std::function<void()>& action) {
        try {
            action();
        } catch (const db::DbError& e) {
            return e.sqlState();
        }
        return QString();
    };
    EXPECT_EQ(stateOf([&] { connection->execute("insert into t values (1, null)"); }), "23505");
    EXPECT_EQ(stateOf([&] { connection->execute("select 1/0"); }), "22012");
    EXPECT_EQ(stateOf([&] {
                  auto tx = connection->transaction();
                  connection->execute("insert into t values (2, 99)");
                  tx.commit();
              }),
              "23503");
    EXPECT_EQ(database->scalar("select count(*) from t").toInt(), 1);
}

// ---- a lost connection ----------------------------------------------------------------------

namespace {

int backendOf(db::Connection& connection)
{
    QSqlQuery q(connection.database());
    q.exec("select pg_backend_pid()");
    q.next();
    return q.value(0).toInt();
}

QString settingOf(db::Connection& connection, const QString& name)
{
    QSqlQuery q(connection.database());
    q.exec("show " + name);
    q.next();
    return q.value(0).toString();
}

// What the action that meets the loss is told, in one piece, and nothing of the driver's words.
QString lossSaid(const std::function<void()>& action)
{
    try {
        action();
    } catch (const db::ConnectionLost& e) {
        return e.text();
    } catch (const db::DbError& e) {
        return "not a loss: " + e.text();
    }
    return "nothing";
}

const char* const kLost = "Связь с сервером базы данных потеряна: действие не выполнено. "
                          "Повторите его — программа подключится заново.";

}  // namespace

TEST_F(DbTest, ALostSessionIsSaidOnceAndTheNextActionConnectsAgainWithTheSessionSettings)
{
    connection->setSessionStatements({"SET DateStyle TO 'ISO, DMY'", "SET jit TO off"});
    connection->open();
    const int first = backendOf(*connection);
    database->endSession(first);

    EXPECT_EQ(lossSaid([&] { connection->execute("select 1"); }), QString::fromUtf8(kLost));
    EXPECT_TRUE(connection->isLost());
    // The next action connects again, as the program connects: dates day first, no JIT.
    EXPECT_EQ(connection->execute("insert into accounts_dep.person(fio) values ('А')"), 1);
    EXPECT_FALSE(connection->isLost());
    EXPECT_NE(backendOf(*connection), first);
    EXPECT_EQ(settingOf(*connection, "DateStyle"), "ISO, DMY");
    EXPECT_EQ(settingOf(*connection, "jit"), "off");
    EXPECT_EQ(database->scalar("select count(*) from accounts_dep.person").toInt(), 1);
}

TEST_F(DbTest, ALossInsideATransactionEndsTheActionAndKeepsNothingOfIt)
{
    {
        auto tx = connection->transaction();
        connection->execute("insert into accounts_dep.person(fio) values ('А')");
        database->endSession(backendOf(*connection));
        EXPECT_EQ(lossSaid([&] { connection->execute("insert into accounts_dep.person(fio) values ('Б')"); }),
                  QString::fromUtf8(kLost));
        // The rest of the action does not run on a new session outside its transaction.
        EXPECT_EQ(lossSaid([&] { connection->execute("insert into accounts_dep.person(fio) values ('В')"); }),
                  QString::fromUtf8(kLost));
        EXPECT_THROW(tx.commit(), db::ConnectionLost);
    }
    EXPECT_EQ(database->scalar("select count(*) from accounts_dep.person").toInt(), 0);
    // The next action runs in a transaction of its own on the new session.
    {
        auto tx = connection->transaction();
        connection->execute("insert into accounts_dep.person(fio) values ('Г')");
        tx.commit();
    }
    EXPECT_EQ(database->rows("select fio from accounts_dep.person"), (QList<QVariantList>{{QString::fromUtf8("Г")}}));
}

TEST_F(DbTest, AServerStillAwayIsSaidAtEachActionUntilItAnswers)
{
    const QString reachable = connection->connectionString();
    database->endSession(backendOf(*connection));
    EXPECT_EQ(lossSaid([&] { connection->execute("select 1"); }), QString::fromUtf8(kLost));

    // The server does not answer yet: nowhere to connect to.
    connection->setConnectionString(QString(reachable).replace("PORT=5432", "PORT=1"));
    const QString away = QString::fromUtf8("Нет связи с сервером базы данных: действие не выполнено. "
                                           "Повторите его, когда связь восстановится.");
    EXPECT_EQ(lossSaid([&] { connection->execute("select 1"); }), away);
    EXPECT_EQ(lossSaid([&] { connection->execute("select 1"); }), away);
    EXPECT_TRUE(connection->isLost());

    connection->setConnectionString(reachable);
    EXPECT_EQ(connection->execute("insert into accounts_dep.person(fio) values ('А')"), 1);
    EXPECT_FALSE(connection->isLost());
}
