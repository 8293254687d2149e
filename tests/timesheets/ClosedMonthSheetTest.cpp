/*
 * Drives the monthly sheet window, Form27, through closed and reopened months, and checks both the
 * window and the database tables accounts_dep.change_log and closed_month. A month is closed
 * either directly through the database functions close_month and reopen_month, or through Button6
 * and Button7, which open the reason window Form34 that giveReason fills. Each test takes
 * lastEntry before acting, so entriesAfter compares only the history the test itself caused.
 * Refusals are checked in two places: as the window's message on a rebuild, and as the failure of
 * an OtherCopy that sends the rebuild's statements straight to the database.
 */
#include "MonthSheetFixture.h"
#include "OtherCopy.h"
#include "Typing.h"
#include "base/LoginRole.h"
#include "base/Session.h"
#include "timesheets/MonthSheetStatements.h"
#include "timesheets/Unit34.h"

#include <QGroupBox>
#include <QLineEdit>

// The monthly sheet and the closed months: the household rebuild as one entry of the history and
// refused in a closed month; the full access closes and reopens the month here with a reason.

namespace {

// The same sentence is expected as Label5's text, as the window's message on a refused rebuild,
// and as another copy's database error, so all three share one wording. Its parenthesis holds the
// reason closeMarch gives.
const char* const kClosedMarch = "Месяц Март 2024 закрыт (зарплата выплачена): записи этого месяца изменять нельзя.";

// Presses Form27's Button3; it is called only inside inMonthSheet's callback, while the window is
// open on the month.
void rebuild()
{
    Form27->Button3->click();
}

// Types the reason into the open reason window and presses its button.
void giveReason(const QString& reason)
{
    typeInto(Form34->Edit1, reason);
    Form34->Button1->click();
}

class ClosedMonthSheetTest : public MonthSheetTest {
protected:
    void closeMarch()
    {
        // The session stays named as full access afterwards, and the February close in the second
        // test runs under it.
        DataModule6->NameSession(LoginRole::FullAccess);
        DataModule6->ADO_DB.execute("select accounts_dep.close_month(3, 2024, 'зарплата выплачена')");
    }

    // coalesce turns an empty log into 0, so entriesAfter(lastEntry()) covers every entry written
    // later.
    int lastEntry() { return db->scalar("select coalesce(max(id), 0) from accounts_dep.change_log").toInt(); }

    // The history's entries after the given one: action, table, month, year, counts, note, role.
    QStringList entriesAfter(int entry)
    {
        // db->lines gives each row's columns joined by '|', which is how the expectations are
        // written. counts is cast to text so its JSON compares as a string, and computer comes
        // last so that ComputerName() can be appended.
        return db->lines(QStringLiteral("select action, table_name, month, year, counts::text, note, login_role, "
                                        "computer from accounts_dep.change_log where id > %1 order by id")
                             .arg(entry));
    }
};

}  // namespace

TEST_F(ClosedMonthSheetTest, TheHouseholdRebuildIsOneEntryOfTheHistoryWithTheRowsItReplaced)
{
    // Worker 1's row holds 1 hour where the record says 4, so it is updated. Worker 3's
    // average-piecework row already matches its record and stays. Worker 3's household row has no
    // record, so it is deleted, and worker 2 has a record but no row, so one is inserted. The
    // unchanged row is not counted, which gives deleted 1, updated 1, inserted 1.
    addHousehold({2024, 3, 5}, 1, kHouseholdWorks, 5, 4);
    addHousehold({2024, 3, 6}, 2, kHouseholdWorks, 5, 8);
    addHousehold({2024, 3, 7}, 3, kAveragePiecework, 5, 8);
    addHouseholdRow(1, kHouseholdWorks, 0, 5, 3, 2024, "d5=1");    // updated
    addHouseholdRow(3, kAveragePiecework, 0, 5, 3, 2024, "d7=8");  // as it is
    addHouseholdRow(3, kHouseholdWorks, 0, 6, 3, 2024, "d2=8");    // deleted; worker 2's row inserted
    DataModule6->NameSession(LoginRole::FullAccess);
    // Taken after the rows are in place, so only the rebuilds' own entries follow it.
    const int before = lastEntry();
    inMonthSheet(TForm27::HouseholdWorksTag, {2024, 3, 1}, [&] { rebuild(); });
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(entriesAfter(before),
              QStringList{QString::fromUtf8(R"(rebuild|h_tabel|3|2024|{"h_tabel": {"deleted": 1, "updated": 1, )"
                                            R"("inserted": 1}}|Перестроение табеля хоз. работ|полный доступ|)")
                          + ComputerName()});

    // A rebuild that finds the rows as they should be is one entry too, of nothing replaced.
    inMonthSheet(TForm27::HouseholdWorksTag, {2024, 3, 1}, [&] { rebuild(); });
    // Exactly one more entry; its counts are the empty JSON object because nothing was replaced.
    EXPECT_EQ(entriesAfter(before).size(), 2);
    EXPECT_TRUE(entriesAfter(before).last().startsWith("rebuild|h_tabel|3|2024|{}|")) << entriesAfter(before).last().toStdString();
}

TEST_F(ClosedMonthSheetTest, AClosedMonthIsNotRebuiltAndReopenedItIs)
{
    addHousehold({2024, 3, 5}, 1, kHouseholdWorks, 5, 4);
    addHouseholdRow(1, kHouseholdWorks, 0, 5, 3, 2024, "d5=1");
    // Closed before the window opens, so the window reads the month as closed when it loads.
    closeMarch();
    // Taken after the close, so the close's own history entry is not among those compared below.
    const int before = lastEntry();
    inMonthSheet(TForm27::HouseholdWorksTag, {2024, 3, 1}, [&] {
        EXPECT_FALSE(Form27->Label5->isHidden());
        EXPECT_EQ(Form27->Label5->text(), QString::fromUtf8(kClosedMarch));
        rebuild();
        EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(kClosedMarch)});
        // The refused rebuild leaves the household dataset open.
        EXPECT_TRUE(Form27->H_Tabel7777.active());
    });
    // A refused rebuild writes no history entry.
    EXPECT_EQ(entriesAfter(before), QStringList());

    // Nor does another copy's rebuild get past the database, even one that would change nothing
    // (February has neither records nor rows).
    DataModule6->ADO_DB.execute("select accounts_dep.close_month(2, 2024, 'зарплата выплачена')");
    // The refusal expected for each month; February was closed just above, under the full-access
    // session that closeMarch left named.
    const struct {
        int month;
        const char* refusal;
    } rebuilds[] = {
        {3, kClosedMarch},
        {2, "Месяц Февраль 2024 закрыт (зарплата выплачена): записи этого месяца изменять нельзя."},
    };
    for (const auto& month : rebuilds) {
        // OtherCopy sends HouseholdRebuild's statements over its own connection under the month's
        // lock key, without going through the window. failure() holds the error text it got, which
        // must be the database's refusal in the window's wording.
        OtherCopy other(db->connectionString(), HouseholdRebuild(month.month, 2024).statements(), 0,
                        HouseholdMonthLockKey(month.month, 2024));
        EXPECT_EQ(QString::fromStdString(other.failure()), QString::fromUtf8(month.refusal));
    }
    // March keeps 1 hour on day 5, not the 4 its record holds, so neither copy's rebuild reached
    // the rows.
    EXPECT_EQ(householdRows(3, 2024), QStringList({"w1 t7777 n0 g5: 5=1"}));
    EXPECT_EQ(db->scalar(QStringLiteral("select count(*) from accounts_dep.change_log where id > %1 and action='rebuild'")
                             .arg(before))
                  .toInt(),
              0);

    DataModule6->ADO_DB.execute("select accounts_dep.reopen_month(3, 2024, 'ошибка в табеле')");
    // Cleared so that the count below covers only the rebuild after reopening.
    messages->clear();
    inMonthSheet(TForm27::HouseholdWorksTag, {2024, 3, 1}, [&] {
        EXPECT_TRUE(Form27->Label5->isHidden());
        rebuild();
    });
    EXPECT_EQ(messages->count(), 0);
    // Now rebuilt from the record, so day 5 becomes 4.
    EXPECT_EQ(householdRows(3, 2024), QStringList({"w1 t7777 n0 g5: 5=4"}));
}

TEST_F(ClosedMonthSheetTest, TheFullAccessClosesAndReopensTheMonthWithAReasonAndBothAreWrittenDown)
{
    DataModule6->NameSession(LoginRole::FullAccess);
    const int before = lastEntry();
    inMonthSheet(TForm27::GeneralTag, {2024, 3, 1}, [&] {
        // In an open month, closing is offered and reopening is not.
        EXPECT_FALSE(Form27->Button6->isHidden());
        EXPECT_TRUE(Form27->Button6->isEnabled());
        EXPECT_FALSE(Form27->Button7->isEnabled());
        EXPECT_TRUE(Form27->Label5->isHidden());

        // No reason, no close: said, and the window stays for one.
        modal->expect(Form34, [&] {
            EXPECT_EQ(Form34->caption(), "Закрытие месяца (34)");
            EXPECT_EQ(Form34->GroupBox1->title(), "Март 2024");
            EXPECT_EQ(Form34->Button1->text(), "Закрыть месяц");
            // A reason of spaces only is taken as none.
            giveReason("   ");
            EXPECT_EQ(messages->texts(), QStringList{"Укажите причину закрытия месяца."});
            EXPECT_TRUE(Form34->isShowing());
            // Button2 leaves without closing, and the hidden Label5 after the click confirms that
            // the month stayed open.
            Form34->Button2->click();
        });
        // The callback given to modal->expect above handles Form34 while this click shows it,
        // which is why it is registered first.
        Form27->Button6->click();
        EXPECT_TRUE(Form27->Label5->isHidden());

        modal->expect(Form34, [&] { giveReason("зарплата выплачена"); });
        Form27->Button6->click();
        EXPECT_EQ(Form27->Label5->text(), QString::fromUtf8(kClosedMarch));
        EXPECT_FALSE(Form27->Label5->isHidden());
        EXPECT_FALSE(Form27->Button6->isEnabled());
        EXPECT_TRUE(Form27->Button7->isEnabled());

        // Another month is open.
        Form27->ComboBox1->setCurrentIndex(3);
        EXPECT_TRUE(Form27->Label5->isHidden());
        EXPECT_TRUE(Form27->Button6->isEnabled());
        // Index 2 brings back March, as the reopen entry for month 3 in the history below
        // confirms.
        Form27->ComboBox1->setCurrentIndex(2);

        modal->expect(Form34, [&] {
            EXPECT_EQ(Form34->caption(), "Открытие месяца (34)");
            // The close's reason is not carried into the reopen window.
            EXPECT_TRUE(Form34->Edit1->text().isEmpty());
            giveReason("ошибка в табеле");
        });
        Form27->Button7->click();
        EXPECT_TRUE(Form27->Label5->isHidden());
        EXPECT_TRUE(Form27->Button6->isEnabled());
    });
    // The one message is the request for a reason after the blank attempt.
    EXPECT_EQ(messages->count(), 1);
    EXPECT_EQ(db->lines(QStringLiteral("select action, month, year, note, login_role, computer from "
                                       "accounts_dep.change_log where id > %1 order by id")
                            .arg(before)),
              (QStringList{"close|3|2024|зарплата выплачена|полный доступ|" + ComputerName(),
                           "reopen|3|2024|ошибка в табеле|полный доступ|" + ComputerName()}));
    // Reopening removes the month's closed_month row.
    EXPECT_EQ(db->scalar("select count(*) from accounts_dep.closed_month").toInt(), 0);
}

// Closed by another copy while the window was open: the close is refused in the database's words
// and the window shows the month as it stands.
TEST_F(ClosedMonthSheetTest, AMonthAnotherCopyClosedMeanwhileIsShownClosed)
{
    DataModule6->NameSession(LoginRole::FullAccess);
    inMonthSheet(TForm27::PieceworkTag, {2024, 3, 1}, [&] {
        modal->expect(Form34, [&] {
            // The month is closed in the database while Form34 is already open, after the window
            // took its state. The close that giveReason then sends meets a month that is already
            // closed.
            closeMarch();
            giveReason("ещё раз");
        });
        Form27->Button6->click();
        // The database's own wording is shown, and the window refreshes to the closed state with
        // reopen enabled.
        EXPECT_EQ(messages->texts(), QStringList{"Месяц Март 2024 уже закрыт."});
        EXPECT_EQ(Form27->Label5->text(), QString::fromUtf8(kClosedMarch));
        EXPECT_TRUE(Form27->Button7->isEnabled());
    });
    // The first close's reason stays; the second reason is not stored.
    EXPECT_EQ(db->scalar("select reason from accounts_dep.closed_month").toString(), "зарплата выплачена");
}

TEST_F(ClosedMonthSheetTest, OtherRolesSeeTheMonthClosedButHaveNoButtonsToCloseIt)
{
    // Closed once; each role below sees the same closed month.
    closeMarch();
    for (const LoginRole role : {LoginRole::Supervisor, LoginRole::Viewer, LoginRole::FinishedProductsViewer,
                                 LoginRole::None}) {
        DataModule6->NameSession(role);
        inMonthSheet(TForm27::HouseholdWorksTag, {2024, 3, 1}, [&] {
            // The buttons are hidden, not just disabled, for every role listed, including no role
            // at all.
            EXPECT_TRUE(Form27->Button6->isHidden()) << RoleName(role).toStdString();
            EXPECT_TRUE(Form27->Button7->isHidden()) << RoleName(role).toStdString();
            EXPECT_EQ(Form27->Label5->text(), QString::fromUtf8(kClosedMarch));
        });
    }
    // The full access's session has them again.
    DataModule6->NameSession(LoginRole::FullAccess);
    inMonthSheet(TForm27::HouseholdWorksTag, {2024, 3, 1}, [&] {
        EXPECT_FALSE(Form27->Button6->isHidden());
        EXPECT_FALSE(Form27->Button7->isHidden());
    });
}
