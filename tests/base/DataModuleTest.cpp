/*
 * Checks the shared data module against a test database. It covers how a typed number is given the
 * server's decimal separator, and the existence check that shows an error box. It also covers the
 * session settings of the module's connection and the shared queries over the schema, including
 * the shift, time-sheet and delete commands. Two startup tests follow: a failed connection gives a
 * single message, and Qt's own dialogs come up translated. `db` and `messages` belong to the
 * `AppTest` fixture, while `DataModule6` is a global pointer that the startup test deletes and
 * resets itself.
 */
#include "AppTest.h"
#include "base/Startup.h"
#include "base/Unit6.h"
#include "platform/data/DbError.h"

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinter>

using DataModuleTest = AppTest;

TEST_F(DataModuleTest, ServerDecimalReplacesTheFirstSeparator)
{
    // Each row sets the separator, converts the text and compares. The first ',' or '.' found
    // becomes `DecimalDelim` and any later one stays, so "1,5,2" with "." gives "1.5,2".
    struct Case {
        const char* delim;
        const char* text;
        const char* expected;
    };
    // With "," as separator, "1,5.2" is unchanged because its first separator is already a comma.
    // The later point is not touched.
    const Case cases[] = {
        {".", "12,5", "12.5"},
        {".", "12.5", "12.5"},
        {".", "1,5,2", "1.5,2"},
        {".", "7", "7"},
        {",", "12.5", "12,5"},
        {",", "1.5.2", "1,5.2"},
        {",", "1,5.2", "1,5.2"},
        // With no separator recorded the point is used, never nothing.
        {"", "12,5", "12.5"},
        {"", "7", "7"},
    };
    for (const Case& c : cases) {
        // `ServerDecimal` reads the separator from module state rather than taking it as an
        // argument, so each case assigns it before the call.
        DataModule6->DecimalDelim = QString::fromLatin1(c.delim);
        EXPECT_EQ(DataModule6->ServerDecimal(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected))
            << "delim '" << c.delim << "' " << c.text;
    }
}

// `CheckExists` runs a count query and returns whether the count is above zero. A positive count
// raises one error box with an Ok button.
TEST_F(DataModuleTest, CheckExistsShowsTheMessageOnlyForACount)
{
    // The query compares `upper(vid)`, so the mixed-case name inserted here is counted and the
    // check returns true.
    db->exec("insert into accounts_dep.vid_oper(vid) values ('Резка')");
    EXPECT_TRUE(DataModule6->CheckExists("select count(*) as cnt from accounts_dep.vid_oper where upper(vid)='РЕЗКА'",
                                         QString::fromUtf8("Такая операция уже заведена!")));
    // Exactly one box per positive count; a second box here would mean the message was shown
    // twice.
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, QString::fromUtf8("Такая операция уже заведена!"));
    EXPECT_EQ(messages->last().caption, QString::fromUtf8("Ошибка"));
    EXPECT_EQ(messages->last().icon, ui::Icon::Error);
    EXPECT_EQ(messages->last().buttons, ui::Buttons::Ok);
    // `Control`, the query the check runs on, is expected to be closed again afterwards.
    EXPECT_FALSE(DataModule6->Control.active());

    // A count of zero returns false and shows nothing, so the box count stays at 1.
    EXPECT_FALSE(DataModule6->CheckExists("select count(*) as cnt from accounts_dep.vid_oper where upper(vid)='ГИБКА'",
                                          "never shown"));
    EXPECT_EQ(messages->count(), 1);

    // Without a message the box still comes, empty.
    EXPECT_TRUE(DataModule6->CheckExists("select 2 as cnt"));
    // Count 2 from the literal query is positive, so a second box appears with empty text.
    EXPECT_EQ(messages->last().text, QString());

    // A failing statement reaches the caller; no box of its own.
    EXPECT_THROW(DataModule6->CheckExists("select count(*) as cnt from nosuch", "x"), db::DbError);
    EXPECT_EQ(messages->count(), 2);
}

// Checks the session settings the connection applies when it opens.
TEST_F(DataModuleTest, TheConnectionReadsDatesDayFirstWithoutJit)
{
    // The SQL text is cleared first so the new statement is not added after whatever `Control`
    // held before.
    DataModule6->Control.sql().clear();
    DataModule6->Control.sql().add(
        "select '01.3.2024'::date as d, current_setting('jit') as jit, "
        "current_setting('DateStyle') as style");
    DataModule6->Control.open();
    // "01.3.2024" read as 1 March proves day-first order; month-first would have given 3 January.
    EXPECT_EQ(DataModule6->Control.field("d").asDate(), QDate(2024, 3, 1));
    EXPECT_EQ(DataModule6->Control.field("jit").asString(), "off");
    EXPECT_EQ(DataModule6->Control.field("style").asString(), "ISO, DMY");
    DataModule6->Control.close();
}

// Seeds one worker, kind, group, product, operation with two norms, three shift records and one
// time-sheet row, then opens each shared query and checks what it derives.
TEST_F(DataModuleTest, SharedQueriesRunOnTheSchema)
{
    // A worker, a product with an operation and a norm, and two records of 1 March 2024.
    db->exec("insert into accounts_dep.person(id, fio) values (12, 'Иванов И.И.')");
    db->exec("insert into accounts_dep.vid_oper(id, vid) values (3, 'Покраска')");
    db->exec("insert into cmn_classifier.item(id, s_caption) values (5, 'Кронштейны')");
    db->exec(
        "insert into cmn_gds_and_srv.gds_and_srv(id, s_caption, massa, id_class_item) values (34, 'КР-101', 0.5, 5)");
    db->exec("insert into accounts_dep.oper(id, i_id, vid, naimen) values (56, 34, 3, 1)");
    db->exec("insert into accounts_dep.norm(o_id, norma, price) values (56, 100, 12.5), (56, 200, 10.25)");
    // Three records on 1 March: shift 1 marked 'no', shift 2 marked 'ok', and shift 1 with a NULL
    // mark. The NULL one is the record that shift 1 must not list.
    db->exec(
        "insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, color, ok) values "
        "('01.03.2024', 1, 12, 34, 56, 10.5, 3, 1, 8, 1003, 'no'), "
        "('01.03.2024', 2, 12, 34, 56, 10.5, 4, 0, 2, 0, 'ok'), "
        "('01.03.2024', 1, 12, 34, 56, 10.5, 4, 0, 2, 0, NULL)");
    db->exec("insert into accounts_dep.h_tabel(w_id, month, year, smena, d1) values (12, 3, 2024, 1, 8)");

    TDataModule6& dm = *DataModule6;
    dm.Workers.open();
    EXPECT_EQ(dm.Workers.field("fio").asString(), QString::fromUtf8("Иванов И.И."));
    dm.Izdel.open();
    ASSERT_TRUE(dm.Izdel.locate("id", 34));
    EXPECT_EQ(dm.Izdel.field("marka").asString(), QString::fromUtf8("КР-101"));
    EXPECT_EQ(dm.Izdel.field("nom").asString(), QString::fromUtf8("Кронштейны"));
    EXPECT_EQ(dm.Izdel.field("massa").asFloat(), 0.5);
    dm.Vid_oper.open();
    EXPECT_EQ(dm.Vid_oper.recordCount(), 3);

    dm.Oper.open();
    ASSERT_TRUE(dm.Oper.locate("id", 56));
    EXPECT_EQ(dm.Oper.field("norma").asInteger(), 2);
    EXPECT_EQ(dm.Oper.field("cena").asFloat(), 10.25);
    EXPECT_EQ(dm.Oper.field("nmn").asString(), QString::fromUtf8("Заготовки"));
    EXPECT_EQ(dm.Oper.field("oper_vid").asInteger(), 3);
    // Operation 7777 was never inserted here; it is present because the schema ships the hourly
    // operations.
    EXPECT_TRUE(dm.Oper.locate("id", 7777));  // the hourly operations come with their norms

    // Shift 1 of the day: the NULL mark is not listed, the other record is.
    for (int shift = 1; shift <= 4; ++shift) {
        // `ShiftQuery(n)` hands back the query for shift n; the checks below read those same
        // queries as `Smena1` to `Smena4`. Each one gets the day, the mark parameter and filtering
        // off before it opens.
        db::Query& q = dm.ShiftQuery(shift);
        q.param("data").setDate(QDate(2024, 3, 1));
        q.param("ok").setText("ta");
        q.setFiltered(false);
        q.open();
    }
    ASSERT_EQ(dm.Smena1.recordCount(), 1);
    EXPECT_EQ(dm.Smena1.field("fio").asString(), QString::fromUtf8("Иванов И.И."));
    // The sum is counted on good pieces: (kol_vo 3 − brak 1) × cena 10.5 = 21.0.
    EXPECT_EQ(dm.Smena1.field("summa").asFloat(), 21.0);
    EXPECT_EQ(dm.Smena1.field("kol_vo").asInteger(), 3);
    EXPECT_EQ(dm.Smena1.field("nmn").asString(), QString::fromUtf8("Заготовки"));
    // Shift 2's single record carries the 'ok' mark and is listed; no records exist for shifts 3
    // and 4.
    EXPECT_EQ(dm.Smena2.recordCount(), 1);
    EXPECT_EQ(dm.Smena3.recordCount(), 0);
    EXPECT_EQ(dm.Smena4.recordCount(), 0);

    // The time sheet takes month and year as integers and the month's bounds as day-first texts, 1
    // March to 1 April.
    db::Query& sheet = dm.H_Tabel_1;
    sheet.param("mnth").setInteger(3);
    sheet.param("yea").setInteger(2024);
    sheet.param("date1").setText("01.3.2024");
    sheet.param("date2").setText("01.4.2024");
    sheet.open();
    ASSERT_EQ(sheet.recordCount(), 1);
    // `summ` is 8, the hours of the only time-sheet row, which has `d1` = 8.
    EXPECT_EQ(sheet.field("summ").asInteger(), 8);
    // Money of all his records in the month: 2*10.5 + 4*10.5 + 4*10.5 = 105, over 8 hours.
    EXPECT_DOUBLE_EQ(sheet.field("cena_all").asFloat(), 105.0);
    // 105 / 8 = 13.125 comes back as 13.13, so the average is rounded to two decimals.
    EXPECT_DOUBLE_EQ(sheet.field("average_price").asFloat(), 13.13);
    EXPECT_EQ(sheet.field("d1").asInteger(), 8);
    // `H_Tabel_2` gets the same month and bounds but finds none of these rows.
    dm.H_Tabel_2.param("mnth").setInteger(3);
    dm.H_Tabel_2.param("yea").setInteger(2024);
    dm.H_Tabel_2.param("date1").setText("01.3.2024");
    dm.H_Tabel_2.param("date2").setText("01.4.2024");
    dm.H_Tabel_2.open();
    EXPECT_EQ(dm.H_Tabel_2.recordCount(), 0);

    // The operation commands.
    dm.Oper_del.param("id").setInteger(56);
    // The `smena` records point at operation 56, so the server refuses the delete and the
    // `DbError` reaches the caller.
    EXPECT_THROW(dm.Oper_del.execute(), db::DbError);  // records use it
}

// No server answers at 127.0.0.2. The connection attempt must return false and show exactly one
// message; the test has no fixture and records messages itself.
TEST(Startup, AnUnreachableServerGivesOneMessage)
{
    MessageRecorder messages;
    EXPECT_FALSE(ConnectDataModule({"tabel", "torvek_erp", "127.0.0.2"}));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QString::fromUtf8("Подключение к БД отсутсвует!!!"));
    EXPECT_EQ(messages.last().caption, QString::fromUtf8("Ошибка!"));
    EXPECT_EQ(messages.last().icon, ui::Icon::Error);
    // The failed connection still leaves a module behind, so it is deleted and the global reset by
    // hand here.
    delete DataModule6;
    DataModule6 = nullptr;
}

// Qt's own windows speak the office's language: the print dialog the preview opens, its file
// choice, the standard buttons.
TEST(Startup, QtsOwnDialogsSpeakRussian)
{
    UseOfficeLocale();  // a second call changes nothing
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print to File (PDF)"),
              QStringLiteral("Печать в файл (PDF)"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Сохранить как"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    // A real `QPrintDialog` is built so the title is checked inside Qt's own widget, not only
    // through `translate` lookups.
    QPrinter printer;
    QPrintDialog dialog(&printer);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Печать"));
}
