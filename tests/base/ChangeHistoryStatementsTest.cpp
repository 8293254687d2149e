// The statements of the session's name, the closed months and the history's summary entries,
// word for word.
#include "QtPrinters.h"
#include "base/ChangeHistory.h"
#include "base/ClosedMonths.h"
#include "base/LoginRole.h"
#include "base/Session.h"

#include <gtest/gtest.h>

TEST(ChangeHistoryStatements, TheSessionIsNamedAfterTheComputerAndTheLoginRole)
{
    // Each set_config passes false, so the setting lasts for the whole session rather than the
    // current transaction; the application name is the computer name after the prefix 'tabel '.
    EXPECT_EQ(
        NameSessionSql("PC-7", "полный доступ"),
        "select set_config('application_name', 'tabel PC-7', false), set_config('tabel.computer', 'PC-7', false), "
        "set_config('tabel.login_role', 'полный доступ', false)");
    // A single quote is doubled, so o'brien stays one SQL literal; an empty role still sets
    // tabel.login_role, to an empty string.
    EXPECT_EQ(
        NameSessionSql("o'brien", ""),
        "select set_config('application_name', 'tabel o''brien', false), set_config('tabel.computer', 'o''brien', "
        "false), set_config('tabel.login_role', '', false)");
    // The order is ISO output with day-first input (so '05.03.2024' reads as 5 March), JIT off,
    // then the naming query for this computer and role.
    EXPECT_EQ(SessionStatements("мастер"),
              (QStringList{"SET DateStyle TO 'ISO, DMY'", "SET jit TO off", NameSessionSql(ComputerName(), "мастер")}));
    EXPECT_FALSE(ComputerName().isEmpty());

    EXPECT_EQ(RoleName(LoginRole::FullAccess), "полный доступ");
    EXPECT_EQ(RoleName(LoginRole::Supervisor), "мастер");
    EXPECT_EQ(RoleName(LoginRole::Viewer), "просмотр");
    EXPECT_EQ(RoleName(LoginRole::FinishedProductsViewer), "просмотр готовой продукции");
    EXPECT_EQ(RoleName(LoginRole::None), "");
}

TEST(ChangeHistoryStatements, ClosedMonths)
{
    EXPECT_EQ(ClosedMonthMessageSql(3, 2024), "select accounts_dep.closed_month_message(3, 2024) as msg");
    EXPECT_EQ(CloseMonthSql(12, 2023, "зарплата за декабрь выплачена"),
              "select accounts_dep.close_month(12, 2023, 'зарплата за декабрь выплачена')");
    // The reason is quoted the same way as session names: the apostrophe in Д'Артаньяна is
    // doubled.
    EXPECT_EQ(ReopenMonthSql(1, 2024, "ошибка в табеле Д'Артаньяна"),
              "select accounts_dep.reopen_month(1, 2024, 'ошибка в табеле Д''Артаньяна')");
}

TEST(ChangeHistoryStatements, SummaryEntries)
{
    EXPECT_EQ(BeginRebuildSummarySql("h_tabel", 3, 2024, "Перестроение табеля хоз. работ"),
              "select accounts_dep.begin_summary('rebuild', 'h_tabel', 3, 2024, 'Перестроение табеля хоз. работ')");
    // An import summary names no table, month or year, so those three arguments are SQL null
    // rather than empty text.
    EXPECT_EQ(BeginImportSummarySql("Импорт из старой базы «Tabel»"),
              "select accounts_dep.begin_summary('import', null, null, null, 'Импорт из старой базы «Tabel»')");
    EXPECT_EQ(EndSummarySql(), "select accounts_dep.end_summary()");
}
