/*
 * Checks ui::Form::Busy as a scoped guard: while it lives the form reports busy and its button is
 * disabled, but the grid stays enabled, keeping its look, and ignores clicks and keys, so the
 * dataset's current record does not move. When the guard leaves scope, the button and input come
 * back and the same click and key do move the record.
 */
#include "DbTest.h"
#include "QtPrinters.h"
#include "platform/data/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

// A busy window takes no command: its buttons are disabled, its grid keeps its look but takes
// no input, and all comes back when the work is done.
TEST_F(DbTest, ABusyWindowsGridKeepsItsLookButTakesNoInput)
{
    database->exec("insert into accounts_dep.person(id, fio) values (1, 'Белов'), (2, 'Орлов'), (3, 'Юдин')");
    db::Query q(*connection);
    q.sql().add("select id, fio from accounts_dep.person order by id");
    ui::Form form;
    auto* layout = new QVBoxLayout(&form);
    auto* grid = new ui::DbGrid(&form);
    auto* button = new QPushButton("Excel", &form);
    layout->addWidget(grid);
    layout->addWidget(button);
    grid->setColumns({{.field = "fio", .title = "ФИО", .width = 100}});
    grid->setRowSelect(true);
    grid->setDataset(&q);
    q.open();
    form.show();
    // Waiting for the form to be exposed makes visualRect return real positions for the clicks.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // View rows count from 0 while recNo counts from 1, so row 2 is record 3.
    const auto rowCentre = [&](int row) { return grid->visualRect(grid->viewModel()->index(row, 0)).center(); };

    {
        const ui::Form::Busy busy(form);
        EXPECT_TRUE(form.isBusy());
        EXPECT_FALSE(button->isEnabled());
        EXPECT_TRUE(grid->isEnabled());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowCentre(2));
        QTest::keyClick(grid, Qt::Key_Down);
        // Record 1 is where open left the dataset, so neither the click nor the key changed it.
        EXPECT_EQ(q.recNo(), 1);
    }
    EXPECT_FALSE(form.isBusy());
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowCentre(2));
    EXPECT_EQ(q.recNo(), 3);
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(q.recNo(), 2);
}
