#pragma once

// Creates every window of the program not created yet, in the order of start-up (the journal and
// the login first); they live until DestroyForms at exit.
void CreateForms();
void DestroyForms();
