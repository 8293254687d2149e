/*
 * Tests that reference lists and cards react to rows another copy writes, with no action from this
 * copy. The test writes through its own connection db and polls with Eventually until a grid or a
 * card's LabelNote shows the change. SetUp stops the test early unless Listening() holds. listed
 * reads grid cells through the grid's model, so the checks see what the grid shows rather than the
 * dataset.
 */
#include "Live.h"
#include "ReferenceFixture.h"
#include "base/Unit6.h"
#include "household/Unit26.h"
#include "platform/ui/DbGrid.h"
#include "reference/Unit2.h"
#include "reference/Unit3.h"
#include "reference/Unit4.h"
#include "reference/Unit5.h"
#include "reference/Unit8.h"
#include "reference/Unit9.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

// The reference lists keep themselves current: another copy's entries come in by themselves, the
// list staying on its entry and keeping its search; a list under a card catches up when the card
// has closed; a card changing an entry says at once when another copy changed or deleted it.

namespace {

class ListsLiveTest : public ReferenceTest {
protected:
    // Three workers let the search test filter on "Б". Product 10 and operation 30 let a rename of
    // the product show up in the operations list.
    void SetUp() override
    {
        ReferenceTest::SetUp();
        addWorker(1, "Белов Д.С.");
        addWorker(2, "Жуков Р.Г.");
        addWorker(3, "Борисов А.А.");
        addGroup(5, "Кронштейны");
        addProduct(10, "КР-101", 5);
        addKind(3, "Резка");
        addKind(4, "Гибка");
        addOperation(30, 10, 3);
        continueIds();
        ASSERT_TRUE(Listening());
    }

    // Reads one grid column row by row, the first by default.
    static QStringList listed(ui::DbGrid* grid, int column = 0)
    {
        QStringList out;
        for (int row = 0; row < grid->model().rowCount(); ++row)
            out << grid->cellText(row, column);
        return out;
    }
};

struct ListCase {
    const char* name;
    ui::StandardReferenceList* list;
    std::function<db::Dataset&()> rows;
    int currentId;
    const char* otherCopy;
    const char* shown;  // an entry the list shows afterwards
};

TEST_F(ListsLiveTest, EveryListShowsAnotherCopysEntriesOnTheSameEntry)
{
    const ListCase cases[] = {
        {"workers", Form5, []() -> db::Dataset& { return DataModule6->Workers; }, 2,
         "insert into accounts_dep.person(fio) values ('Абрамов В.В.')", "Абрамов В.В."},
        {"products", Form3, []() -> db::Dataset& { return DataModule6->Izdel; }, 10,
         "insert into cmn_gds_and_srv.gds_and_srv(s_caption, s_description, id_msm_bs, massa, id_class_item) values "
         "('АБ-1', '', 6, 0, 5)",
         "АБ-1"},
        {"operation kinds", Form8, []() -> db::Dataset& { return DataModule6->Vid_oper; }, 4,
         "insert into accounts_dep.vid_oper(vid) values ('Ауспуфф')", "Ауспуфф"},
        {"operations (a product renamed)", Form4, []() -> db::Dataset& { return DataModule6->Oper; }, 30,
         "update cmn_gds_and_srv.gds_and_srv set s_caption='КР-101М' where id=10", "КР-101М"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        modal->expect(c.list, [&] {
            ASSERT_TRUE(c.rows().locate("id", c.currentId));
            db->exec(c.otherCopy);
            ASSERT_TRUE(Eventually([&] { return listed(c.list->DBGrid1).contains(c.shown); })) << "not shown";
            // Checked after the new rows have arrived, so a reload that lost the current entry
            // fails here.
            EXPECT_EQ(c.rows().field("id").asInteger(), c.currentId) << "the list stays on its entry";
            c.list->Button4->click();
        });
        c.list->ShowEditor();
    }
}

TEST_F(ListsLiveTest, ASearchStaysAndFiltersWhatComesIn)
{
    modal->expect(Form5, [&] {
        Form5->Edit1->setText("Б");
        ASSERT_EQ(listed(Form5->DBGrid1), (QStringList{"Белов Д.С.", "Борисов А.А."}));
        // Of the two new workers only Быков matches "Б", so three rows are expected once the
        // change arrives.
        db->exec("insert into accounts_dep.person(fio) values ('Быков Е.Е.'), ('Васильев Г.Г.')");
        ASSERT_TRUE(Eventually([&] { return listed(Form5->DBGrid1).size() == 3; }));
        EXPECT_EQ(listed(Form5->DBGrid1), (QStringList{"Белов Д.С.", "Борисов А.А.", "Быков Е.Е."}));
        EXPECT_EQ(Form5->Edit1->text(), "Б");
        Form5->Button4->click();
    });
    Form5->ShowEditor();
}

TEST_F(ListsLiveTest, AListUnderACardCatchesUpWhenTheCardHasClosed)
{
    modal->expect(Form8, [&] {
        ASSERT_TRUE(DataModule6->Vid_oper.locate("id", 3));
        // Registered before Button2 opens the card, so the card step runs inside the list step.
        modal->expect(Form9, [&] {
            QLabel* note = Form9->findChild<QLabel*>("LabelNote");
            ASSERT_NE(note, nullptr);
            db->exec("insert into accounts_dep.vid_oper(vid) values ('Ауспуфф')");
            // The insert concerns another kind. The update hits the card's own kind 3 and must
            // raise the note.
            db->exec("update accounts_dep.vid_oper set vid='Резка лазерная' where id=3");
            ASSERT_TRUE(Eventually([&] { return note->isVisible(); })) << "the card does not say its kind changed";
            EXPECT_EQ(note->text(), "Позиция изменена другим пользователем: при записи окно покажет её новые данные.");
            // The grid still has its four kinds: the list is not reread while the card is open.
            EXPECT_EQ(listed(Form8->DBGrid1).size(), 4) << "the list under the card was read meanwhile";
            EXPECT_EQ(Form9->Edit1->text(), "Резка");
            Form9->Button2->click();
        });
        Form8->Button2->click();
        // Once the card has closed, the list takes in both changes and keeps standing on kind 3.
        ASSERT_TRUE(Eventually([&] { return listed(Form8->DBGrid1).size() == 5; })) << "the list did not catch up";
        EXPECT_TRUE(listed(Form8->DBGrid1).contains("Резка лазерная"));
        EXPECT_EQ(DataModule6->Vid_oper.field("id").asInteger(), 3);
        Form8->Button4->click();
    });
    Form8->ShowEditor();
}

TEST_F(ListsLiveTest, ACardSaysAtOnceThatAnotherCopyDeletedItsEntry)
{
    modal->expect(Form5, [&] {
        ASSERT_TRUE(DataModule6->Workers.locate("id", 3));
        modal->expect(Form2, [&] {
            QLabel* note = Form2->findChild<QLabel*>("LabelNote");
            ASSERT_NE(note, nullptr);
            // The note is checked only after Meanwhile(), so a note wrongly raised by worker 2's
            // change has had the chance to show.
            db->exec("update accounts_dep.person set s_staffpos_hl='Токарь' where id=2");
            Meanwhile();
            EXPECT_TRUE(note->isHidden()) << "another worker's change is not this card's";
            db->exec("delete from accounts_dep.person where id=3");
            ASSERT_TRUE(Eventually([&] { return note->isVisible(); }));
            EXPECT_EQ(note->text(), "Позиция удалена другим пользователем: записать её нельзя.");
            Form2->Button2->click();
        });
        Form5->Button2->click();
    });
    Form5->ShowEditor();
}

}  // namespace
