#pragma once

#include "LiveChanges.h"
#include "platform/ui/WhenFree.h"

#include <functional>

namespace ui {
class Form;
class ReferenceList;
}

// A window that keeps itself current with what other copies of the program change: each batch
// of changes that `shows` says touches what the window shows now makes `refresh` run, once the
// window is free (ui::WhenFree: shown, nothing over it, not busy, not editing a row). `shows` may
// note what it saw (the shifts of a day), for `refresh` to read. A window not shown ignores
// the changes: it reads anew when it is shown.
//
// Made by the window, as its child, after the data module:
//     new KeepCurrent(*this, [this](const ChangeBatch& b) { return b.touchesDay(...); }, [this] { … }, this);
class KeepCurrent : public QObject {
    Q_OBJECT
public:
    KeepCurrent(ui::Form& window, std::function<bool(const ChangeBatch&)> shows, std::function<void()> refresh,
                QObject* parent = nullptr);

    // A refresh waits for the window to be free.
    bool pending() const { return m_refresh.pending(); }

private:
    ui::Form& m_window;
    std::function<bool(const ChangeBatch&)> m_shows;
    ui::WhenFree m_refresh;
};

// A list of reference data kept current: a change of one of the tables it shows reads its rows
// anew in place (its search, current entry and scroll stay).
void KeepListCurrent(ui::ReferenceList& list, const QStringList& tables);
