#pragma once

#include "platform/sheet/Application.h"

#include <QString>
#include <memory>

// The spreadsheet operations every export uses. An export holds the application in an ExcelApp,
// program-wide or for one export; releasing it never closes what the user sees.
using ExcelApp = std::shared_ptr<sheet::Application>;

// The application held for the program's whole run by the exports of the price list and of the
// summary reports.
extern ExcelApp ListExportsExcel;

// Attaches to the running spreadsheet application or starts one, then opens the named workbook
// or, for an empty name, adds a new one. 1, or -1 after a message.
int ExcelOpen(ExcelApp& app, const QString& fileName);

// Shows or hides the application; nothing without one. Always 1.
int ExcelSetVisible(ExcelApp& app, bool visible);

// Writes a text into a cell of the active workbook; an empty text writes nothing. 1, or -1
// after a message.
int ExcelWriteCell(ExcelApp& app, int sheet, int column, int row, const QString& text);
// The same, with the cell's number format "@" (text), its column fitted and its font bold.
int ExcelWriteCell(ExcelApp& app, int sheet, int column, int row, const QString& text, bool isText, bool autoFit,
                   bool bold);
