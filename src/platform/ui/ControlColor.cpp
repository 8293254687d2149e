/*
 * Small helpers that change a widget's own palette background or font.
 */
#include "ControlColor.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace ui {

void setControlColor(QWidget* control, const QColor& color)
{
    QPalette palette = control->palette();
    palette.setColor(control->backgroundRole(), color);
    control->setPalette(palette);
    // Without this, many widgets leave their background unpainted and the palette colour would not
    // show.
    control->setAutoFillBackground(true);
}

QColor controlColor(const QWidget* control)
{
    return control->palette().color(control->backgroundRole());
}

QColor buttonFaceColor()
{
    // Read from the application palette, not from the control's.
    return QApplication::palette().color(QPalette::Button);
}

void setBoldFont(QWidget* control, bool bold)
{
    QFont font = control->font();
    font.setBold(bold);
    control->setFont(font);
}

}  // namespace ui
