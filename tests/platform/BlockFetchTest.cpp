/*
 * Checks that db::Query, which reads large results in blocks, gives the same values as plain
 * QSqlQuery reading value by value. kManyKinds makes 2600 rows over many column types, with nulls,
 * empty and non-Latin texts, and long texts around 8192 characters; every value must match in
 * validity, nullness, meta type and content. A bytea column is still read, through the
 * value-by-value path, and a division by zero raised while rows are computed comes back as a
 * DbError leaving the query inactive.
 */
#include "DbTest.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Every kind of column the program reads, with nulls, empty and non-Latin texts, texts of
// exactly their declared width and far beyond the width bound for a block, over several
// blocks of rows.
const char* kManyKinds =
    "select n, n::smallint as small, n::bigint * 100000 as big, n * 1.25 as price, (n / 7.0)::numeric(12,4) as dec, "
    "n::double precision / 3 as dbl, date '2024-03-01' + n as day, timestamp '2024-03-01 08:15:30.25' + n * interval '1 "
    "minute' as stamp, time '12:00' + n * interval '1 second' as clock, "
    "case when n % 5 = 0 then null else 'Работник ' || n || ' О''Брайен' end as fio, "
    "case when n % 7 = 0 then '' else repeat('ж', n % 11) end as varying, "
    "case when n % 3 = 0 then null::integer else n end as maybe, "
    "case when n % 4 = 0 then null::numeric else n end as maybe_dec, "
    "case when n % 6 = 0 then null::date else date '2024-01-01' end as maybe_day, "
    "case when n % 9 = 0 then null::timestamp else timestamp '2024-01-01' end as maybe_stamp, "
    "case when n % 2 = 0 then 'ok' else 'no' end::char(2) as ok, "
    "lpad(n::text, 10, 'Я')::varchar(10) as full_width, "
    "case when n = 1500 then repeat('Ю', 20000) when n = 1501 then repeat('z', 8192) "
    "     when n = 1502 then repeat('q', 8193) else 'short' end as long_text, "
    "n % 2 = 0 as flag, n::t_id as worker "
    "from generate_series(1, 2600) n order by n";

// The reference reader is forward-only and uses LowPrecisionDouble, so numeric columns come back
// as doubles, and db::Query must produce the same types.
QList<QVariantList> valueByValue(db::Connection& connection, const QString& sql)
{
    QSqlQuery q(connection.database());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    EXPECT_TRUE(q.exec(sql));
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        rows << row;
    }
    return rows;
}

}  // namespace

TEST_F(DbTest, ALargeResultIsReadInBlocksWithTheValuesQtSqlGives)
{
    const QList<QVariantList> expected = valueByValue(*connection, kManyKinds);
    ASSERT_EQ(expected.size(), 2600);

    db::Query q(*connection);
    q.sql().add(kManyKinds);
    q.open();
    ASSERT_EQ(q.recordCount(), 2600);
    for (int row = 0; row < q.recordCount(); ++row) {
        for (int column = 0; column < q.fieldCount(); ++column) {
            const QVariant got = q.valueAt(row, column);
            const QVariant& want = expected[row][column];
            SCOPED_TRACE(QString("row %1, %2").arg(row + 1).arg(q.fieldName(column)).toStdString());
            // Validity, nullness and type are compared before the value, so a mismatch says which
            // of them differs.
            ASSERT_EQ(got.isValid(), want.isValid());
            ASSERT_EQ(got.isNull(), want.isNull());
            ASSERT_EQ(got.metaType(), want.metaType());
            ASSERT_EQ(got, want);
        }
    }
    // setRecNo counts from 1: record 1500 is n=1500 with 20000 letters, and record 10 has a null
    // fio because 10 is divisible by 5; full_width pads "10" to ten characters with eight Я.
    q.setRecNo(1500);
    EXPECT_EQ(q.field("long_text").asString(), QString(20000, QChar(0x042E)));
    q.setRecNo(1502);
    EXPECT_EQ(q.field("long_text").asString().size(), 8193);
    q.setRecNo(10);
    EXPECT_TRUE(q.field("fio").isNull());
    EXPECT_EQ(q.field("full_width").asString(), QString::fromUtf8("ЯЯЯЯЯЯЯЯ10"));
    EXPECT_EQ(q.field("stamp").asDateTime(), QDateTime(QDate(2024, 3, 1), QTime(8, 25, 30, 250)));
}

TEST_F(DbTest, AResultWithAColumnTheBlocksDoNotKnowIsReadValueByValue)
{
    db::Query q(*connection);
    // decode returns bytea, which is the column here that the block reader does not handle.
    q.sql().add("select n, decode('00ff', 'hex') as raw from generate_series(1, 3) n order by n");
    q.open();
    ASSERT_EQ(q.recordCount(), 3);
    q.last();
    EXPECT_EQ(q.field("n").asInteger(), 3);
    EXPECT_EQ(q.field("raw").asVariant().toByteArray(), QByteArray::fromHex("00ff"));
}

TEST_F(DbTest, AnErrorWhileTheRowsAreComputedIsTheServersError)
{
    db::Query q(*connection);
    // At n=3 the divisor is zero; the message is matched in English or Russian depending on the
    // server's language.
    q.sql().add("select 10 / (3 - n) as x from generate_series(1, 5) n");
    try {
        q.open();
        FAIL() << "division by zero was not reported";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.text().contains("division by zero") || e.text().contains("деление на ноль")) << e.text().toStdString();
    }
    // After the failed open the query is not left active.
    EXPECT_FALSE(q.active());
}
