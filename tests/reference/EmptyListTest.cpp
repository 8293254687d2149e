/*
 * Checks four reference lists. Once a search has emptied a list's dataset, its Change and Delete
 * buttons must do nothing. Each list's step types "Я" into its search, clicks both buttons, checks
 * the list is still showing and leaves by its exit button. Afterwards no message may have been
 * shown, and only the four lists may have been shown modally, so no card opened.
 */
#include "ReferenceFixture.h"
#include "base/Unit6.h"
#include "household/Unit26.h"
#include "reference/Unit3.h"
#include "reference/Unit5.h"
#include "reference/Unit8.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using EmptyListTest = ReferenceTest;

// "Изменить" and "Удалить" on a list the search has emptied neither ask nor open anything.
TEST_F(EmptyListTest, ChangeAndDeleteDoNothing)
{
    struct Case {
        ui::ReferenceList* list;
        QLineEdit* search;
        QPushButton* change;
        QPushButton* remove;
        QPushButton* exit;
        db::Dataset* dataset;
    };
    const Case cases[] = {
        {Form5, Form5->Edit1, Form5->Button2, Form5->Button3, Form5->Button4, &DataModule6->Workers},
        {Form3, Form3->Edit1, Form3->Button2, Form3->Button3, Form3->Button4, &DataModule6->Izdel},
        {Form8, Form8->Edit1, Form8->Button2, Form8->Button3, Form8->Button4, &DataModule6->Vid_oper},
        {Form26, Form26->Edit1, Form26->Button3, Form26->Button1, Form26->Button4, &Form26->item},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list->objectName().toStdString());
        modal->expect(c.list, [&] {
            // The assert makes sure the search left no rows before the buttons are tried.
            typeInto(c.search, QString::fromUtf8("Я"));
            ASSERT_TRUE(c.dataset->isEmpty());
            c.change->click();
            c.remove->click();
            EXPECT_TRUE(c.list->isShowing());
            c.exit->click();
        });
        c.list->ShowEditor();
    }
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(modal->shown(), (QStringList{"Form5", "Form3", "Form8", "Form26"}));
}

}  // namespace
