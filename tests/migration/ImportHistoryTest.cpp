#include "ImportFixture.h"
#include "base/ClosedMonths.h"
#include "base/LoginRole.h"
#include "base/Session.h"
#include "base/Unit6.h"

// The import in the change history: one entry for all the rows it replaced, under the login of
// the program that ran it; and a closed month is not replaced.

TEST_F(ImportTest, TheImportIsOneEntryOfTheHistory)
{
    fillLegacyWorkshop();
    fillProgramData();
    DataModule6->NameSession(LoginRole::FullAccess);
    const int before = db->scalar("select max(id) from accounts_dep.change_log").toInt();
    Import->batchRows = 2;
    runImport();
    ASSERT_EQ(messages->count(), 2) << messages->texts().join("\n").toStdString();
    const QStringList entries =
        db->lines(QStringLiteral("select action, table_name, login_role, computer, note, "
                                 "counts->'smena'->>'deleted', counts->'smena'->>'inserted', "
                                 "counts->'h_tabel'->>'inserted', counts->'person'->>'inserted' "
                                 "from accounts_dep.change_log where id > %1")
                      .arg(before));
    EXPECT_EQ(entries,
              QStringList{QString::fromUtf8("import|NULL|полный доступ|%1|Импорт из старой базы «Tabel»|1|3|2|2")
                              .arg(ComputerName())});
}

TEST_F(ImportTest, AClosedMonthIsNotReplaced)
{
    fillLegacyWorkshop();
    fillProgramData();  // its record and time-sheet row are of February 2024
    db->exec("select set_config('tabel.login_role', 'полный доступ', false)");
    db->exec(CloseMonthSql(2, 2024, "зарплата выплачена"));
    const QStringList before = contents();
    runImport();
    ASSERT_EQ(messages->count(), 2);
    EXPECT_TRUE(messages->last().text.contains(
        QString::fromUtf8("Месяц Февраль 2024 закрыт (зарплата выплачена): записи этого месяца изменять нельзя.")))
        << messages->last().text.toStdString();
    EXPECT_TRUE(messages->last().text.endsWith(QStringLiteral("\nДанные не изменены.")));
    EXPECT_EQ(contents(), before);
}
