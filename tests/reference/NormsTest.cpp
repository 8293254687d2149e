/*
 * Tests the norms window Form22, opened from the operations list Form4 with Цены ticked. It covers
 * editing prices and norms in the grid, adding rows, deleting, and what each way of closing
 * stores. inNorms registers a list step that stands on an operation and double-clicks it, then the
 * norms step. After the norms window closes, the list step goes on and checks the operation's row
 * through listed. Prices may be typed with a comma or a point, and the list shows them with a
 * comma.
 */
#include "OtherCopy.h"
#include "PricesFixture.h"
#include "platform/ui/DbGrid.h"
#include "reference/Unit22.h"

#include <QTest>

namespace {

class NormsTest : public PricesTest {
protected:
    // Opens the norms of the operation from the list with "Цены" ticked, runs the step in the
    // norms window (which the step must close), then checks the list in `after`.
    void inNorms(int operation, std::function<void()> step, std::function<void()> after = {})
    {
        // The double click opens Form22, whose step must close it. The checks below then see the
        // list as it stands after the window.
        expectList([=, this] {
            moveTo(operation);
            Form4->CheckBox1->setChecked(true);
            Form4->DBGrid1->recordDoubleClicked();
            EXPECT_FALSE(Form22->isShowing());
            if (after)
                after();
        });
        modal->expect(Form22, std::move(step));
        Form4->ShowEditor();
    }

    // Opens the editor of a cell of the norms grid and types into it; the editor stays open.
    static QLineEdit* typeIntoCell(int row, int column, const QString& text)
    {
        // Returns null when the cell editor is not a line edit, so callers assert on the result.
        ui::DbGrid* grid = Form22->DBGrid1;
        const QModelIndex cell = grid->model().index(row, column);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(grid->cellEditor());
        if (editor)
            editor->setText(text);
        return editor;
    }

    // The list's row for the operation: lowest price and number of norms, as shown.
    QStringList listed()
    {
        // recNo counts from 1, while grid rows count from 0.
        const int row = DataModule6->Oper.recNo() - 1;
        return {Form4->DBGrid1->cellText(row, 2), Form4->DBGrid1->cellText(row, 4)};
    }
};

TEST_F(NormsTest, APriceEditedInPlaceIsStoredAndTheListRecomputedOnSave)
{
    inNorms(
        56,
        [&] {
            // A comma is accepted as the decimal separator: "9,5" is stored as 9.5.
            QLineEdit* editor = typeIntoCell(1, 1, "9,5");
            ASSERT_TRUE(editor);
            QTest::keyClick(editor, Qt::Key_Tab);  // the column left stores the row
            // The row is stored as soon as Tab moves on, while the window is still open.
            EXPECT_EQ(norms("o_id=56 and norma=200 and price=9.5"), 1);
            EXPECT_EQ(Form22->DBGrid1->currentIndex().row(), 1);
            EXPECT_EQ(Form22->DBGrid1->currentIndex().column(), 2);
            // No key confirms this edit; Сохранить must store it.
            typeIntoCell(0, 2, "15");
            Form22->Button1->click();
        },
        [&] {
            EXPECT_EQ(currentOperation(), 56);
            // Two norms, and 9.5 is now the lowest price.
            EXPECT_EQ(listed(), (QStringList{"9,5", "2"}));
        });
    EXPECT_EQ(norms("o_id=56 and norma=100 and prize=15"), 1);
    EXPECT_EQ(norms("o_id=56"), 2);
    EXPECT_TRUE(messages->all().isEmpty());
}

TEST_F(NormsTest, ANormRowAddedInTheGridBelongsToTheOperation)
{
    inNorms(
        57,
        [&] {
            Form22->DBGrid1->setCurrentIndex(Form22->DBGrid1->model().index(0, 0));
            QTest::keyClick(Form22->DBGrid1, Qt::Key_Down);  // below the last row: a new one
            EXPECT_TRUE(Form22->IsNewRow());
            // The new row's norm goes into column 0. Tab stores the row and gives it o_id 57.
            QLineEdit* editor = typeIntoCell(1, 0, "80");
            ASSERT_TRUE(editor);
            QTest::keyClick(editor, Qt::Key_Tab);
            EXPECT_FALSE(Form22->IsNewRow());
            EXPECT_EQ(norms("o_id=57 and norma=80"), 1);
            // The stored row is edited further in place.
            editor = typeIntoCell(Form22->DBGrid1->currentIndex().row(), 1, "6.75");
            ASSERT_TRUE(editor);
            // Esc both stores the pending price and closes the window.
            QTest::keyClick(editor, Qt::Key_Escape);
            EXPECT_FALSE(Form22->isShowing());
        },
        [&] { EXPECT_EQ(listed(), (QStringList{"6,75", "2"})); });
    EXPECT_EQ(norms("o_id=57 and norma=80 and price=6.75"), 1);
    EXPECT_EQ(norms("o_id is null"), 0);

    // A new row typed into and stored at once by Enter is the operation's too.
    inNorms(
        57,
        [&] {
            Form22->DBGrid1->setCurrentIndex(Form22->DBGrid1->model().index(1, 1));
            // Down from row 1 starts a third row. Only its price is typed, so its norm stays null.
            QTest::keyClick(Form22->DBGrid1, Qt::Key_Down);
            QLineEdit* editor = typeIntoCell(2, 1, "5");
            ASSERT_TRUE(editor);
            QTest::keyClick(editor, Qt::Key_Return);
            EXPECT_FALSE(Form22->isShowing());
        },
        [&] { EXPECT_EQ(listed(), (QStringList{"5", "3"})); });
    EXPECT_EQ(norms("o_id=57 and price=5 and norma is null"), 1);
    EXPECT_TRUE(messages->all().isEmpty());
}

TEST_F(NormsTest, AnEmptyNormsListTakesANewRowForTheOperation)
{
    expectList([&] {
        moveTo(58);
        db->exec("delete from accounts_dep.norm where o_id=58");  // by another copy meanwhile
        Form4->CheckBox1->setChecked(true);
        Form4->DBGrid1->recordDoubleClicked();
        EXPECT_EQ(currentOperation(), 58);
        // These figures come from the single new norm, price 12, stored when the window closed.
        EXPECT_EQ(listed(), (QStringList{"12", "1"}));
    });
    modal->expect(Form22, [&] {
        // The window opens on an empty dataset, yet Down on the grid still starts a new row.
        EXPECT_TRUE(Form22->norm.isEmpty());
        QTest::keyClick(Form22->DBGrid1, Qt::Key_Down);
        ASSERT_TRUE(Form22->IsNewRow());
        ASSERT_TRUE(typeIntoCell(0, 1, "12"));
        QTest::keyClick(Form22->DBGrid1->cellEditor(), Qt::Key_Escape);
        EXPECT_FALSE(Form22->isShowing());
    });
    Form4->ShowEditor();
    EXPECT_EQ(norms("o_id=58 and price=12"), 1);
    EXPECT_TRUE(messages->all().isEmpty());
}

TEST_F(NormsTest, EnterEscAndClosingTheWindowStoreThePendingChange)
{
    struct Case {
        const char* how;
        std::function<void()> close;
        const char* price;
    };
    // Each case types its price into row 0 of operation 56, and the list must show it with a
    // comma, for example "7.5" as "7,5".
    const Case cases[] = {
        {"Esc", [] { QTest::keyClick(Form22->DBGrid1->cellEditor(), Qt::Key_Escape); }, "9.5"},
        {"Enter", [] { QTest::keyClick(Form22->DBGrid1->cellEditor(), Qt::Key_Return); }, "9"},
        {"Сохранить", [] { Form22->Button1->click(); }, "8.5"},
        {"the window's close button", [] { Form22->close(); }, "8"},
        {"Esc in the grid",
         [] {
             // The editor's text is committed first, so the key goes to the grid and not to the
             // editor.
             Form22->DBGrid1->commitEditor();
             QTest::keyClick(Form22->DBGrid1, Qt::Key_Escape);
         },
         "7.5"},
        {"Enter in the grid",
         [] {
             Form22->DBGrid1->commitEditor();
             QTest::keyClick(Form22->DBGrid1, Qt::Key_Return);
         },
         "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        inNorms(
            56,
            [&] {
                ASSERT_TRUE(typeIntoCell(0, 1, QString::fromUtf8(c.price)));
                c.close();
                EXPECT_FALSE(Form22->isShowing());
            },
            [&] { EXPECT_EQ(listed(), (QStringList{QString::fromUtf8(c.price).replace('.', ','), "2"})); });
        EXPECT_EQ(norms(QStringLiteral("o_id=56 and norma=100 and price=%1").arg(QString::fromUtf8(c.price))), 1);
    }
    EXPECT_TRUE(messages->all().isEmpty());
}

TEST_F(NormsTest, TheLastNormOfAnOperationIsNotDeleted)
{
    inNorms(
        56,
        [&] {
            // Row 1 is deleted. The second delete, on the remaining row, is refused without a
            // message, so one norm stays.
            Form22->DBGrid1->setCurrentIndex(Form22->DBGrid1->model().index(1, 0));
            Form22->Button2->click();
            EXPECT_EQ(norms("o_id=56"), 1);
            EXPECT_EQ(Form22->norm.recordCount(), 1);
            Form22->Button2->click();  // the last one
            EXPECT_EQ(norms("o_id=56"), 1);
            EXPECT_EQ(Form22->norm.recordCount(), 1);
            // A new row not stored yet simply goes.
            QTest::keyClick(Form22->DBGrid1, Qt::Key_Down);
            ASSERT_TRUE(Form22->IsNewRow());
            Form22->Button2->click();
            EXPECT_FALSE(Form22->IsNewRow());
            EXPECT_EQ(Form22->norm.recordCount(), 1);
            Form22->Button1->click();
        },
        [&] { EXPECT_EQ(listed(), (QStringList{"12,5", "1"})); });
    EXPECT_EQ(norms("o_id=56 and norma=100"), 1);
    EXPECT_TRUE(messages->all().isEmpty());
}

TEST_F(NormsTest, TheLastButOneNormDeletedByAnotherCopyAtOnceStays)
{
    // The value read here is the id the other copy deletes: the row with norm 100.
    const int other = count("select id from accounts_dep.norm where o_id=56 and norma=100");
    inNorms(56, [&] {
        Form22->DBGrid1->setCurrentIndex(Form22->DBGrid1->model().index(1, 0));
        // This copy deletes row 1, norm 200, while the other copy deletes the norm-100 row. The
        // norm-200 row must survive as the operation's last norm.
        OtherCopy copy(db->connectionString(), QStringLiteral("delete from accounts_dep.norm where id=%1").arg(other), 300,
                       "accounts_dep.norm.o_id=56");
        Form22->Button2->click();
        EXPECT_EQ(copy.failure(), "");
        Form22->Button1->click();
    });
    EXPECT_EQ(norms("o_id=56"), 1);
    EXPECT_EQ(norms("o_id=56 and norma=200"), 1);
}

TEST_F(NormsTest, ANormValueThatIsNoNumberIsSaidAndNothingIsStored)
{
    inNorms(56, [&] {
        // Two points make it no number. Esc then stores nothing, and the old 12.5 stays.
        ASSERT_TRUE(typeIntoCell(0, 1, "12.5.1"));
        QTest::keyClick(Form22->DBGrid1->cellEditor(), Qt::Key_Escape);
        EXPECT_FALSE(Form22->isShowing());
    });
    EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8("Значение «12.5.1» не подходит для столбца «Цена»: нужно число.")});
    EXPECT_EQ(norms("o_id=56 and norma=100 and price=12.5"), 1);
}

}  // namespace
