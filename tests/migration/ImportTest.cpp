/*
 * Tests of the legacy import. Each test fills the legacy database and the program's tables through
 * the fixture, starts the import from the journal, then checks the recorded message boxes, the
 * rows read back by table() and contents(), and the progress texts gathered by the fixture's
 * onProgress hook. A snapshot taken by contents() before the import and compared afterwards proves
 * that a refused or failed import changed nothing. runImport puts the answer in place before it
 * triggers the menu item, so the question never waits.
 */
#include "ImportFixture.h"
#include "base/ClosedMonths.h"
#include "base/Unit6.h"
#include "platform/data/DbError.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>

// The import from the legacy database, started from the journal's hidden menu item.

TEST_F(ImportTest, AsksWithTheLegacyCountsAndNoLeavesEverything)
{
    fillLegacyWorkshop();
    fillProgramData();
    const QStringList before = contents();
    // Answering No means only the question is shown, so the message count stays at one.
    runImport(false);
    ASSERT_EQ(messages->count(), 1);
    // The total is the sum of the seven counts: 2+3+2+3+2+3+3 = 18, which is the same number the
    // success message reports.
    EXPECT_EQ(messages->last().text,
              QStringLiteral(
                  "Импорт заменит данные базы данных «%1» на сервере «localhost:5432» данными старой базы «Tabel»: "
                  "табель, изделия, номенклатуру, расценки, виды операций, рабочих и журнал смен.\n"
                  "Записей в старой базе: H_TABEL — 2, IZDEL — 3, NOMENKL — 2, OPER — 3, VID_OPER — 2, "
                  "WORKERS — 3, smena — 3 (всего 18).\n"
                  "Заменить данные?")
                  .arg(db->name()));
    EXPECT_EQ(messages->last().caption, QStringLiteral("Импорт"));
    EXPECT_EQ(messages->last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(contents(), before);
    // The rows were checked, none written.
    EXPECT_EQ(progress.filter(QRegularExpression("^Проверка: ")), progress);
    // After a refused import the label is hidden again, and no file of left-out rows was opened.
    EXPECT_TRUE(Form1->Label1->isHidden());
    EXPECT_TRUE(sheets.opened.isEmpty());
}

TEST_F(ImportTest, EachPairCopiesItsFieldsWithTheLegacyIds)
{
    fillLegacyWorkshop();
    fillProgramData();
    // With batches of two, a table of three rows reports 0, 2 and 3 of 3, and a table of two rows
    // reports 0 and 2 of 2; the progress list below relies on this.
    Import->batchRows = 2;
    runImport();
    // Two messages are expected: the question and then the completion notice.
    ASSERT_EQ(messages->count(), 2) << messages->texts().join("\n").toStdString();
    EXPECT_EQ(messages->last().text, QStringLiteral("Импорт завершён. Перенесено записей: 18."));
    EXPECT_EQ(messages->last().icon, ui::Icon::Information);

    // Row 0 of the program stays because its id is 0. The program's row 1 is replaced by legacy
    // row 1. Legacy NULL days stay NULL, and i_type is written as 0.
    EXPECT_EQ(table("select id, w_id, month, year, smena, i_type, d5, d6, d1 from accounts_dep.h_tabel order by id"),
              (QStringList{"0|9|2|2024|2|0|NULL|NULL|8", "1|1|3|2024|1|0|8|NULL|NULL", "2|2|3|2024|2|0|4|NULL|NULL"}));
    // The rows 7777 and 7778 are not in the legacy data but appear after the import. Imported
    // products get an empty s_description, while the kept row 0 keeps NULL. Product 12 keeps its
    // NULL nom and massa.
    EXPECT_EQ(table("select p.id, p.marka, p.nom, p.massa, g.s_description, g.id_msm_bs from accounts_dep.izdel p "
                    "join cmn_gds_and_srv.gds_and_srv g on g.id=p.id order by p.id"),
              (QStringList{"0|НУЛЕВОЕ|Почасовые работы|1|NULL|NULL", "10|КР-101|Кронштейны|0.5||6",
                           "11|КР-102|Кронштейны|1||6", "12|Б-8|NULL|NULL||6", "7777|Хоз. работы|Почасовые работы|0||6",
                           "7778|Ср. сдельная|Почасовые работы|0||6"}));
    // One classifier item is expected for the legacy nom value, beside the item "Почасовые
    // работы". Product 12's NULL nom adds no item.
    EXPECT_EQ(table("select s_caption, id_level, b_excluded from cmn_classifier.item order by id"),
              (QStringList{"Почасовые работы|2|0", "Кронштейны|2|0"}));
    EXPECT_EQ(table("select nom, trim(marka) from accounts_dep.nomenkl order by id"),
              (QStringList{"Нулевая|Н", "Кронштейн|КР", "Болт|Б"}));
    // Legacy NOMENKL has no ID column, so the lines get new ids; this check only requires that the
    // two ids differ.
    EXPECT_EQ(db->scalar("select count(distinct id) from accounts_dep.nomenkl where id>0").toInt(), 2) << "new ids";
    // The old operation 40 is gone and -1 is kept. Operation 22 keeps its NULL price in oper.
    EXPECT_EQ(table("select id, i_id, vid, naimen, cena from accounts_dep.oper order by id"),
              (QStringList{"-1|0|0|0|NULL", "20|10|1|0|12", "21|10|2|1|30", "22|11|1|0|NULL", "7777|7777|7777|0|NULL",
                           "7778|7778|7778|0|NULL"}));
    // In norm, a NULL price becomes 0, as for operation 22. Imported operations get norma 0, and
    // the 7777/7778 operations get norma 1.
    EXPECT_EQ(table("select o_id, norma, prize, price from accounts_dep.norm order by o_id"),
              (QStringList{"-1|1|0|3", "20|0|0|12", "21|0|0|30", "22|0|0|0", "7777|1|0|0", "7778|1|0|0"}));
    EXPECT_EQ(table("select id, vid from accounts_dep.vid_oper order by id"),
              (QStringList{"0|Нулевой вид", "1|Резка", "2|Покраска", "7777|Хоз. работы", "7778|Ср. сдельная"}));
    // The doubled quote in the legacy insert is read back as a single quote, and a NULL address
    // stays NULL.
    EXPECT_EQ(table("select id, trim(fio), trim(addr) from accounts_dep.workers order by id"),
              (QStringList{"0|Нулевой|NULL", "1|Белов Д.С.|Заречная, 4", "2|Жуков Р.Г.|NULL", "5|д'Арк Ж.|Орлеан"}));
    // Person 9 stays even though its id is above 0; the kept smena and h_tabel rows with w_id 9
    // point to it. Each accounts_dep.person row has a cmn_contractor.person twin with the same id,
    // whose s_code is the id as text.
    EXPECT_EQ(table("select a.id, a.fio, c.s_caption, c.s_code from accounts_dep.person a join cmn_contractor.person c "
                    "on c.id=a.id order by a.id"),
              (QStringList{"1|Белов Д.С.|Белов Д.С.|1", "2|Жуков Р.Г.|Жуков Р.Г.|2", "5|д'Арк Ж.|д'Арк Ж.|5",
                           "9|Другой В.В.|Другой В.В.|9"}));
    // Record 102's NULL ok and vvod come through as NULL. The February record 1 of the program is
    // replaced, and record 0 stays.
    EXPECT_EQ(table("select id, w_id, i_id, o_id, kol_vo, brak, smena, cena, color, ok, data, time, vvod from "
                    "accounts_dep.smena order by id"),
              (QStringList{"0|9|0|-1|1|0|1|3|0|ok|2024-02-01|8|2024-02-01T00:00:00.000",
                           "100|1|10|20|10|1|1|12.5|0|ok|2024-03-05|8|2024-03-06T00:00:00.000",
                           "101|2|10|21|5|0|2|30|3|no|2024-03-05|4|2024-03-05T00:00:00.000",
                           "102|5|11|22|7|0|1|0|0|NULL|2024-03-05|8|NULL"}));

    // The progress, batch by batch, in the order of the pairs, shown in the journal's label, after
    // the check of every table in the order of their references.
    EXPECT_EQ(progress.first(), QStringLiteral("Проверка: VID_OPER: 0 из 2 записей"));
    // The check also steps in batches, so it reports the middle figure 2 of 3.
    EXPECT_TRUE(progress.contains(QStringLiteral("Проверка: smena: 2 из 3 записей")));
    // The first write entry sits right after the last check entry, so every check finishes before
    // any table is written.
    EXPECT_EQ(progress.indexOf(QStringLiteral("H_TABEL: 0 из 2 записей")),
              progress.filter(QRegularExpression("^Проверка: ")).size());
    progress.removeIf([](const QString& text) { return text.startsWith(QStringLiteral("Проверка")); });
    // The checks begin with VID_OPER, but the writes follow the order shown here, each table
    // starting at 0.
    EXPECT_EQ(progress,
              (QStringList{"H_TABEL: 0 из 2 записей", "H_TABEL: 2 из 2 записей", "IZDEL: 0 из 3 записей",
                           "IZDEL: 2 из 3 записей", "IZDEL: 3 из 3 записей", "NOMENKL: 0 из 2 записей",
                           "NOMENKL: 2 из 2 записей", "OPER: 0 из 3 записей", "OPER: 2 из 3 записей",
                           "OPER: 3 из 3 записей", "VID_OPER: 0 из 2 записей", "VID_OPER: 2 из 2 записей",
                           "WORKERS: 0 из 3 записей", "WORKERS: 2 из 3 записей", "WORKERS: 3 из 3 записей",
                           "smena: 0 из 3 записей", "smena: 2 из 3 записей", "smena: 3 из 3 записей"}));
    // During every progress step the label showed the text and the version-check timer was
    // stopped; afterwards the timer runs again, the label is hidden and both connections are
    // closed.
    EXPECT_TRUE(labelShown);
    EXPECT_TRUE(versionCheckWaits);
    EXPECT_TRUE(Form1->Timer1->isActive());
    EXPECT_TRUE(Form1->Label1->isHidden());
    EXPECT_FALSE(Import->PGSQL.isOpen());
    EXPECT_FALSE(Import->MSA.isOpen());
}

TEST_F(ImportTest, EmptyLegacyTablesEmptyTheTargetsButForTheKeptRows)
{
    fillProgramData();
    runImport();
    // Even with nothing transferred, the import still finishes with the success message.
    EXPECT_EQ(messages->last().text, QStringLiteral("Импорт завершён. Перенесено записей: 0."));
    EXPECT_EQ(table("select id from accounts_dep.h_tabel"), QStringList{"0"});
    // The 7777 and 7778 rows are present after the import even though every legacy table is empty.
    EXPECT_EQ(table("select id from cmn_gds_and_srv.gds_and_srv order by id"), (QStringList{"0", "7777", "7778"}));
    EXPECT_EQ(table("select id from accounts_dep.nomenkl"), QStringList{"-1"});
    EXPECT_EQ(table("select id from accounts_dep.oper order by id"), (QStringList{"-1", "7777", "7778"}));
    EXPECT_EQ(table("select o_id from accounts_dep.norm order by o_id"), (QStringList{"-1", "7777", "7778"}));
    EXPECT_EQ(table("select id from accounts_dep.vid_oper order by id"), (QStringList{"0", "7777", "7778"}));
    EXPECT_EQ(table("select id from accounts_dep.workers"), QStringList{"0"});
    EXPECT_EQ(table("select id from accounts_dep.smena"), QStringList{"0"});
    EXPECT_EQ(progress.first(), QStringLiteral("Проверка: VID_OPER: 0 из 0 записей"));
    // There are seven check entries and then seven write entries, each a single "0 из 0", so entry
    // 7 is the first write and the list has 14 entries.
    EXPECT_EQ(progress[7], QStringLiteral("H_TABEL: 0 из 0 записей"));
    EXPECT_EQ(progress.size(), 14);
}

// Another copy closes the month of the legacy records while the question is open: the server
// refuses them at the write, the message names the first, and every table stays as it was.
TEST_F(ImportTest, ARowTheServerRefusesAtTheWriteLeavesEverythingAsItWas)
{
    fillLegacyWorkshop();
    fillProgramData();
    const QStringList before = contents();
    Import->batchRows = 2;
    // This runs while the question is open, so the month is closed after the check has passed. All
    // legacy records are from March 2024.
    messages->whileNextIsOpen([this] {
        db->exec("select set_config('tabel.login_role', 'полный доступ', false)");
        db->exec(CloseMonthSql(3, 2024, "зарплата выплачена"));
    });
    runImport();
    ASSERT_EQ(messages->count(), 2) << messages->texts().join("\n").toStdString();
    const RecordedMessage& m = messages->last();
    EXPECT_EQ(m.caption, QStringLiteral("Ошибка"));
    // H_TABEL is written first, so its row id=1 is the first one the server refuses. The whole
    // write is undone, and contents() matches the snapshot.
    EXPECT_EQ(m.text,
              QStringLiteral("Импорт не выполнен: таблица H_TABEL старой базы, запись id=1.\n"
                             "Месяц Март 2024 закрыт (зарплата выплачена): записи этого месяца изменять нельзя.\n"
                             "Данные не изменены."));
    EXPECT_EQ(contents(), before);
    EXPECT_FALSE(Import->PGSQL.isOpen());
}

TEST_F(ImportTest, AMissingLegacyTableIsSaidBeforeAnything)
{
    fillProgramData();
    const QStringList before = contents();
    // Without the table the import stops while reading, before the question. That is why the menu
    // item is triggered directly, with no answer prepared.
    legacy->exec("drop table smena");
    Form1->MenuItem("N12")->trigger();
    ASSERT_EQ(messages->count(), 1);
    EXPECT_TRUE(messages->last().text.startsWith(
        QStringLiteral("Импорт не выполнен: не удалось прочитать таблицу smena старой базы.\n")))
        << messages->last().text.toStdString();
    EXPECT_EQ(contents(), before);
}

// The next row added in the program gets the id after the imported ones, stepping over the ids of
// the hourly works where the table does.
TEST_F(ImportTest, SequencesContinueAfterTheImportedIds)
{
    fillLegacyWorkshop();
    // The sequence would otherwise give 7777, an id already taken by an hourly-works row, so it
    // must step on to 7779.
    legacy->exec("insert into IZDEL (ID, MARKA) values (7776, 'Последнее')");
    runImport();
    struct Case {
        const char* insert;
        int expected;
    };
    // Each expected id is one past the largest legacy id: h_tabel 2→3, oper 22→23, vid_oper 2→3,
    // workers and person 5→6, smena 102→103. No program data is filled here, so person 9 does not
    // exist.
    const Case cases[] = {
        {"insert into accounts_dep.h_tabel (w_id, month, year, smena) values (1, 4, 2024, 1) returning id", 3},
        {"insert into cmn_gds_and_srv.gds_and_srv (s_caption) values ('Новое') returning id", 7779},
        {"insert into accounts_dep.oper (i_id, vid, naimen) values (12, 2, 0) returning id", 23},
        {"insert into accounts_dep.vid_oper (vid) values ('Новый вид') returning id", 3},
        {"insert into accounts_dep.workers (fio) values ('Новый') returning id", 6},
        {"insert into accounts_dep.person (fio) values ('Новый Н.Н.') returning id", 6},
        {"insert into accounts_dep.smena (w_id, i_id, o_id, data, smena, time) values (1, 10, 20, '05.03.2024', 1, 8) "
         "returning id",
         103},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db->scalar(QString::fromUtf8(c.insert)).toInt(), c.expected) << c.insert;
}

TEST_F(ImportTest, TwiceGivesTheSameAsOnce)
{
    fillLegacyWorkshop();
    fillProgramData();
    runImport();
    const QStringList once = contents();
    // The second run replaces the first run's rows and reports the same 18.
    runImport();
    EXPECT_EQ(messages->last().text, QStringLiteral("Импорт завершён. Перенесено записей: 18."));
    EXPECT_EQ(contents(), once);
}

// The imported records show their workers, products and operations in the journal (a record
// without a mark is not listed there), and the imported operations are in the prices list with
// their legacy price.
TEST_F(ImportTest, ImportedRecordsShowTheirWorkersInTheJournal)
{
    fillLegacyWorkshop();
    runImport();
    // Reads the worker, product mark and operation kind of each journal row, matching the grid
    // columns by field name.
    auto shown = [] {
        ui::DbGrid* grid = Form1->DBGrid2;
        QStringList rows;
        for (int row = 0; row < grid->model().rowCount(); ++row)
            rows << grid->cellText(row, grid->columnOfField("fio")) + "|"
                    + grid->cellText(row, grid->columnOfField("marka")) + "|"
                    + grid->cellText(row, grid->columnOfField("vid"));
        return rows;
    };
    bool ran = false;
    // The body runs while Form1 is open modally after the login through Form23 below. The flag ran
    // proves that the body was reached.
    modal->expect(Form1, [&] {
        ran = true;
        Form1->DateT->setDate(QDate(2024, 3, 5));
        QTest::keyClick(Form1->DateT, Qt::Key_Return);
        // On 5 March, shift 1 lists only record 100. Record 102 is on the same date and shift but
        // has no ok mark, so it is not listed.
        EXPECT_EQ(shown(), QStringList{"Белов Д.С.|КР-101|Резка"});
        Form1->RadioButton2->click();
        // After the radio button, only record 101 of shift 2 is listed.
        EXPECT_EQ(shown(), QStringList{"Жуков Р.Г.|КР-101|Покраска"});
        Form1->Button4->click();
    });
    // This is the same word that the last test shows makes the key ask.
    Form23->Edit1->setText("6283");
    Form23->Button1->click();
    EXPECT_TRUE(ran);

    db::Query& oper = DataModule6->Oper;
    // Reopening re-reads Oper after the import has written it.
    oper.close();
    oper.open();
    ASSERT_TRUE(oper.locate("id", 21));
    EXPECT_EQ(oper.field("cena").asFloat(), 30);
    EXPECT_EQ(oper.field("vid").asString(), QStringLiteral("Покраска"));
}

// The guards against deletes that orphan records stay for the windows.
TEST_F(ImportTest, DeletesThatOrphanRecordsAreStillRefused)
{
    fillLegacyWorkshop();
    runImport();
    const char* deletes[] = {
        "delete from accounts_dep.oper where id=20", "delete from cmn_gds_and_srv.gds_and_srv where id=10",
        "delete from accounts_dep.vid_oper where id=1", "delete from accounts_dep.person where id=1",
        "delete from accounts_dep.oper where id=7777"};
    for (const char* sql : deletes) {
        try {
            // The delete must throw; ADD_FAILURE is only reached if execute returns normally.
            DataModule6->SQL_exec.execute(QString::fromLatin1(sql));
            ADD_FAILURE() << sql << " was not refused";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Удаление невозможно"))) << e.text().toStdString();
        }
    }
}

// Administrators start the import with Ctrl+Shift+I in the journal; the key does nothing for
// the other roles.
TEST_F(ImportTest, TheJournalKeyStartsItForTheFullAccessOnly)
{
    struct Case {
        const char* word;
        bool asks;
    };
    // Only the first word is expected to get the question. It is answered No, so nothing is
    // written.
    for (const Case& c : {Case{"6283", true}, Case{"quelbir", false}, Case{"tarbun", false}}) {
        SCOPED_TRACE(c.word);
        messages->clear();
        if (c.asks)
            messages->answerNo();
        modal->expect(Form1, [&] {
            // Qt delivers window shortcuts only to the active window, so Form1 is made active
            // before the key press.
            QApplication::setActiveWindow(Form1);
            QTest::keyClick(Form1->DBGrid2, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
            Form1->Button4->click();
        });
        Form23->Edit1->setText(QString::fromLatin1(c.word));
        Form23->Button1->click();
        EXPECT_EQ(messages->count(), c.asks ? 1 : 0);
        // A prepared answer that was left unused would count here, so no answer is prepared for
        // the words that get no question.
        EXPECT_EQ(messages->unansweredQuestions(), 0);
    }
}
