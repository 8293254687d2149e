/*
 * Drives the product list (Form3) and the product card (Form7) by their buttons and keys against a
 * test database, then checks the messages shown and the rows left behind. The steps for each modal
 * showing are queued with modal->expect before ShowEditor or ShowPicker is called. A card opened
 * by a list button is shown inside that click, so its queued step runs before the list's next
 * line. Answers to questions are queued on messages before the button that asks. The tests cover
 * the delete questions, the value format, incomplete and duplicate marks, a second writer run
 * through OtherCopy, and the picker that hands a product to a PriceCard.
 */
#include "OtherCopy.h"
#include "ReferenceFixture.h"
#include "base/Unit6.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LookupBox.h"
#include "reference/Unit3.h"
#include "reference/Unit7.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The message texts are compared word for word with what the program shows, so the trailing blanks
// of the record and product questions must stay.
const char* const kOperationsQuestion = "По изделию есть расценки они будут удалены!!!";
const char* const kRecordsQuestion =
    "По изделию есть операции в текущем, предыдущем месяцах и ранее, они будут удалены. Удалить изделие? ";
const char* const kProductQuestion = "Удалить изделие? ";
const char* const kIncomplete = "Все поля должны быть заполнены!";
const char* const kDuplicate = "Такая марка изделия уже заведена!";

// Stands for the price card in the picker test. ProductChosen passes the mark and id to take, and
// the test reads back calls, text and id from PickedInto.
struct PriceCard : ProductReceiver, PickedInto {
    void ProductChosen(const QString& marka, int id) override { take(marka, id); }
};

class ProductsTest : public ReferenceTest {
protected:
    // Group 7 gets a third argument of 1. The card test does not list it and the incomplete-card
    // test refuses it, so the tests treat it as a group not in use. Product 35 carries a quote to
    // exercise quoting. Product 36 has trailing blanks, which the card shows trimmed. Only product
    // 34 is given a value.
    void SetUp() override
    {
        ReferenceTest::SetUp();
        addWorker(1, "Белов Д.С.");
        addGroup(5, "Кронштейны");
        addGroup(6, "Оси");
        addGroup(7, "Снятые", 1);
        addProduct(34, "КР-101", 5, "0.5");
        addProduct(35, "О'Нил-1", 6);
        addProduct(36, "Ось-2  ", 6);
        addKind(3, "Резка");
        continueIds();
    }

    // The where text is pasted in unchanged, so callers must double any quote themselves, as in
    // 'Д''Артаньян'.
    int products(const QString& where) { return count("select count(*) from cmn_gds_and_srv.gds_and_srv where " + where); }

    // Fills the card (already shown) and presses "Записать".
    static void fillCard(const QString& mark, const QString& value, int group)
    {
        Form7->Edit1->setText(mark);
        Form7->Edit2->setText(value);
        Form7->cb_item->setKeyValue(group);
        Form7->Button1->click();
    }

    // Adds a product through the list and its card; the card is left with "Отмена" when the
    // save was refused.
    void addThroughCard(const QString& mark, const QString& value, int group = 5)
    {
        // Button1 opens the new-product card, whose queued step runs inside the click; Button4
        // then leaves the list.
        modal->expect(Form3, [&] {
            Form3->Button1->click();
            Form3->Button4->click();
        });
        modal->expect(Form7, [&] {
            // Tag is 1 for adding here and 2 for changing in changeThroughCard, and the card's
            // caption follows it.
            EXPECT_EQ(Form7->Tag, 1);
            EXPECT_EQ(Form7->caption(), QString::fromUtf8("Заведение нового изделия (7)"));
            fillCard(mark, value, group);
            // A refused save leaves the card open, so "Отмена" is pressed to close it and end the
            // showing either way.
            if (Form7->isShowing())
                Form7->Button2->click();
        });
        Form3->ShowEditor();
    }

    // Changes a product through the list and its card.
    void changeThroughCard(int id, const QString& mark, const QString& value)
    {
        modal->expect(Form3, [&] {
            ASSERT_TRUE(DataModule6->Izdel.locate("id", id));
            Form3->Button2->click();
            Form3->Button4->click();
        });
        modal->expect(Form7, [&] {
            EXPECT_EQ(Form7->Tag, 2);
            // Saves with the group the card was filled with, read back from the box's key value,
            // so a change alters only the mark and the value.
            fillCard(mark, value, int(db::toLargeInt(Form7->cb_item->keyValue())));
            if (Form7->isShowing())
                Form7->Button2->click();
        });
        Form3->ShowEditor();
    }
};

TEST_F(ProductsTest, DeleteAsksItsTwoQuestionsAndDeletesWholeOrNotAtAll)
{
    using ui::Answer;
    const Answer Y = Answer::Yes, N = Answer::No;
    struct Case {
        bool operations;
        bool records;
        std::vector<Answer> answers;
        std::vector<const char*> questions;
        int productLeft, operationsLeft, recordsLeft;
        const char* refusal;
    };
    // Fields per case: whether an operation and shift records exist, the answers in the order
    // asked, the questions expected, and the counts left. Case {true, false, {N, Y}}: the
    // operation question is refused and the product question accepted. The refusal about prices is
    // then shown, and product and operation both stay (1, 1). Case {true, true, {Y, N}}: the
    // operations are accepted but the records refused. Nothing is deleted, not even the operation,
    // so deletion is all or nothing.
    const Case cases[] = {
        {false, false, {Y}, {kProductQuestion}, 0, 0, 0, nullptr},
        {false, false, {N}, {kProductQuestion}, 1, 0, 0, nullptr},
        {true, false, {Y, Y}, {kOperationsQuestion, kProductQuestion}, 0, 0, 0, nullptr},
        {true, false, {Y, N}, {kOperationsQuestion, kProductQuestion}, 1, 0, 0, nullptr},
        {true, false, {N, Y}, {kOperationsQuestion, kProductQuestion}, 1, 1, 0,
         "Удаление невозможно: по изделию есть расценки."},
        {true, false, {N, N}, {kOperationsQuestion, kProductQuestion}, 1, 1, 0, nullptr},
        {false, true, {Y}, {kRecordsQuestion}, 0, 0, 0, nullptr},
        {false, true, {N}, {kRecordsQuestion}, 1, 0, 2, nullptr},
        {true, true, {Y, Y}, {kOperationsQuestion, kRecordsQuestion}, 0, 0, 0, nullptr},
        {true, true, {Y, N}, {kOperationsQuestion, kRecordsQuestion}, 1, 1, 2,
         "Удаление невозможно: по операции есть записи в журнале смен."},
        {true, true, {N, Y}, {kOperationsQuestion, kRecordsQuestion}, 1, 1, 2,
         "Удаление невозможно: по изделию есть расценки."},
        {true, true, {N, N}, {kOperationsQuestion, kRecordsQuestion}, 1, 1, 2, nullptr},
    };
    // Each case gets its own product 101, 102, … and operation id product + 100, so no case sees
    // another case's rows.
    int product = 100;
    for (const Case& c : cases) {
        ++product;
        SCOPED_TRACE(product);
        addProduct(product, QStringLiteral("Изделие %1").arg(product), 5);
        const int operation = product + 100;
        if (c.operations)
            addOperation(operation, product, 3);
        if (c.records) {
            // one record of long ago and one of this month: both count
            addRecord(1, product, c.operations ? operation : 0, QStringLiteral("15.06.2001"));
            addRecord(1, product, c.operations ? operation : 0, QDate::currentDate().toString("dd.MM.yyyy"));
        }
        messages->clear();
        modal->expect(Form3, [&] {
            ASSERT_TRUE(DataModule6->Izdel.locate("id", product));
            for (Answer a : c.answers)
                messages->answer(a);
            Form3->Button3->click();
            Form3->Button4->click();
        });
        Form3->ShowEditor();

        QStringList expected;
        for (const char* q : c.questions)
            expected << QString::fromUtf8(q);
        if (c.refusal)
            expected << QString::fromUtf8(c.refusal);
        EXPECT_EQ(messages->texts(), expected);
        // Only the questions are checked for caption and Yes/No buttons; the refusal that may
        // follow is checked by text alone.
        for (int i = 0; i < int(c.questions.size()); ++i) {
            EXPECT_EQ(messages->all()[i].caption, QString::fromUtf8("Удаление"));
            EXPECT_EQ(messages->all()[i].buttons, ui::Buttons::YesNo);
        }
        // Every queued answer must have been taken, so a case that asks fewer questions than it
        // answered fails.
        EXPECT_EQ(messages->unansweredQuestions(), 0);
        EXPECT_EQ(products(QStringLiteral("id = %1").arg(product)), c.productLeft);
        EXPECT_EQ(count(QStringLiteral("select count(*) from accounts_dep.oper where i_id = %1").arg(product)), c.operationsLeft);
        EXPECT_EQ(count(QStringLiteral("select count(*) from accounts_dep.smena where i_id = %1").arg(product)), c.recordsLeft);
    }
}

// Products 7777 and 7778 are not added in SetUp. The locate calls show that they come with the
// fixture's base data.
TEST_F(ProductsTest, TheProductsOfHourlyWorkAreNotDeleted)
{
    modal->expect(Form3, [&] {
        for (int id : {7777, 7778}) {
            ASSERT_TRUE(DataModule6->Izdel.locate("id", id));
            Form3->Button3->click();  // no question: refused before asking
        }
        Form3->Button4->click();
    });
    Form3->ShowEditor();
    // One refusal per press, two in all; only the last is checked for text and icon.
    ASSERT_EQ(messages->count(), 2);
    EXPECT_EQ(messages->last().text, QString::fromUtf8("Удаление невозможно: изделие почасовых работ нужно журналу хоз. работ."));
    EXPECT_EQ(messages->last().icon, ui::Icon::Error);
    EXPECT_EQ(products("id in (7777, 7778)"), 2);
}

TEST_F(ProductsTest, TheValueIsWrittenWithAPointWhateverSeparatorWasTyped)
{
    DataModule6->DecimalDelim = QStringLiteral(",");  // the database's own separator does not matter
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Worked values: ",75" is stored as 0.75, "007,50" as 7.5 and " 12. " as 12. The stored number
    // is read back through float8::text, so leading and trailing zeros do not show.
    const Case cases[] = {{"1,5", "1.5"}, {"5", "5"}, {"0.25", "0.25"}, {",75", "0.75"}, {"007,50", "7.5"}, {" 12. ", "12"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new mark per case makes each add a fresh row, while product 34 is changed again in
        // every case.
        const QString mark = QStringLiteral("Вал-%1").arg(++n);
        addThroughCard(mark, QString::fromUtf8(c.typed));
        EXPECT_EQ(text("select massa::float8::text from cmn_gds_and_srv.gds_and_srv where s_caption = '" + mark + "'"),
                  QString::fromUtf8(c.stored));
        changeThroughCard(34, QStringLiteral("КР-101"), QString::fromUtf8(c.typed));
        EXPECT_EQ(text("select massa::float8::text from cmn_gds_and_srv.gds_and_srv where id = 34"), QString::fromUtf8(c.stored));
    }
    EXPECT_EQ(messages->count(), 0);
    // Every added row has id_msm_bs 6 and an empty description, the fixed values of the insert
    // statement.
    EXPECT_EQ(products("id_msm_bs = 6 and s_description = '' and id_class_item = 5 and s_caption like 'Вал-%'"), n);
}

TEST_F(ProductsTest, AValueThatIsNoNumberIsRefusedAndNothingIsWritten)
{
    // These include a negative number, an inner blank, a 23-digit number and seven decimal places.
    // Each must be refused both when adding and when changing.
    const char* const bad[] = {"1.2.3", "1,2,3", ".", ",", "abc", "1,5x", "-1", "1 5", "12345678901234567890123", "0.1234567"};
    for (const char* value : bad) {
        SCOPED_TRACE(value);
        messages->clear();
        addThroughCard(QStringLiteral("Новое"), QString::fromUtf8(value));
        changeThroughCard(34, QStringLiteral("КР-101"), QString::fromUtf8(value));
        // Two messages per value: one from the refused add and one from the refused change.
        ASSERT_EQ(messages->count(), 2);
        for (const RecordedMessage& m : messages->all()) {
            EXPECT_TRUE(m.text.startsWith(QString::fromUtf8("В поле \"Расценка\" должно быть число"))) << m.text.toStdString();
            EXPECT_EQ(m.caption, QString::fromUtf8("Ошибка"));
        }
    }
    EXPECT_EQ(products("s_caption = 'Новое'"), 0);
    // Product 34 keeps the 0.5 it was seeded with, so no refused change wrote anything.
    EXPECT_EQ(text("select massa::float8::text from cmn_gds_and_srv.gds_and_srv where id = 34"), "0.5");
}

TEST_F(ProductsTest, AnIncompleteCardIsRefused)
{
    struct Case {
        const char* mark;
        const char* value;
        int group;
    };
    // Cases: a mark of blanks, a value of one blank, no group (0), and group 7.
    const Case cases[] = {{"  ", "1", 5}, {"Новое", " ", 5}, {"Новое", "1", 0}, {"Новое", "1", 7}};  // 7 is not in use
    for (const Case& c : cases) {
        messages->clear();
        addThroughCard(QString::fromUtf8(c.mark), QString::fromUtf8(c.value), c.group);
        ASSERT_EQ(messages->count(), 1);
        EXPECT_EQ(messages->last().text, QString::fromUtf8(kIncomplete));
    }
    EXPECT_EQ(products("s_caption = 'Новое'"), 0);
}

TEST_F(ProductsTest, TheValueBoxTakesDigitsAndOneKindOfPoint)
{
    QLineEdit* box = Form7->Edit2;
    // Letters are dropped and the comma shows as a point, so "1a,5б" becomes "1.5".
    typeInto(box, QString::fromUtf8("1a,5б"));
    EXPECT_EQ(box->text(), "1.5");
    // Backspace leaves "1.", so the typed point gives a second separator.
    QTest::keyClick(box, Qt::Key_Backspace);
    typeInto(box, ".");
    EXPECT_EQ(box->text(), "1..");  // two separators are typed, and refused on saving
    // A paste by Ctrl+V adds nothing to the box.
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "1..");
}

TEST_F(ProductsTest, AMarkIsADuplicateWithoutRegardToLetterCase)
{
    struct Case {
        int change;  // 0 adds
        const char* mark;
        bool refused;
    };
    // The cases run in order and share state. Case 4 adds "Д'Артаньян", which makes case 7 a
    // duplicate. Case 5 renames 34 to its own mark in lower case, which is allowed, so 34 ends as
    // "кр-101". Product 35 is refused in case 7 and keeps "О'Нил-1".
    const Case cases[] = {
        {0, "кр-101", true},
        {0, "о'нил-1", true},
        {0, "  Кр-101  ", true},  // compared without the blanks around it
        {0, "Д'Артаньян", false},
        {34, "кр-101", false},  // its own mark in other letters
        {34, "о'нил-1", true},
        {35, "д'артаньян", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        messages->clear();
        if (c.change)
            changeThroughCard(c.change, QString::fromUtf8(c.mark), "1");
        else
            addThroughCard(QString::fromUtf8(c.mark), "1");
        EXPECT_EQ(messages->texts(), c.refused ? QStringList{QString::fromUtf8(kDuplicate)} : QStringList());
    }
    EXPECT_EQ(text("select s_caption from cmn_gds_and_srv.gds_and_srv where id = 34"), QString::fromUtf8("кр-101"));
    EXPECT_EQ(text("select s_caption from cmn_gds_and_srv.gds_and_srv where id = 35"), QString::fromUtf8("О'Нил-1"));
    EXPECT_EQ(products("s_caption = 'Д''Артаньян'"), 1);
}

TEST_F(ProductsTest, AMarkAddedAtOnceByAnotherCopyIsADuplicate)
{
    // In both runs another connection inserts the upper-case mark while the card adds the
    // lower-case one. In the second run the other connection also takes the s_caption lock name.
    // The card must report a duplicate and exactly one row may remain.
    for (bool otherLocks : {false, true}) {
        SCOPED_TRACE(otherLocks);
        messages->clear();
        const QString mark = otherLocks ? QStringLiteral("ВАЛ-1") : QStringLiteral("ВАЛ-2");
        OtherCopy other(db->connectionString(),
                        "insert into cmn_gds_and_srv.gds_and_srv(s_caption, massa, id_class_item) values ('" + mark + "', 1, 5)",
                        300, otherLocks ? QStringLiteral("cmn_gds_and_srv.gds_and_srv.s_caption") : QString());
        addThroughCard(mark.toLower(), "2");
        // An empty failure means the other copy's insert went through.
        EXPECT_EQ(other.failure(), "");
        EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(kDuplicate)});
        EXPECT_EQ(products("upper(s_caption) = '" + mark + "'"), 1);
    }
}

TEST_F(ProductsTest, AnotherCopySavesWhileTheDuplicateMessageIsOpen)
{
    // While the duplicate message about кр-101 is open, another copy takes the s_caption lock name
    // and inserts ВАЛ-3. Its insert must not fail and its row must remain.
    messages->whileNextIsOpen([&] {
        OtherCopy other(db->connectionString(),
                        "insert into cmn_gds_and_srv.gds_and_srv(s_caption, massa, id_class_item) values ('ВАЛ-3', 1, 5)", 0,
                        QStringLiteral("cmn_gds_and_srv.gds_and_srv.s_caption"));
        EXPECT_EQ(other.failure(), "");
    });
    addThroughCard(QStringLiteral("кр-101"), "2");
    EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(kDuplicate)});
    EXPECT_EQ(products("s_caption = 'ВАЛ-3'"), 1);
}

TEST_F(ProductsTest, ChangingFillsTheCardFromTheProductAndReturnsToItsRow)
{
    // The card's queued step runs inside the Button2 click, so its query is closed again by the
    // time the click returns.
    modal->expect(Form3, [&] {
        ASSERT_TRUE(DataModule6->Izdel.locate("id", 36));
        const int row = DataModule6->Izdel.recNo();
        Form3->Button2->click();
        EXPECT_TRUE(Form3->isShowing());  // the list stays open
        EXPECT_EQ(DataModule6->Izdel.recNo(), row);
        EXPECT_FALSE(Form7->item.active());
        Form3->Button4->click();
    });
    modal->expect(Form7, [&] {
        EXPECT_EQ(Form7->caption(), QString::fromUtf8("Изменение данных изделия (7)"));
        // The card shows the mark without its trailing blanks, and a product with no value shows
        // "0".
        EXPECT_EQ(Form7->Edit1->text(), QString::fromUtf8("Ось-2"));
        EXPECT_EQ(Form7->Edit2->text(), "0");
        EXPECT_EQ(Form7->cb_item->shownText(), QString::fromUtf8("Оси"));
        QStringList groups;
        for (int i = 0; i < Form7->cb_item->count(); ++i)
            groups << Form7->cb_item->itemText(i);
        // The group list leaves out "Снятые" and includes "Почасовые работы" from the base data.
        EXPECT_EQ(groups, (QStringList{QString::fromUtf8("Кронштейны"), QString::fromUtf8("Оси"),
                                       QString::fromUtf8("Почасовые работы")}));
        EXPECT_TRUE(focusedIn(Form7, Form7->Edit1));
        fillCard(QString::fromUtf8("Ось-3"), "2,5", 5);
    });
    Form3->ShowEditor();
    // The change is read back from accounts_dep.izdel: "2,5" is stored as 2.5, and nom holds the
    // caption of group 5.
    EXPECT_EQ(count("select count(*) from accounts_dep.izdel where id = 36 and marka = 'Ось-3' and massa = 2.5 and "
                    "nom = 'Кронштейны'"),
              1);
}

TEST_F(ProductsTest, PickerHandsTheProductToThePriceCard)
{
    PriceCard card;
    Form3->Receivers.set(TForm3::PriceCardTag, &card);
    struct Case {
        int tag;
        const char* typed;
        const char* marka;
        int id;
        int calls;
    };
    // The picker receives "Ось-2" with its blanks trimmed. With "Я" the list is empty, and the
    // card is still called, with an empty mark and 0, so calls rises to 2. Tag 5 has no receiver,
    // so calls stays at 2.
    const Case cases[] = {
        {1, "ось", "Ось-2", 36, 1},  // trimmed
        {1, "Я", "", 0, 2},          // an empty list gives an empty mark and 0, which the card refuses
        {5, "", "", 0, 2},           // nobody picks with this Tag
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        modal->expect(Form3, [&] {
            EXPECT_EQ(Form3->Button2->text(), QString::fromUtf8("Выбрать"));
            EXPECT_TRUE(Form3->Button2->isDefault());
            EXPECT_FALSE(Form3->Button1->isVisible());
            EXPECT_FALSE(Form3->Button3->isVisible());
            EXPECT_TRUE(Form3->Edit1->isVisible());
            typeInto(Form3->Edit1, QString::fromUtf8(c.typed));
            Form3->DBGrid1->recordDoubleClicked();  // as "Выбрать"
        });
        Form3->ShowPicker(c.tag);
        EXPECT_EQ(card.calls, c.calls);
        EXPECT_EQ(card.text, QString::fromUtf8(c.marka));
        EXPECT_EQ(card.id, c.id);
        // After every picking the list is set back: the search box is hidden, Button2 is not
        // default, and the query is closed and unfiltered.
        EXPECT_FALSE(Form3->Button2->isDefault());
        EXPECT_TRUE(Form3->Edit1->isHidden());
        EXPECT_FALSE(DataModule6->Izdel.active());
        EXPECT_FALSE(DataModule6->Izdel.filtered());
    }
    // The editor that follows lists every product with its search box shown and empty.
    modal->expect(Form3, [&] {
        EXPECT_TRUE(Form3->Edit1->isVisible());
        EXPECT_EQ(Form3->Edit1->text(), QString());
        // Five products: the three from SetUp and the two hourly-work products.
        EXPECT_EQ(DataModule6->Izdel.recordCount(), 5);
        EXPECT_TRUE(Form3->Button1->isDefault());
        Form3->Button4->click();
    });
    Form3->ShowEditor();
}

TEST_F(ProductsTest, SearchMatchesTheBeginningOfTheMarkAndLeavesOtherKeysToTheBox)
{
    modal->expect(Form3, [&] {
        db::Query& products = DataModule6->Izdel;
        // The quote is taken as text: "О'" matches only О'Нил-1.
        typeInto(Form3->Edit1, QString::fromUtf8("О'"));
        EXPECT_EQ(products.recordCount(), 1);
        EXPECT_EQ(products.field("id").asInteger(), 35);
        // The lower-case "о" matches О'Нил-1 and Ось-2 but not КР-101, as the search compares from
        // the start of the mark without regard to case.
        Form3->Edit1->setText(QString::fromUtf8("о"));
        EXPECT_EQ(products.recordCount(), 2);
        QTest::keyClick(Form3->Edit1, Qt::Key_Down);
        EXPECT_EQ(products.recNo(), 2);
        QTest::keyClick(Form3->Edit1, Qt::Key_Home);  // the caret keys are the box's own here
        EXPECT_EQ(Form3->Edit1->cursorPosition(), 0);
        // Delete at the caret position 0 removes the only letter, and the empty search shows all
        // five products again.
        QTest::keyClick(Form3->Edit1, Qt::Key_Delete);
        EXPECT_EQ(Form3->Edit1->text(), QString());
        EXPECT_EQ(products.recordCount(), 5);
        Form3->Button4->click();
    });
    Form3->ShowEditor();
    EXPECT_EQ(messages->count(), 0);
}

}  // namespace
