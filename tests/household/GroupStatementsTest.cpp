/*
 * Checks the exact SQL text built for group rows: an apostrophe in a caption is doubled, the flag
 * is written as 1 or 0, the id is appended as a number, and the locked read adds "for update".
 */
#include "QtPrinters.h"
#include "household/GroupStatements.h"

#include <gtest/gtest.h>

TEST(GroupStatements, WordForWord)
{
    EXPECT_EQ(InsertGroupSql("Литьё 'А'", true).toStdString(),
              "INSERT INTO cmn_classifier.item(s_caption, b_excluded) VALUES('Литьё ''А''', 1)");
    EXPECT_EQ(UpdateGroupSql(12, "Сварка", false).toStdString(),
              "UPDATE cmn_classifier.item SET s_caption='Сварка', b_excluded=0 where id=12");
    EXPECT_EQ(DeleteGroupSql(12).toStdString(), "DELETE FROM cmn_classifier.item WHERE id=12");
    EXPECT_EQ(GroupRowSql(12).toStdString(), "select id, s_caption, b_excluded from cmn_classifier.item where id=12");
    EXPECT_EQ(LockedGroupSql(12).toStdString(),
              "select id, s_caption, b_excluded from cmn_classifier.item where id=12 for update");
}
