/*
 * Holds a statement's text as lines and calls the optional callback after each change, which a
 * statement uses to re-read its parameters. text() joins the lines with newlines and setText()
 * splits on them.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace db {

// The statement of a query or command, kept as lines: sql().clear(); sql().add("...").
class SqlLines {
public:
    explicit SqlLines(std::function<void()> changed = {}) : m_changed(std::move(changed)) {}

    void clear()
    {
        m_lines.clear();
        notify();
    }
    SqlLines& add(const QString& line)
    {
        m_lines << line;
        notify();
        return *this;
    }
    void setText(const QString& text)
    {
        // An empty text leaves one empty line, so count() is 1.
        m_lines = text.split(QLatin1Char('\n'));
        notify();
    }
    void setLines(const QStringList& lines)
    {
        m_lines = lines;
        notify();
    }
    QString text() const { return m_lines.join(QLatin1Char('\n')); }
    const QStringList& lines() const { return m_lines; }
    int count() const { return int(m_lines.size()); }

private:
    void notify()
    {
        if (m_changed)
            m_changed();
    }

    QStringList m_lines;
    std::function<void()> m_changed;
};

}  // namespace db
