#pragma once

#include <QWidget>
#include <utility>

namespace ui {

// A control created under its designer name, which is also its object name, so that windows
// and tests find it by the name the window's code uses: named<QPushButton>(this, "Button1", "Выход").
template <class Widget, class... Args>
Widget* named(QWidget* parent, const char* name, Args&&... args)
{
    auto* widget = new Widget(std::forward<Args>(args)..., parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace ui
