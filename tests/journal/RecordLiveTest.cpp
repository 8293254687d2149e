#include "Live.h"
#include "RecordFixture.h"

// The record dialog changing a record says at once, under its boxes, what another copy did to the
// record meanwhile (changed it, deleted it) and to its month (closed it: the dialog turns
// read-only; reopened it: the dialog takes input again). What it shows stays as the user left it.

namespace {

class RecordLiveTest : public RecordDialogTest {
protected:
    void SetUp() override
    {
        RecordDialogTest::SetUp();
        id = addPriced(today, 1, 1, 10, 20, 8);
        ASSERT_TRUE(Listening());
    }

    QLabel* note() { return Form11->findChild<QLabel*>("LabelNote"); }

    int id = 0;
};

TEST_F(RecordLiveTest, TheDialogSaysAtOnceWhatAnotherCopyDidToItsRecordAndMonth)
{
    inClerksJournal([&] {
        workingDay();
        changing([&] {
            ASSERT_NE(note(), nullptr);
            EXPECT_TRUE(note()->isHidden());
            Form11->Edit6->setText("9");  // typed before the other copy's change
            addPriced(today, 2, 1, 10, 20, 4);
            Meanwhile();
            EXPECT_TRUE(note()->isHidden()) << "another record's change is not this dialog's";

            db->exec(QStringLiteral("update accounts_dep.smena set time=7 where id=%1").arg(id));
            ASSERT_TRUE(Eventually([&] { return note()->isVisible(); })) << "the change is not said";
            EXPECT_EQ(note()->text(), "Позиция изменена другим пользователем: при записи окно покажет её новые данные.");
            EXPECT_EQ(Form11->Edit6->text(), "9") << "nothing typed is lost";

            db->exec(QStringLiteral("insert into accounts_dep.closed_month(year, month, reason) values (%1, %2, 'ревизия')")
                         .arg(today.year())
                         .arg(today.month()));
            ASSERT_TRUE(Eventually([&] { return !Form11->Button1->isEnabled(); })) << "the closed month is not shown";
            EXPECT_TRUE(note()->text().endsWith("закрыт (ревизия): записи этого месяца изменять нельзя."));
            db->exec("delete from accounts_dep.closed_month");
            ASSERT_TRUE(Eventually([&] { return Form11->Button1->isEnabled(); })) << "the reopened month is not shown";
            EXPECT_EQ(Form11->Edit6->text(), "9");

            db->exec(QStringLiteral("delete from accounts_dep.smena where id=%1").arg(id));
            ASSERT_TRUE(Eventually([&] { return note()->text().startsWith("Позиция удалена"); })) << "the deletion is not said";
            EXPECT_EQ(note()->text(), "Позиция удалена другим пользователем: записать её нельзя.");

            // Its save still refuses the record.
            EXPECT_FALSE(save());
            EXPECT_EQ(messages->last().text, DeletedFromJournalMessage());
            cancel();
        });
    });
}

TEST_F(RecordLiveTest, ACopyOrANewRecordHasNoRecordToWatch)
{
    inClerksJournal([&] {
        workingDay();
        for (const auto& open : {std::function<void(const std::function<void()>&)>([&](auto step) { copying(step); }),
                                 std::function<void(const std::function<void()>&)>([&](auto step) { adding(step); })}) {
            open([&] {
                db->exec(QStringLiteral("update accounts_dep.smena set time=time+1 where id=%1").arg(id));
                Meanwhile();
                EXPECT_TRUE(note()->isHidden());
                cancel();
            });
        }
    });
}

}  // namespace
