/*
 * Tests the operations list as an editor, together with its card Form10, the pickers Form3 and
 * Form8, and the norms window Form22. Each test queues steps for the modal windows in the order
 * they will open, using expectList or modal->expect, and then calls ShowEditor to run them.
 * saveThroughCard chains one list step, one card step and any picker steps into a single save.
 * After ShowEditor the tests compare the recorded messages with the expected refusals and count
 * rows in accounts_dep.oper and accounts_dep.norm. All start from the workshop data of PricesTest.
 */
#include "OtherCopy.h"
#include "PricesFixture.h"
#include "platform/ui/DbGrid.h"
#include "reference/Unit10.h"
#include "reference/Unit22.h"
#include "reference/Unit3.h"
#include "reference/Unit8.h"

#include <QComboBox>
#include <QTest>

namespace {

// The refusal texts are compared verbatim with the recorded messages, so a change of wording in
// the card must be made here too.
const char* const kDuplicate = "Операция с такими параметрами уже заведена!";
const char* const kIncomplete = "Все поля должны быть заполнены!";

class OperationsTest : public PricesTest {
protected:
    // What a row of the list shows: mark, operation, lowest price, category, number of norms.
    QStringList shownRow(int row)
    {
        QStringList cells;
        // Only the first five columns are visible; columns 5 to 7 are hidden, as the listing test
        // checks.
        for (int column = 0; column < 5; ++column)
            cells << Form4->DBGrid1->cellText(row, column);
        return cells;
    }

    // Picks in a picker list by typing into its search box and pressing Enter.
    void pickIn(ui::ReferenceList* list, QLineEdit* search, const char* typed)
    {
        // Queued rather than run: the steps fire only when the card opens this picker modally.
        modal->expect(list, [=] {
            typeInto(search, QString::fromUtf8(typed));
            QTest::keyClick(search, Qt::Key_Return);
        });
    }

    struct CardInput {
        // A non-zero id takes the Button2 path and opens the card with Tag 2; 0 takes Button1 and
        // Tag 1.
        int change = 0;               // the operation changed; 0 adds
        const char* product = nullptr;  // typed into the products picker, if it is used
        const char* kind = nullptr;     // typed into the kinds picker, if it is used
        int category = -1;            // chosen in the card, if not -1
        // Typed with a comma; the box turns it into a point, as the added-operation test checks.
        const char* price = "9,5";      // typed as a new operation's first price
    };

    // Saves through the list and its card (a refused card is left with "Отмена"); returns the
    // operation the list is on afterwards.
    int saveThroughCard(const CardInput& in)
    {
        // Stays -1 if the list step never ran.
        int current = -1;
        expectList([&] {
            if (in.change) {
                moveTo(in.change);
                Form4->Button2->click();
            } else {
                Form4->Button1->click();
            }
            EXPECT_TRUE(Form4->isShowing());  // the list stays open
            // Read after the card has closed, because clicking Button1 or Button2 shows the card
            // modally and returns only then; an empty Oper gives 0.
            current = DataModule6->Oper.isEmpty() ? 0 : currentOperation();
        });
        modal->expect(Form10, [&] {
            EXPECT_EQ(Form10->Tag, in.change ? 2 : 1);
            EXPECT_EQ(Form10->caption(), QString::fromUtf8(in.change ? "Изменение данных о цене за операцию"
                                                                     : "Заведение новой цены за операцию"));
            // The card opens with focus on Button3, the button that opens the products picker.
            EXPECT_TRUE(focusedIn(Form10, Form10->Button3));
            if (in.product) {
                pickIn(Form3, Form3->Edit1, in.product);
                // The picker's steps are queued first, and only then is the button that opens that
                // picker clicked.
                Form10->Button3->click();
            }
            if (in.kind) {
                pickIn(Form8, Form8->Edit1, in.kind);
                Form10->Button4->click();
            }
            if (in.category >= 0)
                Form10->ComboBox1->setCurrentIndex(in.category);
            EXPECT_EQ(Form10->Edit3->isVisible(), !in.change);  // the price box, for a new operation only
            if (!in.change)
                typeInto(Form10->Edit3, QString::fromUtf8(in.price));
            Form10->Button1->click();
            // Whether the card is still showing is what tells a refusal apart from a save.
            if (Form10->isShowing())
                Form10->Button2->click();
        });
        // Runs the queued list step, which opens the card, which in turn runs its own queued step.
        Form4->ShowEditor();
        return current;
    }
};

TEST_F(OperationsTest, TheListShowsOperationsWithNormsAndTheirLowestPrice)
{
    inList([&] {
        // Tag 0 is the editor mode: Button2 reads Изменить and Button1 is the default, unlike the
        // Выбрать mode of the picker.
        EXPECT_EQ(Form4->Tag, 0);
        EXPECT_EQ(Form4->caption(), QString::fromUtf8("Операции"));
        EXPECT_EQ(Form4->Button2->text(), QString::fromUtf8("Изменить"));
        EXPECT_TRUE(Form4->Button1->isDefault());
        EXPECT_TRUE(Form4->Button1->isVisible() && Form4->Button3->isVisible() && Form4->Button5->isVisible());
        EXPECT_EQ(Form4->CheckBox1->text(), QString::fromUtf8("Цены"));
        QStringList titles;
        for (int column = 0; column < 5; ++column)
            titles << Form4->DBGrid1->columns()[column].title;
        EXPECT_EQ(titles, QString::fromUtf8("Марка,Опреция,Цена (min),Вид,Нормы (шт.)").split(','));
        for (int hidden : {5, 6, 7})
            EXPECT_TRUE(Form4->DBGrid1->isColumnHidden(hidden));

        ASSERT_EQ(DataModule6->Oper.recordCount(), 5);
        // Rows are ordered by mark, then kind, then category, and the kind keeps its stored
        // trailing blanks. The price column shows the lowest norm price, so 56 shows 10,25 rather
        // than 12.5.
        EXPECT_EQ(shownRow(0), QString::fromUtf8("КР-101,Гибка  ,8,Заготовки,1").split(','));
        EXPECT_EQ(shownRow(1), (QStringList{"КР-101", "Резка", "10,25", "Готовая продукция", "2"}));
        EXPECT_EQ(shownRow(2), QString::fromUtf8("ПЛ-200,Покраска,30,Готовая продукция,1").split(','));
        // The hourly works show their own name in the mark column.
        EXPECT_EQ(shownRow(3)[0], QString::fromUtf8("Ср. сдельная"));
        EXPECT_EQ(shownRow(4)[0], QString::fromUtf8("Хоз. работы"));

        // The search finds marks that contain the text; a quote is text.
        struct Case {
            const char* typed;
            QList<int> ids;
        };
        // The search ignores case and matches anywhere in the mark: р-1 finds both КР-101 rows in
        // list order, 57 then 56. A quote finds nothing and does not break the query. Blanks alone
        // clear the search, but a leading blank before работы is kept and still matches Хоз.
        // работы.
        const Case cases[] = {
            {"р-1", {57, 56}}, {"Л-2", {58}}, {"работы", {7777}}, {"'", {}},
            {"   ", {57, 56, 58, 7778, 7777}},  // blanks alone are no search
            {" работы", {7777}},                 // else the text counts as typed
            {"Ср. ", {7778}},                    {"", {57, 56, 58, 7778, 7777}},
        };
        for (const Case& c : cases) {
            // Cleared for each case so the typed texts do not add up.
            Form4->Edit1->clear();
            typeInto(Form4->Edit1, QString::fromUtf8(c.typed));
            QList<int> ids;
            // Walks the filtered Oper from its first row; the list shows exactly what Oper holds.
            for (DataModule6->Oper.first(); !DataModule6->Oper.eof(); DataModule6->Oper.next())
                ids << currentOperation();
            EXPECT_EQ(ids, c.ids) << c.typed;
        }
        // Up and Down move the list; every other key-down but typing is consumed.
        DataModule6->Oper.first();
        // Two rows down from 57 is 58, the third row, and Up goes back to 56.
        QTest::keyClick(Form4->Edit1, Qt::Key_Down);
        QTest::keyClick(Form4->Edit1, Qt::Key_Down);
        EXPECT_EQ(currentOperation(), 58);
        QTest::keyClick(Form4->Edit1, Qt::Key_Up);
        EXPECT_EQ(currentOperation(), 56);
        typeInto(Form4->Edit1, "Р-");
        // With Р- typed the cursor is at 2; Home would move it to 0 if the box received the key.
        QTest::keyClick(Form4->Edit1, Qt::Key_Home);
        EXPECT_EQ(Form4->Edit1->cursorPosition(), 2);
    });
    // Closing the list also closes Oper.
    EXPECT_FALSE(DataModule6->Oper.active());
    EXPECT_TRUE(messages->all().isEmpty());
}

TEST_F(OperationsTest, TheCardRefusesDuplicatesAndIncompleteInput)
{
    struct Case {
        const char* what;
        CardInput in;
        const char* refusal;
    };
    // The cases run in order on one database. The second case adds the only new operation (Резка
    // on КР-101, category 1), and later cases see it. A changed operation is compared with the
    // others but not with itself, so saving 56 unchanged is accepted. A product list emptied by
    // the search leaves no product, which counts as incomplete.
    const Case cases[] = {
        {"same kind, category and product", {0, "КР-101", "Рез", 0}, kDuplicate},
        {"the other category", {0, "КР-101", "Рез", 1}, nullptr},
        {"no product", {0, nullptr, "Гиб", 0}, kIncomplete},
        {"a product list emptied by the search", {0, "Я", "Гиб", 0}, kIncomplete},
        {"changed to another operation's", {57, nullptr, "Рез", 0}, kDuplicate},
        {"changed without changes", {56, nullptr, nullptr, -1}, nullptr},
        {"changed to another product", {57, "ПЛ", nullptr, -1}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages->clear();
        saveThroughCard(c.in);
        EXPECT_EQ(messages->texts(), c.refusal ? QStringList{QString::fromUtf8(c.refusal)} : QStringList());
    }
    // These are 56 and the operation added by the second case.
    EXPECT_EQ(operations("vid=3 and i_id=34"), 2);
    EXPECT_EQ(operations("true"), 7);  // four of the workshop, the two hourly ones and the one added
    // The changes keep the operation's stored price and its norms.
    EXPECT_EQ(operations("id=56 and vid=3 and naimen=0 and i_id=34"), 1);
    // The last case moved 57 to ПЛ-200 (36), and it keeps kind 4, category 1 and the price 8.4.
    EXPECT_EQ(operations("id=57 and vid=4 and naimen=1 and i_id=36 and cena_new=8.4"), 1);
    EXPECT_EQ(norms("o_id=56"), 2);
    EXPECT_EQ(norms("o_id=57"), 1);
}

TEST_F(OperationsTest, AnAddedOperationIsListedWithTheFirstPriceAskedInTheCard)
{
    // The card starts empty; its pickers fill it.
    expectList([&] {
        Form4->Button1->click();
        // Looked up inside the list step, which runs after the card has saved, so the new row
        // exists already.
        const int added = count("select id from accounts_dep.oper where i_id=36 and vid=3 and naimen=1");
        ASSERT_GT(added, 0);
        // The list comes back on it, priced.
        EXPECT_EQ(currentOperation(), added);
        EXPECT_EQ(DataModule6->Oper.field("norma").asInteger(), 1);
        // cena is the lowest norm price, here the single norm's 12,5 typed in the card.
        EXPECT_EQ(DataModule6->Oper.field("cena").asFloat(), 12.5);
        // The new operation has a norm, so it is listed as a sixth row.
        EXPECT_EQ(DataModule6->Oper.recordCount(), 6);
    });
    modal->expect(Form10, [&] {
        EXPECT_EQ(Form10->Edit1->text(), "");
        EXPECT_EQ(Form10->Edit2->text(), "");
        EXPECT_EQ(Form10->Edit3->text(), "");
        EXPECT_EQ(Form10->ComboBox1->currentIndex(), 0);
        pickIn(Form3, Form3->Edit1, "ПЛ-");
        Form10->Button3->click();
        pickIn(Form8, Form8->Edit1, "Рез");
        Form10->Button4->click();
        EXPECT_EQ(Form10->Edit1->text(), QString::fromUtf8("ПЛ-200"));
        EXPECT_EQ(Form10->ItemId, 36);
        EXPECT_EQ(Form10->Edit2->text(), QString::fromUtf8("Резка"));
        EXPECT_EQ(Form10->KindId, 3);
        Form10->ComboBox1->setCurrentIndex(1);
        typeInto(Form10->Edit3, "12,5");
        // The comma typed into the box is shown as a point.
        EXPECT_EQ(Form10->Edit3->text(), "12.5");
        Form10->Button1->click();
        EXPECT_FALSE(Form10->isShowing());
    });
    Form4->ShowEditor();
    EXPECT_TRUE(messages->all().isEmpty());
    // Its stored price is 0, as for every operation of the card; its first norm has the price.
    const int added = count("select id from accounts_dep.oper where i_id=36 and vid=3 and naimen=1");
    EXPECT_EQ(operations(QStringLiteral("id=%1 and cena_new=0").arg(added)), 1);
    EXPECT_EQ(norms(QStringLiteral("o_id=%1").arg(added)), 1);
    EXPECT_EQ(norms(QStringLiteral("o_id=%1 and norma=0 and price=12.5 and prize=0").arg(added)), 1);
}

TEST_F(OperationsTest, ANewOperationIsNeverPricedZero)
{
    struct Case {
        const char* typed;  // pasted, so that any text arrives
        const char* refusal;
    };
    // Blank text is incomplete, and zero in any form is refused for its value. Text that is not a
    // non-negative number with at most four decimals is refused for its form.
    const Case cases[] = {
        {"", kIncomplete},
        {"  ", kIncomplete},
        {"0", "Цена операции должна быть больше нуля!"},
        {"0,000", "Цена операции должна быть больше нуля!"},
        {"1.2.3", "В поле \"Цена\" должно быть число, например 1,5 (не больше 10 цифр до запятой и 4 после)."},
        {"-5", "В поле \"Цена\" должно быть число, например 1,5 (не больше 10 цифр до запятой и 4 после)."},
        {"0,12345", "В поле \"Цена\" должно быть число, например 1,5 (не больше 10 цифр до запятой и 4 после)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages->clear();
        expectList([] {
            Form4->Button1->click();
            // The card has been handled within the Button1 click; Button4 then closes the list.
            Form4->Button4->click();
        });
        modal->expect(Form10, [&] {
            pickIn(Form3, Form3->Edit1, "ПЛ-");
            Form10->Button3->click();
            pickIn(Form8, Form8->Edit1, "Рез");
            Form10->Button4->click();
            // setText skips the typing path, so text such as -5 or 1.2.3 reaches the check made on
            // saving.
            Form10->Edit3->setText(QString::fromUtf8(c.typed));
            Form10->Button1->click();
            EXPECT_TRUE(Form10->isShowing());
            Form10->Button2->click();
        });
        Form4->ShowEditor();
        EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(c.refusal)});
    }
    // No case saved anything, so ПЛ-200 has no Резка operation.
    EXPECT_EQ(operations("i_id=36 and vid=3"), 0);
}

TEST_F(OperationsTest, AnOperationAddedAtOnceByAnotherCopyIsADuplicate)
{
    // One run has the other copy only inserting; the other run also has it lock accounts_dep.oper.
    // Each run uses its own category so the two runs do not collide.
    for (bool otherLocks : {false, true}) {
        SCOPED_TRACE(otherLocks);
        messages->clear();
        const int category = otherLocks ? 1 : 0;
        // Another connection inserts the same kind, product and category that the card is about to
        // save.
        OtherCopy other(db->connectionString(),
                        QStringLiteral("insert into accounts_dep.oper(vid, naimen, i_id) values (3, %1, 36)").arg(category), 300,
                        otherLocks ? QStringLiteral("accounts_dep.oper") : QString());
        saveThroughCard({0, "ПЛ", "Рез", category});
        EXPECT_EQ(other.failure(), "");
        // In both runs the card reports a duplicate, and only the other copy's row is stored.
        EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(kDuplicate)});
        EXPECT_EQ(operations(QStringLiteral("vid=3 and i_id=36 and naimen=%1").arg(category)), 1);
    }
}

TEST_F(OperationsTest, AnotherCopySavesWhileTheDuplicateMessageIsOpen)
{
    // The other copy saves with kOperationsLockKey while the duplicate message is open, and it
    // succeeds.
    messages->whileNextIsOpen([&] {
        OtherCopy other(db->connectionString(), "insert into accounts_dep.oper(vid, naimen, i_id) values (3, 1, 36)", 0,
                        kOperationsLockKey);
        EXPECT_EQ(other.failure(), "");
    });
    saveThroughCard({0, "КР-101", "Рез", 0});
    EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(kDuplicate)});
    // The card refused its duplicate of 56, so the other copy's row is the only one with these
    // values.
    EXPECT_EQ(operations("vid=3 and naimen=1 and i_id=36"), 1);
}

TEST_F(OperationsTest, DeletingAsksFirstAndRefusesOperationsInUse)
{
    addWorker(1, "Белов Д.С.");
    // Gives 56 an entry in the shift journal, which blocks its deletion.
    addRecord(1, 34, 56);
    struct Case {
        int id;
        bool asked;
        bool yes;
        const char* refusal;
        int left;
        int normsLeft;
    };
    // 7777 is refused without a question. 56 is asked about and then refused. 57 is kept because
    // the answer is No. 58 is deleted together with its norm.
    const Case cases[] = {
        {7777, false, false, "Удаление невозможно: операция почасовых работ нужна журналу хоз. работ.", 1, 1},
        {56, true, true, "Удаление невозможно: по операции есть записи в журнале смен.", 1, 2},
        {57, true, false, nullptr, 1, 1},
        {58, true, true, nullptr, 0, 0},  // with its norms
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        messages->clear();
        inList([&] {
            moveTo(c.id);
            const int row = DataModule6->Oper.recNo();
            if (c.asked)
                messages->answer(c.yes ? ui::Answer::Yes : ui::Answer::No);
            Form4->Button3->click();
            EXPECT_EQ(DataModule6->Oper.recNo(), row);  // the same place, on the next operation when deleted
        });
        QStringList expected;
        if (c.asked)
            expected << QString::fromUtf8("Удалить операцию?");
        if (c.refusal)
            expected << QString::fromUtf8(c.refusal);
        EXPECT_EQ(messages->texts(), expected);
        if (c.refusal) {
            // Refusals carry the caption Ошибка.
            EXPECT_EQ(messages->last().caption, QString::fromUtf8("Ошибка"));
        }
        EXPECT_EQ(operations(QStringLiteral("id=%1").arg(c.id)), c.left);
        EXPECT_EQ(norms(QStringLiteral("o_id=%1").arg(c.id)), c.normsLeft);
    }
}

TEST_F(OperationsTest, ADoubleClickOpensTheNormsWhenPricesAreTicked)
{
    expectList([&] {
        moveTo(57);
        Form4->DBGrid1->recordDoubleClicked();  // the card
        moveTo(56);
        // With CheckBox1 ticked, the double-click opens the norms instead of the card.
        Form4->CheckBox1->setChecked(true);
        Form4->DBGrid1->recordDoubleClicked();  // the norms
    });
    modal->expect(Form10, [&] {
        EXPECT_EQ(Form10->Tag, 2);
        EXPECT_EQ(Form10->Edit1->text(), QString::fromUtf8("КР-101"));
        EXPECT_EQ(Form10->Edit2->text(), QString::fromUtf8("Гибка"));  // trimmed
        EXPECT_EQ(Form10->ComboBox1->currentIndex(), 1);
        EXPECT_EQ(Form10->ItemId, 34);
        EXPECT_EQ(Form10->KindId, 4);
        Form10->Button2->click();
    });
    modal->expect(Form22, [&] {
        EXPECT_EQ(Form22->caption(), QString::fromUtf8("Норматив"));
        ASSERT_EQ(Form22->norm.recordCount(), 2);
        // Norms are sorted by norm value, so 100 comes before 200.
        EXPECT_EQ(Form22->DBGrid1->cellText(0, 0), "100");  // in the order of the norm values
        EXPECT_EQ(Form22->DBGrid1->cellText(0, 1), "12,50");
        EXPECT_EQ(Form22->DBGrid1->cellText(1, 1), "10,25");
        EXPECT_EQ(Form22->DBGrid1->cellText(1, 2), "5");
        Form22->Button1->click();
    });
    Form4->ShowEditor();
    // This order shows that the card closed before the norms window opened.
    EXPECT_EQ(modal->shown(), (QStringList{"Form4", "Form10", "Form22"}));
    EXPECT_TRUE(messages->all().isEmpty());
}

}  // namespace
