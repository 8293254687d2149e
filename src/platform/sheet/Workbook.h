#pragma once

#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVector>

namespace sheet {

// Rows and columns are 1-based, as a spreadsheet numbers them.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

struct Cell {
    QString value;           // as written; converted like typed text when the file is made
    bool textFormat = false; // number format "@": the value stays text
    bool bold = false;
};

class Worksheet {
public:
    explicit Worksheet(QString name) : m_name(std::move(name)) {}

    const QString& name() const { return m_name; }
    static bool isValidCell(int row, int column) { return row >= 1 && row <= kMaxRows && column >= 1 && column <= kMaxColumns; }

    Cell& cell(int row, int column) { return m_cells[{row, column}]; }
    const Cell* find(int row, int column) const;
    const QMap<QPair<int, int>, Cell>& cells() const { return m_cells; }

    // The column is to be as wide as its widest content when the file is made.
    void autoFit(int column) { m_autoFit.insert(column); }
    bool isAutoFit(int column) const { return m_autoFit.contains(column); }

private:
    QString m_name;
    QMap<QPair<int, int>, Cell> m_cells;  // (row, column) -> cell
    QSet<int> m_autoFit;
};

class Workbook {
public:
    explicit Workbook(QString name);

    const QString& name() const { return m_name; }
    int sheetCount() const { return int(m_sheets.size()); }
    Worksheet* sheet(int number);  // 1-based; nullptr when there is no such sheet
    const Worksheet* sheet(int number) const;

    bool modified() const { return m_modified; }
    void setModified(bool on) { m_modified = on; }
    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& path) { m_fileName = path; }

private:
    QString m_name;
    QVector<Worksheet> m_sheets;
    bool m_modified = true;
    QString m_fileName;
};

// A text read the way a spreadsheet reads typed text: a number when it reads as one.
bool readsAsNumber(const QString& text, double* value = nullptr);

// Writes the workbook as an .xlsx file; throws std::runtime_error when it cannot.
void writeXlsx(const Workbook& book, const QString& path);

}  // namespace sheet
