#include "Workbook.h"

#include <QRegularExpression>
#include <stdexcept>
#include <xlsxwriter.h>

namespace sheet {

const Cell* Worksheet::find(int row, int column) const
{
    const auto it = m_cells.constFind({row, column});
    return it == m_cells.constEnd() ? nullptr : &*it;
}

Workbook::Workbook(QString name) : m_name(std::move(name))
{
    m_sheets.append(Worksheet(QStringLiteral("Лист1")));
}

Worksheet* Workbook::sheet(int number)
{
    if (number < 1 || number > m_sheets.size())
        return nullptr;
    return &m_sheets[number - 1];
}

const Worksheet* Workbook::sheet(int number) const
{
    if (number < 1 || number > m_sheets.size())
        return nullptr;
    return &m_sheets[number - 1];
}

bool readsAsNumber(const QString& text, double* value)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    const double v = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (ok && value)
        *value = v;
    return ok;
}

namespace {

// Width of a column in the spreadsheet's character units, as its widest cell needs.
double fittedWidth(const Worksheet& ws, int column)
{
    double widest = 0;
    for (auto it = ws.cells().constBegin(); it != ws.cells().constEnd(); ++it) {
        if (it.key().second != column)
            continue;
        double length = it->value.size();
        if (it->bold)
            length *= 1.1;
        widest = std::max(widest, length);
    }
    return widest == 0 ? 8.43 : widest + 1.5;
}

}  // namespace

void writeXlsx(const Workbook& book, const QString& path)
{
    const QByteArray file = path.toUtf8();
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb)
        throw std::runtime_error("cannot create " + path.toStdString());

    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* text = workbook_add_format(wb);
    format_set_num_format_index(text, 49);  // the built-in text format "@"
    lxw_format* boldText = workbook_add_format(wb);
    format_set_bold(boldText);
    format_set_num_format_index(boldText, 49);

    for (int n = 1; n <= book.sheetCount(); ++n) {
        const Worksheet& sheet = *book.sheet(n);
        lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.name().toUtf8().constData());
        QSet<int> columns;
        for (auto it = sheet.cells().constBegin(); it != sheet.cells().constEnd(); ++it) {
            const int row = it.key().first - 1;
            const int column = it.key().second - 1;
            columns.insert(it.key().second);
            const Cell& cell = *it;
            lxw_format* format = cell.textFormat ? (cell.bold ? boldText : text) : (cell.bold ? bold : nullptr);
            double number = 0;
            lxw_error error;
            if (!cell.textFormat && readsAsNumber(cell.value, &number))
                error = worksheet_write_number(ws, row, column, number, format);
            else
                error = worksheet_write_string(ws, row, column, cell.value.toUtf8().constData(), format);
            if (error != LXW_NO_ERROR) {
                workbook_close(wb);
                throw std::runtime_error(lxw_strerror(error));
            }
        }
        for (int column : columns)
            if (sheet.isAutoFit(column))
                worksheet_set_column(ws, column - 1, column - 1, fittedWidth(sheet, column), nullptr);
    }
    const lxw_error closed = workbook_close(wb);
    if (closed != LXW_NO_ERROR)
        throw std::runtime_error(std::string("cannot write ") + file.constData() + ": " + lxw_strerror(closed));
}

}  // namespace sheet
