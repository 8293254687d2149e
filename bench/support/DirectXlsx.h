#pragma once

// The reference of an export: the same cells written straight through libxlsxwriter, without
// the program's workbook in between.

#include <QString>
#include <string>
#include <vector>

namespace sheet {
class Worksheet;
}

namespace bench {

struct DirectCell {
    int row = 0;  // 0-based, as libxlsxwriter counts
    int column = 0;
    bool isNumber = false;
    double number = 0;
    std::string text;
    bool bold = false;
};

// The cells of a sheet the program filled, as a spreadsheet reads them (typed text that reads
// as a number is a number, unless the cell is formatted as text).
std::vector<DirectCell> cellsOf(const sheet::Worksheet& sheet);

// Writes the cells as a one-sheet .xlsx file.
void writeDirectly(const std::vector<DirectCell>& cells, const QString& path);

}  // namespace bench
