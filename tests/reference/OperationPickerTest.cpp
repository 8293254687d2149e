/*
 * Tests the operations list shown as a picker for the record dialog. SetUp registers a receiver
 * under the record-dialog tag and TearDown removes it. Each test first queues the steps to run
 * inside the modal list with modal->expect, then calls ShowPicker, which returns once the list
 * closes. The checks afterwards read what the receiver collected and where Oper was left. The ids
 * 56, 57, 58 and 59 are the workshop operations set up by PricesTest.
 */
#include "PricesFixture.h"
#include "platform/ui/DbGrid.h"

#include <QTest>

namespace {

// A dialog that picks operations, as the production record dialog does.
struct RecordDialog : OperationReceiver {
    // Keeps every choice in arrival order, so a test can check both that exactly one arrived and
    // what it carried.
    QList<OperationChoice> chosen;
    void OperationChosen(const OperationChoice& choice) override { chosen << choice; }
};

class OperationPickerTest : public PricesTest {
protected:
    void SetUp() override
    {
        PricesTest::SetUp();
        // The picker's choices reach this receiver only through this registration under the
        // record-dialog tag.
        Form4->Receivers.set(TForm4::RecordDialogTag, &dialog);
    }
    void TearDown() override
    {
        // Unregistered before the base teardown, so no pointer to the member dialog stays
        // registered once the fixture goes away.
        Form4->Receivers.set(TForm4::RecordDialogTag, nullptr);
        PricesTest::TearDown();
    }
    RecordDialog dialog;
};

TEST_F(OperationPickerTest, TheChosenOperationIsHandedToTheDialog)
{
    // Queued before ShowPicker, because the picker is modal and these steps run only while it is
    // open.
    modal->expect(Form4, [&] {
        EXPECT_EQ(Form4->Tag, TForm4::RecordDialogTag);
        EXPECT_EQ(Form4->Button2->text(), QString::fromUtf8("Выбрать"));
        EXPECT_TRUE(Form4->Button2->isDefault());
        EXPECT_FALSE(Form4->Button1->isVisible() || Form4->Button3->isVisible());
        EXPECT_TRUE(Form4->Edit1->isVisible());
        EXPECT_EQ(Form4->Edit1->text(), "");
        EXPECT_TRUE(focusedIn(Form4, Form4->Edit1));
        EXPECT_EQ(currentOperation(), 57);  // a new record: the first row
        // Down from the first row, 57, moves to 56, the second row in list order; Return then
        // chooses it.
        QTest::keyClick(Form4->Edit1, Qt::Key_Down);
        QTest::keyClick(Form4->Edit1, Qt::Key_Return);
    });
    Form4->Edit1->setText("ПЛ");  // left from the editor
    // No record's operation is given, so the list opens on its first row; the empty Edit1 checked
    // inside shows that the text left in the box is cleared on showing.
    Form4->ShowPicker(TForm4::RecordDialogTag);

    ASSERT_EQ(dialog.chosen.size(), 1);
    const OperationChoice& c = dialog.chosen.first();
    EXPECT_EQ(c.id, 56);
    EXPECT_EQ(c.i_id, 34);
    EXPECT_EQ(c.cena, 10.25);  // the lowest norm price
    EXPECT_EQ(c.vid, QString::fromUtf8("Резка"));
    EXPECT_EQ(c.oper_vid, 3);
    EXPECT_EQ(c.naimen, 0);
    EXPECT_EQ(c.nmn, QString::fromUtf8("Готовая продукция"));
    EXPECT_EQ(c.marka, QString::fromUtf8("КР-101"));
    // Afterwards the search box is hidden, Oper open and unfiltered on the chosen row.
    EXPECT_FALSE(Form4->Button2->isDefault());
    EXPECT_TRUE(Form4->Edit1->isHidden());
    EXPECT_TRUE(DataModule6->Oper.active());
    EXPECT_FALSE(DataModule6->Oper.filtered());
    EXPECT_EQ(currentOperation(), 56);
    EXPECT_TRUE(messages->all().isEmpty());
}

TEST_F(OperationPickerTest, ItOpensOnTheRecordsOperationAndLeavesOperOnTheOneShown)
{
    struct Case {
        const char* what;
        int openOn;
        int openedOn;
        const char* typed;       // into the search box
        bool choose;             // "Выбрать", else "Выход"
        QList<int> chosen;       // what the dialog received
        int leftOn;              // Oper's row afterwards
    };
    // 59 has no norms and is not listed, so opening on it falls back to the first row, 57. Typing
    // пл-2 narrows the list to 58, so Return chooses it; Ж matches nothing, so Return chooses
    // nothing and Oper is back on 58.
    const Case cases[] = {
        {"the record's operation", 58, 58, "", true, {58}, 58},
        {"an operation no longer listed", 59, 57, "", true, {57}, 57},
        {"found by the search", 57, 57, "пл-2", true, {58}, 58},
        {"a search that finds nothing", 58, 58, "Ж", true, {}, 58},
        {"left without choosing", 56, 56, "пл", false, {}, 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialog.chosen.clear();
        modal->expect(Form4, [&] {
            EXPECT_EQ(currentOperation(), c.openedOn);
            typeInto(Form4->Edit1, QString::fromUtf8(c.typed));
            QTest::keyClick(Form4->Edit1, c.choose ? Qt::Key_Return : Qt::Key_Escape);
        });
        Form4->ShowPicker(TForm4::RecordDialogTag, c.openOn);
        QList<int> ids;
        for (const OperationChoice& chosen : dialog.chosen)
            ids << chosen.id;
        EXPECT_EQ(ids, c.chosen);
        // After every case the search filter is gone, so all five listed operations are in Oper
        // again.
        EXPECT_EQ(DataModule6->Oper.recordCount(), 5);
        EXPECT_EQ(currentOperation(), c.leftOn);
    }
    EXPECT_TRUE(messages->all().isEmpty());
}

TEST_F(OperationPickerTest, ADoubleClickAlwaysChoosesAndAnotherTagReceivesNothing)
{
    modal->expect(Form4, [&] {
        Form4->CheckBox1->setChecked(true);  // ticked in the editor: no matter here
        ASSERT_TRUE(DataModule6->Oper.locate("id", 7778));
        // The double-click chooses the located row directly, without the search box or Button2.
        Form4->DBGrid1->recordDoubleClicked();
    });
    Form4->ShowPicker(TForm4::RecordDialogTag);
    ASSERT_EQ(dialog.chosen.size(), 1);
    EXPECT_EQ(dialog.chosen.first().id, 7778);
    EXPECT_EQ(dialog.chosen.first().vid, QString::fromUtf8("Ср. сдельная"));

    modal->expect(Form4, [&] { Form4->Button2->click(); });
    // Tag 7 has no receiver registered, so Button2 closes the list but nothing reaches the record
    // dialog.
    Form4->ShowPicker(7);
    EXPECT_EQ(dialog.chosen.size(), 1);
    EXPECT_FALSE(Form4->isShowing());
    // Both calls really displayed the list; the second was not skipped for its unknown tag.
    EXPECT_EQ(modal->shown(), (QStringList{"Form4", "Form4"}));
}

}  // namespace
