#pragma once

#include "Pages.h"

namespace report {

class Preparation;

// Where a preview goes: the print preview window in the program, a recorder in tests, the
// bench's stopwatch.
class Previewer {
public:
    virtual ~Previewer() = default;
    // Shows the report while it is laid out; returns when the preview is closed.
    virtual void show(Preparation& preparation) = 0;
};

// Replaces the previewer (tests); nullptr restores the preview window. Returns the previous one.
Previewer* setPreviewer(Previewer* previewer);

// Shows the report in the print preview (PreviewWindow), modally, maximised on the screen of the
// window that opened it; its first page at once, the others as they are laid out. The user prints
// or saves it as PDF from there.
void showPreview(Preparation& preparation);

}  // namespace report
