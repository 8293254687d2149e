#include "platform/data/DbError.h"
#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/WhenFree.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// Work a window does by itself waits until the window is free — not busy, nothing over it, no
// message open, the program ready — and is then done once; a window not shown drops it.

namespace {

// The window shown as the program's main window for the test's time.
class WhenFreeTest : public ::testing::Test {
protected:
    void SetUp() override { ui::ModalRunner::showMain(window); }
    void TearDown() override
    {
        ui::ModalRunner::closeMain(window);
        ui::WhenFree::setReady({});
    }

    ui::Form window;
    int done = 0;
    ui::WhenFree work{window, [this] { ++done; }};
};

// A message box left open by the user while the step runs.
class OpenMessage : public ui::MessageBackend {
public:
    explicit OpenMessage(std::function<void()> whileOpen)
        : m_whileOpen(std::move(whileOpen)), m_previous(ui::setMessageBackend(this))
    {
    }
    ~OpenMessage() override { ui::setMessageBackend(m_previous); }
    ui::Answer show(const QString&, const QString&, ui::Icon, ui::Buttons) override
    {
        m_whileOpen();
        return ui::Answer::Ok;
    }

private:
    std::function<void()> m_whileOpen;
    ui::MessageBackend* m_previous;
};

TEST_F(WhenFreeTest, AFreeWindowDoesItAtOnce)
{
    work.request();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(work.pending());
}

TEST_F(WhenFreeTest, ABusyWindowDoesItOnceWhenItIsFree)
{
    {
        const ui::Form::Busy busy(window);
        work.request();
        work.request();
        QTest::qWait(250);
        EXPECT_EQ(done, 0);
        EXPECT_TRUE(work.pending());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return done == 1; }, 1000));
    QTest::qWait(250);
    EXPECT_EQ(done, 1) << "asked twice meanwhile, done once";
}

TEST_F(WhenFreeTest, AWindowUnderAnotherDoesItWhenTheOtherHasClosed)
{
    ui::Form over;
    // The window over it shown modally: while it is open, the work waits.
    struct Script : ui::ModalBackend {
        std::function<void(ui::Form&)> step;
        void run(ui::Form& form) override
        {
            form.show();
            step(form);
            form.Close();
        }
    } script;
    script.step = [&](ui::Form&) {
        work.request();
        QTest::qWait(250);
        EXPECT_EQ(done, 0);
    };
    ui::ModalBackend* previous = ui::ModalRunner::setBackend(&script);
    over.ShowModal();
    ui::ModalRunner::setBackend(previous);
    EXPECT_TRUE(QTest::qWaitFor([&] { return done == 1; }, 1000));
}

TEST_F(WhenFreeTest, NothingIsDoneWhileAMessageIsOpen)
{
    {
        OpenMessage message([&] {
            work.request();
            QTest::qWait(250);
            EXPECT_EQ(done, 0);
        });
        ui::showError("Ошибка");
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return done == 1; }, 1000));
}

TEST_F(WhenFreeTest, WorkThatMetALostConnectionIsDoneAgainWhenTheProgramIsReady)
{
    bool ready = true;
    ui::WhenFree::setReady([&] { return ready; });
    int tries = 0;
    ui::WhenFree reread(window, [&] {
        if (++tries == 1) {
            ready = false;  // the connection is found lost
            throw db::ConnectionLost("Связь с сервером базы данных потеряна");
        }
    });
    reread.request();
    QTest::qWait(250);
    EXPECT_EQ(tries, 1);
    EXPECT_TRUE(reread.pending());
    ready = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return tries == 2; }, 1000));
    EXPECT_FALSE(reread.pending());
}

TEST_F(WhenFreeTest, AWindowNotShownDropsIt)
{
    ui::Form hidden;
    int hiddenDone = 0;
    ui::WhenFree dropped(hidden, [&] { ++hiddenDone; });
    dropped.request();
    EXPECT_FALSE(dropped.pending());
    QTest::qWait(150);
    EXPECT_EQ(hiddenDone, 0);
}

}  // namespace
