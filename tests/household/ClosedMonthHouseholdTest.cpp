#include "HouseholdFixture.h"
#include "base/ClosedMonths.h"

#include <QGroupBox>

// A closed month in the household works journal: the user is told before he types anything; a
// record of the month is looked at, not changed; nothing of the month is deleted or repriced.

namespace {

const char* const kClosedMarch = "Месяц Март 2024 закрыт (зарплата выплачена): записи этого месяца изменять нельзя.";

class ClosedMonthHouseholdTest : public HouseholdTest {
protected:
    void closeMarch()
    {
        db->exec("select set_config('tabel.login_role', 'полный доступ', false)");
        db->exec(CloseMonthSql(3, 2024, "зарплата выплачена"));
    }
    QStringList said() { return messages->texts(); }
};

TEST_F(ClosedMonthHouseholdTest, NothingOfAClosedMonthIsBegunChangedDeletedOrRepriced)
{
    const int id = addHousehold(kTuesday, 1, kAveragePiecework, 5, 3, false, false, "50");
    closeMarch();
    inHouseholdJournal(kTuesday, false, [&] {
        Form25->Button5->click();  // "Добавить": no dialog
        EXPECT_EQ(said(), QStringList{QString::fromUtf8(kClosedMarch)});

        messages->clear();
        changing([&] {
            EXPECT_EQ(said(), QStringList{QString::fromUtf8(kClosedMarch)});
            EXPECT_EQ(Form24->Edit1->text(), QString::fromUtf8("Белов Д.С."));
            EXPECT_FALSE(Form24->GroupBox1->isEnabled());
            EXPECT_FALSE(Form24->Button1->isEnabled());
            cancel();
        });

        messages->clear();
        Form25->Button7->click();  // "Удалить": told before the question
        EXPECT_EQ(said(), QStringList{QString::fromUtf8(kClosedMarch)});

        messages->clear();
        Form25->Button1->click();  // "Расчитать ср.сд."
        EXPECT_EQ(said(), QStringList{QString::fromUtf8(kClosedMarch)});
    });
    EXPECT_EQ(records(), 1);
    EXPECT_EQ(recordValue(id, "price").toString(), "50");
    EXPECT_EQ(recordValue(id, "cnt").toInt(), 3);
}

// The day of another month stays open: the entry dialog works as ever there.
TEST_F(ClosedMonthHouseholdTest, AnotherMonthIsNotTouched)
{
    closeMarch();
    const QDate april{2024, 4, 2};
    inHouseholdJournal(april, false, [&] {
        addThroughDialog(1, 5, kHouseholdWorks, 4);
        changing([&] {
            EXPECT_TRUE(Form24->Button1->isEnabled());
            Form24->Edit6->setText("5");
            EXPECT_TRUE(save());
        });
    });
    EXPECT_EQ(said(), QStringList());
    EXPECT_EQ(records("cnt=5"), 1);
    EXPECT_EQ(cellOf(1, kHouseholdWorks, false, 5, april).toInt(), 5);
}

}  // namespace
