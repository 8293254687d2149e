/*
 * Tests the group list Form26 in both of its modes. As an editor it adds and edits through the
 * Form29 card and deletes in place; as a picker it hands the chosen group to a registered receiver
 * and then returns to the editor's layout. Each modal->expect queues a script that runs when the
 * next form is shown modally, in the order the scripts were queued. For that reason every expect
 * precedes the ShowEditor or ShowPicker call that consumes it.
 */
#include "ReferenceFixture.h"
#include "base/Unit6.h"
#include "household/Unit26.h"
#include "household/Unit29.h"
#include "platform/ui/DbGrid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

struct HouseholdEntry : GroupReceiver, PickedInto {
    void GroupChosen(const QString& caption, int id) override { take(caption, id); }
};

class GroupsTest : public ReferenceTest {
protected:
    // Group 7 gets the extra flag 1; the list marks that group with "V", and the picker leaves it
    // out until the user searches.
    void SetUp() override
    {
        ReferenceTest::SetUp();
        addWorker(1, "Белов Д.С.");
        addGroup(5, "Кронштейны");
        addGroup(6, "Оси");
        addGroup(7, "Старые", 1);
        addGroup(8, "Свободная");
        // The apostrophe checks quoting both in the SQL the forms build and in the search box.
        addGroup(9, "О'Нил");
        addProduct(34, "КР-101", 5);
        continueIds();
    }

    int groups(const QString& where) { return count("select count(*) from cmn_classifier.item where " + where); }

    // Button1 deletes the located row and Button4 closes the editor. Because the ASSERT sits
    // inside the lambda, a failed locate returns only from the script.
    void deleteGroup(int id)
    {
        modal->expect(Form26, [&] {
            ASSERT_TRUE(Form26->item.locate("id", id));
            Form26->Button1->click();
            Form26->Button4->click();
        });
        Form26->ShowEditor();
    }
};

// Group 5 holds product 34, a record and a household record, while group 6 holds only a household
// record. Group 1 is refused with the products message, and group 8 is free.
TEST_F(GroupsTest, AGroupInUseIsNotDeleted)
{
    addRecord(1, 34, 0);
    addHouseholdRecord(1, 5);
    addHouseholdRecord(1, 6);
    struct Case {
        int group;
        const char* refusal;
    };
    // A null refusal means the group goes without any message.
    const Case cases[] = {
        {5, "В номенклатурной группе есть изделия."},  // products, records and household records
        {6, "В номенклатурной группе есть операции."},  // household records only
        {1, "В номенклатурной группе есть изделия."},  // the hourly work's products
        {8, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        messages->clear();
        deleteGroup(c.group);  // no question is asked
        if (c.refusal) {
            ASSERT_EQ(messages->count(), 1);
            EXPECT_EQ(messages->last().text, QString::fromUtf8(c.refusal));
            EXPECT_EQ(messages->last().caption, QString::fromUtf8("Удаление"));
            EXPECT_EQ(messages->last().icon, ui::Icon::Error);
            EXPECT_EQ(messages->last().buttons, ui::Buttons::Ok);
        } else {
            EXPECT_EQ(messages->count(), 0);
        }
        // A refused group stays (count 1) and a free group is gone (count 0).
        EXPECT_EQ(groups(QStringLiteral("id = %1").arg(c.group)), c.refusal ? 1 : 0);
    }
}

TEST_F(GroupsTest, DeletingKeepsThePlaceInTheList)
{
    modal->expect(Form26, [&] {
        ASSERT_TRUE(Form26->item.locate("id", 8));
        // The row number is taken before the delete so the test can show that the cursor stays at
        // the same position afterwards.
        const int row = Form26->item.recNo();
        Form26->Button1->click();
        EXPECT_EQ(Form26->item.recNo(), row);
        EXPECT_EQ(Form26->item.field("id").asInteger(), 7);  // "Старые" follows "Свободная"
        Form26->Button4->click();
    });
    Form26->ShowEditor();
    // Closing the editor also closes its query.
    EXPECT_FALSE(Form26->item.active());
}

// Both Form26 buttons are queued in one script. Add (Button2) opens the first Form29 with Tag 1;
// Change (Button3) on group 9 opens the second with Tag 2.
TEST_F(GroupsTest, AddingAndEditingStoreTheTrimmedNameAndTheFlag)
{
    modal->expect(Form26, [&] {
        Form26->Button2->click();
        ASSERT_TRUE(Form26->item.locate("id", 9));
        Form26->Button3->click();
        Form26->Button4->click();
    });
    modal->expect(Form29, [&] {
        EXPECT_EQ(Form29->Tag, 1);
        EXPECT_EQ(Form29->Edit1->text(), QString());
        Form29->Edit1->setText(QString::fromUtf8("  Д'Артаньян  "));
        Form29->CheckBox1->setChecked(true);
        Form29->Button1->click();
    });
    modal->expect(Form29, [&] {
        EXPECT_EQ(Form29->Tag, 2);
        EXPECT_EQ(Form29->Edit1->text(), QString::fromUtf8("О'Нил"));
        EXPECT_FALSE(Form29->CheckBox1->isChecked());
        Form29->Edit1->setText(QString::fromUtf8("О'Нил-2 "));
        Form29->CheckBox1->setChecked(true);
        Form29->Button1->click();
    });
    Form26->ShowEditor();
    // The new name is stored without its surrounding spaces, and the apostrophe is doubled only in
    // this check query.
    EXPECT_EQ(groups("s_caption = 'Д''Артаньян' and b_excluded = 1 and id_level = 2"), 1);
    EXPECT_EQ(groups("id = 9 and s_caption = 'О''Нил-2' and b_excluded = 1"), 1);
    EXPECT_EQ(messages->count(), 0);
}

// With no default button, Enter in the search box clicks nothing, and the editor stays open with
// the single match "Оси".
TEST_F(GroupsTest, TheEditorHasNoDefaultButtonAndEnterInTheSearchOpensNothing)
{
    modal->expect(Form26, [&] {
        for (QPushButton* button : {Form26->Button1, Form26->Button2, Form26->Button3, Form26->Button4})
            EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
        typeInto(Form26->Edit1, QString::fromUtf8("Ос"));
        QTest::keyClick(Form26->Edit1, Qt::Key_Return);  // no card shown: the script would fail
        EXPECT_TRUE(Form26->isShowing());
        EXPECT_EQ(Form26->item.recordCount(), 1);
        Form26->Button4->click();
    });
    Form26->ShowEditor();
    // A picker still chooses with Enter.
    HouseholdEntry entry;
    // The receiver is bound to the tag; ShowPicker with that tag makes Button3 the default, so
    // Enter picks the filtered row, group 6.
    Form26->Receivers.set(TForm26::HouseholdEntryTag, &entry);
    modal->expect(Form26, [&] {
        EXPECT_TRUE(Form26->Button3->isDefault());
        typeInto(Form26->Edit1, QString::fromUtf8("Ос"));
        QTest::keyClick(Form26->Edit1, Qt::Key_Return);
    });
    Form26->ShowPicker(TForm26::HouseholdEntryTag);
    EXPECT_EQ(entry.id, 6);
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(GroupsTest, TheListMarksGroupsNotInUse)
{
    modal->expect(Form26, [&] {
        ASSERT_TRUE(Form26->item.locate("id", 7));
        // Grid rows count from zero while recNo counts from one, hence the minus one; column 1
        // holds the not-in-use mark.
        EXPECT_EQ(Form26->DBGrid1->cellText(Form26->item.recNo() - 1, 1), "V");
        ASSERT_TRUE(Form26->item.locate("id", 6));
        EXPECT_EQ(Form26->DBGrid1->cellText(Form26->item.recNo() - 1, 1), "");
        EXPECT_EQ(Form26->width(), 585);
        Form26->Button4->click();
    });
    Form26->ShowEditor();
}

// The picker hides Button1, Button2 and the mark column and narrows the window from 585 to 460. It
// opens on the 5 groups in use. Searching "Ст" finds excluded group 7, and clearing the search
// shows all 6, not the in-use filter.
TEST_F(GroupsTest, PickerOffersTheGroupsInUseUntilTheUserSearches)
{
    HouseholdEntry entry;
    Form26->Receivers.set(TForm26::HouseholdEntryTag, &entry);
    modal->expect(Form26, [&] {
        db::Query& item = Form26->item;
        EXPECT_EQ(Form26->Button3->text(), QString::fromUtf8("Выбрать"));
        EXPECT_TRUE(Form26->Button3->isDefault());
        EXPECT_FALSE(Form26->Button1->isVisible());
        EXPECT_FALSE(Form26->Button2->isVisible());
        EXPECT_TRUE(Form26->DBGrid1->isColumnHidden(1));
        EXPECT_EQ(Form26->width(), 460);
        EXPECT_FALSE(item.locate("id", 7));  // not in use
        EXPECT_EQ(item.recordCount(), 5);
        typeInto(Form26->Edit1, QString::fromUtf8("Ст"));  // the search takes the place of that filter
        EXPECT_EQ(item.recordCount(), 1);
        Form26->Edit1->clear();
        EXPECT_EQ(item.recordCount(), 6);
        typeInto(Form26->Edit1, QString::fromUtf8("О'"));
        EXPECT_EQ(item.recordCount(), 1);
        QTest::keyClick(Form26->Edit1, Qt::Key_Return);
    });
    // After the picker closes, the query is closed and unfiltered, and the editor's column, width
    // and buttons are back.
    Form26->ShowPicker(TForm26::HouseholdEntryTag);
    EXPECT_EQ(entry.calls, 1);
    EXPECT_EQ(entry.text, QString::fromUtf8("О'Нил"));
    EXPECT_EQ(entry.id, 9);
    // afterwards the window is the editor's again
    EXPECT_FALSE(Form26->item.active());
    EXPECT_FALSE(Form26->item.filtered());
    EXPECT_FALSE(Form26->DBGrid1->isColumnHidden(1));
    EXPECT_EQ(Form26->width(), 585);
    EXPECT_FALSE(Form26->Button1->isHidden());
    EXPECT_FALSE(Form26->Button2->isHidden());
}

// The two scripts run in turn. In the first, the search "Я" empties the list, so Button3 returns
// nothing. In the second, tag 1 has no receiver bound, so the double click reaches nothing.
TEST_F(GroupsTest, PickerReturnsNothingFromAnEmptyListOrForAnotherTag)
{
    HouseholdEntry entry;
    Form26->Receivers.set(TForm26::HouseholdEntryTag, &entry);
    modal->expect(Form26, [&] {
        typeInto(Form26->Edit1, QString::fromUtf8("Я"));
        Form26->Button3->click();
    });
    modal->expect(Form26, [&] { Form26->DBGrid1->recordDoubleClicked(); });
    Form26->ShowPicker(TForm26::HouseholdEntryTag);
    Form26->ShowPicker(1);
    EXPECT_EQ(entry.calls, 0);
    EXPECT_EQ(entry.text, QString::fromUtf8("прежний"));
}

}  // namespace
