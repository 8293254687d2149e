#include "Forms.h"

#include "Unit23.h"
#include "journal/Unit1.h"

void CreateForms()
{
    // At start-up the journal and the login exist already (the journal creates the login while
    // it is created); a test creates them here on its own connected data module.
    if (!Form1)
        Form1 = new TForm1();
    if (!Form23)
        Form23 = new TForm23();
}

void DestroyForms()
{
    delete Form23;
    Form23 = nullptr;
    delete Form1;
    Form1 = nullptr;
}
