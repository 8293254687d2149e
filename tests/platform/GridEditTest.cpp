/*
 * Drives an editable grid inside a modal window over a filtered norms table, typing into cells and
 * pressing keys as a user would. On every column change, the window calls refresh if the table is
 * modified, and the tests show the row is then stored. Its before-post hook gives new rows
 * operation 7777. Each test registers its steps with modal.expect before ShowModal, and the steps
 * close the window when done. messages collects what is shown to the user, so a test can require
 * no message or exactly the expected text.
 */
#include "DbTest.h"
#include "MessageRecorder.h"
#include "ModalScript.h"
#include "platform/data/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A window editing the norms of one operation in an editable grid, as a window of the program
// does: a changed row is stored when its column is left, and a new row belongs to the operation.
class NormsWindow : public ui::Form {
public:
    // The window keeps only a reference, so the table must outlive it.
    explicit NormsWindow(db::Table& table) : table(table)
    {
        setObjectName("NormsWindow");
        auto* column = new QVBoxLayout(this);
        column->addWidget(grid);
        column->addWidget(ok);
        column->addWidget(cancel);
        grid->setDataset(&table);
        // Grid columns 0, 1 and 2 are norma, price and prize, and the tests index cells that way.
        grid->setColumns({{"norma", "Норматив"}, {"price", "Цена"}, {"prize", "Премия, %"}});
        grid->setReadOnly(false);
        // The row indicator in the vertical header is what indicator() reads.
        grid->setIndicator(true);
        // These are the buttons that Enter and Esc reach when the grid passes editor keys to the
        // window.
        setDefaultButton(ok);
        setCancelButton(cancel);
        connect(ok, &QPushButton::clicked, this, [this] { pressed << "ok"; });
        connect(cancel, &QPushButton::clicked, this, [this] { pressed << "cancel"; });
        // Every column change is recorded. A modified row is refreshed at that point, which is
        // where it gets stored.
        connect(grid, &ui::DbGrid::currentColumnChanged, this, [this](int from, int to) {
            columnMoves << QPair<int, int>(from, to);
            if (this->table.modified())
                this->table.refresh();
        });
        // The hook runs before each post. Only an insert gets operation 7777, so edited rows keep
        // their own operation.
        table.setBeforePost([this] {
            if (this->table.state() == db::Dataset::State::Insert)
                this->table.field("o_id").setValue(7777);
        });
    }

    // Opens the editor of a cell and types the text into it; the editor stays open.
    QLineEdit* typeInto(int row, int column, const QString& text)
    {
        const QModelIndex cell = grid->model().index(row, column);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(grid->cellEditor());
        // This is null when the grid opened no line editor, and callers assert on it.
        if (editor)
            editor->setText(text);
        return editor;
    }
    QString indicator(int row) const { return grid->model().headerData(row, Qt::Vertical, Qt::DisplayRole).toString(); }

    db::Table& table;
    // These are created with the window as parent, so Qt deletes them with it.
    ui::DbGrid* grid = new ui::DbGrid(this);
    QPushButton* ok = new QPushButton("OK", this);
    QPushButton* cancel = new QPushButton("Отмена", this);
    QStringList pressed;
    QList<QPair<int, int>> columnMoves;
};

class GridEditTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // These rows add to whatever norms of 7777 the database already has. With the filter, only
        // the 7777 rows show, and the first test expects three in all.
        database->exec("insert into accounts_dep.norm(o_id, norma, price, prize) values (7777, 20, 4, 5), (7777, 10, 5, 0), "
                       "(7778, 15, 9, 0)");
        table = std::make_unique<db::Table>(*connection, "accounts_dep.norm");
        // Rows are in norma order, so the row with norma 10 is row 1.
        table->setIndexFieldNames("norma");
        table->setFilter("o_id=7777");
        table->setFiltered(true);
        table->open();
    }
    QVariant stored(const QString& sql) { return database->scalar(sql); }

    std::unique_ptr<db::Table> table;
    MessageRecorder messages;
    ModalScript modal;
};

TEST_F(GridEditTest, ATypedCellIsStoredWhenItsColumnIsLeftAndTheGridStaysInPlace)
{
    NormsWindow window(*table);
    modal.expect(&window, [&] {
        ASSERT_EQ(window.grid->model().rowCount(), 3);  // norma 1, 10, 20
        // Row 1 is norma 10, and column 1 is price, typed with a comma.
        QLineEdit* editor = window.typeInto(1, 1, "2,5");
        ASSERT_TRUE(editor);
        window.columnMoves.clear();
        // Tab moves the current column from 1 to 2, which triggers the refresh and so the store.
        QTest::keyClick(editor, Qt::Key_Tab);
        EXPECT_EQ(window.columnMoves, (QList<QPair<int, int>>{{1, 2}}));
        EXPECT_EQ(stored("select price from accounts_dep.norm where o_id=7777 and norma=10").toDouble(), 2.5);
        // Read anew, the grid is on the same row and in the column moved to.
        EXPECT_EQ(window.grid->currentIndex().row(), 1);
        EXPECT_EQ(window.grid->currentIndex().column(), 2);
        EXPECT_EQ(table->field("norma").asInteger(), 10);
        // Read back from the server, the price shows again as 2,5.
        EXPECT_EQ(window.grid->cellText(1, 1), "2,5");
        window.Close();
    });
    window.ShowModal();
    EXPECT_TRUE(messages.all().isEmpty());
}

TEST_F(GridEditTest, DownOnTheLastRowStartsANewRowThatMovingAwayStoresOrTakesBack)
{
    NormsWindow window(*table);
    modal.expect(&window, [&] {
        // Row 2 is the last of the three rows.
        window.grid->setCurrentIndex(window.grid->model().index(2, 0));
        EXPECT_EQ(window.indicator(2), QString::fromUtf8("▶"));
        // Down on the last row appends a new fourth row marked *, and the old row loses its ▶.
        QTest::keyClick(window.grid, Qt::Key_Down);
        EXPECT_EQ(table->state(), db::Dataset::State::Insert);
        EXPECT_EQ(window.grid->model().rowCount(), 4);
        EXPECT_EQ(window.grid->currentIndex().row(), 3);
        EXPECT_EQ(window.indicator(3), "*");
        EXPECT_EQ(window.indicator(2), "");

        // Left unchanged, the new row goes again.
        QTest::keyClick(window.grid, Qt::Key_Up);
        EXPECT_EQ(table->state(), db::Dataset::State::Browse);
        EXPECT_EQ(window.grid->model().rowCount(), 3);
        EXPECT_EQ(window.grid->currentIndex().row(), 2);

        // Typed into, it is stored when the user moves up, with its operation.
        QTest::keyClick(window.grid, Qt::Key_Down);
        QLineEdit* editor = window.typeInto(3, 0, "30");
        ASSERT_TRUE(editor);
        // commitEditor writes the text into the field without leaving the row, so the row is still
        // new.
        window.grid->commitEditor();
        EXPECT_EQ(window.indicator(3), "*");
        // Leaving the row posts it, and the before-post hook sets o_id 7777, so the stored row
        // counts among the operation's.
        QTest::keyClick(window.grid, Qt::Key_Up);
        EXPECT_EQ(table->state(), db::Dataset::State::Browse);
        EXPECT_EQ(window.grid->currentIndex().row(), 2);
        EXPECT_EQ(stored("select count(*) from accounts_dep.norm where o_id=7777 and norma=30").toInt(), 1);

        // An existing row typed into is marked as edited.
        window.typeInto(0, 2, "3");
        window.grid->commitEditor();
        // An edited row shows I. cancel then drops the edit before the window closes.
        EXPECT_EQ(window.indicator(0), "I");
        table->cancel();
        window.Close();
    });
    window.ShowModal();
    EXPECT_TRUE(messages.all().isEmpty());
}

TEST_F(GridEditTest, AValueThatIsNoNumberIsRefusedNamingTheColumn)
{
    NormsWindow window(*table);
    modal.expect(&window, [&] {
        struct Case {
            int column;
            const char* typed;
            const char* message;
        };
        // Each field's type decides what it accepts: price needs a number, and norma and prize
        // need whole numbers. The message shows the trimmed text and the column's title. A whole
        // number too large is refused the same way.
        const Case cases[] = {
            {1, "abc", "Значение «abc» не подходит для столбца «Цена»: нужно число."},
            {0, " 1.5 ", "Значение «1.5» не подходит для столбца «Норматив»: нужно целое число."},
            {2, "9999999999", "Значение «9999999999» не подходит для столбца «Премия, %»: нужно целое число."},
        };
        for (const Case& c : cases) {
            messages.clear();
            window.typeInto(1, c.column, QString::fromUtf8(c.typed));
            window.grid->commitEditor();
            EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)});
            // A refused value leaves the table unmodified.
            EXPECT_FALSE(table->modified());
        }
        // The cell still shows the stored price of 5.
        EXPECT_EQ(window.grid->cellText(1, 1), "5");
        window.Close();
    });
    window.ShowModal();
    // Row norma 10 keeps its stored values after all three refusals.
    EXPECT_EQ(stored("select count(*) from accounts_dep.norm where o_id=7777 and norma=10 and price=5 and prize=0").toInt(), 1);
}

TEST_F(GridEditTest, EnterAndEscInACellEditorKeepTheTextAndReachTheWindow)
{
    struct Case {
        bool reachWindow;
        Qt::Key key;
        const char* pressed;  // the window's button, if any
        bool kept;
    };
    // When editor keys reach the window, Esc and Enter keep the typed price and press the window's
    // button. When they don't, Esc drops the text, Return commits it, and no button is pressed.
    const Case cases[] = {
        {true, Qt::Key_Escape, "cancel", true},
        {true, Qt::Key_Return, "ok", true},
        {true, Qt::Key_Enter, "ok", true},
        {false, Qt::Key_Escape, nullptr, false},  // the editor's own Esc drops the text
        {false, Qt::Key_Return, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pressed ? c.pressed : "-") + " " + std::to_string(c.key));
        NormsWindow window(*table);
        // The switch is set on a fresh window for each case, before ShowModal.
        window.grid->setEditorKeysReachWindow(c.reachWindow);
        modal.expect(&window, [&] {
            QLineEdit* editor = window.typeInto(0, 1, "7");
            ASSERT_TRUE(editor);
            QTest::keyClick(editor, c.key);
            QCoreApplication::processEvents();  // the editor's own Enter commits a moment later
            // In every case the editor is closed.
            EXPECT_EQ(window.grid->cellEditor(), nullptr);
            EXPECT_EQ(window.pressed, c.pressed ? QStringList{c.pressed} : QStringList());
            EXPECT_EQ(table->modified(), c.kept);
            // When kept, the price is 7. When dropped, the first row's price reads 0.
            EXPECT_EQ(table->field("price").asFloat(), c.kept ? 7 : 0);
            // cancel undoes the edit, so the next case starts from the stored row.
            table->cancel();
            window.Close();
        });
        window.ShowModal();
    }
}

}  // namespace
