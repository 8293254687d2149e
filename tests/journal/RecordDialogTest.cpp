/*
 * Drives the record dialog through the journal window as a user would. It opens the dialog to add,
 * change or copy, picks the worker and operation in the Form5 and Form4 lists, types into the
 * number boxes, then saves or cancels. Each test runs inside inClerksJournal and one of adding,
 * changing or copying. The fixture's modal expectation runs the step while the dialog is shown,
 * and the step has to close the dialog itself. Results are read from the dialog's boxes and
 * fields, then from the smena table through the fixture's query helpers, and the message log
 * confirms that no warning appeared.
 */
#include "RecordFixture.h"
#include "Typing.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QTest>

// The record dialog's three entries from the journal, its pickers and its displays.

TEST_F(RecordDialogTest, TheDialogAndItsControls)
{
    // These are the dialog's texts as constructed, before any journal entry opens it. Tag 0 means
    // no entry has set it yet.
    EXPECT_EQ(Form11->GroupBox1->title(), QString::fromUtf8("Закрыто мастером"));
    const std::pair<QLabel*, const char*> labels[] = {
        {Form11->Label1, "ФИО"},       {Form11->Label2, "Операция"},  {Form11->Label3, "Кол-во"},
        {Form11->Label4, "Брак"},      {Form11->Label5, "Время"},     {Form11->Label6, "Цвет"},
        {Form11->Label7, "Дата"},      {Form11->Label8, "Цена база"}, {Form11->Label9, "Цена итог"},
        {Form11->Label10, "Сумма"},
    };
    for (const auto& [label, text] : labels)
        EXPECT_EQ(label->text(), QString::fromUtf8(text));
    // Name, operation and the three price displays are filled by the pickers and the
    // recalculation. Only quantity, rejects, colour and hours take typing.
    for (QLineEdit* box : {Form11->Edit1, Form11->Edit2, Form11->Edit7, Form11->Edit8, Form11->Edit9})
        EXPECT_TRUE(box->isReadOnly()) << box->objectName().toStdString();
    for (QLineEdit* box : {Form11->Edit3, Form11->Edit4, Form11->Edit5, Form11->Edit6})
        EXPECT_FALSE(box->isReadOnly()) << box->objectName().toStdString();
    EXPECT_EQ(Form11->Button1->text(), QString::fromUtf8("Запись"));
    EXPECT_EQ(Form11->Button2->text(), QString::fromUtf8("Отмена"));
    EXPECT_EQ(Form11->Button3->text(), "...");
    EXPECT_EQ(Form11->Button4->text(), "...");
    EXPECT_TRUE(Form11->Button1->isDefault());
    // Because Button2 is the cancel button, Escape closes the dialog through "Отмена", as the
    // cancelled-edit test relies on.
    EXPECT_EQ(Form11->cancelButton(), Form11->Button2);
    EXPECT_EQ(Form11->Edit4->text(), "0");
    EXPECT_EQ(Form11->Edit6->text(), "0");
    EXPECT_EQ(Form11->Tag, 0);
    EXPECT_EQ(Form11->findChild<QDateEdit*>("DTimeP"), Form11->DTimeP);
}

TEST_F(RecordDialogTest, AddStartsEmptyOnTheJournalsDate)
{
    inClerksJournal([&] {
        pickDate(kTuesday);
        // Shift 2 is chosen so the add entry has to point the journal's current query at Smena2.
        // The boxes get leftovers so the test can show that adding clears them.
        Form1->RadioButton2->setChecked(true);
        Form11->Edit1->setText("old");
        Form11->Edit2->setText("old");
        Form11->Edit3->setText("5");
        Form11->Edit4->setText("2");
        Form11->Edit5->setText("9");
        Form11->Edit6->setText("7");
        adding([&] {
            EXPECT_EQ(Form11->caption(), QString::fromUtf8("Заведение новой позиции (11)"));
            EXPECT_EQ(Form11->Tag, 1);
            EXPECT_EQ(Form1->CurQuery, &DataModule6->Smena2);
            EXPECT_EQ(Form11->DTimeP->date(), kTuesday);
            for (QLineEdit* box : {Form11->Edit1, Form11->Edit2, Form11->Edit3, Form11->Edit5})
                EXPECT_EQ(box->text(), "") << box->objectName().toStdString();
            // Rejects and hours reset to "0" rather than to empty.
            EXPECT_EQ(Form11->Edit4->text(), "0");
            EXPECT_EQ(Form11->Edit6->text(), "0");
            // The colour box stays off until a paint operation is chosen.
            EXPECT_FALSE(Form11->Edit5->isEnabled());
            EXPECT_TRUE(focusedIn(Form11, Form11->Button3));
            cancel();
        });
        EXPECT_EQ(Form11->Tag, 1);  // the add entry leaves it
    });
    // A cancelled add writes no record.
    EXPECT_EQ(records(), 0);
}

TEST_F(RecordDialogTest, EditFillsTheBoxesFromTheRecordAndShowsItsOperationsBasePrice)
{
    // The cut record has operation 20, quantity 4 and hours 6. The paint record has worker 2,
    // product 11, operation 23, hours 3, colour 17 and quantity 2.
    const int cut = addPriced(today, 1, 1, 10, 20, 6, 0, 4);
    const int paint = addPriced(today, 1, 2, 11, 23, 3, 17, 2);
    db->exec(QStringLiteral("update accounts_dep.smena set brak=1 where id=%1").arg(paint));
    inClerksJournal([&] {
        // The operations list was last left on another operation.
        adding([&] {
            // Leaving the operations list on 21 shows that the base price comes from the record's
            // own operation, not from where the list happens to stand.
            chooseOperation(21);
            cancel();
        });
        ASSERT_EQ(DataModule6->Oper.field("id").asInteger(), 21);
        struct Case {
            int id;
            int row;
            const char* fio;
            const char* operation;
            const char* quantity;
            const char* rejects;
            const char* hours;
            bool paint;
            const char* colour;
            const char* base;
            const char* sum;
        };
        // Sums are the stored price times quantity: 10.5 × 4 = 42 and 10.5 × 2 = 21. Base prices
        // are operation 20's lowest norm, 10.5 out of 12 and 10.5, and operation 23's 30.
        const Case cases[] = {
            {cut, 0, "Белов Д.С.", "КР-101; Резка; Готовая продукция", "4", "0", "6", false, "", "10,5", "42"},
            {paint, 1, "Жуков Р.Г.", "КР-102; покраска; Заготовки", "2", "1", "3", true, "17", "30", "21"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.fio);
            selectRow(c.row);
            ASSERT_EQ(shown().field("id").asInteger(), c.id);
            // The 99 is typed first so the change entry must overwrite the colour: empty for the
            // cut record, the stored 17 for the paint one.
            Form11->Edit5->setText("99");
            changing([&] {
                EXPECT_EQ(Form11->caption(), QString::fromUtf8("Изменение данных о позиции (11)"));
                EXPECT_EQ(Form11->Tag, 2);
                EXPECT_EQ(Form11->Edit1->text(), QString::fromUtf8(c.fio));
                EXPECT_EQ(Form11->Edit2->text(), QString::fromUtf8(c.operation));
                EXPECT_EQ(Form11->Edit3->text(), c.quantity);
                EXPECT_EQ(Form11->Edit4->text(), c.rejects);
                EXPECT_EQ(Form11->Edit6->text(), c.hours);
                EXPECT_EQ(Form11->Edit5->isEnabled(), c.paint);
                EXPECT_EQ(Form11->Label6->isEnabled(), c.paint);
                EXPECT_EQ(Form11->Edit5->text(), c.colour);
                EXPECT_EQ(Form11->DTimeP->date(), today);
                EXPECT_EQ(Form11->Edit7->text(), "10,5");
                EXPECT_EQ(Form11->Edit9->text(), c.sum);
                // The record's own operation's base price, also after the displays are recalculated.
                EXPECT_EQ(Form11->Edit8->text(), c.base);
                Form11->Edit6Exit();
                EXPECT_EQ(Form11->Edit8->text(), c.base);
                // Workers 1 and 2 sit in rows 0 and 1. UnitPrice keeps the stored 10.5 even where
                // the operation's norm is 30.
                EXPECT_EQ(Form11->WorkerId, c.row + 1);
                EXPECT_EQ(Form11->UnitPrice, 10.5);
                cancel();
            });
        }
        // After the loop, the dialog still holds the ids of the last record opened, the paint one.
        EXPECT_EQ(Form11->OperId, 23);
        EXPECT_EQ(Form11->ItemId, 11);
    });
}

TEST_F(RecordDialogTest, EditAndCopyDoNothingOnAnEmptyList)
{
    inClerksJournal([&] {
        // On an empty list, both change and copy open nothing: Tag stays 0 and only the journal
        // was ever shown modally.
        Form1->Button2->click();
        Form1->N21->trigger();
        EXPECT_EQ(Form11->Tag, 0);
    });
    EXPECT_EQ(modal->shown(), QStringList{"Form1"});
}

TEST_F(RecordDialogTest, CopyIsOfferedOnAddAndOnTheGridsRecords)
{
    addPriced(today, 1, 1, 10, 20, 6);
    inClerksJournal([&] {
        // The grid's menu holds the record's history after it.
        const std::pair<QWidget*, QMenu*> places[] = {{Form1->Button1, Form1->PopupMenu1},
                                                      {Form1->DBGrid2->viewport(), Form1->PopupMenu2}};
        for (const auto& [where, menu] : places) {
            SCOPED_TRACE(where->objectName().toStdString());
            // A mouse context-menu event inside the widget, carrying its global position, opens
            // the attached popup as a right click would.
            QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), where->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(where, &click);
            EXPECT_TRUE(menu->isVisible());
            // Copy is the first action in both menus. On the add button's menu it is the only one.
            EXPECT_EQ(menu->actions().first(), Form1->N21);
            EXPECT_TRUE(Form1->N21->isEnabled());
            menu->hide();
        }
        EXPECT_EQ(Form1->PopupMenu1->actions(), QList<QAction*>{Form1->N21});
    });
}

TEST_F(RecordDialogTest, CopyIsTheChangeWithTagThreeAndTagZeroAfterwards)
{
    addPriced(today, 1, 1, 10, 20, 6);
    inClerksJournal([&] {
        copying([&] {
            EXPECT_EQ(Form11->Tag, 3);
            EXPECT_EQ(Form11->caption(), QString::fromUtf8("Изменение данных о позиции (11)"));
            EXPECT_EQ(Form11->Edit1->text(), QString::fromUtf8("Белов Д.С."));
            cancel();
        });
        // Closing a copy resets Tag to 0, unlike add, which leaves its 1.
        EXPECT_EQ(Form11->Tag, 0);
        // "Изменить" keeps a 3 set before it.
        Form11->Tag = 3;
        // The change entry otherwise sets 2, as the edit test shows, but a 3 already set survives
        // it.
        changing([&] {
            EXPECT_EQ(Form11->Tag, 3);
            cancel();
        });
    });
}

TEST_F(RecordDialogTest, CancellingAnEditLeavesTheRecordAndTheJournalRow)
{
    addPriced(today, 1, 1, 10, 20, 6);
    const int middle = addPriced(today, 1, 2, 10, 20, 5);
    addPriced(today, 1, 3, 10, 20, 4);
    inClerksJournal([&] {
        selectRow(2);  // Алексеев, Белов, Жуков: Жуков is the third
        ASSERT_EQ(shown().field("id").asInteger(), middle);
        changing([&] {
            Form11->Edit3->setText("77");
            chooseWorker(3);
            QTest::keyClick(Form11, Qt::Key_Escape);
        });
        // recNo counts from 1, so 3 is the same record as grid row 2. The cursor stays where it
        // was before the edit.
        EXPECT_EQ(Form1->CurQuery->recNo(), 3);
        EXPECT_EQ(Form1->DBGrid2->currentIndex().row(), 2);
        EXPECT_EQ(shown().field("id").asInteger(), middle);
        // The boxes keep what was typed.
        EXPECT_EQ(Form11->Edit3->text(), "77");
    });
    // The stored record keeps quantity 10 and worker 2, even though 77 was typed and worker 3 was
    // chosen.
    EXPECT_EQ(recordValue(middle, "kol_vo").toInt(), 10);
    EXPECT_EQ(recordValue(middle, "w_id").toInt(), 2);
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(RecordDialogTest, PriceRulesByDayOffAndShift)
{
    struct Case {
        bool dayOff;
        int shift;
        const char* price;
        const char* sum;  // of 3 pieces
    };
    // Each price is 10.5 times the rule's factor and each sum is three times the price. Shift 4 on
    // a working day, for example, gives 10.5 × 1.5 = 15.75 and a sum of 47.25.
    const Case cases[] = {
        {false, 1, "10,5", "31,5"}, {false, 2, "10,5", "31,5"}, {false, 3, "12,6", "37,8"}, {false, 4, "15,75", "47,25"},
        {true, 1, "21", "63"},      {true, 2, "21", "63"},      {true, 3, "25,2", "75,6"},  {true, 4, "31,5", "94,5"},
    };
    QRadioButton* const shifts[] = {Form1->RadioButton1, Form1->RadioButton2, Form1->RadioButton3, Form1->RadioButton4};
    inClerksJournal([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "day off " << c.dayOff << ", shift " << c.shift);
            // The radio buttons are in shift order, so index shift − 1 picks the shift.
            shifts[c.shift - 1]->setChecked(true);
            Form1->CBox1->setChecked(c.dayOff);
            adding([&] {
                // Day-off and working-day saves of the same shift use different workers, so no two
                // saved records share the duplicate key.
                fill(c.dayOff ? 2 : 1, 20, 3, 0, 8);
                EXPECT_EQ(Form11->Edit7->text(), c.price);
                EXPECT_EQ(Form11->Edit8->text(), "10,5");  // the base price, without raises
                EXPECT_EQ(Form11->Edit9->text(), c.sum);
                EXPECT_TRUE(save());
            });
            // cena::text gives the stored numeric with a decimal point, while the dialog shows the
            // price with a comma.
            EXPECT_EQ(db->scalar(QStringLiteral("select cena::text from accounts_dep.smena where id=%1").arg(lastRecord()))
                          .toString(),
                      QString::fromLatin1(c.price).replace(',', '.'));  // shown with a comma, stored as a number
            EXPECT_EQ(recordValue(lastRecord(), "smena").toInt(), c.shift);
        }
    });
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(RecordDialogTest, ChoosingAnOperationBuildsItsTextAndTheColourBox)
{
    inClerksJournal([&] {
        adding([&] {
            // Operation 23 is a paint operation on product 11, so ItemId follows the chosen
            // operation and the colour box turns on.
            chooseOperation(23);
            EXPECT_EQ(Form11->Edit2->text(), QString::fromUtf8("КР-102; покраска; Заготовки"));
            EXPECT_EQ(Form11->OperId, 23);
            EXPECT_EQ(Form11->ItemId, 11);
            EXPECT_TRUE(Form11->Edit5->isEnabled());
            EXPECT_TRUE(Form11->Label6->isEnabled());
            Form11->Edit5->setText("12");
            // Moving from one paint operation to another keeps the colour already typed.
            chooseOperation(24);  // КРАСКА in capitals
            EXPECT_TRUE(Form11->Edit5->isEnabled());
            EXPECT_EQ(Form11->Edit5->text(), "12");
            // A non-paint operation clears the colour and disables both the box and its label.
            chooseOperation(22);
            EXPECT_EQ(Form11->Edit2->text(), QString::fromUtf8("КР-101; Гибка; Готовая продукция"));
            EXPECT_FALSE(Form11->Edit5->isEnabled());
            EXPECT_FALSE(Form11->Label6->isEnabled());
            EXPECT_EQ(Form11->Edit5->text(), "");
            // The list left without a choice changes nothing.
            modal->expect(Form4, [] { Form4->Button4->click(); });
            Form11->Button4->click();
            EXPECT_EQ(Form11->OperId, 22);
            // After the list is closed without a choice, operation 22 and its norm of 8 stay as
            // the base price.
            EXPECT_EQ(Form11->Edit8->text(), "8");
            cancel();
        });
    });
}

TEST_F(RecordDialogTest, TheListsOpenOnClicksAndOnTheRecordsOperation)
{
    addPriced(today, 1, 1, 10, 22, 6);
    inClerksJournal([&] {
        changing([&] {
            // Clicking the name box opens the worker list with the dialog's tag. The list's
            // dataset is closed again after the choice.
            modal->expect(Form5, [] {
                EXPECT_EQ(Form5->Tag, TForm5::RecordDialogTag);
                ASSERT_TRUE(DataModule6->Workers.locate("id", 2));
                Form5->Button2->click();
            });
            QTest::mouseClick(Form11->Edit1, Qt::LeftButton);
            EXPECT_EQ(Form11->Edit1->text(), QString::fromUtf8("Жуков Р.Г."));
            EXPECT_EQ(Form11->WorkerId, 2);
            EXPECT_FALSE(DataModule6->Workers.active());

            modal->expect(Form4, [] {
                EXPECT_EQ(Form4->Tag, TForm4::RecordDialogTag);
                // The operations list opens positioned on the record's own operation, 22.
                EXPECT_EQ(DataModule6->Oper.field("id").asInteger(), 22);  // the record's operation
                Form4->Button4->click();
            });
            QTest::mouseClick(Form11->Edit2, Qt::LeftButton);
            EXPECT_TRUE(focusedIn(Form11, Form11->Button3));  // back from the list
            cancel();
        });
    });
}

TEST_F(RecordDialogTest, AClerkEntersARecordWithoutTheMouse)
{
    const QDate day(2026, 11, 10);
    // Each key goes to whichever widget holds focus at that moment, so the sequence follows the
    // dialog's own focus moves.
    const auto key = [](int k) { QTest::keyClick(Form11->focusWidget(), Qt::Key(k)); };
    const auto focused = [] { return Form11->focusWidget(); };
    inClerksJournal([&] {
        workingDay();
        adding([&] {
            ASSERT_EQ(focused(), Form11->Button3);
            // Enter on a "..." opens its list; a choice moves on to the next box to fill.
            modal->expect(Form5, [] {
                typeInto(Form5->Edit1, QString::fromUtf8("Жук"));
                QTest::keyClick(Form5->Edit1, Qt::Key_Return);
            });
            // Enter on the focused "..." button opens its list instead of triggering the default
            // "Запись", which would have left a warning in the messages.
            key(Qt::Key_Return);
            EXPECT_EQ(Form11->Edit1->text(), QString::fromUtf8("Жуков Р.Г."));
            EXPECT_TRUE(messages->all().isEmpty()) << "Enter on the button pressed \"Запись\"";
            ASSERT_EQ(focused(), Form11->Button4);
            modal->expect(Form4, [] {
                // Enter in the list's search box chooses the located row. Focus then jumps
                // straight to the quantity box.
                ASSERT_TRUE(DataModule6->Oper.locate("id", 21));
                QTest::keyClick(Form4->Edit1, Qt::Key_Return);
            });
            key(Qt::Key_Return);
            EXPECT_EQ(Form11->OperId, 21);
            ASSERT_EQ(focused(), Form11->Edit3);
            // Tab goes through the boxes to type into; the names are chosen, not typed.
            typeInto(focused(), "3");
            QStringList order;
            for (int i = 0; i < 4; ++i) {
                key(Qt::Key_Tab);
                order << focused()->objectName();
            }
            EXPECT_EQ(order, (QStringList{"Edit4", "Edit6", "DTimeP", "Button1"}));  // the colour is off
            key(Qt::Key_Backtab);
            ASSERT_EQ(focused(), Form11->DTimeP);
            // A whole date typed over the selected one, then Enter saves.
            Form11->DTimeP->selectAll();
            typeInto(focused(), "10.11.2026");
            // Enter in the date box presses the default button, which saves and closes.
            key(Qt::Key_Return);
            EXPECT_FALSE(Form11->isShowing());
        });
    });
    EXPECT_TRUE(messages->all().isEmpty());
    ASSERT_EQ(records(), 1);
    EXPECT_EQ(recordValue(lastRecord(), "data").toDate(), day);
    EXPECT_EQ(recordValue(lastRecord(), "w_id").toInt(), 2);
    EXPECT_EQ(recordValue(lastRecord(), "kol_vo").toInt(), 3);
}

TEST_F(RecordDialogTest, EnterOnAFocusedButtonPressesThatButton)
{
    inClerksJournal([&] {
        adding([&] {
            // All values are valid, so only Enter pressing "Отмена" keeps the record from being
            // saved.
            fill(1, 20, 3, 0, 8);
            Form11->Button2->setFocus();
            QTest::keyClick(Form11->Button2, Qt::Key_Return);  // "Отмена", not "Запись"
            EXPECT_FALSE(Form11->isShowing());
        });
    });
    EXPECT_EQ(records(), 0);
    EXPECT_TRUE(messages->all().isEmpty());
}

TEST_F(RecordDialogTest, NumberBoxesTakeDigitsOnly)
{
    // The clipboard text holds a non-digit, so the whole paste is refused rather than keeping its
    // 4.
    QApplication::clipboard()->setText("4x");
    for (QLineEdit* box : {Form11->Edit3, Form11->Edit4, Form11->Edit5, Form11->Edit6}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // Enabled by hand because the colour box starts disabled.
        box->setEnabled(true);
        box->clear();
        // Letters, minus, space, comma and point are each dropped, leaving only the digits.
        QTest::keyClicks(box, "1a2-3 ,.4");
        EXPECT_EQ(box->text(), "1234");
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->text(), "123");
        box->paste();
        EXPECT_EQ(box->text(), "123");
        box->insert("5");
        EXPECT_EQ(box->text(), "1235");
    }
}

TEST_F(RecordDialogTest, LeavingTheHoursOrQuantityEmptyPutsZeroBack)
{
    inClerksJournal([&] {
        workingDay();
        adding([&] {
            fill(1, 20, 4, 0, 8);
            // The window is made active so focus changes deliver the focus-out events that run the
            // boxes' exit handlers.
            QApplication::setActiveWindow(Form11);
            Form11->Edit6->setFocus();
            Form11->Edit6->clear();
            Form11->Edit3->setFocus();
            EXPECT_EQ(Form11->Edit6->text(), "0");
            Form11->Edit3->setText("5");
            Form11->Edit6->setFocus();  // leaving the quantity recalculates
            // Leaving the quantity recalculates the sum: 5 × 10.5 = 52.5.
            EXPECT_EQ(Form11->Edit9->text(), "52,5");
            Form11->Edit3->clear();
            // Calling Edit6Exit directly also puts "0" back in the emptied quantity box and
            // recomputes the sum as 0.
            Form11->Edit6Exit();
            EXPECT_EQ(Form11->Edit3->text(), "0");
            EXPECT_EQ(Form11->Edit9->text(), "0");
            Form11->Edit3->setText("5");
            EXPECT_TRUE(save());
        });
    });
    // Hours emptied and restored to "0" are stored as 0, not as NULL.
    EXPECT_EQ(recordValue(lastRecord(), "time").toInt(), 0);
    EXPECT_FALSE(recordValue(lastRecord(), "time").isNull());
}

TEST_F(RecordDialogTest, ASumTooLargeToShowIsShownEmptyNeverInf)
{
    db->exec("update accounts_dep.norm set price=1e300 where o_id=22");
    inClerksJournal([&] {
        workingDay();
        adding([&] {
            // 2147483647 × 1e300 is about 2.1e309, beyond the largest double, so the product is
            // infinite. The sum box is left empty instead, while the price shows in exponent form.
            fill(1, 22, 2147483647, 0, 8);
            EXPECT_EQ(Form11->Edit7->text(), "1e+300");
            EXPECT_EQ(Form11->Edit9->text(), "");
            cancel();
        });
    });
}
