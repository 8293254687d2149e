/*
 * Parses the triggers' notification payloads into TableChange records and answers a window's
 * questions about a batch of them. LiveChanges wires a listener to a change hub: each notification
 * on the changes channel is parsed, dropped when the program's own session sent it, and added to
 * the hub without its process id. The hub hands out batches, which handOn parses again into a
 * ChangeBatch. A restored listener connection makes the hub mark everything, so that batch touches
 * every table.
 */
#include "LiveChanges.h"

#include "Session.h"
#include "platform/data/Connection.h"

namespace {

// "2024-03" as the triggers write a month.
bool parseMonth(const QString& text, int& month, int& year)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 2)
        return false;
    bool okYear = false;
    bool okMonth = false;
    year = parts[0].toInt(&okYear);
    month = parts[1].toInt(&okMonth);
    // A month outside 1 to 12 rejects the payload; the year is not range-checked.
    return okYear && okMonth && month >= 1 && month <= 12;
}

}  // namespace

std::optional<Notified> ParseChangePayload(const QString& payload)
{
    // Example: "123 oper" has only two words, so it becomes a whole change of oper from process
    // 123.
    const QStringList words = payload.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2)
        return std::nullopt;
    Notified notified;
    bool ok = false;
    notified.senderProcessId = words[0].toInt(&ok);
    if (!ok)
        return std::nullopt;
    TableChange& change = notified.change;
    change.table = words[1];
    // A key of "*" also means the whole table.
    if (words.size() == 2 || words[2] == QLatin1String("*")) {
        change.whole = true;
        return notified;
    }
    const QString& key = words[2];
    // A seven-character key is read as a month; any other key must be an ISO day, whose month and
    // year are filled in too.
    if (key.size() == 7) {
        if (!parseMonth(key, change.month, change.year))
            return std::nullopt;
        return notified;
    }
    change.day = QDate::fromString(key, Qt::ISODate);
    if (!change.day.isValid())
        return std::nullopt;
    change.month = change.day.month();
    change.year = change.day.year();
    // Without a fourth word the shift stays 0, which shiftsOn reads as all four shifts.
    if (words.size() > 3) {
        change.shift = words[3].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return notified;
}

bool ChangeBatch::touches(const QString& table) const
{
    if (m_everything)
        return true;
    for (const TableChange& change : m_changes)
        if (change.table == table)
            return true;
    return false;
}

bool ChangeBatch::touchesDay(const QString& table, const QDate& day) const
{
    if (m_everything)
        return true;
    for (const TableChange& change : m_changes)
        if (change.table == table && (change.whole || change.day == day))
            return true;
    return false;
}

bool ChangeBatch::touchesMonth(const QString& table, int month, int year) const
{
    if (m_everything)
        return true;
    for (const TableChange& change : m_changes)
        if (change.table == table && (change.whole || (change.month == month && change.year == year)))
            return true;
    return false;
}

QSet<int> ChangeBatch::shiftsOn(const QDate& day) const
{
    QSet<int> shifts;
    for (const TableChange& change : m_changes) {
        if (change.table != QLatin1String("smena"))
            continue;
        // A whole smena change, or one with no shift, returns all four shifts at once, whatever
        // day it was for.
        if (change.whole || change.shift == 0)
            return {1, 2, 3, 4};
        if (change.day == day)
            shifts.insert(change.shift);
    }
    // The everything mark is checked only after the loop, but it gives the same four shifts.
    if (m_everything)
        return {1, 2, 3, 4};
    return shifts;
}

LiveChanges::LiveChanges(db::Connection& own, QObject* parent) : QObject(parent), m_own(own)
{
    connect(&m_listener, &db::Listener::notified, this, &LiveChanges::notified);
    connect(&m_listener, &db::Listener::restored, &m_hub, &db::ChangeHub::addEverything);
    connect(&m_hub, &db::ChangeHub::batch, this, &LiveChanges::handOn);
    // The computer's name in the session name tells this listening connection apart on the server.
    m_listener.setSessionName(QStringLiteral("tabel listener ") + ComputerName());
}

void LiveChanges::start(const db::ServerAddress& address)
{
    m_listener.start(address, {kChangesChannel});
}

void LiveChanges::stop()
{
    m_listener.stop();
}

void LiveChanges::notified(const QString& channel, const QString& payload)
{
    if (channel != kChangesChannel)
        return;
    const std::optional<Notified> notified = ParseChangePayload(payload);
    if (!notified)
        return;
    // What the program's own session wrote it has read already.
    if (notified->senderProcessId == m_own.serverProcessId())
        return;
    // Only the part from the table on goes to the hub, so handOn prepends "0 " to make it parse
    // again; that process id is ignored.
    m_hub.add(payload.section(QLatin1Char(' '), 1));
}

void LiveChanges::handOn(const QStringList& payloads, bool everything)
{
    QList<TableChange> changes;
    changes.reserve(payloads.size());
    for (const QString& payload : payloads)
        if (const std::optional<Notified> notified = ParseChangePayload(QStringLiteral("0 ") + payload))
            changes << notified->change;
    emit changed(ChangeBatch(std::move(changes), everything));
}
