/*
 * Drives the worker list (Form5) and the worker card (Form2) against a test database. As in the
 * product tests, each modal showing's steps are queued with modal->expect before ShowEditor or
 * ShowPicker runs them, and answers are queued on messages. In picker mode Form5 hands the chosen
 * worker to the receiver registered for its Tag in Receivers and then closes. In editor mode it
 * adds, changes and deletes workers through the card. The checks cover the rows written, the
 * position kept or replaced, and the refusals shown.
 */
#include "ReferenceFixture.h"
#include "base/Unit6.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LookupBox.h"
#include "reference/Unit2.h"
#include "reference/Unit5.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A dialog that picks a worker, as the record dialog and the household entry dialog do.
struct WorkerDialog : WorkerReceiver, PickedInto {
    // Passes the chosen name and id to take, so the test can read calls, text and id. It is copied
    // to compare a dialog before and after a pick.
    void WorkerChosen(const QString& fio, int id) override { take(fio, id); }
};

class WorkersTest : public ReferenceTest {
protected:
    void SetUp() override
    {
        // Worker 2's name has trailing blanks and a position that is no department's name; worker
        // 3 has no position at all.
        ReferenceTest::SetUp();
        addWorker(1, "Белов Д.С.", "Цех 1");
        addWorker(2, "Жуков Р.Г.  ", "Токарь");
        addWorker(3, "Иванов И.И.", "");
        addDepartment(11, "Цех 1");
        addDepartment(12, "Цех 2");
        continueIds();
    }
};

TEST_F(WorkersTest, PickerHandsTheWorkerToTheDialogOfItsTagAndCloses)
{
    WorkerDialog recordDialog, householdDialog;
    Form5->Receivers.set(TForm5::RecordDialogTag, &recordDialog);
    Form5->Receivers.set(TForm5::HouseholdEntryTag, &householdDialog);

    struct Case {
        int tag;
        const char* typed;  // into the search box before choosing
        int downs;          // Down presses in the search box
        WorkerDialog* receiver;
        const char* fio;
        int id;
    };
    // Trace: no search and one Down picks the second row, Жуков, with his name trimmed. "Бел"
    // leaves one row, so three Downs stay on Белов. For Tag 7, and for a search that empties the
    // list, neither dialog is called. The product picker, by contrast, does call its card on an
    // empty list.
    const Case cases[] = {
        {1, "", 1, &recordDialog, "Жуков Р.Г.", 2},
        {24, "Ив", 0, &householdDialog, "Иванов И.И.", 3},
        {1, "Бел", 3, &recordDialog, "Белов Д.С.", 1},
        {7, "", 0, nullptr, "", 0},      // nobody picks with this Tag
        {24, "Я", 0, nullptr, "", 0},    // the search emptied the list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Copies taken before the showing, to prove that the dialog not picked for was left
        // unchanged.
        const WorkerDialog recordBefore = recordDialog, householdBefore = householdDialog;
        modal->expect(Form5, [&] {
            EXPECT_EQ(Form5->Tag, c.tag);
            EXPECT_EQ(Form5->Button2->text(), QString::fromUtf8("Выбрать"));
            EXPECT_TRUE(Form5->Button2->isDefault());
            EXPECT_FALSE(Form5->Button1->isVisible());
            EXPECT_FALSE(Form5->Button3->isVisible());
            EXPECT_TRUE(Form5->Edit1->isVisible());
            EXPECT_TRUE(focusedIn(Form5, Form5->Edit1));
            // Each picker showing starts with an empty search and all three workers, whatever the
            // previous case typed.
            EXPECT_EQ(Form5->Edit1->text(), QString());
            EXPECT_EQ(DataModule6->Workers.recordCount(), 3);
            typeInto(Form5->Edit1, QString::fromUtf8(c.typed));
            for (int i = 0; i < c.downs; ++i)
                QTest::keyClick(Form5->Edit1, Qt::Key_Down);
            QTest::keyClick(Form5->Edit1, Qt::Key_Return);  // the default button chooses
        });
        Form5->ShowPicker(c.tag);
        EXPECT_FALSE(DataModule6->Workers.active());
        if (c.receiver) {
            EXPECT_EQ(c.receiver->text, QString::fromUtf8(c.fio));
            EXPECT_EQ(c.receiver->id, c.id);
        }
        // Names each dialog that must not have been called, which is both of them when the case
        // has no receiver.
        const WorkerDialog* untouched[] = {c.receiver == &recordDialog ? nullptr : &recordDialog,
                                           c.receiver == &householdDialog ? nullptr : &householdDialog};
        const WorkerDialog* before[] = {&recordBefore, &householdBefore};
        for (int i = 0; i < 2; ++i) {
            if (!untouched[i])
                continue;
            EXPECT_EQ(untouched[i]->calls, before[i]->calls);
            EXPECT_EQ(untouched[i]->text, before[i]->text);
        }
    }
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(WorkersTest, EscLeavesThePickerWithoutChoosing)
{
    WorkerDialog dialog;
    Form5->Receivers.set(1, &dialog);
    modal->expect(Form5, [&] { QTest::keyClick(Form5->Edit1, Qt::Key_Escape); });
    Form5->ShowPicker(1);
    EXPECT_EQ(dialog.calls, 0);
}

TEST_F(WorkersTest, SearchMatchesTheBeginningOfTheNameAndTakesAQuoteAsText)
{
    addWorker(4, "О'Брайен П.", "");
    addWorker(5, "Орлов А.А.", "");
    modal->expect(Form5, [&] {
        db::Query& workers = DataModule6->Workers;
        typeInto(Form5->Edit1, QString::fromUtf8("О'"));
        EXPECT_EQ(workers.recordCount(), 1);
        EXPECT_EQ(workers.field("id").asInteger(), 4);
        Form5->Edit1->clear();
        // Clearing the box lifts the filter: the three seeded workers plus the two added here.
        EXPECT_EQ(workers.recordCount(), 5);
        typeInto(Form5->Edit1, QString::fromUtf8("в"));  // "Иванов" contains it, none begins with it
        EXPECT_EQ(workers.recordCount(), 0);
        Form5->Edit1->setText(QString::fromUtf8("о"));  // letter case does not matter
        EXPECT_EQ(workers.recordCount(), 2);
        Form5->Button4->click();
    });
    Form5->ShowEditor();
    EXPECT_EQ(messages->count(), 0);
}

// Here Up, Down, Left, Home and End are taken by the list and leave the caret unmoved, and Delete
// does not edit, while Backspace and Esc keep their usual meaning. In the product list, by
// contrast, Home and Delete belong to the box.
TEST_F(WorkersTest, SearchKeysMoveTheListAndLeaveTheCaretWhereItIs)
{
    modal->expect(Form5, [&] {
        db::Query& workers = DataModule6->Workers;
        QTest::keyClick(Form5->Edit1, Qt::Key_Down);
        QTest::keyClick(Form5->Edit1, Qt::Key_Down);
        // Two Downs from the first row reach record 3; the grid's row index counts from 0, so
        // record 2 is row 1.
        EXPECT_EQ(workers.recNo(), 3);
        QTest::keyClick(Form5->Edit1, Qt::Key_Up);
        EXPECT_EQ(workers.recNo(), 2);
        EXPECT_EQ(Form5->DBGrid1->currentIndex().row(), 1);

        typeInto(Form5->Edit1, QString::fromUtf8("Же"));
        QTest::keyClick(Form5->Edit1, Qt::Key_Left);
        QTest::keyClick(Form5->Edit1, Qt::Key_Home);
        EXPECT_EQ(Form5->Edit1->cursorPosition(), 2);
        Form5->Edit1->setCursorPosition(0);
        QTest::keyClick(Form5->Edit1, Qt::Key_Delete);
        EXPECT_EQ(Form5->Edit1->text(), QString::fromUtf8("Же"));
        QTest::keyClick(Form5->Edit1, Qt::Key_End);
        EXPECT_EQ(Form5->Edit1->cursorPosition(), 0);
        Form5->Edit1->setCursorPosition(2);
        QTest::keyClick(Form5->Edit1, Qt::Key_Backspace);  // Backspace still edits
        EXPECT_EQ(Form5->Edit1->text(), QString::fromUtf8("Ж"));
        QTest::keyClick(Form5->Edit1, Qt::Key_Escape);  // Esc still presses "Выход"
    });
    Form5->ShowEditor();
}

// The search typed in one editor showing is still applied at the next, although the query is
// closed between them.
TEST_F(WorkersTest, EditorModeKeepsTheSearchBetweenShowings)
{
    modal->expect(Form5, [&] {
        EXPECT_EQ(Form5->Tag, 0);
        EXPECT_EQ(Form5->Button2->text(), QString::fromUtf8("Изменить"));
        EXPECT_FALSE(Form5->Button2->isDefault());
        EXPECT_TRUE(Form5->Button1->isDefault());
        EXPECT_TRUE(Form5->Button1->isVisible());
        EXPECT_TRUE(Form5->Button3->isVisible());
        typeInto(Form5->Edit1, QString::fromUtf8("Ж"));
        Form5->Button4->click();
    });
    modal->expect(Form5, [&] {
        EXPECT_EQ(Form5->Edit1->text(), QString::fromUtf8("Ж"));
        EXPECT_EQ(DataModule6->Workers.recordCount(), 1);
        Form5->Button4->click();
    });
    Form5->ShowEditor();
    EXPECT_FALSE(DataModule6->Workers.active());
    Form5->ShowEditor();
}

TEST_F(WorkersTest, AddingStoresTheNameAsTypedWithTheChosenDepartment)
{
    modal->expect(Form5, [&] {
        Form5->Button1->click();
        // The card's step runs inside the Button1 click, so the list already holds four workers
        // when the click returns.
        EXPECT_TRUE(Form5->isShowing());  // the list stays open
        EXPECT_EQ(DataModule6->Workers.recordCount(), 4);
        Form5->Button4->click();
    });
    modal->expect(Form2, [&] {
        EXPECT_EQ(Form2->caption(), QString::fromUtf8("Заведение данных нового работника"));
        EXPECT_EQ(Form2->Tag, 1);
        EXPECT_TRUE(focusedIn(Form2, Form2->Edit1));
        // The name is stored without its surrounding blanks, and the chosen department's name
        // becomes the position.
        Form2->Edit1->setText(QString::fromUtf8("  О'Брайен П.  "));
        Form2->LCB_department->setShownText(QString::fromUtf8("Цех 2"));
        Form2->Button1->click();
    });
    Form5->ShowEditor();
    EXPECT_EQ(count("select count(*) from accounts_dep.person where fio = 'О''Брайен П.'"), 1);
    EXPECT_EQ(text("select s_staffpos_hl from accounts_dep.person where fio = 'О''Брайен П.'"), QString::fromUtf8("Цех 2"));
    EXPECT_EQ(messages->texts(), QStringList());
    // known to the journal under the same number and name
    EXPECT_EQ(count("select count(*) from cmn_contractor.person c join accounts_dep.person p on p.id = c.id "
                    "where c.s_caption = p.fio and c.s_code = p.id::text and p.fio = 'О''Брайен П.'"),
              1);
}

TEST_F(WorkersTest, AnEmptyNameIsRefusedAndNothingIsWritten)
{
    modal->expect(Form5, [&] {
        Form5->Button1->click();
        Form5->Button4->click();
    });
    modal->expect(Form2, [&] {
        Form2->Edit1->setText("   ");
        Form2->Button1->click();
        // A refused name keeps the card open, so Button2 closes it and nothing is written; three
        // workers remain.
        EXPECT_TRUE(Form2->isShowing());  // the card stays open
        Form2->Button2->click();
    });
    Form5->ShowEditor();
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, QString::fromUtf8("ФИО нужно заполнить!"));
    EXPECT_EQ(messages->last().caption, QString::fromUtf8("Ошибка"));
    EXPECT_EQ(messages->last().icon, ui::Icon::Error);
    EXPECT_EQ(count("select count(*) from accounts_dep.person"), 3);
}

// Changing a worker must not replace the stored position unless a new department is chosen:
// the department box starts from what the worker has, also when it is no department's name.
TEST_F(WorkersTest, ChangingAWorkerKeepsHisPositionUnlessANewDepartmentIsChosen)
{
    struct Case {
        int worker;
        const char* choose;    // department chosen in the card, or none
        const char* shown;     // what the box shows when the card opens
        const char* expected;  // stored position after saving
    };
    // The cases run in order on one card. Worker 2's "Токарь" matches no department, so the box
    // shows nothing and the save keeps "Токарь". Case 4 follows case 3's choice of "Цех 2", yet
    // worker 3 still shows and saves an empty position.
    const Case cases[] = {
        {1, nullptr, "Цех 1", "Цех 1"},
        {2, nullptr, "", "Токарь"},  // no department of that name: kept as it was
        {1, "Цех 2", "Цех 1", "Цех 2"},
        {3, nullptr, "", ""},         // the previous card's choice does not carry over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worker);
        modal->expect(Form5, [&] {
            ASSERT_TRUE(DataModule6->Workers.locate("id", c.worker));
            Form5->Button2->click();
        });
        modal->expect(Form2, [&] {
            EXPECT_EQ(Form2->caption(), QString::fromUtf8("Изменение данных работника"));
            EXPECT_EQ(Form2->Tag, 2);
            EXPECT_EQ(Form2->PersonId, c.worker);
            EXPECT_EQ(Form2->LCB_department->shownText(), QString::fromUtf8(c.shown));
            if (c.choose)
                Form2->LCB_department->setShownText(QString::fromUtf8(c.choose));
            // Appending " (new)" makes each save change the name, so the check below proves the
            // save took place.
            Form2->Edit1->setText(Form2->Edit1->text() + QString::fromUtf8(" (new)"));
            Form2->Button1->click();
        });
        Form5->ShowEditor();  // "Изменить" closes the list after the card
        EXPECT_EQ(text(QStringLiteral("select s_staffpos_hl from accounts_dep.person where id = %1").arg(c.worker)),
                  QString::fromUtf8(c.expected));
        EXPECT_TRUE(text(QStringLiteral("select fio from accounts_dep.person where id = %1").arg(c.worker))
                        .endsWith(QString::fromUtf8(" (new)")));
    }
}

TEST_F(WorkersTest, ANewWorkerWithNoDepartmentChosenHasNoPosition)
{
    // The card was last shown for a worker whose position is no department.
    modal->expect(Form5, [&] {
        ASSERT_TRUE(DataModule6->Workers.locate("id", 2));
        Form5->Button2->click();
    });
    modal->expect(Form2, [&] { Form2->Button2->click(); });
    modal->expect(Form5, [&] {
        Form5->Button1->click();
        Form5->Button4->click();
    });
    modal->expect(Form2, [&] {
        EXPECT_EQ(Form2->LCB_department->shownText(), QString());
        Form2->Edit1->setText(QString::fromUtf8("Новиков Н.Н."));
        Form2->Button1->click();
    });
    // The change closes the list after its card, so a second ShowEditor is needed to run the
    // showing that adds.
    Form5->ShowEditor();
    Form5->ShowEditor();
    EXPECT_EQ(text("select s_staffpos_hl from accounts_dep.person where fio = 'Новиков Н.Н.'"), QString());
}

TEST_F(WorkersTest, PositionAndRoleBoxesTakeNoChoice)
{
    EXPECT_FALSE(Form2->LCB_staffpos->isEnabled());
    EXPECT_FALSE(Form2->LCB_roles->isEnabled());
    EXPECT_TRUE(Form2->LCB_department->isEnabled());
}

TEST_F(WorkersTest, ChangeReturnsToTheSameRowAndClosesTheList)
{
    modal->expect(Form5, [&] {
        // Record 2 stays current after Button2 is pressed, and the list is closed.
        DataModule6->Workers.setRecNo(2);
        Form5->Button2->click();
        EXPECT_FALSE(Form5->isShowing());
        EXPECT_EQ(DataModule6->Workers.recNo(), 2);
    });
    modal->expect(Form2, [&] { Form2->Button2->click(); });
    Form5->ShowEditor();
}

TEST_F(WorkersTest, DeletingAsksFirstAndKeepsThePlaceInTheList)
{
    modal->expect(Form5, [&] {
        db::Query& workers = DataModule6->Workers;
        workers.setRecNo(3);
        // The first question is refused and all three rows stay. The second is accepted, which
        // removes record 3 and leaves the place on record 2, now the last.
        messages->answerNo();
        Form5->Button3->click();
        EXPECT_EQ(workers.recordCount(), 3);
        messages->answerYes();
        Form5->Button3->click();
        EXPECT_EQ(workers.recordCount(), 2);
        EXPECT_EQ(workers.recNo(), 2);  // the last row, as fewer rows remain
        Form5->Button4->click();
    });
    Form5->ShowEditor();
    ASSERT_EQ(messages->count(), 2);
    EXPECT_EQ(messages->last().text, QString::fromUtf8("Удалить работника?"));
    EXPECT_EQ(messages->last().caption, QString::fromUtf8("Удаление"));
    EXPECT_EQ(messages->last().icon, ui::Icon::Question);
    EXPECT_EQ(count("select count(*) from accounts_dep.person where id = 3"), 0);
    // The worker's cmn_contractor.person row goes with him.
    EXPECT_EQ(count("select count(*) from cmn_contractor.person where id = 3"), 0);
}

TEST_F(WorkersTest, AWorkerWithRecordsIsNotDeleted)
{
    addGroup(5, "Кронштейны");
    addProduct(34, "КР-101", 5);
    addKind(3, "Резка");
    addOperation(56, 34, 3);
    addRecord(1, 34, 56);
    // Worker 1 gets a shift record and worker 2 a household record, so each is refused with its
    // own text.
    addHouseholdRecord(2, 5);
    struct Case {
        int worker;
        const char* refusal;
    };
    const Case cases[] = {
        {1, "Удаление невозможно: у работника есть записи в журнале смен."},
        {2, "Удаление невозможно: у работника есть записи хоз. работ."},
    };
    for (const Case& c : cases) {
        messages->clear();
        modal->expect(Form5, [&] {
            ASSERT_TRUE(DataModule6->Workers.locate("id", c.worker));
            messages->answerYes();
            Form5->Button3->click();
            EXPECT_TRUE(Form5->isShowing());
            Form5->Button4->click();
        });
        Form5->ShowEditor();
        // Two messages: the question answered Yes, then the refusal.
        ASSERT_EQ(messages->count(), 2);
        EXPECT_EQ(messages->last().text, QString::fromUtf8(c.refusal));
        EXPECT_EQ(messages->last().caption, QString::fromUtf8("Ошибка"));
        EXPECT_EQ(messages->last().icon, ui::Icon::Error);
        EXPECT_EQ(count(QStringLiteral("select count(*) from accounts_dep.person where id = %1").arg(c.worker)), 1);
    }
}

// Should a key check of the server come before the schema's own refusal (two copies writing at
// once), its English text about constraints is not what the clerk reads.
TEST_F(WorkersTest, AForeignKeyRefusalIsSaidPlainly)
{
    addGroup(5, "Кронштейны");
    addProduct(34, "КР-101", 5);
    addRecord(1, 34, 0);
    // With the trigger dropped, only the server's key check stops the delete, and the test expects
    // a plain Russian message for it.
    db->exec("drop trigger person_before_delete on accounts_dep.person");
    modal->expect(Form5, [&] {
        messages->answerYes();
        Form5->Button3->click();
        Form5->Button4->click();
    });
    Form5->ShowEditor();
    ASSERT_EQ(messages->count(), 2);
    EXPECT_EQ(messages->last().text, QString::fromUtf8("Удаление невозможно: на запись ссылаются записи журнала смен."));
    EXPECT_EQ(count("select count(*) from accounts_dep.person where id = 1"), 1);
}

}  // namespace
