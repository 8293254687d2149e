#pragma once

#include <QString>
#include <QVariant>

namespace db {
class Dataset;
}

namespace report {

// The rows a report is prepared from, read by position without moving any cursor.
class Rows {
public:
    virtual ~Rows() = default;
    virtual int rowCount() const = 0;
    // The column of a field, without regard to letter case; -1 when there is none.
    virtual int columnOf(const QString& name) const = 0;
    virtual QVariant value(int row, int column) const = 0;
};

// The rows of a dataset as it shows them (filtered and sorted); a closed dataset has none.
class DatasetRows : public Rows {
public:
    explicit DatasetRows(const db::Dataset& data) : m_data(data) {}
    int rowCount() const override;
    int columnOf(const QString& name) const override;
    QVariant value(int row, int column) const override;

private:
    const db::Dataset& m_data;
};

}  // namespace report
