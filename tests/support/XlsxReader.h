#pragma once

#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// Reads back what the program wrote into an .xlsx file: cell values with their types, bold and
// text format, and column widths. Enough to check an export, not a general reader.
class XlsxReader {
public:
    struct Cell {
        QString text;        // the value as shown: a string, or the number as written
        bool isNumber = false;
        double number = 0;
        bool bold = false;
        bool textFormat = false;  // number format "@"
    };

    explicit XlsxReader(const QString& path);  // throws std::runtime_error on a broken file

    QStringList sheetNames() const { return m_sheetNames; }
    // Cells of the first sheet by (row, column), 1-based.
    const QMap<QPair<int, int>, Cell>& cells() const { return m_cells; }
    Cell cell(int row, int column) const { return m_cells.value({row, column}); }
    bool has(int row, int column) const { return m_cells.contains({row, column}); }
    int lastRow() const;
    // Width set for a column, or 0 when the column keeps the default width.
    double columnWidth(int column) const { return m_widths.value(column); }

private:
    QStringList m_sheetNames;
    QMap<QPair<int, int>, Cell> m_cells;
    QMap<int, double> m_widths;
};
