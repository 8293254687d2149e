/*
 * Tests the operation-kind list Form8 and its card Form9. It covers duplicate names regardless of
 * letter case and blanks, races with another copy adding the same name, a rename seen by
 * operations, deleting with its question and refusals, and picking a kind into a receiver. It also
 * covers how picker mode and editor mode differ. saveThroughCard drives every add and rename: it
 * registers a list step, then a card step that runs when the list's button opens the card, then
 * shows the list. Every save therefore takes the path a user's would.
 */
#include "OtherCopy.h"
#include "ReferenceFixture.h"
#include "base/Unit6.h"
#include "reference/Unit8.h"
#include "reference/Unit9.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const char* const kDuplicate = "Такая операция уже заведена!";

// Passes each picked kind on to take from PickedInto. The picker test then reads calls, text and
// id.
struct OperationCard : KindReceiver, PickedInto {
    void KindChosen(const QString& vid, int id) override { take(vid, id); }
};

class KindsTest : public ReferenceTest {
protected:
    // Kind 4 has trailing blanks, so the picker test can show names are trimmed. Kind 6 carries a
    // quote. Operation 56 uses kind 5, so deleting kind 5 is refused and its rename shows in
    // operations.
    void SetUp() override
    {
        ReferenceTest::SetUp();
        addGroup(5, "Кронштейны");
        addProduct(34, "КР-101", 5);
        addKind(3, "Резка");
        addKind(4, "Гибка  ");
        addKind(5, "Покраска");
        addKind(6, "О'Брайен-сварка");
        addOperation(56, 34, 5);
        continueIds();
    }

    // Callers pass the condition as SQL, with any quotes already doubled.
    int kinds(const QString& where) { return count("select count(*) from accounts_dep.vid_oper where " + where); }

    // Adds (id 0) or renames a kind through the list and its card; a refused card is left with
    // "Отмена".
    void saveThroughCard(int id, const QString& name)
    {
        modal->expect(Form8, [&] {
            // id 0 adds through Button1. Otherwise the entry is located first, so that Button2
            // opens the card for it.
            if (id) {
                ASSERT_TRUE(DataModule6->Vid_oper.locate("id", id));
                Form8->Button2->click();
            } else {
                Form8->Button1->click();
            }
            EXPECT_TRUE(Form8->isShowing());  // the list stays open
            Form8->Button4->click();
        });
        modal->expect(Form9, [&] {
            // Tag 2 marks a rename and 1 an add, and the caption must match.
            EXPECT_EQ(Form9->Tag, id ? 2 : 1);
            EXPECT_EQ(Form9->caption(), QString::fromUtf8(id ? "Изменение данных вида операции" : "Заведение нового вида операций"));
            EXPECT_TRUE(focusedIn(Form9, Form9->Edit1));
            Form9->Edit1->setText(name);
            Form9->Button1->click();
            // A refused save leaves the card open; Button2 cancels it so that the list step can go
            // on.
            if (Form9->isShowing())
                Form9->Button2->click();
        });
        Form8->ShowEditor();
    }
};

TEST_F(KindsTest, ANameIsADuplicateWithoutRegardToLetterCase)
{
    struct Case {
        int rename;  // 0 adds
        const char* name;
        const char* refusal;
    };
    // "  резка " trims to "резка", which matches "Резка" regardless of case, so it is refused.
    // "РЕЗКА" on kind 3 is its own name and passes. "зачистка" on kind 3 clashes with Зачистка
    // added by an earlier case, so the order of the cases matters.
    const Case cases[] = {
        {0, "РЕЗКА", kDuplicate},
        {0, "  резка ", kDuplicate},
        {0, "о'брайен-СВАРКА", kDuplicate},
        {0, "   ", "Все поля должны быть заполнены!"},
        {0, "  Зачистка  ", nullptr},
        {3, "РЕЗКА", nullptr},  // its own name in other letters
        {3, "зачистка", kDuplicate},
        {6, "Д'Артаньян", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages->clear();
        saveThroughCard(c.rename, QString::fromUtf8(c.name));
        EXPECT_EQ(messages->texts(), c.refusal ? QStringList{QString::fromUtf8(c.refusal)} : QStringList());
        // After every save, refused or not, the list's dataset must be closed again.
        EXPECT_EQ(DataModule6->Vid_oper.state(), db::Dataset::State::Inactive);
    }
    EXPECT_EQ(kinds("vid = 'Зачистка'"), 1);  // without its blanks
    EXPECT_EQ(kinds("id = 3 and vid = 'РЕЗКА'"), 1);
    EXPECT_EQ(kinds("id = 6 and vid = 'Д''Артаньян'"), 1);
    EXPECT_EQ(kinds("true"), 7);  // four of the test, the two hourly kinds and "Зачистка"
}

TEST_F(KindsTest, AKindAddedAtOnceByAnotherCopyIsADuplicate)
{
    // Runs once without and once with the other copy locking the vid column. Either way only one
    // row with the name may remain, and this copy gets the duplicate refusal.
    for (bool otherLocks : {false, true}) {
        SCOPED_TRACE(otherLocks);
        messages->clear();
        const QString name = otherLocks ? QStringLiteral("ШЛИФОВКА") : QStringLiteral("ПОЛИРОВКА");
        // The other copy inserts the upper-case name while this copy saves the same name in lower
        // case.
        OtherCopy other(db->connectionString(), "insert into accounts_dep.vid_oper(vid) values ('" + name + "')", 300,
                        otherLocks ? QStringLiteral("accounts_dep.vid_oper.vid") : QString());
        saveThroughCard(0, name.toLower());
        // An empty failure means the other copy's insert went through.
        EXPECT_EQ(other.failure(), "");
        EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(kDuplicate)});
        EXPECT_EQ(kinds("upper(vid) = '" + name + "'"), 1);
    }
}

TEST_F(KindsTest, AnotherCopySavesWhileTheDuplicateMessageIsOpen)
{
    // The other copy's insert runs while the duplicate message for "резка" is still open, and it
    // must not fail.
    messages->whileNextIsOpen([&] {
        OtherCopy other(db->connectionString(), "insert into accounts_dep.vid_oper(vid) values ('Шлифовка')", 0,
                        QStringLiteral("accounts_dep.vid_oper.vid"));
        EXPECT_EQ(other.failure(), "");
    });
    saveThroughCard(0, QStringLiteral("резка"));
    EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(kDuplicate)});
    EXPECT_EQ(kinds("vid = 'Шлифовка'"), 1);
}

TEST_F(KindsTest, ARenamedKindIsShownForItsOperations)
{
    // Kind 5 is used by operation 56, so the operations dataset must show its new name.
    saveThroughCard(5, QString::fromUtf8("Окраска"));
    db::Query& operations = DataModule6->Oper;
    operations.open();
    ASSERT_TRUE(operations.locate("id", 56));
    EXPECT_EQ(operations.field("vid").asString(), QString::fromUtf8("Окраска"));
    operations.close();
}

TEST_F(KindsTest, DeletingAsksFirstAndRefusesKindsInUse)
{
    struct Case {
        int id;
        bool asked;
        const char* refusal;
        int left;
    };
    // Kinds 7777 and 7778 are the two hourly kinds this SetUp does not add; they are refused
    // before any question. Kind 5 is asked about and then refused because operation 56 uses it.
    // Kind 4 is unused and goes.
    const Case cases[] = {
        {7777, false, "Удаление невозможно: вид почасовых работ нужен журналу хоз. работ.", 1},
        {7778, false, "Удаление невозможно: вид почасовых работ нужен журналу хоз. работ.", 1},
        {5, true, "Удаление невозможно: вид операции используется в расценках.", 1},
        {4, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        messages->clear();
        modal->expect(Form8, [&] {
            db::Query& list = DataModule6->Vid_oper;
            ASSERT_TRUE(list.locate("id", c.id));
            const int row = list.recNo();
            if (c.asked)
                messages->answerYes();
            Form8->Button3->click();
            EXPECT_EQ(list.recNo(), row);  // the same place, now on the next kind when deleted
            Form8->Button4->click();
        });
        Form8->ShowEditor();
        QStringList expected;
        if (c.asked)
            expected << QString::fromUtf8("Удалить вид операции?");
        if (c.refusal)
            expected << QString::fromUtf8(c.refusal);
        EXPECT_EQ(messages->texts(), expected);
        EXPECT_EQ(kinds(QStringLiteral("id = %1").arg(c.id)), c.left);
    }
    // No keeps it.
    messages->clear();
    modal->expect(Form8, [&] {
        ASSERT_TRUE(DataModule6->Vid_oper.locate("id", 3));
        // Answered No, the kind stays and no refusal follows.
        messages->answerNo();
        Form8->Button3->click();
        Form8->Button4->click();
    });
    Form8->ShowEditor();
    EXPECT_EQ(kinds("id = 3"), 1);
}

TEST_F(KindsTest, PickerHandsTheKindToTheOperationCard)
{
    OperationCard card;
    // Cases with tag 1 reach this card, so calls grows by one each; tag 3 reaches no one.
    Form8->Receivers.set(TForm8::PriceCardTag, &card);
    struct Case {
        int tag;
        const char* typed;
        int downs;
        const char* vid;
        int id;
        int calls;
    };
    // calls is counted across cases: 1, 2, 3 and then 3 again. With nothing typed, two Down
    // presses from Гибка pass О'Брайен-сварка and land on Покраска, id 5.
    const Case cases[] = {
        {1, "г", 0, "Гибка", 4, 1},  // trimmed
        {1, "", 2, "Покраска", 5, 2},  // the kinds in order of name: Гибка, О'Брайен-сварка, Покраска, …
        {1, "Я", 0, "", 0, 3},       // an empty list gives an empty name and 0
        {3, "", 0, "", 0, 3},        // nobody picks with this Tag
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        modal->expect(Form8, [&] {
            EXPECT_EQ(Form8->Button2->text(), QString::fromUtf8("Выбрать"));
            EXPECT_TRUE(Form8->Button2->isDefault());
            EXPECT_FALSE(Form8->Button1->isVisible());
            EXPECT_FALSE(Form8->Button3->isVisible());
            EXPECT_TRUE(Form8->Edit1->isVisible());
            EXPECT_EQ(Form8->Edit1->text(), QString());
            // The picker starts unfiltered with six kinds: the four of SetUp and the two hourly
            // ones.
            EXPECT_EQ(DataModule6->Vid_oper.recordCount(), 6);
            typeInto(Form8->Edit1, QString::fromUtf8(c.typed));
            for (int i = 0; i < c.downs; ++i)
                QTest::keyClick(Form8->Edit1, Qt::Key_Down);
            QTest::keyClick(Form8->Edit1, Qt::Key_Return);
        });
        Form8->ShowPicker(c.tag);
        EXPECT_EQ(card.calls, c.calls);
        EXPECT_EQ(card.text, QString::fromUtf8(c.vid));
        EXPECT_EQ(card.id, c.id);
        // After the pick the dataset is closed and unfiltered, so the next ShowPicker starts
        // afresh.
        EXPECT_FALSE(DataModule6->Vid_oper.active());
        EXPECT_FALSE(DataModule6->Vid_oper.filtered());
    }
}

TEST_F(KindsTest, EditorModeHasNoSearchAndStartsWithAllKinds)
{
    // The search box is hidden from start-up on and shown in picker mode only.
    EXPECT_FALSE(Form8->Edit1->isVisibleTo(Form8));
    modal->expect(Form8, [&] {
        EXPECT_TRUE(Form8->Edit1->isVisible());
        // Only О'Брайен-сварка matches, so the quote reaches the filter as plain text.
        typeInto(Form8->Edit1, QString::fromUtf8("О'Б"));  // a quote is text
        EXPECT_EQ(DataModule6->Vid_oper.recordCount(), 1);
        // Every key-down in the box is consumed but for typing, Backspace, Enter and Esc.
        Form8->Edit1->clear();
        typeInto(Form8->Edit1, QString::fromUtf8("Ре"));
        // Home is swallowed, so the cursor stays after the two typed letters.
        QTest::keyClick(Form8->Edit1, Qt::Key_Home);
        EXPECT_EQ(Form8->Edit1->cursorPosition(), 2);
        Form8->Button4->click();
    });
    modal->expect(Form8, [&] {
        // Shown in editor mode right after the picker, the list must have dropped the picker's
        // Tag, search text and filter.
        EXPECT_EQ(Form8->Tag, 0);
        EXPECT_EQ(Form8->Button2->text(), QString::fromUtf8("Изменить"));
        EXPECT_TRUE(Form8->Button1->isDefault());
        EXPECT_FALSE(Form8->Edit1->isVisible());
        EXPECT_EQ(Form8->Edit1->text(), QString());
        EXPECT_EQ(DataModule6->Vid_oper.recordCount(), 6);
        Form8->Button4->click();
    });
    Form8->ShowPicker(TForm8::PriceCardTag);
    Form8->ShowEditor();
    EXPECT_EQ(messages->count(), 0);
}

}  // namespace
