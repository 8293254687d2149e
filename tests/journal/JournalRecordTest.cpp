/*
 * Covers the journal's record actions on the shown list. A double-click toggles the acceptance
 * mark, and only for the login that allows it. Button3 asks a Yes/No question and deletes the
 * current record. The deletion also brings the worker's time-sheet cell for that shift and day up
 * to date, even when the list is stale, and leaves both untouched if the cell update fails. The
 * database is checked after the journal closes.
 */
#include "JournalFixture.h"

// Acceptance by double-click and deletion with the time-sheet cell kept in step.

TEST_F(JournalTest, TheSupervisorTogglesTheMarkAndTheRowKeepsItsPlace)
{
    struct Case {
        const char* mark;
        const char* toggled;
    };
    // "ok" and "да" count as accepted and toggle to "no"; any other mark toggles to "ok".
    const Case cases[] = {{"no", "ok"}, {"ok", "no"}, {"да", "no"}, {"x", "ok"}};
    inJournal("quelbir", [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.mark);
            // Cleared on each case so that exactly three fresh records are listed.
            db->exec("delete from accounts_dep.smena");
            // Inserted as workers 3, 1 and 2. The list sorts by name, which puts them in that same
            // order, so worker 1's record sits in row 1.
            addRecord(kTuesday, 1, 3, 10, 20, 1, "no");
            const int middle = addRecord(kTuesday, 1, 1, 10, 20, 1, c.mark);
            addRecord(kTuesday, 1, 2, 10, 20, 1, "no");
            pickDate(kTuesday);
            ASSERT_EQ(rowCount(), 3);
            doubleClickRow(1);
            EXPECT_EQ(db->scalar(QStringLiteral("select ok from accounts_dep.smena where id=%1").arg(middle)).toString(),
                      QString::fromUtf8(c.toggled));
            // After the toggle, the shift-one query is still shown and the same record is current:
            // recNo counts from 1, the grid row from 0.
            EXPECT_EQ(Form1->CurQuery, &DataModule6->Smena1);
            EXPECT_EQ(shown().recNo(), 2);
            EXPECT_EQ(Form1->DBGrid2->currentIndex().row(), 1);
            EXPECT_EQ(shown().field("id").asInteger(), middle);
            EXPECT_EQ(cell(1, "ok"), QString::fromUtf8(c.toggled));
            // The other records keep their marks.
            EXPECT_EQ(db->scalar("select count(*) from accounts_dep.smena where ok='no' and w_id<>1").toInt(), 2);
        }
    });
    // Toggling asks nothing and reports nothing.
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(JournalTest, OnlyTheSupervisorAcceptsByDoubleClick)
{
    const int id = addRecord(kTuesday, 1, 1, 10, 20, 1, "no");
    // Neither word may toggle, so the mark must stay "no" after the double-click.
    for (const char* word : {"53726148", "vormi"}) {
        SCOPED_TRACE(word);
        inJournal(word, [&] {
            pickDate(kTuesday);
            doubleClickRow(0);
            EXPECT_EQ(db->scalar(QStringLiteral("select ok from accounts_dep.smena where id=%1").arg(id)).toString(), "no");
        });
    }
}

TEST_F(JournalTest, AnEmptyListHasNothingToDeleteOrAccept)
{
    inJournal("quelbir", [&] {
        pickDate(kTuesday);
        // The handlers are called directly, which gets past the disabled button, and both must do
        // nothing on an empty list.
        Form1->Button3Click();  // the supervisor's button is disabled; the handler itself stops
        Form1->DBGrid2DblClick();
        EXPECT_EQ(rowCount(), 0);
    });
    inJournal("6283", [&] {
        pickDate(kTuesday);
        Form1->Button3->click();
    });
    EXPECT_EQ(messages->count(), 0);  // no question was asked
}

TEST_F(JournalTest, NoToTheDeleteQuestionDeletesNothing)
{
    addRecord(kTuesday, 1, 1, 10, 20, 5);
    addRecord(kTuesday, 1, 2, 10, 20, 3);
    // Worker 2's day-5 cell holds the 3 hours of his record.
    db->exec("insert into accounts_dep.h_tabel(w_id, month, year, smena, d5) values (2, 3, 2024, 1, 3)");
    inJournal("6283", [&] {
        pickDate(kTuesday);
        selectRow(1);
        messages->answerNo();
        Form1->Button3->click();
        ASSERT_EQ(messages->count(), 1);
        EXPECT_EQ(messages->last().text, QString::fromUtf8("Удалить позицию из списка?"));
        EXPECT_EQ(messages->last().caption, QString::fromUtf8("Удаление"));
        EXPECT_EQ(messages->last().icon, ui::Icon::Question);
        EXPECT_EQ(messages->last().buttons, ui::Buttons::YesNo);
        EXPECT_EQ(rowCount(), 2);
        // Row 1 was selected, yet the first record is current again, which shows the list was read
        // anew even after No.
        EXPECT_EQ(shown().recNo(), 1);  // the list was reloaded
    });
    EXPECT_EQ(db->scalar("select count(*) from accounts_dep.smena").toInt(), 2);
    EXPECT_EQ(dayCell(2, 1, 5).toInt(), 3);
}

TEST_F(JournalTest, DeletingOneOfTwoRecordsLeavesTheHoursOfTheOther)
{
    const int first = addRecord(kTuesday, 1, 1, 10, 20, 5);
    addRecord(kTuesday, 1, 1, 11, 21, 3);
    addRecord(kTuesday, 2, 1, 10, 20, 4);  // another shift: another row of the sheet
    db->exec("insert into accounts_dep.h_tabel(w_id, month, year, smena, d4, d5) values (1, 3, 2024, 1, 7, 8), "
             "(1, 3, 2024, 2, NULL, 4)");
    inJournal("6283", [&] {
        pickDate(kTuesday);
        // Same worker in both records, so the product decides the order, and the 5-hour record is
        // current.
        ASSERT_EQ(shown().field("id").asInteger(), first);  // КР-101 comes first
        messages->answerYes();
        Form1->Button3->click();
        EXPECT_EQ(rowCount(), 1);
    });
    EXPECT_EQ(db->scalar(QStringLiteral("select count(*) from accounts_dep.smena where id=%1").arg(first)).toInt(), 0);
    // The cell drops to 3, the hours left on that shift and day. The 4th and the shift-2 row are
    // not touched.
    EXPECT_EQ(dayCell(1, 1, 5).toInt(), 3);
    EXPECT_EQ(dayCell(1, 1, 4).toInt(), 7);
    EXPECT_EQ(dayCell(1, 2, 5).toInt(), 4);
}

TEST_F(JournalTest, DeletingTheLastRecordEmptiesTheDayCell)
{
    addRecord(kTuesday, 3, 2, 10, 20, 8);
    db->exec("insert into accounts_dep.h_tabel(w_id, month, year, smena, d4, d5) values (2, 3, 2024, 3, 6, 8)");
    inJournal("6283", [&] {
        pickDate(kTuesday);
        // Shows shift 3's list, where the only record is.
        Form1->RadioButton3->setChecked(true);
        messages->answerYes();
        Form1->Button3->click();
        EXPECT_EQ(rowCount(), 0);
    });
    EXPECT_EQ(db->scalar("select count(*) from accounts_dep.smena").toInt(), 0);
    // With no record left the cell becomes NULL rather than 0. The other day keeps 6, and the
    // sheet row itself stays (the count is 1).
    EXPECT_TRUE(dayCell(2, 3, 5).isNull());
    EXPECT_EQ(dayCell(2, 3, 4).toInt(), 6);
    EXPECT_EQ(db->scalar("select count(*) from accounts_dep.h_tabel").toInt(), 1);
}

TEST_F(JournalTest, TheCellBroughtUpToDateIsTheDeletedRecordsOwn)
{
    addRecord(kTuesday, 1, 1, 10, 20, 5);
    addRecord(kTuesday, 1, 1, 11, 21, 3);
    db->exec("insert into accounts_dep.h_tabel(w_id, month, year, smena, d5, d6) values (1, 3, 2024, 1, 8, 2)");
    inJournal("6283", [&] {
        pickDate(kTuesday);
        // A new date typed into the picker but not yet chosen: the list is still the 5th.
        Form1->DateT->setDate(kTuesday.addDays(1));
        messages->answerYes();
        Form1->Button3->click();
    });
    EXPECT_EQ(dayCell(1, 1, 5).toInt(), 3);
    EXPECT_EQ(dayCell(1, 1, 6).toInt(), 2);
}

TEST_F(JournalTest, AFailedCellUpdateKeepsTheRecord)
{
    const int id = addRecord(kTuesday, 1, 1, 10, 20, 5);
    db->exec("insert into accounts_dep.h_tabel(w_id, month, year, smena, d5) values (1, 3, 2024, 1, 5)");
    // The sheet refuses an empty cell for that day.
    db->exec("alter table accounts_dep.h_tabel add constraint day_kept check (d5 is not null)");
    inJournal("6283", [&] {
        pickDate(kTuesday);
        messages->answerYes();
        Form1->Button3->click();
        ASSERT_EQ(messages->count(), 2);  // the question, then the database's refusal
        EXPECT_EQ(messages->last().caption, QString::fromUtf8("Ошибка"));
        EXPECT_TRUE(messages->last().text.contains("day_kept")) << messages->last().text.toStdString();
        // No transaction is left open. The record still exists and the cell still holds 5, so
        // neither change was kept.
        EXPECT_FALSE(DataModule6->ADO_DB.inTransaction());
    });
    EXPECT_EQ(db->scalar(QStringLiteral("select count(*) from accounts_dep.smena where id=%1").arg(id)).toInt(), 1);
    EXPECT_EQ(dayCell(1, 1, 5).toInt(), 5);
}

TEST_F(JournalTest, ReloadShowsWhatOtherCopiesWrote)
{
    addRecord(kTuesday, 1, 1, 10, 20, 5);
    inJournal("6283", [&] {
        pickDate(kTuesday);
        EXPECT_EQ(rowCount(), 1);
        addRecord(kTuesday, 1, 2, 10, 20, 5);
        // A shift-4 record proves that Button8 reloads every shift list, not only the one shown,
        // and keeps the date.
        addRecord(kTuesday, 4, 2, 10, 20, 1);
        Form1->Button8->click();
        EXPECT_EQ(rowCount(), 2);
        EXPECT_EQ(DataModule6->Smena4.recordCount(), 1);
        EXPECT_EQ(Form1->DateT->date(), kTuesday);
    });
}

TEST_F(JournalTest, DeletingFromAStaleListBringsUpToDateTheCellTheRecordStandsInNow)
{
    struct Case {
        const char* name;
        int worker;
        int shift;
        int day;
    };
    // Each case moves the record along just one of worker, shift or day.
    const Case cases[] = {
        {"moved to another worker", 2, 1, 5},
        {"moved to another shift", 1, 2, 5},
        {"moved to another day", 1, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied so that each case starts from one record and one cell.
        db->exec("delete from accounts_dep.smena; delete from accounts_dep.h_tabel");
        const int id = addRecord(kTuesday, 1, 1, 10, 20, 5);
        db->exec("insert into accounts_dep.h_tabel(w_id, month, year, smena, d5) values (1, 3, 2024, 1, 5)");
        inJournal("6283", [&] {
            pickDate(kTuesday);
            ASSERT_EQ(rowCount(), 1);
            // Another copy moves the record, its cells kept in step, while this list shows it.
            db->exec(QStringLiteral("update accounts_dep.smena set w_id=%1, smena=%2, data='%3.03.2024' where id=%4")
                         .arg(c.worker)
                         .arg(c.shift)
                         .arg(c.day)
                         .arg(id));
            // The other copy clears the old cell and puts the 5 hours into the cell where the
            // record now stands. The upsert matches an existing sheet row on year, month, worker
            // and shift.
            db->exec("update accounts_dep.h_tabel set d5=NULL");
            db->exec(QStringLiteral("insert into accounts_dep.h_tabel(w_id, month, year, smena, d%1) values (%2, 3, 2024, %3, "
                                    "5) on conflict (year, month, w_id, smena) where smena > 0 do update set d%1=5")
                         .arg(c.day)
                         .arg(c.worker)
                         .arg(c.shift));
            messages->answerYes();
            // Deletes from the list read before the move.
            Form1->Button3->click();
            EXPECT_EQ(rowCount(), 0);
        });
        EXPECT_EQ(messages->count(), 1);  // the question only
        messages->clear();
        EXPECT_EQ(db->scalar("select count(*) from accounts_dep.smena").toInt(), 0);
        // No cell keeps the hours of the record that is gone.
        EXPECT_EQ(db->scalar("select count(*) from accounts_dep.h_tabel where d5 is not null or d6 is not null").toInt(), 0);
    }
}

TEST_F(JournalTest, DeletingARecordAnotherCopyDeletedFirstIsNoError)
{
    const int id = addRecord(kTuesday, 1, 1, 10, 20, 5);
    inJournal("6283", [&] {
        pickDate(kTuesday);
        // The record vanishes between listing and deleting.
        db->exec(QStringLiteral("delete from accounts_dep.smena where id=%1").arg(id));
        messages->answerYes();
        Form1->Button3->click();
        EXPECT_EQ(rowCount(), 0);
    });
    EXPECT_EQ(messages->count(), 1);  // the question only
    // No sheet row is created for a record that was already gone.
    EXPECT_EQ(db->scalar("select count(*) from accounts_dep.h_tabel").toInt(), 0);
}
