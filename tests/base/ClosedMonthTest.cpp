// Closed months in the database: every change of a closed month's production and household
// records and time-sheet rows is refused, whichever way it comes (here: statements on a plain
// connection as the program's role); reopened, the month takes changes again.
#include "HistoryFixture.h"
#include "OtherCopy.h"
#include "QtPrinters.h"
#include "base/ClosedMonths.h"
#include "base/LoginRole.h"
#include "base/Session.h"
#include "base/Unit6.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"

#include <QElapsedTimer>

namespace {

const char* const kClosedMarch = "Месяц Март 2024 закрыт (зарплата выплачена): записи этого месяца изменять нельзя.";

// Every way a statement changes a month's records and rows, each for March.
const char* const kMarchChanges[] = {
    "insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, ok) "
    "values ('06.03.2024', 1, 1, 10, 20, 2.5, 10, 0, 8, 'no')",
    "update accounts_dep.smena set kol_vo=12 where id=100",
    "update accounts_dep.smena set ok='ok' where id=100",
    "delete from accounts_dep.smena where id=100",
    "update accounts_dep.smena set data='10.03.2024' where id=101",  // an April record moved into March
    "update accounts_dep.smena set data='10.04.2024' where id=100",  // a March record moved out
    "insert into accounts_dep.fatigue(d_date, i_mnth, i_year, i_smena, id_p, id_o, id_nom, cnt, price, i_holiday, "
    "i_night) values ('06.03.2024', 3, 2024, 1, 1, 7777, 1, 3, 100, 0, 0)",
    "update accounts_dep.fatigue set cnt=4 where id=110",
    "update accounts_dep.fatigue set price=0 where i_mnth=3 and i_year=2024 and id_o=7777",
    "delete from accounts_dep.fatigue where id=110",
    "insert into accounts_dep.h_tabel(w_id, month, year, smena, d6) values (1, 3, 2024, 2, 8)",
    "update accounts_dep.h_tabel set d5=9 where id=120",
    "delete from accounts_dep.h_tabel where smena>0 and month=3 and year=2024",
    "truncate accounts_dep.smena",
};

// The same for April, which stays open.
const char* const kAprilChanges[] = {
    "insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, ok) "
    "values ('06.04.2024', 1, 1, 10, 20, 2.5, 10, 0, 8, 'no')",
    "update accounts_dep.smena set kol_vo=12 where id=101",
    "update accounts_dep.fatigue set cnt=4 where id=111",
    "delete from accounts_dep.fatigue where id=111",
    "update accounts_dep.h_tabel set d5=9 where id=121",
    "delete from accounts_dep.smena where id=101",
};

class ClosedMonthTest : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        db->exec(
            "insert into accounts_dep.smena(id, data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, ok) values "
            "(100, '05.03.2024', 1, 1, 10, 20, 2.5, 10, 0, 8, 'no'), "
            "(101, '05.04.2024', 1, 1, 10, 20, 2.5, 10, 0, 8, 'no')");
        db->exec(
            "insert into accounts_dep.fatigue(id, d_date, i_mnth, i_year, i_smena, id_p, id_o, id_nom, cnt, price, "
            "i_holiday, i_night) values (110, '05.03.2024', 3, 2024, 1, 1, 7777, 1, 3, 100, 0, 0), "
            "(111, '05.04.2024', 4, 2024, 1, 1, 7777, 1, 3, 100, 0, 0)");
        db->exec(
            "insert into accounts_dep.h_tabel(id, w_id, month, year, smena, d5) values (120, 1, 3, 2024, 1, 8), "
            "(121, 1, 4, 2024, 1, 8)");
        direct.setConnectionString(db->connectionString());
        direct.open();
    }

    // The program's session, named after the role, runs the statement; the error's text, or empty.
    QString asRole(LoginRole role, const QString& sql)
    {
        DataModule6->NameSession(role);
        try {
            DataModule6->ADO_DB.execute(sql);
        } catch (const db::DbError& e) {
            return e.text();
        }
        return QString();
    }
    void closeMarch() { ASSERT_EQ(asRole(LoginRole::FullAccess, CloseMonthSql(3, 2024, "зарплата выплачена")), ""); }

    // A statement on a plain connection of the program's role, each in a transaction of its own
    // that is rolled back: the SQLSTATE and the text it was refused with, or empty when it ran.
    QString directly(const QString& sql)
    {
        try {
            auto transaction = direct.transaction();
            direct.execute(sql);
        } catch (const db::DbError& e) {
            return e.sqlState() + QStringLiteral(" ") + e.text();
        }
        return QString();
    }

    db::Connection direct;  // no session statements: not the program's windows
};

TEST_F(ClosedMonthTest, EveryChangeOfAClosedMonthIsRefusedAndReopenedItTakesThemAgain)
{
    for (const char* sql : kMarchChanges)
        EXPECT_EQ(directly(QString::fromUtf8(sql)), "");  // rolled back: all of them run while March is open
    closeMarch();
    const QString refused = kClosedMonthState + QStringLiteral(" ") + QString::fromUtf8(kClosedMarch);
    for (const char* sql : kMarchChanges)
        EXPECT_EQ(directly(QString::fromUtf8(sql)), refused) << sql;
    for (const char* sql : kAprilChanges)
        EXPECT_EQ(directly(QString::fromUtf8(sql)), "") << sql;
    EXPECT_EQ(ClosedMonthMessage(3, 2024), QString::fromUtf8(kClosedMarch));
    EXPECT_EQ(ClosedMonthMessage(4, 2024), "");

    EXPECT_EQ(asRole(LoginRole::FullAccess, ReopenMonthSql(3, 2024, "ошибка в табеле")), "");
    for (const char* sql : kMarchChanges)
        EXPECT_EQ(directly(QString::fromUtf8(sql)), "") << sql;
    EXPECT_EQ(ClosedMonthMessage(3, 2024), "");
}

TEST_F(ClosedMonthTest, CloseAndReopenAreWrittenDownWithTheirReasons)
{
    closeMarch();
    EXPECT_EQ(asRole(LoginRole::FullAccess, ReopenMonthSql(3, 2024, "  ошибка в табеле ")), "");
    EXPECT_EQ(db->lines("select action, month, year, note, login_role, computer from accounts_dep.change_log "
                        "where table_name='closed_month' order by id"),
              (QStringList{"close|3|2024|зарплата выплачена|полный доступ|" + ComputerName(),
                           "reopen|3|2024|ошибка в табеле|полный доступ|" + ComputerName()}));
}

TEST_F(ClosedMonthTest, OnlyTheFullAccessClosesAndReopensWithAReason)
{
    EXPECT_EQ(asRole(LoginRole::Supervisor, CloseMonthSql(3, 2024, "выплачено")),
              "Закрыть месяц может только полный доступ.");
    EXPECT_EQ(asRole(LoginRole::FullAccess, CloseMonthSql(3, 2024, " ")), "Укажите причину закрытия месяца.");
    EXPECT_EQ(asRole(LoginRole::FullAccess, ReopenMonthSql(3, 2024, "ошибка")), "Месяц Март 2024 не закрыт.");
    closeMarch();
    EXPECT_EQ(asRole(LoginRole::FullAccess, CloseMonthSql(3, 2024, "ещё раз")), "Месяц Март 2024 уже закрыт.");
    EXPECT_EQ(asRole(LoginRole::Viewer, ReopenMonthSql(3, 2024, "ошибка")),
              "Открыть месяц может только полный доступ.");
    EXPECT_EQ(asRole(LoginRole::FullAccess, ReopenMonthSql(3, 2024, "")), "Укажите причину открытия месяца.");
    EXPECT_EQ(db->scalar("select reason from accounts_dep.closed_month where month=3 and year=2024").toString(),
              "зарплата выплачена");
}

// A record another copy is saving while the month is closed is written wholly before the close:
// the close waits for it, and whatever comes after the close is refused.
TEST_F(ClosedMonthTest, ASaveUnderWayIsWrittenBeforeTheClose)
{
    QElapsedTimer waited;
    {
        OtherCopy other(db->connectionString(), QString::fromUtf8(kMarchChanges[0]), 400);
        waited.start();
        closeMarch();
        EXPECT_GE(waited.elapsed(), 300);
        EXPECT_EQ(other.failure(), "");
    }
    EXPECT_EQ(db->scalar("select count(*) from accounts_dep.smena where data='06.03.2024'").toInt(), 1);
    EXPECT_EQ(directly(QString::fromUtf8(kMarchChanges[0])),
              kClosedMonthState + QStringLiteral(" ") + QString::fromUtf8(kClosedMarch));
}

}  // namespace
