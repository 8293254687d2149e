/*
 * Runs five reference cards through one conflict. The list opens and stands on the entry, and its
 * card is opened. Another copy then updates the row by SQL while this copy types and saves. Each
 * Case row names the list and card forms, their buttons and dataset, the other copy's SQL, the two
 * typings and the expected texts. The loop registers a list step and a card step before opening
 * the list, so the card step runs inside the list step. The first save must be refused with one
 * message and the card reloaded; the second must close the card and store what is shown.
 */
#include "ReferenceFixture.h"
#include "base/FilledFrom.h"
#include "base/Unit6.h"
#include "household/Unit26.h"
#include "household/Unit29.h"
#include "reference/Unit10.h"
#include "reference/Unit2.h"
#include "reference/Unit3.h"
#include "reference/Unit4.h"
#include "reference/Unit5.h"
#include "reference/Unit7.h"
#include "reference/Unit8.h"
#include "reference/Unit9.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

// A card of a reference list changing an entry another copy of the program changed while the
// card was open: the save writes nothing, the card shows the entry as it is now and says so;
// saved again, it writes over what it shows.

namespace {

// Kind 4 is there so that the operation case's other copy can move operation 30 from kind 3 to it.
// The ids set here are the ones the cases locate.
class CardsChangedMeanwhileTest : public ReferenceTest {
protected:
    void SetUp() override
    {
        ReferenceTest::SetUp();
        addWorker(1, "Белов Д.С.");
        addGroup(5, "Кронштейны");
        addProduct(10, "КР-101", 5, "0.5");
        addKind(3, "Резка");
        addKind(4, "Гибка");
        addOperation(30, 10, 3);
        continueIds();
    }
};

// One card's run. shown() is compared with shownNow after the refused save. stored is a query read
// through text() once the list has closed, and its result must equal storedValue.
struct Case {
    const char* name;
    ui::Form* list;
    std::function<void()> openList;  // the list in editor mode
    std::function<QPushButton*()> change;
    std::function<db::Dataset&()> rows;
    int id;
    ui::Form* card;
    std::function<QPushButton*()> save;
    const char* otherCopy;                     // what another copy writes while the card is open
    std::function<void(const char*)> type;     // how this copy types into the card
    const char* typed;                         // what it types first
    std::function<QString()> shown;            // what the card shows of the other copy's entry
    const char* shownNow;
    const char* typedAgain;
    const char* stored;                        // the entry afterwards: "column of the row"
    const char* storedValue;
};

TEST_F(CardsChangedMeanwhileTest, AnEntryAnotherCopyChangedMeanwhileIsNotOverwritten)
{
    // Builds a typing function that sets a line edit's text from UTF-8. The operation case types
    // by choosing a combo box item instead.
    const auto edit1 = [](QLineEdit* box) { return [box](const char* text) { box->setText(QString::fromUtf8(text)); }; };
    // In the product case the other copy sets caption КР-101М and massa 2, so after the refusal
    // the card shows "КР-101М 2". The second typing changes only the caption, so the row ends as
    // "КР-101Б 2".
    const Case cases[] = {
        {"worker", Form5, [] { Form5->ShowEditor(); }, [] { return Form5->Button2; },
         []() -> db::Dataset& { return DataModule6->Workers; }, 1, Form2, [] { return Form2->Button1; },
         "update accounts_dep.person set fio='Белова Д.С.' where id=1", edit1(Form2->Edit1), "Белов Д.С. (мастер)",
         [] { return Form2->Edit1->text(); }, "Белова Д.С.", "Белова Д.С. (мастер)",
         "select fio from accounts_dep.person where id=1", "Белова Д.С. (мастер)"},
        {"product", Form3, [] { Form3->ShowEditor(); }, [] { return Form3->Button2; },
         []() -> db::Dataset& { return DataModule6->Izdel; }, 10, Form7, [] { return Form7->Button1; },
         "update cmn_gds_and_srv.gds_and_srv set s_caption='КР-101М', massa=2 where id=10", edit1(Form7->Edit1), "КР-101А",
         [] { return Form7->Edit1->text() + " " + Form7->Edit2->text(); }, "КР-101М 2", "КР-101Б",
         "select s_caption || ' ' || massa from cmn_gds_and_srv.gds_and_srv where id=10", "КР-101Б 2"},
        {"operation kind", Form8, [] { Form8->ShowEditor(); }, [] { return Form8->Button2; },
         []() -> db::Dataset& { return DataModule6->Vid_oper; }, 3, Form9, [] { return Form9->Button1; },
         "update accounts_dep.vid_oper set vid='Резка лазерная' where id=3", edit1(Form9->Edit1), "Резка ручная",
         [] { return Form9->Edit1->text(); }, "Резка лазерная", "Резка плазменная",
         "select vid from accounts_dep.vid_oper where id=3", "Резка плазменная"},
        {"operation", Form4, [] { Form4->ShowEditor(); }, [] { return Form4->Button2; },
         []() -> db::Dataset& { return DataModule6->Oper; }, 30, Form10, [] { return Form10->Button1; },
         "update accounts_dep.oper set vid=4 where id=30",
         [](const char* category) { Form10->ComboBox1->setCurrentText(QString::fromUtf8(category)); }, "Заготовки",
         [] { return Form10->Edit2->text() + "; " + Form10->ComboBox1->currentText(); }, "Гибка; Готовая продукция",
         "Заготовки", "select vid || ' ' || naimen from accounts_dep.oper where id=30", "4 1"},
        {"nomenclature group", Form26, [] { Form26->ShowEditor(); }, [] { return Form26->Button3; },
         []() -> db::Dataset& { return Form26->item; }, 5, Form29, [] { return Form29->Button1; },
         "update cmn_classifier.item set s_caption='Кронштейны стальные' where id=5", edit1(Form29->Edit1), "Кронштейны гнутые",
         [] { return Form29->Edit1->text(); }, "Кронштейны стальные", "Кронштейны стальные, гнутые",
         "select s_caption from cmn_classifier.item where id=5", "Кронштейны стальные, гнутые"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so that the message checks see only this case's messages.
        messages->clear();
        bool saved = false;
        // Clicking change opens the card, and the card step below runs then. The list is closed
        // here only when the card's closing has left it showing.
        modal->expect(c.list, [&] {
            ASSERT_TRUE(c.rows().locate("id", c.id));
            c.change()->click();
            if (c.list->isShowing())
                c.list->Close();
        });
        modal->expect(c.card, [&] {
            // The other copy's update lands after the card has read the entry and before this copy
            // saves, which is the conflict under test.
            db->exec(QString::fromUtf8(c.otherCopy));
            c.type(c.typed);
            c.save()->click();
            EXPECT_TRUE(c.card->isShowing());
            EXPECT_EQ(messages->texts(), QStringList{ChangedMeanwhileMessage()});
            EXPECT_FALSE(DataModule6->ADO_DB.inTransaction());
            EXPECT_EQ(c.shown(), QString::fromUtf8(c.shownNow));
            // Saved again over what it shows, the change is made.
            c.type(c.typedAgain);
            c.save()->click();
            // saved is true only if the second save closed the card. Otherwise the card is closed
            // here so that the loop can go on, and the check after openList fails.
            saved = !c.card->isShowing();
            if (!saved)
                c.card->Close();
        });
        c.openList();
        EXPECT_TRUE(saved);
        // Exactly one message in all: the refusal of the first save. The second save must add
        // none.
        EXPECT_EQ(messages->count(), 1) << messages->texts().join("; ").toStdString();
        EXPECT_EQ(text(QString::fromUtf8(c.stored)), QString::fromUtf8(c.storedValue));
    }
}

}  // namespace
