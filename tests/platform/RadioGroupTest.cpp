/*
 * Checks ui::RadioGroup, a titled set of radio buttons in which at most one is chosen. The choice
 * is read and set through itemIndex, and itemIndexChanged is sent on each change, whether a user
 * clicks or code sets it.
 */
#include "platform/ui/RadioGroup.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(RadioGroup, OneItemChosenByAUserOrByItsIndex)
{
    ui::RadioGroup group("Вид", {"Все", "Одни", "Другие"});
    EXPECT_EQ(group.title(), QString::fromUtf8("Вид"));
    ASSERT_EQ(group.count(), 3);
    EXPECT_EQ(group.button(1)->text(), QString::fromUtf8("Одни"));
    // An index past the last button gives nullptr, and at first nothing is chosen.
    EXPECT_EQ(group.button(3), nullptr);
    EXPECT_EQ(group.itemIndex(), -1);

    QSignalSpy changes(&group, &ui::RadioGroup::itemIndexChanged);
    group.setItemIndex(2);
    EXPECT_EQ(group.itemIndex(), 2);
    EXPECT_TRUE(group.button(2)->isChecked());
    group.button(0)->click();
    EXPECT_EQ(group.itemIndex(), 0);
    EXPECT_FALSE(group.button(2)->isChecked());
    group.setItemIndex(-1);
    EXPECT_EQ(group.itemIndex(), -1);
    EXPECT_FALSE(group.button(0)->isChecked());
    // The three changes are: set to 2, clicked to 0, set to -1.
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes[0][0].toInt(), 2);
    EXPECT_EQ(changes[1][0].toInt(), 0);
    EXPECT_EQ(changes[2][0].toInt(), -1);
    // One stays chosen when a user clicks the chosen one again.
    group.setItemIndex(1);
    group.button(1)->click();
    EXPECT_EQ(group.itemIndex(), 1);
}
