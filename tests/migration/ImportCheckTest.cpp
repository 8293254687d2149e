#include "ImportFixture.h"
#include "XlsxReader.h"
#include "base/ClosedMonths.h"

#include <QFileInfo>

// The check before the import writes anything: rows the target would refuse are collected with
// their reasons and left out on the user's word, the rows naming them with them; legacy rows
// under the ids the program keeps; the database the import writes into; a legacy row that cannot
// be read.

namespace {

const char* const kRecord =
    "insert into smena (ID, W_ID, I_ID, O_ID, KOL_VO, BRAK, SMENA, DATA, CENA, color, time, ok, vvod) values ";

QString record(const char* values)
{
    return QString::fromLatin1(kRecord) + QString::fromUtf8(values);
}

}  // namespace

// Each row the target would refuse, added to the workshop, is named in the question by table,
// reason and id; on "Yes" the rest is imported as if the row were not there.
TEST_F(ImportTest, EveryRefusedRowIsCountedByItsReasonAndTheRestImported)
{
    struct Case {
        QString legacyRow;
        const char* line;  // the question's line for it
    };
    const Case cases[] = {
        {record("(103, 1, 10, 20, 5, 0, 9, '2024-03-05 00:00:00', 1, 0, 8, 'no', NULL)"),
         "smena — SMENA: больше 4: 1 (id 103)"},
        {record("(103, 1, 10, 20, 5, 0, 1, '2024-03-05 00:00:00', 1, 0, NULL, 'no', NULL)"),
         "smena — time: пусто: 1 (id 103)"},
        {record("(103, 1, 10, 20, 5, 6, 1, '2024-03-05 00:00:00', 1, 0, 8, 'no', NULL)"),
         "smena — BRAK: больше KOL_VO: 1 (id 103)"},
        {record("(103, 1, 10, 20, 'abc', 0, 1, '2024-03-05 00:00:00', 1, 0, 8, 'no', NULL)"),
         "smena — KOL_VO: не число: 1 (id 103)"},
        {record("(103, 1, 10, 20, 5, 0, 1, 'вчера', 1, 0, 8, 'no', NULL)"), "smena — DATA: не дата: 1 (id 103)"},
        {record("(103, 1, 10, 20, 5, 0, 1, '2024-03-05 00:00:00', -1, 0, 8, 'no', NULL)"),
         "smena — CENA: меньше 0: 1 (id 103)"},
        {record("(103, 1, 10, 20, 5, 0, 1, '2024-03-05 00:00:00', 1, 0, 8, 'принято', NULL)"),
         "smena — ok: длиннее 2 знаков: 1 (id 103)"},
        {record("(103, 99, 10, 20, 5, 0, 1, '2024-03-05 00:00:00', 1, 0, 8, 'no', NULL)"),
         "smena — W_ID: нет в WORKERS: 1 (id 103)"},
        {record("(103, 1, 10, 29, 5, 0, 1, '2024-03-05 00:00:00', 1, 0, 8, 'no', NULL)"),
         "smena — O_ID: нет в OPER: 1 (id 103)"},
        {record("(103, 1, 10, 20, 5, 0, 1, '2024-01-10 00:00:00', 1, 0, 8, 'no', NULL)"),
         "smena — DATA: месяц закрыт: 1 (id 103)"},
        {"insert into H_TABEL (id, w_id, month, smena, year, d5) values (3, 1, 13, 1, 2024, 8)",
         "H_TABEL — month: больше 12: 1 (id 3)"},
        {"insert into H_TABEL (id, w_id, month, smena, year, d5) values (3, 5, 3, 1, 2024, -8)",
         "H_TABEL — d5: меньше 0: 1 (id 3)"},
        {"insert into H_TABEL (id, w_id, month, smena, year, d5) values (3, 5, 3, 1, 2024, '8,5')",
         "H_TABEL — d5: не число: 1 (id 3)"},
        {"insert into H_TABEL (id, w_id, month, smena, year, d6) values (3, 1, 3, 1, 2024, 4)",
         "H_TABEL — w_id, month, year, smena: повтор: 1 (id 3)"},
        {"insert into VID_OPER (ID, VID) values (3, 'резка')", "VID_OPER — VID: повтор: 1 (id 3)"},
        {"insert into VID_OPER (ID, VID) values (3, 'ср. сдельная')", "VID_OPER — VID: повтор: 1 (id 3)"},
        {"insert into VID_OPER (ID, VID) values (3, NULL)", "VID_OPER — VID: пусто: 1 (id 3)"},
        {"insert into IZDEL (ID, MARKA, nom, massa) values (13, 'кр-101', NULL, 1)",
         "IZDEL — MARKA: повтор: 1 (id 13)"},
        {"insert into OPER (ID, VID, NAIMEN, CENA, I_ID) values (23, 1, 0, 5, 10)",
         "OPER — VID, NAIMEN, I_ID: повтор: 1 (id 23)"},
        {"insert into OPER (ID, VID, NAIMEN, CENA, I_ID) values (23, 9, 0, 5, 12)",
         "OPER — VID: нет в VID_OPER: 1 (id 23)"},
        {"insert into OPER (ID, VID, NAIMEN, CENA, I_ID) values (23, 2, 1, -5, 11)",
         "OPER — CENA: меньше 0: 1 (id 23)"},
        {"insert into WORKERS (ID, FIO, ADDR) values (6, 'Чужой Ч.Ч.', NULL)",
         "WORKERS — ID: номер уже носит другое лицо предприятия: 1 (id 6)"},
        {"insert into NOMENKL (Nom, marka) values ('Гайка', 'ГАЙКА-ОЧЕНЬ-ДЛИННАЯ-" + QString(120, QChar(0x0413)) + "')",
         "NOMENKL — marka: длиннее 128 знаков: 1 (№3)"},
    };
    fillLegacyWorkshop();
    fillProgramData();
    // Another person of the enterprise carries number 6; January 2024 is closed.
    db->exec("insert into cmn_contractor.person (id, s_caption, s_code) values (6, 'Чужой Ч.Ч.', '6')");
    db->exec("select set_config('tabel.login_role', 'полный доступ', false)");
    db->exec(CloseMonthSql(1, 2024, "зарплата выплачена"));
    runImport();
    ASSERT_EQ(messages->count(), 2) << messages->texts().join("\n").toStdString();
    const QStringList imported = contents();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.legacyRow.toStdString());
        legacy->exec(c.legacyRow);
        messages->clear();
        sheets.opened.clear();
        runImport();
        ASSERT_EQ(messages->count(), 2) << messages->texts().join("\n").toStdString();
        const QString question = messages->all().first().text;
        EXPECT_TRUE(question.contains(
            QStringLiteral("\nНе могут быть перенесены записей: 1.\n") + QString::fromUtf8(c.line)
            + QStringLiteral("\nПеренести остальные записи? Не перенесённые будут сохранены в файл.")))
            << question.toStdString();
        EXPECT_EQ(messages->last().icon, ui::Icon::Information);
        ASSERT_EQ(sheets.opened.size(), 1);
        EXPECT_EQ(messages->last().text,
                  QStringLiteral(
                      "Импорт завершён. Перенесено записей: 18.\nНе перенесено записей: 1, они сохранены в файле:\n")
                      + sheets.opened.first());
        EXPECT_EQ(contents(), imported);
        legacy->exec(
            "delete from smena where ID=103; delete from H_TABEL where id=3; delete from VID_OPER where ID=3; "
            "delete from IZDEL where ID=13; delete from OPER where ID=23; delete from WORKERS where ID=6; "
            "delete from NOMENKL where Nom='Гайка'");
    }
}

// A refused row takes the rows that name it along, named in their turn; "No" leaves everything.
TEST_F(ImportTest, RowsNamingARefusedRowAreRefusedWithItAndNoLeavesEverything)
{
    fillLegacyWorkshop();
    fillProgramData();
    legacy->exec(
        "insert into WORKERS (ID, FIO, ADDR) values (17, '" + QString(129, QChar(0x0416)) + "', NULL);"
        "insert into H_TABEL (id, w_id, month, smena, year, d5) values (3, 17, 3, 1, 2024, 8);"
        + record("(103, 17, 10, 20, 5, 0, 1, '2024-03-05 00:00:00', 1, 0, 8, 'no', NULL)") + ";"
        + record("(104, 17, 11, 22, 5, 0, 2, '2024-03-05 00:00:00', 1, 0, 8, 'no', NULL)") + ";"
        "insert into VID_OPER (ID, VID) values (3, '" + QString(51, QLatin1Char('x')) + "');"
        "insert into OPER (ID, VID, NAIMEN, CENA, I_ID) values (23, 3, 0, 5, 12);"
        + record("(105, 1, 12, 23, 5, 0, 1, '2024-03-05 00:00:00', 1, 0, 8, 'no', NULL)"));
    const QStringList before = contents();
    runImport(false);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_TRUE(messages->last().text.endsWith(
        QStringLiteral("\nНе могут быть перенесены записей: 7.\n"
                       "VID_OPER — VID: длиннее 50 знаков: 1 (id 3)\n"
                       "WORKERS — FIO: длиннее 128 знаков: 1 (id 17)\n"
                       "OPER — ссылается на отклонённую запись VID_OPER: 1 (id 23)\n"
                       "H_TABEL — ссылается на отклонённую запись WORKERS: 1 (id 3)\n"
                       "smena — ссылается на отклонённую запись WORKERS: 2 (id 103, 104)\n"
                       "smena — ссылается на отклонённую запись OPER: 1 (id 105)\n"
                       "Перенести остальные записи? Не перенесённые будут сохранены в файл.")))
        << messages->last().text.toStdString();
    EXPECT_EQ(contents(), before);
    EXPECT_TRUE(sheets.opened.isEmpty());
}

// The rows left out, read back from their file: a block per table with the legacy columns, each
// row with its reason and every value as the legacy source holds it, a value too long for a cell
// cut with its length said.
TEST_F(ImportTest, TheRowsLeftOutAreInTheirFileAsTheLegacySourceHoldsThem)
{
    fillLegacyWorkshop();
    legacy->exec(
        "insert into WORKERS (ID, FIO, ADDR) values (17, 'Долгов', replace(hex(zeroblob(500000)), '00', 'ab'));"
        + record("(103, 17, 10, 20, 5, 0, 1, '2024-03-05 00:00:00', 1, 0, 8, 'no', NULL)") + ";"
        + record("(104, 1, 10, 20, 'abc', 0, 1, '2024-03-05 00:00:00', 12.5, 0, 8, 'no', '2024-03-06 10:00:00')"));
    runImport();
    ASSERT_EQ(messages->count(), 2) << messages->texts().join("\n").toStdString();
    ASSERT_EQ(sheets.opened.size(), 1);
    const QString path = sheets.opened.first();
    EXPECT_TRUE(QFileInfo(path).absolutePath() == QFileInfo(sheets.folder()).absoluteFilePath());
    EXPECT_TRUE(
        messages->last().text.endsWith(QStringLiteral("Не перенесено записей: 3, они сохранены в файле:\n") + path));

    const XlsxReader book(path);
    auto line = [&](int row) {
        QStringList cells;
        for (int column = 1; column <= 15; ++column) {
            const QString text = book.cell(row, column).text;
            cells << (text.size() > 100 ? text.left(20) : text);
        }
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        return cells.join(QLatin1Char('|'));
    };
    QStringList lines;
    for (int row = 1; row <= book.lastRow(); ++row)
        lines << line(row);
    EXPECT_EQ(
        lines,
        (QStringList{
            "Таблица|Причина|FIO|ID|ADDR", "WORKERS|ADDR: длиннее 128 знаков (1000000)|Долгов|17|abababababababababab",
            "", "Таблица|Причина|W_ID|I_ID|O_ID|KOL_VO|BRAK|SMENA|DATA|ID|CENA|color|time|ok|vvod",
            "smena|ссылается на отклонённую запись WORKERS 17|17|10|20|5|0|1|2024-03-05 00:00:00|103|1.0|0|8|no",
            "smena|KOL_VO: 'abc' не число|1|10|20|abc|0|1|2024-03-05 00:00:00|104|12.5|0|8|no|2024-03-06 10:00:00"}));
    EXPECT_EQ(book.cell(2, 5).text.size(), 32767);
    EXPECT_TRUE(book.cell(2, 5).text.endsWith(QStringLiteral("… (всего 1000000 знаков)")));
    EXPECT_TRUE(book.cell(1, 1).bold);
    // Values are text as the source holds them, a number in a number column as well.
    EXPECT_TRUE(book.cell(6, 6).textFormat);
    EXPECT_FALSE(book.cell(6, 11).isNumber);
    EXPECT_FALSE(book.has(5, 15));  // NULL
}

// A legacy row under an id the program keeps: the same hourly kind (by name), product (by mark)
// or operation is taken as the kept row; any other gets a new id, and the rows naming it follow.
TEST_F(ImportTest, RowsUnderTheKeptIdsAreTakenWhenTheSameAndRenumberedOtherwise)
{
    fillLegacyWorkshop();
    legacy->exec(
        "insert into VID_OPER (ID, VID) values (7777, 'Хоз. работы');"
        "insert into VID_OPER (ID, VID) values (7778, 'Сварка');"
        "insert into IZDEL (ID, MARKA, nom, massa) values (7777, 'ХОЗ. РАБОТЫ', NULL, 0);"
        "insert into IZDEL (ID, MARKA, nom, massa) values (7778, 'Втулка', 'Втулки', 2);"
        "insert into OPER (ID, VID, NAIMEN, CENA, I_ID) values (7777, 7777, 0, 0, 7777);"
        "insert into OPER (ID, VID, NAIMEN, CENA, I_ID) values (7778, 7778, 0, 40, 7778);"
        + record("(103, 1, 7778, 7778, 5, 0, 1, '2024-03-05 00:00:00', 40, 0, 8, 'no', NULL)") + ";"
        + record("(104, 2, 7777, 7777, 0, 0, 1, '2024-03-05 00:00:00', 0, 0, 8, 'no', NULL)"));
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        messages->clear();
        runImport();
        ASSERT_EQ(messages->count(), 2) << messages->texts().join("\n").toStdString();
        EXPECT_TRUE(messages->all().first().text.contains(QStringLiteral(
            "\nСовпадают с записями, которые программа сохраняет, и берутся как они: VID_OPER 7777, IZDEL "
            "7777, OPER 7777.\nПод номерами записей, которые программа сохраняет, получат новые "
            "номера (ссылки на них последуют): VID_OPER 7778 → 3, IZDEL 7778 → 13, OPER 7778 → 23.\n")))
            << messages->all().first().text.toStdString();
        EXPECT_EQ(messages->last().text, QStringLiteral("Импорт завершён. Перенесено записей: 23."));
        EXPECT_EQ(table("select id, vid from accounts_dep.vid_oper order by id"),
                  (QStringList{"1|Резка", "2|Покраска", "3|Сварка", "7777|Хоз. работы", "7778|Ср. сдельная"}));
        EXPECT_EQ(table("select id, marka, nom from accounts_dep.izdel where id>12 order by id"),
                  (QStringList{"13|Втулка|Втулки", "7777|Хоз. работы|Почасовые работы",
                               "7778|Ср. сдельная|Почасовые работы"}));
        EXPECT_EQ(table("select id, i_id, vid, naimen, cena from accounts_dep.oper where id>22 order by id"),
                  (QStringList{"23|13|3|0|40", "7777|7777|7777|0|NULL", "7778|7778|7778|0|NULL"}));
        EXPECT_EQ(table("select id, i_id, o_id from accounts_dep.smena where id>102 order by id"),
                  (QStringList{"103|13|23", "104|7777|7777"}));
    }
    EXPECT_EQ(db->scalar("insert into accounts_dep.vid_oper (vid) values ('Новый вид') returning id").toInt(), 4);
}

// The import writes only into the database the program works on: "Tabel_PgSQL" leading to
// another is refused, naming both, before anything is read or written; the same database under
// another name of its server is the program's.
TEST_F(ImportTest, ATargetThatIsNotTheProgramsDatabaseIsRefused)
{
    fillLegacyWorkshop();
    fillProgramData();
    TestDatabase other;
    const QStringList before = contents();
    const QStringList otherBefore = other.lines("select id from accounts_dep.vid_oper order by id");
    legacy->setTarget(other.name());
    Form1->MenuItem("N12")->trigger();
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(
        messages->last().text,
        QStringLiteral("Импорт не выполнен: источник данных «Tabel_PgSQL» ведёт в базу данных «%1» на сервере "
                       "«localhost:5432», а программа работает с базой данных «%2» на сервере «localhost:5432».\n"
                       "Импорт пишет только в базу данных, с которой работает программа: исправьте источник данных "
                       "«Tabel_PgSQL» или запустите программу на той базе данных.\nДанные не изменены.")
            .arg(other.name(), db->name()));
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(other.lines("select id from accounts_dep.vid_oper order by id"), otherBefore);
    EXPECT_TRUE(progress.isEmpty());

    messages->clear();
    legacy->setTarget(db->name(), QStringLiteral("127.0.0.1"));
    runImport();
    ASSERT_EQ(messages->count(), 2);
    EXPECT_TRUE(messages->all().first().text.startsWith(
        QStringLiteral("Импорт заменит данные базы данных «%1» на сервере «127.0.0.1:5432»").arg(db->name())));
    EXPECT_EQ(messages->last().text, QStringLiteral("Импорт завершён. Перенесено записей: 18."));
}

// A legacy row the source cannot give is named by its table, id and column.
TEST_F(ImportTest, ALegacyRowThatCannotBeReadIsNamedByIdAndColumn)
{
    fillLegacyWorkshop();
    fillProgramData();
    const QStringList before = contents();
    // abs() of the least 64-bit number fails in SQLite: the row with id 2 cannot be given.
    legacy->exec(
        "create table WORKERS_ROWS (FIO varchar(50), ID integer primary key, ADDR varchar(100));"
        "insert into WORKERS_ROWS select FIO, ID, ADDR from WORKERS;"
        "drop table WORKERS;"
        "create view WORKERS as select FIO, ID, case when ID = 2 then abs(-9223372036854775807 - 1) else ADDR end as "
        "ADDR from WORKERS_ROWS");
    Form1->MenuItem("N12")->trigger();
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text,
              QStringLiteral("Импорт не выполнен: таблица WORKERS старой базы, запись id=2, поле "
                             "ADDR.\n[SQLite]integer overflow (1)\nДанные не изменены."));
    EXPECT_EQ(contents(), before);
}

// Without the file of the rows left out nothing is imported: they would be known nowhere else.
TEST_F(ImportTest, WithoutTheFileOfTheRowsLeftOutNothingIsImported)
{
    fillLegacyWorkshop();
    fillProgramData();
    legacy->exec(record("(103, 1, 10, 20, 5, 0, 9, '2024-03-05 00:00:00', 1, 0, 8, 'no', NULL)"));
    const QStringList before = contents();
    sheet::Application::setOutputFolder(QStringLiteral("/proc/no-such-folder"));
    runImport();
    ASSERT_EQ(messages->count(), 3) << messages->texts().join("\n").toStdString();
    EXPECT_EQ(messages->all()[1].text, QStringLiteral("Невозможно открыть Microsoft Excel."));
    EXPECT_EQ(messages->last().text,
              QStringLiteral("Импорт не выполнен: не перенесённые записи не удалось сохранить в "
                             "файл.\nБез этого файла импорт не начат.\nДанные не изменены."));
    EXPECT_EQ(contents(), before);
}
