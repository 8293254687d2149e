#include "DbTest.h"
#include "platform/data/DbError.h"
#include "platform/data/DriverInfo.h"
#include "platform/data/TextCursor.h"

// A result read with every value as the driver writes it in text, for data judged before it is
// taken (the legacy import).

TEST_F(DbTest, EveryValueComesAsTextWithItsWholeLengthCounted)
{
    db::TextCursor cursor(*connection,
                          "select n as \"Num\", n * 1.5 as price, date '2024-03-01' + n as day, "
                          "case when n = 2 then null else 'Ж' || n end as name, repeat('ab', n * 5000) as long_text "
                          "from generate_series(1, 3) n order by n",
                          1000);
    EXPECT_EQ(cursor.columnNames(), (QStringList{"Num", "price", "day", "name", "long_text"}));
    EXPECT_EQ(cursor.columnIndex("NUM"), 0);
    EXPECT_EQ(cursor.columnIndex("missing"), -1);
    QStringList rows;
    while (cursor.next()) {
        QStringList cells;
        for (const db::TextValue& v : cursor.row())
            cells << (v.isNull ? QStringLiteral("NULL") : QStringLiteral("%1(%2)").arg(v.text.left(10)).arg(v.length));
        rows << cells.join('|');
        EXPECT_EQ(cursor.row().last().text.size(), 1000);
    }
    EXPECT_EQ(rows,
              (QStringList{"1(1)|1.5(3)|2024-03-02(10)|Ж1(2)|ababababab(10000)",
                           "2(1)|3.0(3)|2024-03-03(10)|NULL|ababababab(20000)",
                           "3(1)|4.5(3)|2024-03-04(10)|Ж3(2)|ababababab(30000)"}));
    EXPECT_FALSE(cursor.next());
}

// The PostgreSQL driver fetches a result whole when it runs it, so its failing row fails the
// select itself; another driver fails at the row.
TEST_F(DbTest, ARowTheServerCannotGiveIsAnError)
{
    auto readAll = [&](const char* sql) {
        db::TextCursor cursor(*connection, sql, 100);
        while (cursor.next()) {
        }
    };
    EXPECT_THROW(readAll("select 1 / (2 - n) as q from generate_series(1, 3) n order by n"), db::DbError);
    EXPECT_THROW(readAll("select * from no_such_table"), db::DbError);
    EXPECT_NO_THROW(readAll("select 1 / (4 - n) as q from generate_series(1, 3) n order by n"));
}

TEST_F(DbTest, TheServerIsNamedAsTheConnectionNamesIt)
{
    EXPECT_EQ(db::serverNameOf(*connection), QStringLiteral("localhost"));
}
