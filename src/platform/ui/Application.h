#pragma once

namespace ui {

// Tells the program to end: its message loop stops as soon as control returns to it, and so do
// the loops of any modal window or message box open at that moment (they close). Asked before
// the loop runs, the loop ends as it starts.
void terminateApplication();

// Whether the program has been told to end (tests read it instead of a running loop).
bool terminationRequested();
void clearTerminationRequest();

}  // namespace ui
