/*
 * Each add or addEverything records what came, counting a payload once per batch, and restarts the
 * single-shot timer. When the timer fires, handOn takes and clears everything gathered and emits
 * one batch if anything was there.
 */
#include "ChangeHub.h"

#include <algorithm>
#include <utility>

namespace db {

ChangeHub::ChangeHub(QObject* parent) : QObject(parent)
{
    m_quiet.setSingleShot(true);
    connect(&m_quiet, &QTimer::timeout, this, &ChangeHub::handOn);
}

void ChangeHub::setDelays(int quietMs, int longestMs)
{
    m_quietMs = std::max(0, quietMs);
    m_longestMs = std::max(m_quietMs, longestMs);
}

void ChangeHub::add(const QString& payload)
{
    if (!m_seen.contains(payload)) {
        m_seen.insert(payload);
        m_payloads << payload;
    }
    arrived();
}

void ChangeHub::addEverything()
{
    m_everything = true;
    arrived();
}

void ChangeHub::arrived()
{
    if (!m_sinceFirst.isValid())
        m_sinceFirst.start();
    // Each arrival waits for the quiet anew, but never past the longest wait since the first.
    const qint64 left = m_longestMs - m_sinceFirst.elapsed();
    // With 60 and 250 ms, an arrival 230 ms after the first waits only the 20 ms left.
    m_quiet.start(int(std::clamp<qint64>(left, 0, m_quietMs)));
}

void ChangeHub::handOn()
{
    const QStringList payloads = std::exchange(m_payloads, {});
    const bool everything = std::exchange(m_everything, false);
    m_seen.clear();
    m_sinceFirst.invalidate();
    if (!payloads.isEmpty() || everything)
        emit batch(payloads, everything);
}

}  // namespace db
