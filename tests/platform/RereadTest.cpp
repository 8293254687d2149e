/*
 * Checks Dataset::reread on a query of 200 persons ordered by fio. After other sessions insert,
 * rename or delete rows, the current row is found again by its key, and its place is clamped when
 * the row is gone. Filter, sort and a key of several fields survive, and a reread that fails or is
 * refused leaves the dataset as it was. The last test checks that a DbGrid over the dataset keeps
 * its scroll position and its current row.
 */
#include "DbTest.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>

// A dataset read anew in place while others write: the same row stays current, the filter and
// sort stay, and its views see one reset.

namespace {

class RereadTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Numbers padded to three digits make the fio order match the id order, so id n sits at
        // recNo n. Even ids get one position and odd ids the other.
        database->exec("insert into accounts_dep.person(id, fio, s_staffpos_hl) select n, 'Рабочий ' || lpad(n::text, 3, "
                       "'0'), case when n % 2 = 0 then 'Токарь' else 'Маляр' end from generate_series(1, 200) n");
        rows = std::make_unique<db::Query>(*connection);
        rows->sql().add("select * from accounts_dep.person order by fio");
        rows->open();
    }

    std::unique_ptr<db::Query> rows;
    db::Query& workers() { return *rows; }
};

TEST_F(RereadTest, TheCurrentRowStaysTheSameRowWhateverMovedAroundIt)
{
    // Here id 120 is at recNo 120.
    workers().locate("id", 120);
    const int before = workers().recNo();
    // Both new names sort before the workers' names and the renamed one after them, which gives 2
    // - 1 = +1 below.
    database->exec("insert into accounts_dep.person(id, fio) values (1001, 'Абрамов А.А.'), (1002, 'Агеев Б.Б.')");
    database->exec("update accounts_dep.person set fio='Яковлев Я.Я.' where id=3");
    QSignalSpy resets(&workers(), &db::Dataset::rowsReset);
    QSignalSpy closed(&workers(), &db::Dataset::closed);
    QSignalSpy opened(&workers(), &db::Dataset::opened);

    workers().reread();

    EXPECT_EQ(workers().recordCount(), 202);
    EXPECT_EQ(workers().field("id").asInteger(), 120);
    EXPECT_EQ(workers().recNo(), before + 1) << "two rows came before it, one went after it";
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(closed.count(), 0) << "the views never see it closed";
    EXPECT_EQ(opened.count(), 0);
}

TEST_F(RereadTest, ARowDeletedMeanwhileLeavesTheCurrentPlaceClamped)
{
    struct Case {
        const char* name;
        int current;
        const char* otherCopy;
        int recNo;
        int id;
    };
    // In the middle, the next row takes the deleted row's place. At the end, deleting ids 199 and
    // 200 leaves 198 rows, so place 200 clamps to 198. With no rows left, recNo is -1.
    const Case cases[] = {
        {"in the middle", 50, "delete from accounts_dep.person where id=50", 50, 51},
        {"the last row", 200, "delete from accounts_dep.person where id>=199", 198, 198},
        {"every row", 10, "delete from accounts_dep.person", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case refills the table and rereads, so the deletes of an earlier case do not carry
        // over.
        database->exec("delete from accounts_dep.person; insert into accounts_dep.person(id, fio) select n, 'Рабочий ' "
                       "|| lpad(n::text, 3, '0') from generate_series(1, 200) n");
        workers().reread();
        workers().locate("id", c.current);
        database->exec(c.otherCopy);
        workers().reread();
        EXPECT_EQ(workers().recNo(), c.recNo);
        EXPECT_EQ(workers().isEmpty() ? 0 : workers().field("id").asInteger(), c.id);
    }
}

TEST_F(RereadTest, FilterSortAndAKeyOfSeveralFieldsStay)
{
    // The descending position puts the even-id rows first, ordered by id within each position.
    workers().setSort("s_staffpos_hl DESC, id");
    // Only ids 100 to 199 match, 100 rows; the two renamed rows drop out, which leaves 98.
    workers().setFilter("fio like 'Рабочий 1%'");
    workers().setFiltered(true);
    // The current row is found again by both fields of the key.
    workers().setRowKey({"s_staffpos_hl", "id"});
    workers().locate("id", 150);
    database->exec("update accounts_dep.person set fio='Борисов Б.Б.' where id in (101, 102)");

    workers().reread();

    EXPECT_TRUE(workers().filtered());
    EXPECT_EQ(workers().recordCount(), 98) << "the renamed ones left the filter";
    EXPECT_EQ(workers().field("id").asInteger(), 150);
    workers().first();
    EXPECT_EQ(workers().field("s_staffpos_hl").asString(), "Токарь") << "sorted as before";
}

TEST_F(RereadTest, ARowBeingEditedIsNeitherStoredNorDroppedByIt)
{
    db::Query kinds(*connection);
    database->exec("insert into accounts_dep.vid_oper(id, vid) values (1, 'Резка')");
    kinds.sql().add("select * from accounts_dep.vid_oper order by id");
    kinds.setUpdateTable("accounts_dep.vid_oper");
    kinds.open();
    kinds.edit();
    kinds.field("vid").setValue("Резка ручная");

    // reread is refused while a row is being edited. It throws DbError, the edit stays in the
    // buffer and nothing reaches the table.
    EXPECT_THROW(kinds.reread(), db::DbError);
    EXPECT_EQ(kinds.state(), db::Dataset::State::Edit);
    EXPECT_EQ(kinds.field("vid").asString(), "Резка ручная");
    EXPECT_EQ(database->scalar("select vid from accounts_dep.vid_oper where id=1").toString(), "Резка");
}

TEST_F(RereadTest, AFailingStatementLeavesTheRowsAsTheyWere)
{
    workers().locate("id", 7);
    database->exec("alter table accounts_dep.person rename column fio to name");
    // With the column renamed the statement fails, so reread throws, and the 200 rows and the
    // current row stay.
    EXPECT_THROW(workers().reread(), db::DbError);
    EXPECT_EQ(workers().recordCount(), 200);
    EXPECT_EQ(workers().field("id").asInteger(), 7);
}

TEST_F(RereadTest, AGridStaysWhereItWasScrolledAndOnItsRow)
{
    ui::DbGrid grid;
    grid.setColumns({{.field = "fio", .title = "ФИО", .width = 200}});
    grid.setDataset(&workers());
    grid.resize(300, 300);
    grid.show();
    // processEvents lets the shown grid lay itself out before it is scrolled.
    QApplication::processEvents();
    workers().locate("id", 150);
    grid.verticalScrollBar()->setValue(140);
    const int scrolled = grid.verticalScrollBar()->value();
    ASSERT_GT(scrolled, 100);
    ASSERT_TRUE(grid.visualRect(grid.model().index(workers().recNo() - 1, 0)).isValid());

    // The changed column is neither shown nor part of the order, so the rows keep their places and
    // the scroll value can be compared exactly.
    database->exec("update accounts_dep.person set s_staffpos_hl='Сварщик' where id between 140 and 160");
    workers().reread();
    QApplication::processEvents();

    EXPECT_EQ(grid.verticalScrollBar()->value(), scrolled);
    // recNo counts from 1 and grid rows count from 0.
    EXPECT_EQ(grid.currentIndex().row(), workers().recNo() - 1);
    EXPECT_EQ(workers().field("id").asInteger(), 150);
}

}  // namespace
