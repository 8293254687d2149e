/*
 * Opens a workbook in a shared spreadsheet application and writes texts into cells of its active
 * workbook. Every call returns 1 on success or -1 after showing an error message. ExcelOpen fills
 * the ExcelApp that later writes reach through its active workbook. Both ExcelWriteCell overloads
 * share one helper, where a null isText pointer marks the plain form.
 */
#include "Excel.h"

#include "platform/ui/Messages.h"

#include <exception>

ExcelApp ListExportsExcel;

namespace {

int writeFailed(int sheet, int column, int row, bool sheetFailed)
{
    ui::showError(QStringLiteral("Ошибка при записи: лист %1, столбец %2, строка %3").arg(sheet).arg(column).arg(row),
                  sheetFailed ? QStringLiteral("Ошибочный номер листа Microsoft Excel") : QStringLiteral("Ошибка Microsoft Excel"));
    return -1;
}

int writeCell(ExcelApp& app, int sheetNumber, int column, int row, const QString& text, const bool* isText,
              bool autoFit, bool bold)
{
    // An empty text returns 1 before the application is checked, so a missing application is never
    // reported for an empty cell.
    if (text.isEmpty())
        return 1;
    // A null application or no active workbook falls through to the same sheet-number message as a
    // missing sheet.
    sheet::Workbook* book = app ? app->activeWorkbook() : nullptr;
    sheet::Worksheet* ws = book ? book->sheet(sheetNumber) : nullptr;
    if (!ws)
        return writeFailed(sheetNumber, column, row, true);
    if (!sheet::Worksheet::isValidCell(row, column))
        return writeFailed(sheetNumber, column, row, false);
    sheet::Cell& cell = ws->cell(row, column);
    // Only the formatted overload passes a non-null isText, so the plain form never touches the
    // number format, column width or font.
    if (isText && *isText)
        cell.textFormat = true;
    cell.value = text;
    if (isText) {
        // The formatted form: fit the column after the value, then always set the font.
        if (autoFit)
            ws->autoFit(column);
        // The formatted form always sets the font, so passing bold false clears bold on that cell.
        cell.bold = bold;
    }
    book->setModified(true);
    return 1;
}

}  // namespace

int ExcelOpen(ExcelApp& app, const QString& fileName)
{
    try {
        app = sheet::Application::activeOrNew();
    } catch (const std::exception&) {
        // A failed attach leaves the ExcelApp empty, so later writes stop at the null check
        // instead of using a half-made application.
        app.reset();
        ui::showError(QStringLiteral("Невозможно открыть Microsoft Excel."));
        return -1;
    }
    // When the workbook fails to open, the application stays attached in app.
    sheet::Workbook* book = fileName.isEmpty() ? app->addWorkbook() : app->openWorkbook(fileName);
    if (!book) {
        ui::showError(QStringLiteral("Ошибка открытия файла Microsoft Excel."));
        return -1;
    }
    return 1;
}

int ExcelSetVisible(ExcelApp& app, bool visible)
{
    if (app)
        app->setVisible(visible);
    return 1;
}

int ExcelWriteCell(ExcelApp& app, int sheet, int column, int row, const QString& text)
{
    return writeCell(app, sheet, column, row, text, nullptr, false, false);
}

int ExcelWriteCell(ExcelApp& app, int sheet, int column, int row, const QString& text, bool isText, bool autoFit, bool bold)
{
    return writeCell(app, sheet, column, row, text, &isText, autoFit, bold);
}
