#include "MessageRecorder.h"
#include "ModalScript.h"
#include "TestDatabase.h"
#include "app/Forms.h"
#include "app/Unit23.h"
#include "base/Unit6.h"
#include "journal/Unit1.h"
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

// The start-up as the program runs it: the journal is created first and, while it is created,
// connects from the command line and creates and shows the login.
class StartupTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        DestroyForms();
        delete DataModule6;
        DataModule6 = nullptr;
    }
    MessageRecorder messages;
    ModalScript modal;
};

TEST_F(StartupTest, TheJournalConnectsAndShowsTheLogin)
{
    TestDatabase db;
    Form1 = new TForm1();
    ASSERT_TRUE(Form1->FormCreate({"tabel", db.name(), "localhost"}, CreateLoginWindow));
    ASSERT_NE(Form23, nullptr);
    EXPECT_TRUE(DataModule6->ADO_DB.isOpen());
    EXPECT_TRUE(Form23->isVisible());
    EXPECT_FALSE(Form1->isVisible());
    // Shown, the login has checked the build and named it.
    EXPECT_EQ(Form23->caption(), QString::fromUtf8("Авторизация (build: 20240305.32825)"));
    EXPECT_EQ(db.rows("select d, t from accounts_dep.ver").value(0), (QVariantList{20240305, 32825}));
    CreateForms();
    EXPECT_EQ(messages.count(), 0);
    DestroyForms();
}

TEST_F(StartupTest, AnUnreachableServerGivesOneMessageAndNoWindow)
{
    Form1 = new TForm1();
    EXPECT_FALSE(Form1->FormCreate({"tabel", "torvek_erp", "127.0.0.2"}, CreateLoginWindow));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QString::fromUtf8("Подключение к БД отсутсвует!!!"));
    EXPECT_EQ(messages.last().caption, QString::fromUtf8("Ошибка!"));
    EXPECT_EQ(Form23, nullptr);
    EXPECT_FALSE(Form1->isVisible());
}

TEST_F(StartupTest, ANameThatWouldAddDriverKeysGivesTheFailureMessage)
{
    TestDatabase db;
    Form1 = new TForm1();
    // The database exists, but the text after ";" would become keys of the driver's string.
    EXPECT_FALSE(Form1->FormCreate({"tabel", db.name() + ";ReadOnly=1", "localhost"}, CreateLoginWindow));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QString::fromUtf8("Подключение к БД отсутсвует!!!"));
    EXPECT_EQ(messages.last().caption, QString::fromUtf8("Ошибка!"));
    EXPECT_EQ(Form23, nullptr);
    EXPECT_FALSE(DataModule6->ADO_DB.isOpen());
}
