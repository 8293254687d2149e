#pragma once

#include <functional>

class QWidget;

namespace ui {

// Handlers for events a control has no signal of its own for. Both run through the error guard
// and live as long as the control.

// A click on the control (the left button released over it): a read-only box that opens a list.
void onClick(QWidget* control, std::function<void()> handler);

// The focus leaving the control for another control of its window. The window itself losing
// the focus (another window, a menu, a message box) does not count.
void onExit(QWidget* control, std::function<void()> handler);

}  // namespace ui
