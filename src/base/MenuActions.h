#pragma once

#include "LoginRole.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>

// An item of the program's main menu as the shell registers it: where it stands, its key, the
// office roles that may use it and what it does. The main window shows the items it is given and
// applies the login's role to them; only the shell knows which window an item opens.
struct MenuAction {
    QString name;  // the item's designer name ("N9"), its object name
    QString menu;  // the name of the submenu it stands in; empty: the menu bar itself
    QString caption;
    // What the item does; nothing for a submenu, which other items name as their menu.
    std::function<void()> trigger = {};
    QKeySequence key = {};
    // An item out of sight still answers its key while it is enabled.
    bool shown = true;
    // Whether a role may use the item; everyone when not set.
    std::function<bool(LoginRole)> mayUse = {};

    bool allows(LoginRole role) const { return !mayUse || mayUse(role); }
};

using MenuActions = QList<MenuAction>;
