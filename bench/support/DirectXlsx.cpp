/*
 * Turns a worksheet the program filled into plain cell records and writes them through
 * libxlsxwriter with one shared bold format. This gives the export a baseline without the
 * program's workbook in between.
 */
#include "DirectXlsx.h"

#include "platform/sheet/Workbook.h"

#include <stdexcept>
#include <xlsxwriter.h>

namespace bench {

std::vector<DirectCell> cellsOf(const sheet::Worksheet& sheet)
{
    std::vector<DirectCell> cells;
    for (auto it = sheet.cells().cbegin(); it != sheet.cells().cend(); ++it) {
        DirectCell cell;
        // Sheet keys are 1-based (row, column), so key (1, 1) becomes row 0, column 0.
        cell.row = it.key().first - 1;
        cell.column = it.key().second - 1;
        cell.bold = it.value().bold;
        // Cells formatted as text stay strings even when their value reads as a number, e.g. "42".
        cell.isNumber = !it.value().textFormat && sheet::readsAsNumber(it.value().value, &cell.number);
        if (!cell.isNumber)
            cell.text = it.value().value.toStdString();
        cells.push_back(std::move(cell));
    }
    return cells;
}

void writeDirectly(const std::vector<DirectCell>& cells, const QString& path)
{
    const std::string file = path.toStdString();
    lxw_workbook* book = workbook_new(file.c_str());
    if (!book)
        throw std::runtime_error("cannot create " + file);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    for (const DirectCell& cell : cells) {
        lxw_format* format = cell.bold ? bold : nullptr;
        if (cell.isNumber)
            worksheet_write_number(sheet, lxw_row_t(cell.row), lxw_col_t(cell.column), cell.number, format);
        else
            worksheet_write_string(sheet, lxw_row_t(cell.row), lxw_col_t(cell.column), cell.text.c_str(), format);
    }
    // Closing writes the file and frees the workbook; write errors only show up here.
    if (workbook_close(book) != LXW_NO_ERROR)
        throw std::runtime_error("cannot write " + file);
}

}  // namespace bench
