#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace db {

// Gathers what the database says changed into batches: the notifications that come close
// together (the many dates of a rebuild or an import, a burst of saves) are handed on as one
// batch once no more has come for a short while, or at the latest a little after the first, so
// that a stream of changes is still shown while it lasts. A payload that comes again within a
// batch counts once.
class ChangeHub : public QObject {
    Q_OBJECT
public:
    explicit ChangeHub(QObject* parent = nullptr);

    // The quiet that ends a batch, and the longest a batch waits after its first notification.
    void setDelays(int quietMs, int longestMs);

    void add(const QString& payload);
    // Anything may have changed (notifications were lost): the next batch says so.
    void addEverything();

    // What waits to be handed on.
    bool pending() const { return m_everything || !m_payloads.isEmpty(); }

signals:
    // The payloads in the order they first came; `everything` when some were lost.
    void batch(const QStringList& payloads, bool everything);

private:
    void arrived();
    void handOn();

    QTimer m_quiet;
    QElapsedTimer m_sinceFirst;
    int m_quietMs = 60;
    int m_longestMs = 250;
    QStringList m_payloads;
    QSet<QString> m_seen;
    bool m_everything = false;
};

}  // namespace db
