/*
 * Exercises the form, guard, grid and lookup layers against a scripted modal loop and a test
 * database. CountingForm records how often it is activated and how its cancel button is used, so
 * the form tests can check activation on showing, on a modal child's return and for hidden forms.
 * ModalScript steps run while the named form is shown modally, and MessageRecorder collects what
 * the guard reports. GridTest fills three persons and binds a Query that the grid and lookup box
 * follow through open, close and record moves.
 */
#include "DbTest.h"
#include "MessageRecorder.h"
#include "ModalScript.h"
#include "platform/data/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LookupBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A window that counts its activations and shows another one modally.
class CountingForm : public ui::Form {
public:
    // Incremented by FormActivate; the tests read it before and after a modal child to see whether
    // returning re-activated the form.
    int activations = 0;
    ui::Form* child = nullptr;
    // Both buttons are children of the form, so Qt's parent ownership deletes them with it.
    QPushButton* ok = new QPushButton("OK", this);
    QPushButton* cancel = new QPushButton("Отмена", this);
    int cancelPresses = 0;

    CountingForm()
    {
        // Cancel and default buttons are registered with the form so keys reach them; the first
        // test counts cancelPresses to show Escape went through this button.
        setCancelButton(cancel);
        setDefaultButton(ok);
        // The result set here is what the parent's ShowModal returns.
        QObject::connect(ok, &QPushButton::clicked, this, [this] { setModalResult(ui::mrOk); });
        QObject::connect(cancel, &QPushButton::clicked, this, [this] {
            ++cancelPresses;
            // Closing sets no result itself; the first test still expects mrCancel, so a form
            // closed this way reports cancel.
            Close();
        });
    }
    void FormActivate() override
    {
        ++activations;
    }
    // child is null until a test assigns it, so this must not be called before that.
    void openChild() { child->ShowModal(); }
};

}  // namespace

// The parent is activated once when shown and once more when its modal child closes; Escape in the
// child presses cancel exactly once, and both forms end hidden with their own results.
TEST(Forms, ActivationOnShowingAndOnReturnFromAModalChild)
{
    ModalScript modal;
    CountingForm parent, child;
    parent.setObjectName("parent");
    child.setObjectName("child");
    parent.child = &child;

    modal.expect(&parent, [&] {
        EXPECT_EQ(parent.activations, 1);
        parent.openChild();
        EXPECT_EQ(parent.activations, 2);  // the child returned
        parent.ok->click();
    });
    modal.expect(&child, [&] {
        EXPECT_EQ(child.activations, 1);
        QTest::keyClick(&child, Qt::Key_Escape);  // presses the cancel button
    });
    EXPECT_EQ(parent.ShowModal(), ui::mrOk);
    // The child's result stays readable after it has closed.
    EXPECT_EQ(child.modalResult(), ui::mrCancel);
    EXPECT_EQ(child.cancelPresses, 1);
    EXPECT_FALSE(parent.isVisible());
    // shown() lists each modally shown form by objectName, in the order shown.
    EXPECT_EQ(modal.shown(), (QStringList{"parent", "child"}));
}

TEST(Forms, GuardShowsTheErrorTextAndStopsTheHandler)
{
    MessageRecorder messages;
    bool after = false;
    // guarded returns false when the handler throws, stops it at the throw and reports the
    // exception's text once with the error icon.
    EXPECT_FALSE(ui::guarded([&] {
        throw db::DbError(QString::fromUtf8("Удаление невозможно: у работника есть записи в журнале смен."));
        after = true;
    }));
    EXPECT_FALSE(after);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QString::fromUtf8("Удаление невозможно: у работника есть записи в журнале смен."));
    EXPECT_EQ(messages.last().icon, ui::Icon::Error);

    QPushButton button;
    int runs = 0;
    // connectGuarded wraps the slot the same way, so a std::runtime_error from a click is reported
    // with its what() text instead of escaping the event loop.
    ui::connectGuarded(&button, &QPushButton::clicked, &button, [&] {
        ++runs;
        throw std::runtime_error("boom");
    });
    button.click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(messages.last().text, "boom");
}

// Ordered by fio, the three persons come as rows 0, 1, 2 with ids 1, 2, 3.
class GridTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        database->exec("insert into accounts_dep.person(id, fio, s_staffpos_hl) values "
                       "(1, 'Белов Д.С.', 'ok'), (2, 'Жуков Р.Г.', 'no'), (3, 'Иванов И.И.', 'да')");
        query = std::make_unique<db::Query>(*connection);
        query->sql().add("select * from accounts_dep.person order by fio");
    }
    std::unique_ptr<db::Query> query;
};

// Grid rows count from 0 and record numbers from 1: setRecNo(3) makes row 2 current, and selecting
// row 1 moves the query to record 2, id 2.
TEST_F(GridTest, SelectionAndCurrentRowStayOne)
{
    ui::DbGrid grid;
    grid.setDataset(query.get());
    grid.setColumns({{"fio", "Фамилия И.О.", 250}, {"s_staffpos_hl", "OK", 37, Qt::AlignCenter}, {"id", "", 20}});
    // Visibility is changed after setColumns and takes effect only through applyColumns.
    grid.column(2).visible = false;
    grid.applyColumns();
    query->open();
    EXPECT_EQ(grid.model().rowCount(), 3);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_TRUE(grid.isColumnHidden(2));
    EXPECT_EQ(grid.columnWidth(0), 250);
    EXPECT_EQ(grid.cellText(1, 0), QString::fromUtf8("Жуков Р.Г."));

    query->setRecNo(3);
    EXPECT_EQ(grid.currentIndex().row(), 2);
    grid.setCurrentIndex(grid.model().index(1, 0));
    EXPECT_EQ(query->recNo(), 2);
    EXPECT_EQ(query->field("id").asInteger(), 2);

    query->close();
    EXPECT_EQ(grid.model().rowCount(), 0);
}

TEST_F(GridTest, DrawHookStylesCells)
{
    ui::DbGrid grid;
    grid.setDataset(query.get());
    grid.setColumns({{"fio", "ФИО", 100}, {"s_staffpos_hl", "OK", 37}});
    grid.onDrawColumnCell = [](const ui::CellInfo& cell, ui::CellStyle& style) {
        if (cell.def->field != "s_staffpos_hl")
            return;
        style.font.setBold(true);
        const QString v = cell.value.toString();
        // Of the three values, 'ok' and 'да' are drawn green and 'no' red.
        style.textColor = (v == "ok" || v == QString::fromUtf8("да")) ? QColor(0, 128, 0) : QColor(255, 0, 0);
    };
    query->open();
    EXPECT_EQ(grid.cellStyle(0, 1).textColor, QColor(0, 128, 0));
    EXPECT_EQ(grid.cellStyle(1, 1).textColor, QColor(255, 0, 0));
    EXPECT_EQ(grid.cellStyle(2, 1).textColor, QColor(0, 128, 0));
    EXPECT_TRUE(grid.cellStyle(1, 1).font.bold());
    EXPECT_FALSE(grid.cellStyle(1, 0).font.bold());
    // A cell the hook leaves alone keeps an unset style: no bold and an invalid colour.
    EXPECT_FALSE(grid.cellStyle(1, 0).textColor.isValid());
}

// The box keeps key 2 while the query is closed and reopened, clears both key and text for an
// unknown key, and finds the key from a shown text.
TEST_F(GridTest, LookupBoxKeepsItsChoiceAcrossReopening)
{
    ui::LookupBox box;
    box.setDataset(query.get(), "id", "fio");
    query->open();
    EXPECT_EQ(box.count(), 3);
    box.setKeyValue(2);
    EXPECT_EQ(box.shownText(), QString::fromUtf8("Жуков Р.Г."));
    query->close();
    EXPECT_EQ(box.count(), 0);
    query->open();
    EXPECT_EQ(box.keyValue().toInt(), 2);
    box.setKeyValue(99);
    EXPECT_FALSE(box.keyValue().isValid());
    EXPECT_EQ(box.shownText(), QString());
    box.setShownText(QString::fromUtf8("Иванов И.И."));
    EXPECT_EQ(box.keyValue().toInt(), 3);
}

TEST(Forms, AHiddenFormIsNotActivatedAndADestroyedOneLeavesTheStack)
{
    ModalScript modal;
    CountingForm main;
    main.setObjectName("main");
    // showMain activates the form and lists it in ModalRunner's stack.
    ui::ModalRunner::showMain(main);
    EXPECT_EQ(main.activations, 1);
    {
        CountingForm gone;
        gone.setObjectName("gone");
        ui::ModalRunner::showMain(gone);  // a second main window, destroyed while listed
    }
    main.hide();  // as the login hides while the journal is open
    CountingForm child;
    child.setObjectName("child");
    modal.expectAndClose(&child);
    child.ShowModal();
    // The hidden main form is not activated again when the child closes.
    EXPECT_EQ(main.activations, 1);
    // The form destroyed inside the block is no longer in the stack.
    EXPECT_EQ(ui::ModalRunner::stack(), (QList<ui::Form*>{&main}));
    ui::ModalRunner::closeMain(main);
}
