/*
 * Runs the dataset layer against a test database. It covers queries opened into a client-side
 * snapshot, navigation and record numbers, typed parameters, locate, client filtering and sorting,
 * and writing edited rows back by key through tables and queries. Each test opens a Query, Table
 * or Command on the fixture's connection, after five people have been inserted. Rows are read once
 * on open, and navigation, filter and sort then work on that snapshot, while post, remove and
 * execute go to the server. Failures come back as DbError, and the tests also expect RowChanged
 * for a value changed meanwhile and ValueError for a value that does not fit its field.
 */
#include "DbTest.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"

#include <QSignalSpy>
#include <limits>

using db::FieldType;

namespace {

// Five workers with two production records each on 1 and 2 March 2024.
const char* kWorkers =
    "insert into accounts_dep.person(id, fio, s_staffpos_hl) values "
    "(1, 'Белов Д.С.', 'Токарь'), (2, 'О''Брайен П.П.', 'Маляр'), (3, 'Алексеев А.В.', NULL), "
    "(4, 'ёлкин е.е.', 'Сварщик'), (5, 'Орлов П.П.', 'Токарь')";

}  // namespace

// Each test starts with the five people in the database. The fixture also has a helper that lists
// the fio column over the rows the dataset shows.
class DatasetTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // This runs after the base setup, whose database object the insert uses.
        database->exec(kWorkers);
    }

    // The helper walks from first to eof, so it moves the current row. It sees only the rows that
    // pass the current filter, in the current sort order.
    QStringList names(db::Dataset& ds)
    {
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.field("fio").asString();
        return out;
    }
};

TEST_F(DatasetTest, SnapshotNavigationAndRecordNumbers)
{
    db::Query q(*connection);
    q.sql().add("select * from accounts_dep.person");
    q.sql().add("order by id");
    // The spy counts opened signals, and one open must emit exactly one.
    QSignalSpy opened(&q, &db::Dataset::opened);
    q.open();
    EXPECT_EQ(opened.count(), 1);
    EXPECT_TRUE(q.active());
    EXPECT_EQ(q.recordCount(), 5);
    // Record numbers start at 1, and the first row is current right after open, so bof already
    // holds.
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());
    // Field lookup ignores letter case, so "FIO" finds fio.
    EXPECT_EQ(q.field("FIO").asString(), QString::fromUtf8("Белов Д.С."));
    EXPECT_EQ(q.field("id").asInteger(), 1);
    EXPECT_EQ(q.fieldType(q.fieldIndex("id")), FieldType::Integer);

    q.setRecNo(4);
    EXPECT_EQ(q.field("id").asInteger(), 4);
    q.setRecNo(99);  // clamped to the last row
    EXPECT_EQ(q.recNo(), 5);
    // Moving next past the last row sets eof but leaves recNo on 5.
    q.next();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.recNo(), 5);
    q.first();
    // Moving prior from the first row stays there and sets bof.
    q.prior();
    EXPECT_TRUE(q.bof());
    EXPECT_TRUE(q.field("s_staffpos_hl").isNull() == false);
    q.setRecNo(3);
    // Row 3's NULL position reads as null, and its text reads as an empty QString.
    EXPECT_TRUE(q.field("s_staffpos_hl").isNull());
    EXPECT_EQ(q.field("s_staffpos_hl").asString(), QString());
    EXPECT_THROW(q.field("nosuch"), db::DbError);

    // Reading the snapshot does not go back to the server.
    database->exec("delete from accounts_dep.person where id = 5");
    // The deleted row is still in the snapshot, so last still reaches id 5.
    q.last();
    EXPECT_EQ(q.field("id").asInteger(), 5);

    // Closing drops the snapshot. After that, reading a field throws, unlike reading from an open
    // but empty dataset.
    q.close();
    EXPECT_FALSE(q.active());
    EXPECT_EQ(q.recordCount(), 0);
    EXPECT_THROW(q.field("id").asInteger(), db::DbError);
}

TEST_F(DatasetTest, EmptyResultHasNoCurrentRow)
{
    db::Query q(*connection);
    q.sql().add("select * from accounts_dep.person where id < 0");
    q.open();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.bof());
    // With no rows, recNo is -1, and both bof and eof hold.
    EXPECT_EQ(q.recNo(), -1);
    // A field of an empty but open dataset reads as empty text instead of throwing.
    EXPECT_EQ(q.field("id").asString(), QString());
    // Moving to a row that does not exist is ignored, and recNo stays -1.
    q.setRecNo(1);
    EXPECT_EQ(q.recNo(), -1);
}

TEST_F(DatasetTest, ParametersAreBoundByTypeAndDatesReadDayFirst)
{
    database->exec("insert into accounts_dep.vid_oper(id, vid) values (1, 'Резка')");
    database->exec("insert into cmn_gds_and_srv.gds_and_srv(id, s_caption) values (1, 'КР-101')");
    database->exec("insert into accounts_dep.oper(id, i_id, vid, naimen) values (1, 1, 1, 0)");
    // The first row's text with a one-digit month is read day first, so it names the same day as
    // the third row. The rows then differ by ok and time.
    database->exec("insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, time, ok) values "
                   "('01.3.2024', 1, 1, 1, 1, 8, 'ok'), ('02.03.2024', 1, 2, 1, 1, 4, 'no'), "
                   "('01.03.2024', 2, 3, 1, 1, 6, 'ta')");

    db::Query q(*connection);
    q.sql().add("select w_id, to_char(data, 'DD.MM.YYYY HH24:MI:SS') as shown, data::timestamp as ts from accounts_dep.smena");
    q.sql().add("where data = :data and ok <> :ok and time >= :hours order by w_id");
    // The SQL text alone gives the three names :data, :ok and :hours, each once.
    ASSERT_EQ(q.params().count(), 3);
    // Only data and hours get declared types. ok is bound from the text it is given.
    q.params().declare("data", FieldType::DateTime);
    q.params().declare("hours", FieldType::Integer);
    // The data text is read day first, like the inserts. ok <> 'ta' drops the third row and time
    // >= 1 keeps the first, so only worker 1 is left.
    q.param("data").setText("01.3.2024");
    q.param("ok").setText("ta");
    q.param("hours").setInteger(1);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field("w_id").asInteger(), 1);
    // The date column comes back from the server at midnight.
    EXPECT_EQ(q.field("shown").asString(), "01.03.2024 00:00:00");
    EXPECT_EQ(q.field("ts").asDate(), QDate(2024, 3, 1));
    // A midnight timestamp read as text shows only day.month.year.
    EXPECT_EQ(q.field("ts").asString(), "01.03.2024");

    // Rebinding from a QDate and opening again runs the query with the new values. The second
    // day's row has ok 'no', so it passes ok <> 'ok' and gives worker 2.
    q.param("data").setDate(QDate(2024, 3, 2));
    q.param("ok").setText("ok");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field("w_id").asInteger(), 2);

    // Texts the server reads as dates: the session reads them day first.
    db::Query control(*connection);
    // A cast, which follows the session's date order, is checked next to to_date with an explicit
    // format.
    control.sql().add("select '01.3.2024'::date as d, to_date('09.12.2026', 'DD.MM.YYYY') as t");
    control.open();
    EXPECT_EQ(control.field("d").asDate(), QDate(2024, 3, 1));
    EXPECT_EQ(control.field("t").asDate(), QDate(2026, 12, 9));
}

TEST_F(DatasetTest, LocateFindsByValue)
{
    db::Query q(*connection);
    q.sql().add("select * from accounts_dep.person order by fio");
    q.open();
    // On a match, locate moves the current row to the found row and returns true.
    EXPECT_TRUE(q.locate("id", 4));
    EXPECT_EQ(q.field("fio").asString(), QString::fromUtf8("ёлкин е.е."));
    // A text value finds the row whose integer field has that number.
    EXPECT_TRUE(q.locate("id", QVariant(QString("2"))));
    EXPECT_EQ(q.field("id").asInteger(), 2);
    const int before = q.recNo();
    // A miss returns false and leaves the current row where it was.
    EXPECT_FALSE(q.locate("id", 42));
    EXPECT_EQ(q.recNo(), before);
    // With both flags set, an upper-case prefix of a name finds the full mixed-case name. The
    // search therefore ignores case and accepts partial text.
    EXPECT_TRUE(q.locate("fio", QString::fromUtf8("ОРЛОВ"), true, true));
    EXPECT_EQ(q.field("id").asInteger(), 5);
}

TEST_F(DatasetTest, ClientFilterAndSortOverTheSnapshot)
{
    db::Query q(*connection);
    q.sql().add("select * from accounts_dep.person order by fio");
    q.setFilter("fio like 'О%'");  // set while closed, applied on open
    q.setFiltered(true);
    q.open();
    // Two names start with О, and they come in the server's order.
    EXPECT_EQ(names(q), (QStringList{QString::fromUtf8("О'Брайен П.П."), QString::fromUtf8("Орлов П.П.")}));

    // A quote typed into a search box is text.
    q.setFilter("fio like " + db::filterQuote(QString::fromUtf8("о'б") + "%"));
    // The quoted pattern matches regardless of case, so a lower-case prefix with an apostrophe
    // finds the one such name.
    EXPECT_EQ(names(q), QStringList{QString::fromUtf8("О'Брайен П.П.")});
    // Text that would close the literal and add an or-clause stays one literal, so nothing
    // matches.
    q.setFilter("fio like " + db::filterQuote(QString::fromUtf8("' or fio like '") + "%"));
    EXPECT_TRUE(q.isEmpty());

    // A malformed filter is refused and changes nothing.
    q.setFilter("fio like 'Б%'");
    // The unterminated literal throws. Both filter() and the rows shown keep the last valid
    // filter.
    EXPECT_THROW(q.setFilter("fio like 'Б%"), db::DbError);
    EXPECT_EQ(names(q), QStringList{QString::fromUtf8("Белов Д.С.")});
    EXPECT_EQ(q.filter(), "fio like 'Б%'");

    // Turning filtering off brings back all five rows without reopening.
    q.setFiltered(false);
    EXPECT_EQ(q.recordCount(), 5);

    // The sort runs on the client: positions descending with the NULL position last, and ties
    // broken by id ascending. Токарь (ids 1 and 5) comes first, then Сварщик (4), Маляр (2) and id
    // 3 with no position.
    q.setSort("s_staffpos_hl DESC, id ASC");
    QList<int> ids;
    for (q.first(); !q.eof(); q.next())
        ids << q.field("id").asInteger();
    EXPECT_EQ(ids, (QList<int>{1, 5, 4, 2, 3}));  // stable, nulls last when descending

    // The server sorts by the Russian collation: ё with е, letter case aside.
    QStringList serverOrder;
    // This reads the database's own collation, which the server order of the names above depends
    // on.
    for (const QVariantList& row : database->rows("select fio from accounts_dep.person order by fio"))
        serverOrder << row.first().toString();
    EXPECT_EQ(serverOrder, QString::fromUtf8("Алексеев А.В.|Белов Д.С.|ёлкин е.е.|О'Брайен П.П.|Орлов П.П.").split('|'));
}

TEST_F(DatasetTest, FilterOnAnUnknownFieldIsRefused)
{
    db::Query q(*connection);
    q.sql().add("select * from accounts_dep.person");
    q.open();
    // setFilter accepts an unknown field while filtering is off. The field is checked only when
    // filtering is turned on.
    q.setFilter("marka like 'A%'");
    // After the refusal, the filtered flag stays off and all rows remain.
    EXPECT_THROW(q.setFiltered(true), db::DbError);
    EXPECT_FALSE(q.filtered());
    EXPECT_EQ(q.recordCount(), 5);
}

TEST_F(DatasetTest, RowEditingWritesBackByKey)
{
    db::Table kinds(*connection, "accounts_dep.vid_oper");
    kinds.setIndexFieldNames("vid");
    kinds.open();
    const int initial = kinds.recordCount();  // the two hourly kinds

    // append starts a row outside the snapshot, so recNo is -1 until the row is posted.
    kinds.append();
    EXPECT_EQ(kinds.recNo(), -1);
    kinds.field("vid").setValue(QString::fromUtf8("Покраска"));
    // post inserts the row and reads back the key the server gave it.
    kinds.post();
    const int id = kinds.field("id").asInteger();
    EXPECT_GT(id, 0);
    EXPECT_EQ(kinds.recordCount(), initial + 1);
    EXPECT_EQ(database->scalar(QString("select vid from accounts_dep.vid_oper where id=%1").arg(id)).toString(),
              QString::fromUtf8("Покраска"));

    // edit followed by post updates the row found by its key, and the database is checked by that
    // id.
    kinds.edit();
    kinds.field("vid").setValue(QString::fromUtf8("Покраска порошковая"));
    kinds.post();
    EXPECT_EQ(database->scalar(QString("select vid from accounts_dep.vid_oper where id=%1").arg(id)).toString(),
              QString::fromUtf8("Покраска порошковая"));

    // Cancel leaves the row and the table as they were.
    kinds.edit();
    kinds.field("vid").setValue("X");
    // cancel restores the value the field had before edit.
    kinds.cancel();
    EXPECT_EQ(kinds.field("vid").asString(), QString::fromUtf8("Покраска порошковая"));

    // remove deletes the row by key on the server and drops it from the snapshot.
    kinds.remove();
    EXPECT_EQ(database->scalar(QString("select count(*) from accounts_dep.vid_oper where id=%1").arg(id)).toInt(), 0);
    EXPECT_EQ(kinds.recordCount(), initial);
}

TEST_F(DatasetTest, EditingARowAnotherCopyDeletedIsRefused)
{
    db::Table norms(*connection, "accounts_dep.norm");
    norms.open();
    ASSERT_GE(norms.recordCount(), 1);
    // The current row is deleted behind the dataset's back, so the update by key finds no row.
    database->exec(QString("delete from accounts_dep.norm where id=%1").arg(norms.field("id").asInteger()));
    norms.edit();
    norms.field("price").setValue(5.5);
    // A post whose update touches no row throws.
    EXPECT_THROW(norms.post(), db::DbError);
}

TEST_F(DatasetTest, AValueAnotherCopyChangedMeanwhileIsNotOverwritten)
{
    // A single norm with prize 5, which is how the loop finds it again.
    database->exec("insert into accounts_dep.norm(o_id, norma, prize, price) values (7777, 100, 5, 0.1)");
    struct Case {
        const char* name;
        const char* otherCopy;  // what another copy writes after the row was read
        bool written;           // whether this copy's new price is stored
        double price;           // the price then stored
        int norma;              // and the norm
    };
    // Only a change to the column being edited blocks the post. A change to another column of the
    // same row is kept next to the new price, so the post writes just the changed column and
    // checks just that column's old value.
    const Case cases[] = {
        {"the same column", "update accounts_dep.norm set price=0.3 where norma=100", false, 0.3, 100},
        {"another column of the row", "update accounts_dep.norm set norma=200 where norma=100", true, 7.25, 200},
        {"nothing", "select 1", true, 7.25, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case resets the row to norma 100 and price 0.1, so the other copy's where norma=100
        // finds it.
        database->exec("update accounts_dep.norm set norma=100, price=0.1 where o_id=7777 and prize=5");
        db::Table norms(*connection, "accounts_dep.norm");
        norms.open();
        // locate by prize finds the test row among any other norms.
        ASSERT_TRUE(norms.locate("prize", 5));
        database->exec(c.otherCopy);
        norms.edit();
        norms.field("price").setValue(7.25);
        if (c.written) {
            norms.post();
        } else {
            EXPECT_THROW(norms.post(), db::RowChanged);
            // Nothing stays edited; the row shows what the other copy stored.
            EXPECT_EQ(norms.state(), db::Dataset::State::Browse);
            EXPECT_EQ(norms.field("price").asFloat(), c.price);
        }
        // The values are read from the database, not the snapshot, to see what was actually
        // stored.
        const QVariantList stored = database->rows("select price, norma from accounts_dep.norm where prize=5").value(0);
        EXPECT_EQ(stored.value(0).toDouble(), c.price);
        EXPECT_EQ(stored.value(1).toInt(), c.norma);
    }
}

TEST_F(DatasetTest, ValuesTypedIntoFieldsMustFitTheirType)
{
    db::Table norms(*connection, "accounts_dep.norm");
    norms.open();
    norms.edit();
    // Text that is not a number throws at setValue, before any post.
    EXPECT_THROW(norms.field("norma").setValue(QString("abc")), db::DbError);
    EXPECT_THROW(norms.field("price").setValue(QString("1.2.3")), db::DbError);
    // A comma decimal separator parses as 12.5, and spaces around an integer are ignored.
    norms.field("price").setValue(QString("12,5"));
    norms.field("norma").setValue(QString(" 40 "));
    norms.post();
    EXPECT_EQ(norms.field("price").asFloat(), 12.5);
    EXPECT_EQ(database->scalar(QString("select norma from accounts_dep.norm where id=%1").arg(norms.field("id").asInteger())).toInt(), 40);
}

TEST_F(DatasetTest, NoNumberFieldTakesNanOrInfinityAndAFieldsMinimumHolds)
{
    db::Table norms(*connection, "accounts_dep.norm");
    // This sets a lower bound for price that setValue enforces, and the refusal text states the
    // bound.
    norms.setMinimum("price", 0);
    norms.open();
    norms.edit();
    // Each of these parses or overflows to a non-finite double. All give the same expected text as
    // the bound, so the message names the range instead of the spelling.
    for (const char* typed : {"nan", "NaN", "inf", "-inf", "Infinity", "1e999"}) {
        try {
            norms.field("price").setValue(QString::fromLatin1(typed));
            ADD_FAILURE() << typed << " was taken";
        } catch (const db::ValueError& e) {
            EXPECT_EQ(e.expected(), QString::fromUtf8("число не меньше 0")) << typed;
        }
    }
    // NaN passed as a double is refused too, on prize, which has no minimum set.
    EXPECT_THROW(norms.field("prize").setValue(std::numeric_limits<double>::quiet_NaN()), db::ValueError);
    try {
        norms.field("price").setValue(QString("-0,5"));
        ADD_FAILURE() << "a negative price was taken";
    } catch (const db::ValueError& e) {
        // value() keeps the text exactly as typed.
        EXPECT_EQ(e.value(), "-0,5");
    }
    // 0 is accepted, so the bound itself is allowed.
    norms.field("price").setValue(QString("0"));
    norms.post();
    EXPECT_EQ(norms.field("price").asFloat(), 0.0);
}

TEST_F(DatasetTest, QueryRowsCanBeWrittenThroughTheirTable)
{
    db::Query kinds(*connection);
    // The SQL names the table in a different letter case from setUpdateTable, and both reach the
    // same table.
    kinds.sql().add("select * from accounts_dep.VID_OPER order by vid");
    // setUpdateTable names the table that edits to the query's rows are written to.
    kinds.setUpdateTable("accounts_dep.vid_oper");
    kinds.open();
    // Row 7777 is not inserted by this test; it is already in the database.
    ASSERT_TRUE(kinds.locate("id", 7777));
    kinds.edit();
    kinds.field("vid").setValue(QString::fromUtf8("Хозяйственные работы"));
    kinds.post();
    EXPECT_EQ(database->scalar("select vid from accounts_dep.vid_oper where id=7777").toString(),
              QString::fromUtf8("Хозяйственные работы"));
}

TEST_F(DatasetTest, ServerErrorsCarryTheServerText)
{
    db::Query q(*connection);
    q.sql().add("select * from accounts_dep.nosuch");
    try {
        q.open();
        // Reaching this line means open did not throw.
        FAIL() << "opened";
    } catch (const db::DbError& e) {
        // text() is the server's message as is.
        EXPECT_EQ(e.text(), "relation \"accounts_dep.nosuch\" does not exist");
    }
    // A failed open leaves the query closed.
    EXPECT_FALSE(q.active());

    db::Command c(*connection);
    c.sql().add("delete from accounts_dep.vid_oper where id=7777");
    try {
        c.execute();
        FAIL() << "deleted";
    } catch (const db::DbError& e) {
        // The database refuses to delete kind 7777, and only the start of its message is compared.
        EXPECT_TRUE(e.text().startsWith(QString::fromUtf8("Удаление невозможно"))) << e.text().toStdString();
    }
}

TEST_F(DatasetTest, CommandsTakeParametersAndReportRowsTouched)
{
    db::Command c(*connection);
    c.sql().add("update accounts_dep.person set s_staffpos_hl = :pos where s_staffpos_hl = :old");
    // pos is declared Text, while old is bound from setText without a declaration.
    c.params().declare("pos", FieldType::Text);
    c.param("pos").setText(QString::fromUtf8("Токарь 5 р."));
    c.param("old").setText(QString::fromUtf8("Токарь"));
    // execute returns the number of rows it touched: two people had the old position.
    EXPECT_EQ(c.execute(), 2);
    EXPECT_EQ(database->scalar("select count(*) from accounts_dep.person where s_staffpos_hl = 'Токарь 5 р.'").toInt(), 2);
}
