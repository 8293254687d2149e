#pragma once

// Creates every window of the program after the journal and the login, in the order of
// start-up; they live until DestroyForms at exit.
void CreateForms();
void DestroyForms();
