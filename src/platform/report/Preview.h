#pragma once

#include "Pages.h"

#include <memory>

class QPrintPreviewDialog;
class QPrinter;
class QWidget;

namespace report {

// Where a preview goes: the print preview window in the program, a recorder in tests.
class Previewer {
public:
    virtual ~Previewer() = default;
    virtual void show(const PreparedReport& report) = 0;
};

// Replaces the previewer (tests); nullptr restores the preview window. Returns the previous one.
Previewer* setPreviewer(Previewer* previewer);

// Shows the pages in the print preview, modally, maximised and zoomed as the report says; the
// user prints from there.
void showPreview(const PreparedReport& report);

// The preview window over a printer set up for the report, not shown yet (what showPreview runs).
std::unique_ptr<QPrintPreviewDialog> createPreviewDialog(const PreparedReport& report, QPrinter& printer,
                                                         QWidget* parent = nullptr);

}  // namespace report
