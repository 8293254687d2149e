/*
 * Creates every window as a global and tears them all down again. CreateForms builds the journal
 * if it is missing, then the login, then the other windows, the legacy import, the main menu and
 * the window links. DestroyForms clears the links and deletes everything in exactly the reverse
 * order, ending with the login and the journal. Each pointer is reset to null after its delete, so
 * a repeated call deletes nothing twice.
 */
#include "Forms.h"

#include "Actions.h"
#include "Unit23.h"
#include "base/WindowLinks.h"
#include "history/Unit32.h"
#include "history/Unit33.h"
#include "household/Unit24.h"
#include "household/Unit25.h"
#include "household/Unit26.h"
#include "household/Unit29.h"
#include "journal/Unit1.h"
#include "journal/Unit11.h"
#include "migration/LegacyImport.h"
#include "reference/Unit10.h"
#include "reference/Unit2.h"
#include "reference/Unit22.h"
#include "reference/Unit3.h"
#include "reference/Unit4.h"
#include "reference/Unit5.h"
#include "reference/Unit7.h"
#include "reference/Unit8.h"
#include "reference/Unit9.h"
#include "reports/Unit16.h"
#include "reports/Unit17.h"
#include "reports/Unit18.h"
#include "reports/Unit20.h"
#include "reports/Unit21.h"
#include "timesheets/Unit15.h"
#include "timesheets/Unit19.h"
#include "timesheets/Unit27.h"
#include "timesheets/Unit31.h"
#include "timesheets/Unit34.h"

namespace {

// Nulling after the delete lets CreateLoginWindow's null check, and any later call, see that the
// window is gone.
template <class T>
void destroy(T*& form)
{
    delete form;
    form = nullptr;
}

}  // namespace

// Creates the login only once, and later calls return the same window. The journal must already
// exist, since its exit timer is taken from the login.
ui::Form* CreateLoginWindow()
{
    if (!Form23) {
        Form23 = new TForm23();
        Form1->ExitTimer = Form23->Timer1;
    }
    return Form23;
}

void CreateForms()
{
    // At start-up the journal and the login exist already (the journal creates the login while
    // it is created); a test creates them here on its own connected data module.
    if (!Form1)
        Form1 = new TForm1();
    CreateLoginWindow();
    Form2 = new TForm2();
    Form3 = new TForm3();
    Form4 = new TForm4();
    Form5 = new TForm5();
    Form7 = new TForm7();
    Form8 = new TForm8();
    Form9 = new TForm9();
    Form10 = new TForm10();
    Form11 = new TForm11();
    Form18 = new TForm18();
    Form19 = new TForm19();
    Form21 = new TForm21();
    Form15 = new TForm15();
    Form16 = new TForm16();
    Form17 = new TForm17();
    Form20 = new TForm20();
    Form22 = new TForm22();
    Form24 = new TForm24();
    Form25 = new TForm25();
    Form26 = new TForm26();
    Form27 = new TForm27();
    Form29 = new TForm29();
    Form31 = new TForm31();
    Form32 = new TForm32();
    Form33 = new TForm33();
    Form34 = new TForm34();

    Import = new LegacyImport();
    // The import's progress is shown through the journal.
    Import->onProgress = [](const QString& text) { Form1->ShowProgress(text); };
    Form1->SetMainMenu(JournalMenu());
    LinkWindows();
}

void DestroyForms()
{
    // The links are cleared first, so no callback can reach a window deleted below.
    Links = WindowLinks();
    destroy(Import);
    destroy(Form34);
    destroy(Form33);
    destroy(Form32);
    destroy(Form31);
    destroy(Form29);
    destroy(Form27);
    destroy(Form26);
    destroy(Form25);
    destroy(Form24);
    destroy(Form22);
    destroy(Form20);
    destroy(Form17);
    destroy(Form16);
    destroy(Form15);
    destroy(Form21);
    destroy(Form19);
    destroy(Form18);
    destroy(Form11);
    destroy(Form10);
    destroy(Form9);
    destroy(Form8);
    destroy(Form7);
    destroy(Form5);
    destroy(Form4);
    destroy(Form3);
    destroy(Form2);
    destroy(Form23);
    destroy(Form1);
}
