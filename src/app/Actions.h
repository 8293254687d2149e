#pragma once

#include "base/MenuActions.h"

// What the shell alone knows: which window each item of the journal's main menu opens, and by
// which role; and how one feature's windows open another's (base/WindowLinks.h).

// The journal's main menu, in its order.
MenuActions JournalMenu();

// Sets the links between the features' windows to the windows created.
void LinkWindows();
