#pragma once

namespace ui {
class Form;
}

// Creates every window of the program not created yet, in the order of start-up (the journal and
// the login first); they live until DestroyForms at exit.
void CreateForms();

// Creates the login window, the program's main window (the journal does it while it is created).
ui::Form* CreateLoginWindow();
void DestroyForms();
