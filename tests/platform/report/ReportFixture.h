#pragma once

#include "QtPrinters.h"
#include "platform/report/Report.h"
#include "platform/report/Rows.h"

#include <QStringList>
#include <QVariantList>
#include <gtest/gtest.h>

// Rows in memory for preparing reports without a database.
class MemoryRows : public report::Rows {
public:
    MemoryRows(const QStringList& names, const QList<QVariantList>& rows = {}) : m_names(names), m_rows(rows) {}

    void add(const QVariantList& row) { m_rows << row; }

    int rowCount() const override { return int(m_rows.size()); }
    int columnOf(const QString& name) const override
    {
        for (int i = 0; i < m_names.size(); ++i)
            if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    QVariant value(int row, int column) const override { return m_rows.at(row).value(column); }

private:
    QStringList m_names;
    QList<QVariantList> m_rows;
};

// The texts an item placed over all pages, in order.
inline QStringList textsOf(const report::PreparedReport& prepared, const QString& name)
{
    QStringList texts;
    for (const report::Page& page : prepared.pages)
        for (const report::Placed* p : page.textsOf(name))
            texts << p->text;
    return texts;
}

// The texts on a page in the order they were placed, with the item that placed each.
inline QStringList namedTexts(const report::Page& page)
{
    QStringList texts;
    for (const report::Placed& p : page.items)
        if (p.shape == report::Placed::Shape::Text)
            texts << p.name + QStringLiteral("=") + p.text;
    return texts;
}
