#pragma once

#include "platform/data/ChangeHub.h"
#include "platform/data/Listener.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

// What the database says other copies of the program changed (db/notify.sql), and the windows
// that keep themselves current with it (KeepCurrent.h).

// The channel the database's triggers notify on.
inline const QString kChangesChannel = QStringLiteral("tabel_changes");

// One notification: a table and what of it changed. A production record's date and shift, a
// household record's date, a month of the time-sheet rows or of the closed months; a table of
// reference data changes as a whole, and so does a table emptied at once (whole).
struct TableChange {
    QString table;
    QDate day;      // smena, fatigue
    int shift = 0;  // smena
    int month = 0;  // h_tabel, closed_month; the day's month for smena and fatigue
    int year = 0;
    bool whole = false;

    bool operator==(const TableChange&) const = default;
};

// A payload "<pid> <table> [<key>]" as the triggers send it: the sending session's process and
// the change; nothing for a payload of another form.
struct Notified {
    int senderProcessId = 0;
    TableChange change;
};
std::optional<Notified> ParseChangePayload(const QString& payload);

// The changes that came together, as a window asks of them: does any touch what it shows?
class ChangeBatch {
public:
    ChangeBatch() = default;
    ChangeBatch(QList<TableChange> changes, bool everything) : m_changes(std::move(changes)), m_everything(everything) {}

    // Notifications were lost (the listening connection came back): anything may have changed.
    bool everything() const { return m_everything; }
    const QList<TableChange>& changes() const { return m_changes; }

    // Any change of the table.
    bool touches(const QString& table) const;
    // A change of the table on the day (a table emptied at once touches every day).
    bool touchesDay(const QString& table, const QDate& day) const;
    // A change of the table in the month: a day in it, or the month itself.
    bool touchesMonth(const QString& table, int month, int year) const;
    // The shifts of the production records changed on the day; all four when the whole table
    // may have changed.
    QSet<int> shiftsOn(const QDate& day) const;

private:
    QList<TableChange> m_changes;
    bool m_everything = false;
};

// Listens for the database's notifications beside the program's connection, drops those the
// program's own session sent (it has read what it wrote), gathers the others into batches and
// hands each on as one ChangeBatch.
class LiveChanges : public QObject {
    Q_OBJECT
public:
    // `own`: the program's connection, whose session's changes are its own.
    explicit LiveChanges(db::Connection& own, QObject* parent = nullptr);

    // Listens to the database at the address (again, when it listened before); stop() ends it.
    void start(const db::ServerAddress& address);
    void stop();

    db::Listener& listener() { return m_listener; }
    db::ChangeHub& hub() { return m_hub; }

signals:
    void changed(const ChangeBatch& batch);

private:
    void notified(const QString& channel, const QString& payload);
    void handOn(const QStringList& payloads, bool everything);

    db::Connection& m_own;
    db::Listener m_listener;
    db::ChangeHub m_hub;
};
