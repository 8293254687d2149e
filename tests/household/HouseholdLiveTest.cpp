/*
 * Changes made by another connection through db, with no press in the program, must reach the open
 * journal and the entry dialog; Eventually waits for the widgets to catch up. Before each test the
 * fixture writes two Tuesday records, for workers 1 and 2, and requires Listening() to report
 * true, as both tests rely on that. Its addHousehold writes ISO dates with kind 7777 and price
 * 100. idOf names a worker's lowest id, so it keeps naming the first record after more are added.
 */
#include "HouseholdFixture.h"
#include "Live.h"

#include <QLabel>

// The household journal keeps itself current: another copy's records of the day shown come in
// by themselves, the journal staying on its row; the entry dialog changing a record says at once
// when another copy changed or deleted it, or closed its month.

namespace {

class HouseholdLiveTest : public HouseholdTest {
protected:
    void SetUp() override
    {
        HouseholdTest::SetUp();
        // Worker 1's record has 4 hours: the dialog test later expects Edit6 to keep showing 4.
        addHousehold(1, 5, 4);
        addHousehold(2, 6, 3);
        ASSERT_TRUE(Listening());
    }

    // Declared here, this addHousehold hides every addHousehold of HouseholdTest within this
    // class, so the calls below use this signature.
    void addHousehold(int worker, int group, int hours, const QDate& day = kTuesday)
    {
        db->exec(QStringLiteral("insert into accounts_dep.fatigue(d_date, i_mnth, i_year, i_smena, id_p, id_o, id_nom, cnt, "
                                "price, i_holiday, i_night) values ('%1', %2, %3, 1, %4, 7777, %5, %6, 100, 0, 0)")
                     .arg(day.toString(Qt::ISODate))
                     .arg(day.month())
                     .arg(day.year())
                     .arg(worker)
                     .arg(group)
                     .arg(hours));
    }
    int rows() { return Form25->DBGrid1->model().rowCount(); }
    // min(id) keeps naming the record from SetUp after another record of the same worker is added.
    int idOf(int worker) { return db->scalar(QStringLiteral("select min(id) from accounts_dep.fatigue where id_p=%1").arg(worker)).toInt(); }
};

TEST_F(HouseholdLiveTest, AnotherCopysRecordsOfTheDayShowWithoutAPressOnTheSameRow)
{
    inHouseholdJournal(kTuesday, false, [&] {
        ASSERT_EQ(rows(), 2);
        // Worker 2's record is made current so the test can see that reloads keep it current.
        ASSERT_TRUE(Form25->fatigue.locate("id", idOf(2)));
        addHousehold(1, 6, 2);
        // The next day's record must not appear, so the count reaches 3 and not 4.
        addHousehold(1, 6, 2, kTuesday.addDays(1));
        ASSERT_TRUE(Eventually([&] { return rows() == 3; })) << "the added record is not shown";
        EXPECT_EQ(Form25->fatigue.field("id").asInteger(), idOf(2)) << "the journal stays on its row";

        // Another connection deletes worker 1's first record: the list drops back to 2 rows and
        // the cursor is still on worker 2's record.
        db->exec(QStringLiteral("delete from accounts_dep.fatigue where id=%1").arg(idOf(1)));
        ASSERT_TRUE(Eventually([&] { return rows() == 2; }));
        EXPECT_EQ(Form25->fatigue.field("id").asInteger(), idOf(2));
    });
}

TEST_F(HouseholdLiveTest, TheEntryDialogSaysAtOnceWhatAnotherCopyDidToItsRecord)
{
    inHouseholdJournal(kTuesday, false, [&] {
        ASSERT_TRUE(Form25->fatigue.locate("id", idOf(1)));
        changing([&] {
            QLabel* note = Form24->findChild<QLabel*>("LabelNote");
            ASSERT_NE(note, nullptr);
            EXPECT_TRUE(note->isHidden());
            // Another connection changes the hours of the record being edited: a note appears,
            // while Edit6 keeps the 4 the dialog was opened with.
            db->exec(QStringLiteral("update accounts_dep.fatigue set cnt=6 where id=%1").arg(idOf(1)));
            ASSERT_TRUE(Eventually([&] { return note->isVisible(); })) << "the change is not said";
            EXPECT_EQ(note->text(), "Позиция изменена другим пользователем: при записи окно покажет её новые данные.");
            EXPECT_EQ(Form24->Edit6->text(), "4") << "what the dialog shows stays until the user decides";

            // Closing March adds a second line to the note and disables Button1.
            db->exec("insert into accounts_dep.closed_month(year, month, reason) values (2024, 3, 'зарплата выплачена')");
            ASSERT_TRUE(Eventually([&] { return !Form24->Button1->isEnabled(); })) << "the closed month is not shown";
            EXPECT_EQ(note->text(), "Позиция изменена другим пользователем: при записи окно покажет её новые данные.\n"
                                    "Месяц Март 2024 закрыт (зарплата выплачена): записи этого месяца изменять нельзя.");
            // Reopening the month enables Button1 again.
            db->exec("delete from accounts_dep.closed_month");
            ASSERT_TRUE(Eventually([&] { return Form24->Button1->isEnabled(); })) << "the reopened month is not shown";

            // Deleting the record replaces the whole note with the deletion message.
            db->exec(QStringLiteral("delete from accounts_dep.fatigue where id=%1").arg(idOf(1)));
            ASSERT_TRUE(Eventually([&] { return note->text().startsWith("Позиция удалена"); }));
            EXPECT_EQ(note->text(), "Позиция удалена другим пользователем: записать её нельзя.");
            // Button6 closes the dialog, since the record can no longer be written.
            Form24->Button6->click();
        });
    });
}

}  // namespace
