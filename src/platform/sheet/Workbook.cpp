/*
 * Holds workbooks in memory and writes them with libxlsxwriter. Each sheet's cells are written one
 * by one, as numbers or as strings, with one of three shared formats, and auto-fitted columns take
 * their width from their widest cell. readsAsNumber decides which cell text is stored as a number.
 */
#include "Workbook.h"

#include <QHash>
#include <stdexcept>
#include <xlsxwriter.h>

namespace sheet {

const Cell* Worksheet::find(int row, int column) const
{
    // Looks a cell up without inserting it, unlike cell(), which creates an empty one.
    const auto it = m_cells.constFind({row, column});
    return it == m_cells.constEnd() ? nullptr : &*it;
}

Workbook::Workbook(QString name) : m_name(std::move(name))
{
    // A new book always has one sheet, so sheet(1) is valid.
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
    // [blanks][sign](digits[sep digits] | sep digits)[e[sign]digits][blanks], sep "." or ",";
    // scanned by hand, as every cell of an export passes here.
    const QStringView t = QStringView(text).trimmed();
    qsizetype i = 0;
    auto digits = [&] {
        const qsizetype start = i;
        while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'))
            ++i;
        return i - start;
    };
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    const qsizetype whole = digits();
    qsizetype fraction = 0;
    if (i < t.size() && (t[i] == QLatin1Char('.') || t[i] == QLatin1Char(','))) {
        ++i;
        fraction = digits();
    }
    // A lone sign or separator has no digits and is not a number.
    if (whole == 0 && fraction == 0)
        return false;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            ++i;
        if (digits() == 0)
            return false;
    }
    if (i != t.size())
        return false;
    bool ok = false;
    const double v = t.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (ok && value)
        *value = v;
    return ok;
}

namespace {

// A cell's width in the spreadsheet's character units, as a fitted column gives it room.
double widthOf(const Cell& cell)
{
    // Bold text is counted 10% wider; the count is of characters.
    return cell.bold ? cell.value.size() * 1.1 : double(cell.value.size());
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
        // Keyed by 1-based column, while the library takes 0-based rows and columns.
        QHash<int, double> widest;  // per column, as wide as its widest cell needs
        for (auto it = sheet.cells().constBegin(); it != sheet.cells().constEnd(); ++it) {
            const int row = it.key().first - 1;
            const int column = it.key().second - 1;
            const Cell& cell = *it;
            double& width = widest[it.key().second];
            width = std::max(width, widthOf(cell));
            // Text-formatted cells are always written as strings, so a value like 007 keeps its
            // zeros.
            lxw_format* format = cell.textFormat ? (cell.bold ? boldText : text) : (cell.bold ? bold : nullptr);
            double number = 0;
            lxw_error error;
            if (!cell.textFormat && readsAsNumber(cell.value, &number))
                error = worksheet_write_number(ws, row, column, number, format);
            else
                error = worksheet_write_string(ws, row, column, cell.value.toUtf8().constData(), format);
            if (error != LXW_NO_ERROR) {
                // Closing also frees the library's workbook before the error is thrown.
                workbook_close(wb);
                throw std::runtime_error(lxw_strerror(error));
            }
        }
        for (auto it = widest.constBegin(); it != widest.constEnd(); ++it)
            if (sheet.isAutoFit(it.key()))
                worksheet_set_column(ws, it.key() - 1, it.key() - 1, it.value() == 0 ? 8.43 : it.value() + 1.5, nullptr);
    }
    // Closing writes the file, so a failure to save is reported here.
    const lxw_error closed = workbook_close(wb);
    if (closed != LXW_NO_ERROR)
        throw std::runtime_error(std::string("cannot write ") + file.constData() + ": " + lxw_strerror(closed));
}

}  // namespace sheet
