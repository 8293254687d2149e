/*
 * Checks that each item of the reference menu shows its list form modally with Tag reset to 0.
 * After each list closes, the journal's date must be back to today, which shows the journal was
 * activated again.
 */
#include "JournalFixture.h"
#include "household/Unit26.h"
#include "reference/Unit3.h"
#include "reference/Unit4.h"
#include "reference/Unit5.h"
#include "reference/Unit8.h"

// The menu "Справочники" opens each reference list as its editor, and the journal comes back
// to today's lists afterwards.
TEST_F(JournalTest, ReferenceMenuOpensTheListsAsEditors)
{
    struct Entry {
        QAction* item;
        ui::Form* list;
    };
    inJournal("6283", [&] {
        const Entry entries[] = {{Form1->MenuItem("N1"), Form5},
                                 {Form1->MenuItem("N3"), Form3},
                                 {Form1->MenuItem("N4"), Form4},
                                 {Form1->MenuItem("N6"), Form8},
                                 {Form1->MenuItem("N8"), Form26}};
        for (const Entry& e : entries) {
            // Set beforehand so the check inside the handler proves the menu item cleared it
            // before showing the list.
            e.list->Tag = 1;  // left from a picker
            modal->expect(e.list, [&] {
                EXPECT_EQ(e.list->Tag, 0) << e.list->objectName().toStdString();
                e.list->Close();
            });
            // Moves the date off today, so that today's date afterwards can only come from the
            // reactivation.
            Form1->DateT->setDate(kTuesday);
            e.item->trigger();
            EXPECT_EQ(Form1->DateT->date(), QDate::currentDate()) << "the journal was not activated again";
        }
    });
    // Journal first, then each list in menu order; any extra or missing show changes this list.
    EXPECT_EQ(modal->shown(), (QStringList{"Form1", "Form5", "Form3", "Form4", "Form8", "Form26"}));
}
