/*
 * Drives the household works journal (Form25) and its entry dialog (Form24) through their widgets,
 * over the fixture's workshop, with records written straight into the table by addHousehold. Most
 * tests run their checks inside inHouseholdJournal, which sets the "Выходной" box, shows the
 * journal for a date, runs the step and closes it with Button8. The journal is opened once from
 * Form1, to check the date and box it arrives with. The list is checked for its columns, values
 * and order. Changing the date is checked for how it sets the box and reloads the list. Delete and
 * change are checked for their question and for which row the cursor lands on.
 */
#include "HouseholdFixture.h"
#include "app/Unit23.h"
#include "journal/Unit1.h"
#include "platform/ui/ControlColor.h"

#include <QHeaderView>
#include <QTest>

// The household works journal: how it opens, its list, the day and its "Выходной" box, delete.

TEST_F(HouseholdTest, TheShiftJournalOpensItOnItsDayAndLeavesTheDayOffBoxAlone)
{
    // Two records on different days by different workers: only the Saturday one, worker 1, may
    // appear once the journal opens on Saturday.
    addHousehold(kSaturday, 1, kHouseholdWorks, 5, 4);
    addHousehold(kTuesday, 2, kHouseholdWorks, 5, 2);
    // Both passes set the box before opening, so the journal is shown to keep it as it was,
    // checked or not, rather than derive it from the date.
    for (const bool dayOff : {false, true}) {
        SCOPED_TRACE(dayOff);
        Form25->CBox1->setChecked(dayOff);
        // The expectations nest: Form25's is registered only while Form1 is showing, so it can be
        // met only by a press inside Form1.
        modal->expect(Form1, [&] {
            Form1->DateT->setDate(kSaturday);
            modal->expect(Form25, [&] {
                EXPECT_EQ(Form25->DTPcker1->date(), kSaturday);
                EXPECT_EQ(Form25->CBox1->isChecked(), dayOff);
                EXPECT_EQ(Form25->fatigue.recordCount(), 1);
                EXPECT_EQ(Form25->fatigue.field("id_p").asInteger(), 1);
                Form25->Button8->click();
            });
            // Unless these presses show Form25 and let Form1 return, the expectations stay pending
            // and the check after the loop fails.
            Form1->Button5->click();
            Form1->Button4->click();
        });
        // Filling Form23 and pressing its Button1 is what brings up Form1 and so runs the nested
        // steps.
        Form23->Edit1->setText("6283");
        Form23->Button1->click();
    }
    // No expectation from either pass was left unmet.
    EXPECT_EQ(modal->pending(), 0);
}

TEST_F(HouseholdTest, TheListShowsTheDaysRecordsWithTheirMoneyAndMarks)
{
    // Three hours at 240 with both marks: the list must show 3 × 240 = 720 and "+" in both mark
    // columns.
    addHousehold(kTuesday, 2, kHouseholdWorks, 6, 3, true, true, "240");
    // 8 × 12.35 = 98.8, which the grid shows with a comma as "98,8".
    addHousehold(kTuesday, 1, kAveragePiecework, 5, 8, false, false, "12.35");
    // The next day's record keeps the row count at 2.
    addHousehold(kTuesday.addDays(1), 1, kHouseholdWorks, 5, 1);  // another day
    inHouseholdJournal(kTuesday, false, [&] {
        EXPECT_EQ(Form25->caption(), QString::fromUtf8("Хоз. работы (25)"));
        ui::DbGrid* grid = Form25->DBGrid1;
        ASSERT_EQ(grid->model().rowCount(), 2);
        const char* titles[] = {"ФИО", "Номенклатура", "Работа", "Цена", "Кол-во", "Итого", "Вых.", "Ноч."};
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(grid->model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                      QString::fromUtf8(titles[c]));
        EXPECT_EQ(grid->columnWidth(0), 300);
        EXPECT_EQ(grid->columnWidth(1), 267);
        EXPECT_EQ(grid->columnWidth(2), 156);
        // Sorted by name.
        EXPECT_EQ(shownCell(0, "fio"), QString::fromUtf8("Белов Д.С."));
        EXPECT_EQ(shownCell(0, "s_caption"), QString::fromUtf8("Кронштейны"));
        EXPECT_EQ(shownCell(0, "vid"), QString::fromUtf8("Ср. сдельная"));
        EXPECT_EQ(shownCell(0, "price"), "12,35");
        EXPECT_EQ(shownCell(0, "cnt"), "8");
        EXPECT_EQ(shownCell(0, "summ"), "98,8");
        EXPECT_EQ(shownCell(0, "s_holiday"), "");
        EXPECT_EQ(shownCell(0, "s_night"), "");
        EXPECT_EQ(shownCell(1, "fio"), QString::fromUtf8("Жуков Р.Г."));
        EXPECT_EQ(shownCell(1, "vid"), QString::fromUtf8("Хоз. работы"));
        EXPECT_EQ(shownCell(1, "summ"), "720");
        EXPECT_EQ(shownCell(1, "s_holiday"), "+");
        EXPECT_EQ(shownCell(1, "s_night"), "+");
        // The cursor starts on the first row; positions are counted from 1.
        EXPECT_EQ(Form25->fatigue.recNo(), 1);
    });
}

TEST_F(HouseholdTest, ADayChangeSetsTheDayOffBoxAndReloads)
{
    addHousehold(kSunday, 1, kHouseholdWorks, 5, 4);
    // Opening on a weekday with the box checked does not clear it, and the checked box is drawn
    // red and bold.
    inHouseholdJournal(kTuesday, true, [&] {
        // Opened on a weekday with the box checked: it stays so.
        EXPECT_TRUE(Form25->CBox1->isChecked());
        EXPECT_EQ(ui::controlColor(Form25->CBox1), QColor(255, 0, 0));
        EXPECT_TRUE(Form25->CBox1->font().bold());
        // The only record is on Sunday, so Tuesday's list is empty.
        EXPECT_EQ(Form25->fatigue.recordCount(), 0);

        struct Case {
            QDate day;
            bool dayOff;
            int rows;
        };
        // Saturday and Sunday check the box and weekdays clear it. Each change reloads the list,
        // so only Sunday shows its one record.
        const Case cases[] = {
            {kSunday, true, 1}, {kTuesday, false, 0}, {kSaturday, true, 0}, {kTuesday.addDays(1), false, 0}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.day.toString().toStdString());
            Form25->DTPcker1->setDate(c.day);
            EXPECT_EQ(Form25->CBox1->isChecked(), c.dayOff);
            EXPECT_EQ(Form25->CBox1->font().bold(), c.dayOff);
            // An unchecked box goes back to the plain button face colour.
            EXPECT_EQ(ui::controlColor(Form25->CBox1), c.dayOff ? QColor(255, 0, 0) : ui::buttonFaceColor());
            EXPECT_EQ(Form25->fatigue.recordCount(), c.rows);
        }
        // Checked by hand on a weekday.
        Form25->CBox1->setChecked(true);
        EXPECT_EQ(ui::controlColor(Form25->CBox1), QColor(255, 0, 0));
    });
    // Neither opening nor any date change asks or tells the user anything.
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(HouseholdTest, DeleteAsksFirstAndDoesNothingOnAnEmptyList)
{
    const int id = addHousehold(kTuesday, 1, kHouseholdWorks, 5, 4);
    // The record is on Tuesday while the journal opens on Wednesday, so the first press meets an
    // empty list.
    inHouseholdJournal(kTuesday.addDays(1), false, [&] {
        Form25->Button7->click();  // empty: no question
        EXPECT_EQ(messages->count(), 0);
        Form25->DTPcker1->setDate(kTuesday);
        // The answer is queued before the press that asks the question.
        messages->answerNo();
        Form25->Button7->click();
        ASSERT_EQ(messages->count(), 1);
        EXPECT_EQ(messages->last().text, QString::fromUtf8("Удалить позицию из списка?"));
        EXPECT_EQ(messages->last().caption, QString::fromUtf8("Удаление"));
        EXPECT_EQ(messages->last().icon, ui::Icon::Question);
        EXPECT_EQ(messages->last().buttons, ui::Buttons::YesNo);
        // Answering No leaves the record in the table.
        EXPECT_EQ(records(), 1);
        deleteRecord(id);
        EXPECT_EQ(Form25->fatigue.recordCount(), 0);
    });
    // Checked after the journal has closed, the row is gone from the table itself, not only from
    // the list.
    EXPECT_EQ(records(), 0);
}

TEST_F(HouseholdTest, DeleteKeepsThePlaceInTheList)
{
    addHousehold(kTuesday, 1, kHouseholdWorks, 5, 1);
    const int second = addHousehold(kTuesday, 1, kHouseholdWorks, 5, 2);
    const int third = addHousehold(kTuesday, 1, kHouseholdWorks, 5, 3);
    inHouseholdJournal(kTuesday, false, [&] {
        // After deleting the middle of three rows the cursor stays at position 2, which now holds
        // the third record.
        deleteRecord(second);
        EXPECT_EQ(Form25->fatigue.recNo(), 2);
        EXPECT_EQ(Form25->fatigue.field("id").asInteger(), third);
        deleteRecord(third);  // the last row: the one before it
        // Deleting the second of the two remaining rows puts the cursor on row 1.
        EXPECT_EQ(Form25->fatigue.recNo(), 1);
    });
}

TEST_F(HouseholdTest, ChangeAndDoubleClickOpenTheRecordAndTheListKeepsItsRow)
{
    addHousehold(kTuesday, 1, kHouseholdWorks, 5, 1);
    // Worker 2, group 6, average piecework, 7 hours at night: each of these is checked in the
    // change dialog.
    const int second = addHousehold(kTuesday, 2, kAveragePiecework, 6, 7, true);
    inHouseholdJournal(kTuesday.addDays(1), false, [&] {
        Form25->Button6->click();  // an empty list has no record to change: no dialog
        Form25->DTPcker1->setDate(kTuesday);
        // The cursor is put on the second record so the change opens that one and not the first.
        ASSERT_TRUE(Form25->fatigue.locate("id", second));
        changing([&] {
            // ChangeTag puts the dialog in change mode, with its boxes filled from the current
            // record.
            EXPECT_EQ(Form24->Tag, TForm24::ChangeTag);
            EXPECT_EQ(Form24->Edit1->text(), QString::fromUtf8("Жуков Р.Г."));
            EXPECT_EQ(Form24->Edit2->text(), QString::fromUtf8("Оси"));
            EXPECT_EQ(Form24->Edit6->text(), "7");
            EXPECT_EQ(Form24->WorkerId, 2);
            EXPECT_EQ(Form24->GroupId, 6);
            EXPECT_EQ(Form24->cb_type_work->keyValue().toInt(), kAveragePiecework);
            EXPECT_TRUE(Form24->CBox1->isChecked());
            EXPECT_FALSE(Form24->CBox1->isEnabled());  // the night flag of a record stays
            // Cancelling writes nothing; inDialog also checks that the dialog's type_work dataset
            // is no longer active.
            cancel();
        });
        // After the dialog closes, the list is still on the row that was changed.
        EXPECT_EQ(Form25->fatigue.recNo(), 2);
        // A double click on the first row changes that one.
        bool shown = false;
        modal->expect(Form24, [&] {
            shown = true;
            EXPECT_EQ(Form24->Edit1->text(), QString::fromUtf8("Белов Д.С."));
            EXPECT_FALSE(Form24->CBox1->isChecked());
            cancel();
        });
        // The double click lands at the centre of row 0's first cell. That moves the cursor there
        // before the dialog opens, and it stays on row 1 afterwards.
        const QModelIndex index = Form25->DBGrid1->model().index(0, 0);
        QTest::mouseDClick(Form25->DBGrid1->viewport(), Qt::LeftButton, {},
                           Form25->DBGrid1->visualRect(index).center());
        EXPECT_TRUE(shown);
        EXPECT_EQ(Form25->fatigue.recNo(), 1);
    });
}
