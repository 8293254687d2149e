/*
 * Checks how :name placeholders are found in SQL and replaced by positional ? marks. It also
 * checks how db::Parameters and db::Parameter keep a declared type and turn typed-in text into a
 * bound value of that type.
 */
#include "platform/data/DbError.h"
#include "platform/data/Parameters.h"

#include <gtest/gtest.h>

using db::parseParameters;

TEST(Parameters, FindsNamesAndLeavesCastsQuotesAndCommentsAlone)
{
    struct Case {
        const char* sql;
        QStringList names;
        const char* positional;
    };
    // A double colon is a cast, and a colon inside single quotes, inside double-quoted names or in
    // a line comment is text. A name used twice appears twice in the order, once for each ? mark.
    const Case cases[] = {
        {"select * from t where data=:data and ok!=:ok", {"data", "ok"}, "select * from t where data=? and ok!=?"},
        {"select kol_vo::numeric from t where a=:a", {"a"}, "select kol_vo::numeric from t where a=?"},
        {"select to_char(x, 'HH24:MI:SS') from t where d>=:d1", {"d1"}, "select to_char(x, 'HH24:MI:SS') from t where d>=?"},
        {"select 'it''s :not' from t where a=:a and b=:a", {"a", "a"}, "select 'it''s :not' from t where a=? and b=?"},
        {"select \"a:b\" from t -- :comment\nwhere x=:x", {"x"}, "select \"a:b\" from t -- :comment\nwhere x=?"},
        {"select count(*) as cnt from s where s.i_id =:id_ii and s.\"data\">=:dt", {"id_ii", "dt"},
         "select count(*) as cnt from s where s.i_id =? and s.\"data\">=?"},
        {"select 1", {}, "select 1"},
    };
    for (const Case& c : cases) {
        const auto parsed = parseParameters(QString::fromUtf8(c.sql));
        EXPECT_EQ(parsed.order, c.names) << c.sql;
        EXPECT_EQ(parsed.positionalText, QString::fromUtf8(c.positional)) << c.sql;
    }
}

TEST(Parameters, KeepTypeAndValueOfNamesThatStay)
{
    db::Parameters params;
    params.declare("data", db::FieldType::DateTime);
    params.byName("data").setText("01.3.2024");
    // refresh takes the names in order, repeats included. The repeated name counts once, so two
    // parameters remain, and the one declared earlier keeps its type and text.
    params.refresh({"data", "ok", "data"});
    ASSERT_EQ(params.count(), 2);
    // Parameters are looked up without regard to case.
    EXPECT_EQ(params["DATA"].dataType(), db::FieldType::DateTime);
    // The text is read day first: 01.3.2024 is 1 March 2024 at midnight.
    EXPECT_EQ(params["data"].bindValue().toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_THROW(params.byName("missing"), db::DbError);
}

TEST(Parameters, BindValuesTakeTheDeclaredType)
{
    db::Parameter date("d", db::FieldType::Date);
    date.setText("9.12.2026");
    EXPECT_EQ(date.bindValue().toDate(), QDate(2026, 12, 9));

    db::Parameter number("n", db::FieldType::Integer);
    number.setText("42");
    EXPECT_EQ(number.bindValue().metaType().id(), QMetaType::Int);
    EXPECT_EQ(number.bindValue().toInt(), 42);

    db::Parameter empty("e", db::FieldType::Integer);
    // An integer parameter with no text binds a null that still carries the Int type.
    EXPECT_TRUE(empty.bindValue().isNull());
    EXPECT_EQ(empty.bindValue().metaType().id(), QMetaType::Int);
}
