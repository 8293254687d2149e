#include "AppTest.h"
#include "OtherCopy.h"
#include "base/CheckedWrite.h"
#include "base/Unit6.h"

namespace {

const char* const kLock = "accounts_dep.vid_oper.vid";
const char* const kDuplicate = "Такая операция уже заведена!";

class CheckedWriteTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        db->exec("insert into accounts_dep.vid_oper(vid) values ('Резка')");
    }

    int kinds(const QString& name)
    {
        return db->scalar("select count(*) from accounts_dep.vid_oper where vid='" + name + "'").toInt();
    }
};

}  // namespace

TEST_F(CheckedWriteTest, ADuplicateIsSaidAfterTheLockIsReleased)
{
    // Found by the test, or by the constraint behind it when the test let it through (a copy
    // that wrote without the lock).
    struct Case {
        const char* how;
        const char* count;
    };
    const Case cases[] = {
        {"by the count", "select count(*) as cnt from accounts_dep.vid_oper where vid='Резка'"},
        {"by the constraint", "select 0 as cnt"},
    };
    int otherCopies = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        messages->clear();
        const QString theirs = QStringLiteral("Гибка %1").arg(++otherCopies);
        // While the user leaves the message open, another copy saves under the same lock at once.
        messages->whileNextIsOpen([&] {
            OtherCopy other(db->connectionString(), "insert into accounts_dep.vid_oper(vid) values ('" + theirs + "')", 0,
                            QString::fromLatin1(kLock));
            EXPECT_EQ(other.failure(), "");
        });
        const bool written = WriteUnlessExists(QString::fromLatin1(kLock), QString::fromUtf8(c.count), QString::fromUtf8(kDuplicate),
                                               QStringLiteral("vid_oper_vid_key"), [] {
                                                   DataModule6->ADO_DB.execute("insert into accounts_dep.vid_oper(vid) values ('Резка')");
                                               });
        EXPECT_FALSE(written);
        EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(kDuplicate)});
        EXPECT_FALSE(DataModule6->ADO_DB.inTransaction());
        EXPECT_EQ(kinds("Резка"), 1);
        EXPECT_EQ(kinds(theirs), 1);
    }
}

TEST_F(CheckedWriteTest, WithoutADuplicateTheWriteHappensUnderTheLock)
{
    // Another copy holds the lock with the same name written but not yet committed: the test
    // waits for it and then sees the name.
    OtherCopy other(db->connectionString(), "insert into accounts_dep.vid_oper(vid) values ('Гибка')", 400,
                    QString::fromLatin1(kLock));
    const bool written = WriteUnlessExists(
        QString::fromLatin1(kLock), "select count(*) as cnt from accounts_dep.vid_oper where vid='Гибка'",
        QString::fromUtf8(kDuplicate), QStringLiteral("vid_oper_vid_key"),
        [] { DataModule6->ADO_DB.execute("insert into accounts_dep.vid_oper(vid) values ('Гибка')"); });
    EXPECT_EQ(other.failure(), "");
    EXPECT_FALSE(written);
    EXPECT_EQ(kinds("Гибка"), 1);

    messages->clear();
    EXPECT_TRUE(WriteUnlessExists(QString::fromLatin1(kLock),
                                  "select count(*) as cnt from accounts_dep.vid_oper where vid='Зачистка'",
                                  QString::fromUtf8(kDuplicate), QStringLiteral("vid_oper_vid_key"), [] {
                                      DataModule6->ADO_DB.execute("insert into accounts_dep.vid_oper(vid) values ('Зачистка')");
                                  }));
    EXPECT_TRUE(messages->all().isEmpty());
    EXPECT_EQ(kinds("Зачистка"), 1);
}
