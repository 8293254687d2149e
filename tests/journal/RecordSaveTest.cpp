/*
 * Tests of saving a record through the Form11 dialog in the clerk's journal. Each test seeds rows
 * with addPriced (date, shift, worker, item, operation, hours, then an optional colour) or raw
 * SQL. It drives the dialog inside adding, changing or copying with fill, chooseWorker,
 * chooseOperation and save. It then reads accounts_dep.smena back through records and recordValue,
 * and the time sheet accounts_dep.h_tabel through cellOf and sheetRows. Program messages collect
 * in messages, which table-driven loops clear per case.
 */
#include "RecordFixture.h"

#include <QLocale>

// Saving a record: completeness, bad numbers, duplicates, the row written, the journal refreshed
// and the worker's day cell.

TEST_F(RecordDialogTest, AddWritesTheRecordRefreshesTheJournalAndSetsTheDayCell)
{
    // H_Tabel_2 is opened here on today's month, year and a one-day range, so the check after the
    // save shows that saving closes it.
    inClerksJournal([&] {
        DataModule6->H_Tabel_2.param("mnth").setInteger(today.month());
        DataModule6->H_Tabel_2.param("yea").setInteger(today.year());
        DataModule6->H_Tabel_2.param("date1").setDate(today);
        DataModule6->H_Tabel_2.param("date2").setDate(today.addDays(1));
        DataModule6->H_Tabel_2.open();
        workingDay();
        adding([&] {
            // The expected row below reads these back as w_id 2, o_id 20, kol_vo 3, brak 1 and
            // time 8.
            fill(2, 20, 3, 1, 8);
            EXPECT_TRUE(save());
            // The journal's list shows it at once.
            EXPECT_EQ(DataModule6->Smena1.recordCount(), 1);
            EXPECT_FALSE(DataModule6->H_Tabel_2.active());
            // After a successful add all nine edit boxes are emptied; the object name in the
            // failure output tells which box kept text.
            for (QLineEdit* box : {Form11->Edit1, Form11->Edit2, Form11->Edit3, Form11->Edit4, Form11->Edit5, Form11->Edit6,
                                   Form11->Edit7, Form11->Edit8, Form11->Edit9})
                EXPECT_EQ(box->text(), "") << box->objectName().toStdString();
        });
        EXPECT_EQ(rowCount(), 1);
        EXPECT_EQ(cell(0, "fio"), QString::fromUtf8("Жуков Р.Г."));
    });
    ASSERT_EQ(records(), 1);
    // Columns are compared by position, so this select list and the expected list must stay in the
    // same order.
    const QVariantList row = db->rows("select w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time, vvod, ok, prize, "
                                      "id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use from accounts_dep.smena")
                                 .first();
    // i_id 10 and cena 10.5 are never typed; they follow from operation 20. vvod is today at
    // midnight, ok starts as "no", and the unused key columns hold 0.
    const QVariantList expected{2, 10, 20, 10.5, 3, 1, today, 1, 0, 8, QDateTime(today, QTime(0, 0)), "no", 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(row.size(), expected.size());
    for (int i = 0; i < row.size(); ++i)
        EXPECT_EQ(db::compareValues(row[i], expected[i]), 0) << i << ": " << row[i].toString().toStdString();
    // The 8 hours land in the one h_tabel row of worker 2, shift 1, for today's month.
    EXPECT_EQ(cellOf(2, 1, today).toInt(), 8);
    EXPECT_EQ(sheetRows(2, 1, today), 1);
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(RecordDialogTest, EditUpdatesTheRecordAndKeepsItsMark)
{
    const int id = addPriced(today, 1, 1, 10, 20, 6);
    // The record is marked ok and given an old vvod, so the edit can be seen keeping the mark
    // while re-dating vvod.
    db->exec(QStringLiteral("update accounts_dep.smena set ok='ok', vvod='01.01.2020' where id=%1").arg(id));
    inClerksJournal([&] {
        workingDay();
        changing([&] {
            Form11->Edit3->setText("12");
            Form11->Edit4->setText("2");
            Form11->Edit6->setText("7");
            // Changing the operation also changes the price: cena becomes 8 while i_id stays 10.
            chooseOperation(22);
            EXPECT_TRUE(save());
        });
    });
    ASSERT_EQ(records(), 1);
    EXPECT_EQ(recordValue(id, "o_id").toInt(), 22);
    EXPECT_EQ(recordValue(id, "i_id").toInt(), 10);
    EXPECT_EQ(recordValue(id, "cena").toDouble(), 8);
    EXPECT_EQ(recordValue(id, "kol_vo").toInt(), 12);
    EXPECT_EQ(recordValue(id, "brak").toInt(), 2);
    EXPECT_EQ(recordValue(id, "time").toInt(), 7);
    EXPECT_EQ(recordValue(id, "ok").toString(), "ok");
    EXPECT_EQ(recordValue(id, "vvod").toDate(), today);
    // The cell is replaced by the new 7 hours, not increased from the old 6.
    EXPECT_EQ(cellOf(1, 1, today).toInt(), 7);
}

TEST_F(RecordDialogTest, IncompleteInputIsRefusedInOrder)
{
    struct Case {
        const char* what;
        int worker;       // 0: none chosen
        int operation;    // 0: none chosen
        const char* quantity;
        const char* rejects;
        const char* colour;
        const char* hours;
        bool refused;
        // The value expected in the color column after a successful save.
        int colourWritten;
    };
    // Each refused case leaves out one field. Operations 23 and 24 need a colour, but 20 and 21 do
    // not.
    const Case cases[] = {
        {"no worker", 0, 20, "3", "0", "", "8", true, 0},
        {"no operation", 1, 0, "3", "0", "", "8", true, 0},
        {"no quantity", 1, 20, "", "0", "", "8", true, 0},
        {"no rejects", 1, 20, "3", "", "", "8", true, 0},
        {"paint without colour", 1, 23, "3", "0", "", "8", true, 0},
        {"paint in capitals without colour", 1, 24, "3", "0", "", "8", true, 0},
        {"no hours", 1, 20, "3", "0", "", "", true, 0},
        {"paint with colour", 1, 23, "3", "0", "15", "8", false, 15},
        {"paint in capitals with colour", 1, 24, "3", "0", "4", "8", false, 4},
        {"not paint", 1, 21, "3", "0", "", "8", false, 0},
    };
    inClerksJournal([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Cleared per case so that the count checks see only this case's messages.
            messages->clear();
            // Taken per case because accepted cases add records that persist across iterations.
            const int before = records();
            adding([&] {
                if (c.worker)
                    chooseWorker(c.worker);
                if (c.operation)
                    chooseOperation(c.operation);
                Form11->Edit3->setText(c.quantity);
                Form11->Edit4->setText(c.rejects);
                Form11->Edit6->setText(c.hours);
                // The colour is typed only into an enabled box; a disabled box must be empty.
                if (Form11->Edit5->isEnabled())
                    Form11->Edit5->setText(c.colour);
                else
                    EXPECT_EQ(Form11->Edit5->text(), "");
                EXPECT_EQ(save(), !c.refused);
                if (c.refused) {
                    ASSERT_EQ(messages->count(), 1);
                    EXPECT_EQ(messages->last().text, QString::fromUtf8("Все поля должны быть заполнены!"));
                    EXPECT_EQ(messages->last().caption, QString::fromUtf8("Ошибка"));
                    EXPECT_EQ(messages->last().icon, ui::Icon::Error);
                    // A refusal leaves the dialog open with what was typed; cancel then closes it
                    // so adding can return.
                    EXPECT_EQ(Form11->Edit3->text(), c.quantity);  // the dialog keeps its contents
                    cancel();
                }
            });
            EXPECT_EQ(records(), before + (c.refused ? 0 : 1));
            if (!c.refused) {
                EXPECT_EQ(messages->count(), 0);
                // The color column holds the typed colour for paint operations and 0 for the
                // others.
                EXPECT_EQ(recordValue(lastRecord(), "color").toInt(), c.colourWritten);
            }
        }
    });
}

TEST_F(RecordDialogTest, NumbersTheRecordCannotHoldAreRefused)
{
    struct Case {
        const char* what;
        const char* quantity;
        const char* rejects;
        const char* hours;
        const char* colour;  // for the paint operation
        const char* message;
    };
    // Each limit is tried one past its maximum: brak is a smallint (32767) and the others are
    // integers (2147483647). Quantity 40000 keeps the rejects below it, so the smallint check is
    // the one that fires. The last case saves every maximum.
    const Case cases[] = {
        {"rejects above the quantity", "3", "4", "8", "1", "Брак не может быть больше количества!"},
        {"rejects beyond a smallint", "40000", "32768", "8", "1", "В поле \"Брак\" должно быть целое число не больше 32767."},
        {"quantity beyond an integer", "2147483648", "0", "8", "1",
         "В поле \"Кол-во\" должно быть целое число не больше 2147483647."},
        {"hours beyond an integer", "3", "0", "99999999999999999999999", "1",
         "В поле \"Время\" должно быть целое число не больше 2147483647."},
        {"colour beyond an integer", "3", "0", "8", "2147483648",
         "В поле \"Цвет\" должно быть целое число не больше 2147483647."},
        {"the largest numbers", "2147483647", "32767", "2147483647", "2147483647", nullptr},
    };
    inClerksJournal([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            messages->clear();
            adding([&] {
                // Operation 23 enables the colour box; the case values then overwrite what fill
                // typed.
                fill(1, 23, 0, 0, 0);
                Form11->Edit3->setText(c.quantity);
                Form11->Edit4->setText(c.rejects);
                Form11->Edit6->setText(c.hours);
                Form11->Edit5->setText(c.colour);
                EXPECT_EQ(save(), c.message == nullptr);
                if (c.message) {
                    ASSERT_EQ(messages->count(), 1);
                    EXPECT_EQ(messages->last().text, QString::fromUtf8(c.message));
                    EXPECT_EQ(messages->last().caption, QString::fromUtf8("Ошибка"));
                    cancel();
                }
            });
            // Only the final case saves, so both smena and h_tabel stay empty until it and then
            // hold one row.
            EXPECT_EQ(records(), c.message ? 0 : 1);
            EXPECT_EQ(db->scalar("select count(*) from accounts_dep.h_tabel").toInt(), c.message ? 0 : 1);
        }
    });
    EXPECT_EQ(recordValue(lastRecord(), "kol_vo").toLongLong(), 2147483647);
    EXPECT_EQ(recordValue(lastRecord(), "brak").toInt(), 32767);
}

TEST_F(RecordDialogTest, DuplicatesAreRecordsOfTheSameWorkerOperationDateShiftAndColour)
{
    // The paint record carries colour 5; the journal opens on it.
    const int paint = addPriced(today, 1, 1, 11, 23, 4, 5);
    const int cut = addPriced(today, 1, 2, 10, 20, 6);
    const QString duplicate = QString::fromUtf8("Позиция с такими параметрами уже заведена!");
    inClerksJournal([&] {
        ASSERT_EQ(shown().field("id").asInteger(), paint);
        // A copy that differs only in colour is a new record.
        copying([&] {
            Form11->Edit5->setText("6");
            EXPECT_TRUE(save());
        });
        EXPECT_EQ(records("o_id=23"), 2);
        // A copy left as it is is refused; the dialog stays open.
        selectRow(2);
        ASSERT_EQ(shown().field("id").asInteger(), cut);
        copying([&] {
            EXPECT_FALSE(save());
            ASSERT_EQ(messages->count(), 1);
            EXPECT_EQ(messages->last().text, duplicate);
            EXPECT_EQ(messages->last().caption, QString::fromUtf8("Ошибка"));
            // Another date makes it a new record.
            Form11->DTimeP->setDate(today.addDays(-1));
            EXPECT_TRUE(save());
        });
        EXPECT_EQ(records("o_id=20"), 2);
        // An edit that changes nothing is no duplicate of itself.
        selectRow(0);
        ASSERT_EQ(shown().field("id").asInteger(), paint);
        // An unchanged edit must not count its own row as a duplicate.
        changing([&] { EXPECT_TRUE(save()); });
        // An edit into the key of another record is.
        changing([&] {
            // Colour 6 now matches the copy made above, so the edit is refused and the paint
            // record keeps colour 5.
            Form11->Edit5->setText("6");
            EXPECT_FALSE(save());
            cancel();
        });
    });
    EXPECT_EQ(messages->texts(), (QStringList{duplicate, duplicate}));
    // Two seeded records plus two accepted copies.
    EXPECT_EQ(records(), 4);
    EXPECT_EQ(recordValue(paint, "color").toInt(), 5);
}

TEST_F(RecordDialogTest, TheDayCellHoldsAllTheWorkersHoursOfThatDateAndShift)
{
    addPriced(kTuesday, 1, 1, 11, 21, 3);
    addPriced(kTuesday, 2, 1, 11, 21, 9);  // another shift
    addPriced(kTuesday.addDays(1), 1, 1, 11, 21, 2);  // another day
    // The existing March row holds d5, kTuesday's cell, and d6, the next day's.
    db->exec("insert into accounts_dep.h_tabel(w_id, month, year, smena, d5, d6) values (1, 3, 2024, 1, 3, 2)");
    inClerksJournal([&] {
        pickDate(kTuesday);
        adding([&] {
            fill(1, 20, 3, 0, 5);
            EXPECT_TRUE(save());
        });
    });
    // The cell is rebuilt from the worker's shift-1 records of that date: 3 seeded + 5 saved = 8.
    // The shift-2 record's 9 hours stay out.
    EXPECT_EQ(cellOf(1, 1, kTuesday).toInt(), 8);
    EXPECT_EQ(cellOf(1, 1, kTuesday.addDays(1)).toInt(), 2);
    EXPECT_EQ(sheetRows(1, 1, kTuesday), 1);
    // An invalid value means no row exists, unlike a null cell in an existing row.
    EXPECT_FALSE(cellOf(1, 2, kTuesday).isValid());  // no row written for the other shift
}

TEST_F(RecordDialogTest, AnEditThatMovesTheRecordEmptiesOrReducesTheCellItLeft)
{
    struct Case {
        const char* what;
        int toWorker;
        QDate toDate;
        bool otherRecordStays;  // the old worker keeps a 3-hour record on the old day
        QVariant oldCell;       // null: emptied
    };
    // Moving the record away empties the old cell (null) or leaves only the 3 hours of the other
    // record. Staying put gives 3 + 6 = 9.
    const Case cases[] = {
        {"to another worker", 2, kTuesday, false, QVariant()},
        {"to another worker, another record stays", 2, kTuesday, true, 3},
        {"to another date", 1, kTuesday.addDays(1), false, QVariant()},
        {"to another month", 1, QDate(2024, 4, 2), true, 3},
        {"nowhere (hours only)", 1, kTuesday, true, 3 + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database, so each starts from empty tables.
        db->exec("delete from accounts_dep.smena; delete from accounts_dep.h_tabel");
        const int id = addPriced(kTuesday, 1, 1, 10, 20, 8);
        if (c.otherRecordStays)
            addPriced(kTuesday, 1, 1, 11, 21, 3);
        // d4 = 1 is the previous day's cell; d5 holds the day's sum, 8 + 3 = 11 or just 8.
        db->exec(QStringLiteral("insert into accounts_dep.h_tabel(w_id, month, year, smena, d4, d5) values (1, 3, 2024, 1, 1, %1)")
                     .arg(c.otherRecordStays ? 11 : 8));
        inClerksJournal([&] {
            pickDate(kTuesday);
            ASSERT_TRUE(shown().locate("id", id));
            changing([&] {
                if (c.toWorker != 1)
                    chooseWorker(c.toWorker);
                Form11->DTimeP->setDate(c.toDate);
                Form11->Edit6->setText("6");
                EXPECT_TRUE(save());
            });
        });
        EXPECT_EQ(recordValue(id, "w_id").toInt(), c.toWorker);
        EXPECT_EQ(recordValue(id, "data").toDate(), c.toDate);
        EXPECT_EQ(cellOf(c.toWorker, 1, c.toDate).toInt(), c.toWorker == 1 && c.toDate == kTuesday ? 9 : 6);
        const QVariant old = cellOf(1, 1, kTuesday);
        ASSERT_TRUE(old.isValid());
        // An emptied cell is null in a row that still exists; the row is not removed.
        EXPECT_EQ(old.isNull(), c.oldCell.isNull());
        if (!c.oldCell.isNull()) {
            EXPECT_EQ(old.toInt(), c.oldCell.toInt());
        }
        EXPECT_EQ(cellOf(1, 1, kTuesday.addDays(-1)).toInt(), 1);  // the other days keep theirs
        // A second row appears only when the record moves to another worker or to another month.
        EXPECT_EQ(db->scalar("select count(*) from accounts_dep.h_tabel").toInt(),
                  c.toWorker == 1 && c.toDate.month() == 3 ? 1 : 2);
    }
}

TEST_F(RecordDialogTest, APriceWithADecimalCommaIsWrittenWithAPoint)
{
    // The current default is kept for restoring; the Russian locale shows decimals with a comma.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    inClerksJournal([&] {
        workingDay();
        adding([&] {
            fill(1, 21, 2, 0, 8);
            EXPECT_EQ(Form11->Edit7->text(), "12,5");  // shown with the comma
            EXPECT_TRUE(save());
        });
    });
    QLocale::setDefault(before);
    // Read as text, the stored price 12.5 shows that the comma was converted, not refused or
    // truncated.
    EXPECT_EQ(db->scalar("select cena::text from accounts_dep.smena").toString(), "12.5");
    EXPECT_EQ(messages->count(), 0);
}
