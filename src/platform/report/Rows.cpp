/*
 * Adapts a dataset to the report's Rows interface by passing each call straight to it; an inactive
 * dataset reports zero rows.
 */
#include "Rows.h"

#include "platform/data/Dataset.h"

namespace report {

int DatasetRows::rowCount() const
{
    return m_data.active() ? m_data.recordCount() : 0;
}

int DatasetRows::columnOf(const QString& name) const
{
    return m_data.fieldIndex(name);
}

QVariant DatasetRows::value(int row, int column) const
{
    return m_data.valueAt(row, column);
}

}  // namespace report
