#pragma once

#include <QColor>

class QWidget;

namespace ui {

// The background a control is drawn on (a radio button or check box marked by colour).
void setControlColor(QWidget* control, const QColor& color);
QColor controlColor(const QWidget* control);

// The system colour of button faces, the normal background of such controls.
QColor buttonFaceColor();

void setBoldFont(QWidget* control, bool bold);

}  // namespace ui
