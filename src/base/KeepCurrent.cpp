/*
 * Connects the data module's change signal to a window: a batch is passed to shows, and a match
 * makes the refresh wait through WhenFree. KeepListCurrent builds one for a reference list.
 */
#include "KeepCurrent.h"

#include "Unit6.h"
#include "platform/ui/ReferenceList.h"

KeepCurrent::KeepCurrent(ui::Form& window, std::function<bool(const ChangeBatch&)> shows, std::function<void()> refresh,
                         QObject* parent)
    : QObject(parent), m_window(window), m_shows(std::move(shows)), m_refresh(window, std::move(refresh))
{
    connect(&DataModule6->Live, &LiveChanges::changed, this, [this](const ChangeBatch& batch) {
        // A hidden window is checked first, so shows is not even asked while it is not shown.
        if (m_window.isShowing() && m_shows(batch))
            m_refresh.request();
    });
}

void KeepListCurrent(ui::ReferenceList& list, const QStringList& tables)
{
    // Parented to the list, it is deleted with the list, so the captured list reference stays
    // valid.
    new KeepCurrent(
        list,
        [tables](const ChangeBatch& batch) {
            for (const QString& table : tables)
                if (batch.touches(table))
                    return true;
            return false;
        },
        [&list] { list.RereadRows(); }, &list);
}
