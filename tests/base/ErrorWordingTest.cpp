#include "QtPrinters.h"
#include "base/ErrorWording.h"

#include <gtest/gtest.h>

namespace {

struct WordingCase {
    const char* serverText;
    const char* sqlState;
    const char* said;
};

// A refusal is recognised by its SQLSTATE; the tables it names decide the words.
const WordingCase kCases[] = {
    {"ERROR: update or delete on table \"person\" violates foreign key constraint \"smena_w_id_fkey\" on table \"smena\"\n"
     "DETAIL: Key (id)=(1) is still referenced from table \"smena\".;\nError while executing the query",
     "23503", "Удаление невозможно: на запись ссылаются записи журнала смен."},
    {"ERROR: UPDATE или DELETE в таблице \"vid_oper\" нарушает ограничение внешнего ключа \"oper_vid_fkey\" таблицы \"oper\"",
     "23503", "Удаление невозможно: на запись ссылаются расценки."},
    {"ERROR: update or delete on table \"x\" violates foreign key constraint \"y_fkey\" on table \"y\"", "23503",
     "Удаление невозможно: на запись ссылаются другие данные."},
    {"ERROR: insert or update on table \"smena\" violates foreign key constraint \"smena_w_id_fkey\"\n"
     "DETAIL: Key (w_id)=(99) is not present in table \"person\".",
     "23503", "Запись не сохранена: связанная запись не найдена, её мог удалить другой пользователь."},
    // The schema's own refusals and other errors stay as the server said them.
    {"ERROR: Удаление невозможно: по изделию есть расценки.", "23503", "Удаление невозможно: по изделию есть расценки."},
    {"ERROR: relation \"x\" does not exist", "42P01", "relation \"x\" does not exist"},
    // A closed month is refused in the program's words; where the server refused it is left out.
    {"ERROR: Месяц Март 2024 закрыт (зарплата выплачена): записи этого месяца изменять нельзя.\n"
     "CONTEXT: PL/pgSQL function accounts_dep.refuse_closed_month(integer,integer) line 3 at RAISE;\n"
     "Error while executing the query",
     "TBC01", "Месяц Март 2024 закрыт (зарплата выплачена): записи этого месяца изменять нельзя."},
    // A text that reads like a refusal is not one without the state that says so.
    {"ERROR: update or delete on table \"person\" violates foreign key constraint \"f\" on table \"smena\"", "",
     "update or delete on table \"person\" violates foreign key constraint \"f\" on table \"smena\""},
};

TEST(ErrorWording, ForeignKeyRefusalsAreSaidPlainly)
{
    db::DbError::setWording(WordForUser);
    for (const WordingCase& c : kCases) {
        const db::DbError e = db::DbError::fromDriver(QString::fromUtf8(c.serverText), "QODBC: Unable to execute statement",
                                                      QString::fromLatin1(c.sqlState));
        EXPECT_EQ(e.text(), QString::fromUtf8(c.said)) << c.serverText;
        EXPECT_EQ(e.sqlState(), QString::fromLatin1(c.sqlState));
    }
    const db::DbError deleting =
        db::DbError::fromDriver(QString::fromUtf8(kCases[0].serverText), QString(), QStringLiteral("23503"));
    EXPECT_EQ(deleting.constraintName(), "smena_w_id_fkey");
    EXPECT_TRUE(deleting.serverText().startsWith("update or delete on table \"person\""));
    db::DbError::setWording({});
}

}  // namespace
