/*
 * Checks ui::ReferenceList through PersonList, a list over accounts_dep.person whose search box
 * filters on fio. The list is shown either as an editor with add and remove or as a picker with a
 * choose button. ModalScript runs each expected block while the list is shown modally, in the
 * order the blocks were given, and each block closes the list at its end. The file also checks
 * decimalLiteral and acceptDecimalKeys.
 */
#include "DbTest.h"
#include "ModalScript.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DecimalInput.h"
#include "platform/ui/ReferenceList.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A list of the pattern over the persons, searching inside the names.
class PersonList : public ui::ReferenceList {
public:
    explicit PersonList(db::Query& query)
    {
        setObjectName("PersonList");
        // The search works on fio and matches inside the text, as the first test shows.
        setUpList({grid, search, add, choose, remove, exit}, query,
                  {"fio", ui::SearchMatch::Contains, ui::SearchKeys::UpDownOnly, false});
        layOutList(grid, panel, {add, choose, remove, search}, exit);
    }
    // Default member initializers run before the constructor body, so every widget exists when
    // setUpList and layOutList are called. panel is declared before the widgets parented to it,
    // because members are built in declaration order.
    ui::DbGrid* grid = new ui::DbGrid(this);
    QWidget* panel = new QWidget(this);
    QLineEdit* search = new QLineEdit(panel);
    QPushButton* add = new QPushButton("Добавить", panel);
    QPushButton* choose = new QPushButton("Изменить", panel);
    QPushButton* remove = new QPushButton("Удалить", panel);
    QPushButton* exit = new QPushButton("Выход", panel);
};

class ReferenceListTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The second name holds an apostrophe, doubled in the SQL.
        database->exec("insert into accounts_dep.person(id, fio) values "
                       "(1, 'Белов Д.С.'), (2, 'Д''Артаньян Ш.'), (3, 'Иванов И.И.'), (4, 'Ованесян А.')");
        query = std::make_unique<db::Query>(*connection);
        query->sql().add("select * from accounts_dep.person order by id");
    }
    std::unique_ptr<db::Query> query;
};

TEST_F(ReferenceListTest, SearchInsideTheTextTakesQuotesAsText)
{
    ModalScript modal;
    PersonList list(*query);
    modal.expect(&list, [&] {
        struct Case {
            const char* typed;
            QList<int> ids;
        };
        // Each typed text must leave exactly these ids. A quote is searched as a character, so
        // only the name with one matches, and a text that closes the quote and adds a condition
        // finds nothing.
        const Case cases[] = {
            {"ван", {3, 4}},  // inside the name, without regard to letter case
            {"'", {2}},
            {"д'а", {2}},
            {"' or '1'='1", {}},
            {"", {1, 2, 3, 4}},
        };
        for (const Case& c : cases) {
            list.search->setText(QString::fromUtf8(c.typed));
            QList<int> ids;
            for (query->first(); !query->eof(); query->next())
                ids << query->field("id").asInteger();
            EXPECT_EQ(ids, c.ids) << c.typed;
        }
        list.exit->click();
    });
    // ShowEditor returns once the script clicks exit.
    list.ShowEditor();
}

TEST_F(ReferenceListTest, EditorAndPickerSetTheButtonsAndTheSearchBox)
{
    ModalScript modal;
    PersonList list(*query);
    modal.expect(&list, [&] {
        EXPECT_EQ(list.Tag, 0);
        EXPECT_EQ(list.choose->text(), "Изменить");
        EXPECT_TRUE(list.add->isDefault());
        EXPECT_FALSE(list.choose->isDefault());
        EXPECT_TRUE(list.add->isVisible() && list.remove->isVisible() && list.search->isVisible());
        list.search->setText("ов");
        // Three of the four names contain "ов" when letter case is ignored.
        EXPECT_EQ(query->recordCount(), 3);
        list.exit->click();
    });
    modal.expect(&list, [&] {
        // ShowPicker(24) puts 24 in Tag and makes choose the default button. add and remove are
        // hidden, the search is cleared, all four rows are shown and the focus is on the search
        // box.
        EXPECT_EQ(list.Tag, 24);
        EXPECT_EQ(list.choose->text(), "Выбрать");
        EXPECT_TRUE(list.choose->isDefault());
        EXPECT_FALSE(list.add->isVisible() || list.remove->isVisible());
        EXPECT_EQ(list.search->text(), "");
        EXPECT_EQ(query->recordCount(), 4);
        EXPECT_EQ(list.focusWidget(), list.search);
        QTest::keyClick(list.search, Qt::Key_Escape);
    });
    list.ShowEditor();
    // Closing the editor closes the query.
    EXPECT_FALSE(query->active());
    list.ShowPicker(24);
    // After the picker, the search box is hidden, no filter stays on and the query is closed.
    EXPECT_FALSE(list.choose->isDefault());
    EXPECT_TRUE(list.search->isHidden());
    EXPECT_FALSE(query->filtered());
    EXPECT_FALSE(query->active());
}

TEST(DecimalInput, ANumberIsWrittenWithAPointOrNotAtAll)
{
    struct Case {
        const char* typed;
        const char* literal;  // nullptr: refused
    };
    const Case cases[] = {
        {"1,5", "1.5"}, {"1.5", "1.5"}, {"5", "5"}, {",5", "0.5"}, {"5.", "5"}, {"007,50", "7.5"}, {" 2 ", "2"},
        {"0", "0"}, {"0.000", "0"}, {"123.456", "123.456"},
        {"1.2.3", nullptr}, {"1,2.3", nullptr}, {".", nullptr}, {",", nullptr}, {"", nullptr}, {"abc", nullptr},
        {"-1", nullptr}, {"1e5", nullptr}, {"1 000", nullptr}, {"1234", nullptr}, {"1.2345", nullptr},
    };
    for (const Case& c : cases) {
        // The two 3s limit the digits before and after the point: 123.456 passes, while 1234 and
        // 1.2345 are refused. A comma counts as the point, spaces around the number are trimmed
        // and leading and trailing zeros go; signs, exponents and inner spaces are refused.
        const std::optional<QString> literal = ui::decimalLiteral(QString::fromUtf8(c.typed), 3, 3);
        if (c.literal) {
            ASSERT_TRUE(literal.has_value()) << c.typed;
            EXPECT_EQ(*literal, QString::fromUtf8(c.literal)) << c.typed;
        } else {
            EXPECT_FALSE(literal.has_value()) << c.typed;
        }
    }
}

TEST(DecimalInput, KeysEnterDigitsAndOnePointCharacter)
{
    QLineEdit box;
    ui::acceptDecimalKeys(&box);
    // Letters are dropped and the comma is entered as a point, so "12a,3.x4" leaves 12.3.4.
    QTest::keyClicks(&box, "12a,3.x4");
    EXPECT_EQ(box.text(), "12.3.4");
    // Backspace removes the 4; then Home and Delete remove the 1.
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.text(), "2.3.");
}

}  // namespace
