/*
 * Drives the login window Form23 as a user would. For each login word it checks what stays enabled
 * in the journal Form1 and in the reports window Form18, how wrong, padded or wrongly cased words
 * are answered, and how Отмена and Escape end the program. An accepted word shows the journal
 * modally; modal->expect runs the given checks at that moment and closes the journal from inside,
 * after which the login closes and termination is requested. Tests that try several words rebuild
 * every window before each one, so no word's disabled controls carry into the next case.
 */
#include "AppTest.h"
#include "app/Forms.h"
#include "app/Unit23.h"
#include "base/Unit6.h"
#include "journal/Unit1.h"
#include "platform/ui/Application.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/RadioGroup.h"
#include "reports/Unit18.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTest>

namespace {

// The journal's controls a role may take away, by name.
QMap<QString, bool> journalEnabledStates()
{
    // Keyed by objectName, so the names in the tests' lists must match the objects' own names.
    QMap<QString, bool> states;
    for (QWidget* w : {static_cast<QWidget*>(Form1->Button1), static_cast<QWidget*>(Form1->Button2),
                       static_cast<QWidget*>(Form1->Button3), static_cast<QWidget*>(Form1->Button4),
                       static_cast<QWidget*>(Form1->Button5), static_cast<QWidget*>(Form1->Button8),
                       static_cast<QWidget*>(Form1->RadioButton1), static_cast<QWidget*>(Form1->RadioButton2),
                       static_cast<QWidget*>(Form1->RadioButton3), static_cast<QWidget*>(Form1->RadioButton4),
                       static_cast<QWidget*>(Form1->CBox1), static_cast<QWidget*>(Form1->DBGrid2),
                       static_cast<QWidget*>(Form1->DateT)})
        states[w->objectName()] = w->isEnabled();
    for (QAction* a :
         {Form1->MenuItem("N2"), Form1->MenuItem("N11"), Form1->MenuItem("N7"), Form1->MenuItem("N5"), Form1->N21})
        states[a->objectName()] = a->isEnabled();
    return states;
}

}  // namespace

class LoginTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Every test begins with the login shown as the main window.
        ui::ModalRunner::showMain(*Form23);
    }
    // The windows as created, the login shown again: a run of the program from its start.
    void startAgain()
    {
        // Recreating the forms resets every enabled state, and the termination flag of the
        // previous case is cleared before the login is shown again.
        DestroyForms();
        CreateForms();
        ui::clearTerminationRequest();
        ui::ModalRunner::showMain(*Form23);
    }
    QStringList exclusionMarks()
    {
        // The "ok" parameter of the four shift queries, in shift order 1 to 4.
        QStringList marks;
        for (int shift = 1; shift <= 4; ++shift)
            marks << DataModule6->ShiftQuery(shift).param("ok").value().toString();
        return marks;
    }
};

TEST_F(LoginTest, TheLoginWindow)
{
    // Fixed size, masked entry, Вход as default and Отмена as cancel; the five-second timer is set
    // up but not running.
    EXPECT_EQ(Form23->size(), QSize(330, 44));
    EXPECT_EQ(Form23->Edit1->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Form23->Button1->text(), QString::fromUtf8("Вход"));
    EXPECT_TRUE(Form23->Button1->isDefault());
    EXPECT_EQ(Form23->Button2->text(), QString::fromUtf8("Отмена"));
    EXPECT_EQ(Form23->cancelButton(), Form23->Button2);
    EXPECT_FALSE(Form23->Timer1->isActive());
    EXPECT_EQ(Form23->Timer1->interval(), 5000);
    EXPECT_TRUE(Form23->isVisible());
}

TEST_F(LoginTest, EachRoleLeavesItsControls)
{
    // Every control the cases check; any name not in a case's disabled list must be enabled.
    const QStringList all{"Button1",      "Button2",      "Button3",      "Button4",      "Button5", "Button8",
                          "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4", "CBox1",   "DBGrid2",
                          "DateT",        "N2",           "N11",          "N7",           "N5",      "N21"};
    struct Case {
        const char* word;
        QStringList disabled;
    };
    // An empty list means the word leaves every checked control enabled.
    const QList<Case> cases{
        {"53726148", {}},
        {"6283", {}},
        {"quelbir", {"Button2", "Button3", "N2", "N11"}},
        {"tarbun",
         {"Button1", "Button2", "Button3", "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4", "CBox1",
          "Button8", "DBGrid2", "DateT", "N2", "N11", "N21"}},
        {"vormi", {"Button1", "Button2", "Button3", "N2", "N11", "N21"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        startAgain();

        bool shown = false;
        // Runs when the journal is shown modally; shown proves it was reached, and Button4 closes
        // the journal so the click below returns.
        modal->expect(Form1, [&] {
            shown = true;
            EXPECT_FALSE(Form23->isVisible());
            const QMap<QString, bool> states = journalEnabledStates();
            for (const QString& name : all)
                EXPECT_EQ(states.value(name), !c.disabled.contains(name)) << name.toStdString();
            EXPECT_EQ(Form1->LoginWord, QString::fromLatin1(c.word));
            EXPECT_EQ(Form1->CurShift, 1);
            // The same marks for every word.
            EXPECT_EQ(exclusionMarks(), (QStringList{"ta", "ta", "ta", "ta"}));
            EXPECT_EQ(Form1->DateT->date(), QDate::currentDate());
            Form1->Button4->click();
        });
        Form23->Edit1->setText(QString::fromLatin1(c.word));
        Form23->Button1->click();
        EXPECT_TRUE(shown);
        // The journal has closed: the login closes with it and the program ends.
        EXPECT_FALSE(Form23->isVisible());
        EXPECT_TRUE(ui::terminationRequested());
        EXPECT_EQ(messages->count(), 0);
    }
}

TEST_F(LoginTest, TheWordIsTrimmedButItsCaseCounts)
{
    Form23->Edit1->setText("QUELBIR");
    // Case counts, so this word is refused with an error message.
    QTest::keyClick(Form23->Edit1, Qt::Key_Return);  // Enter presses "Вход"
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, QString::fromUtf8("Введены неверные данные."));
    EXPECT_EQ(messages->last().caption, QString::fromUtf8("Ошибка"));
    EXPECT_EQ(messages->last().icon, ui::Icon::Error);
    // The window stays with the word as typed; what the login sets before the check is set.
    EXPECT_TRUE(Form23->isVisible());
    EXPECT_EQ(Form23->Edit1->text(), "QUELBIR");
    EXPECT_FALSE(ui::terminationRequested());
    EXPECT_FALSE(Form1->MenuItem("N11")->isEnabled());
    EXPECT_EQ(exclusionMarks(), (QStringList{"ta", "ta", "ta", "ta"}));

    // Another try, with blanks around the word.
    modal->expect(Form1, [&] {
        // The padded word is accepted and kept trimmed.
        EXPECT_EQ(Form1->LoginWord, "quelbir");
        EXPECT_FALSE(Form1->Button2->isEnabled());
        EXPECT_TRUE(Form1->Button1->isEnabled());
        Form1->Close();
    });
    Form23->Edit1->setText("  quelbir ");
    Form23->Button1->click();
    // The second attempt adds no message.
    EXPECT_EQ(messages->count(), 1);
}

TEST_F(LoginTest, AWrongWordThenTheFullWordLeavesTheTimeSheets)
{
    Form23->Edit1->setText("6284");
    Form23->Button1->click();
    // The refused word leaves N11 disabled; the accepted word enables it again, so a refused
    // attempt does not stick.
    EXPECT_FALSE(Form1->MenuItem("N11")->isEnabled());
    modal->expect(Form1, [&] {
        EXPECT_TRUE(Form1->MenuItem("N11")->isEnabled());
        EXPECT_TRUE(Form1->MenuItem("N2")->isEnabled());
        QTest::keyClick(Form1, Qt::Key_Escape);  // "Выход"
    });
    Form23->Edit1->setText("6283");
    Form23->Button1->click();
    EXPECT_TRUE(ui::terminationRequested());
}

TEST_F(LoginTest, CancelAndEscapeEndTheProgram)
{
    // Escape in the edit acts as Отмена.
    QTest::keyClick(Form23->Edit1, Qt::Key_Escape);
    EXPECT_FALSE(Form23->isVisible());
    EXPECT_TRUE(ui::terminationRequested());

    // Flag and window are reset by hand for the second half.
    ui::clearTerminationRequest();
    ui::ModalRunner::showMain(*Form23);
    Form23->Button2->click();
    EXPECT_FALSE(Form23->isVisible());
    EXPECT_TRUE(ui::terminationRequested());
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(LoginTest, EachRoleLeavesTheReportsWindowItsControls)
{
    struct Case {
        const char* word;
        QStringList disabled;
        int kind;
    };
    // kind is the item RadioGroup1 is left on; the case that disables RadioGroup1 expects it on
    // FinishedProducts.
    const QList<Case> cases{
        {"53726148", {}, TForm18::AllKinds},
        {"6283", {}, TForm18::AllKinds},
        {"quelbir", {"Button1", "Button2", "Button4", "Button6"}, TForm18::AllKinds},
        {"tarbun", {}, TForm18::AllKinds},
        {"vormi", {"Button1", "Button2", "Button4", "Button6", "RadioGroup1"}, TForm18::FinishedProducts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        startAgain();
        modal->expect(Form1, [&] {
            // Checked while the journal is open, after the login has applied the word.
            for (QWidget* w : {static_cast<QWidget*>(Form18->Button1), static_cast<QWidget*>(Form18->Button2),
                               static_cast<QWidget*>(Form18->Button3), static_cast<QWidget*>(Form18->Button4),
                               static_cast<QWidget*>(Form18->Button5), static_cast<QWidget*>(Form18->Button6),
                               static_cast<QWidget*>(Form18->RadioGroup1), static_cast<QWidget*>(Form18->GroupBox1)})
                EXPECT_EQ(w->isEnabled(), !c.disabled.contains(w->objectName())) << w->objectName().toStdString();
            EXPECT_EQ(Form18->RadioGroup1->itemIndex(), c.kind);
            Form1->Button4->click();
        });
        Form23->Edit1->setText(QString::fromLatin1(c.word));
        Form23->Button1->click();
    }
}

TEST_F(LoginTest, AWrongWordLeavesTheReportsWindowAsItIs)
{
    // A word that is only the start of an accepted word is refused and leaves the reports window's
    // controls and kind as they were.
    Form23->Edit1->setText("vorm");
    Form23->Button1->click();
    EXPECT_TRUE(Form18->Button1->isEnabled());
    EXPECT_TRUE(Form18->RadioGroup1->isEnabled());
    EXPECT_EQ(Form18->RadioGroup1->itemIndex(), TForm18::AllKinds);
}
