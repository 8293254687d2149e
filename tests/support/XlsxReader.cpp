/*
 * Reads an .xlsx workbook back by extracting its parts with the external unzip tool and walking
 * their XML with QXmlStreamReader. The constructor reads the parts in a fixed order: sheet names,
 * then the shared string table, then the style tables that map a cell's s index to a font and a
 * number format, and last the first sheet's column widths and cells. The cells come last because
 * they need the earlier tables to resolve their text, bold and text-format flags. If any part
 * cannot be read, the constructor throws, so no reader is built from a half-read file.
 */
#include "XlsxReader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QVector>
#include <QXmlStreamReader>
#include <stdexcept>

namespace {

// Runs unzip -p, which writes the named archive member to standard output. A run that does not
// finish within ten seconds or exits non-zero becomes a std::runtime_error; that includes a
// missing member and an unzip that fails to start.
QByteArray part(const QString& path, const QString& name)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, name});
    if (!unzip.waitForFinished(10000) || unzip.exitCode() != 0)
        throw std::runtime_error(("cannot read " + name + " from " + path).toStdString());
    return unzip.readAllStandardOutput();
}

// "AB12" -> (12, 28)
QPair<int, int> position(const QString& ref)
{
    // Letters are read as a base-26 number whose digits run from 1 to 26, so "AB" gives 1, then
    // 1*26+2 = 28. The digits after the letters become the row, and a reference without digits
    // gives row 0.
    int column = 0;
    int i = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        column = column * 26 + (ref[i].unicode() - 'A' + 1);
        ++i;
    }
    return {ref.mid(i).toInt(), column};
}

}  // namespace

XlsxReader::XlsxReader(const QString& path)
{
    // Sheet names.
    QXmlStreamReader workbook(part(path, QStringLiteral("xl/workbook.xml")));
    while (!workbook.atEnd()) {
        workbook.readNext();
        // Each sheet element adds a name in document order, but the cells below come only from
        // sheet1.xml, whatever these names are.
        if (workbook.isStartElement() && workbook.name() == QLatin1String("sheet"))
            m_sheetNames << workbook.attributes().value(QStringLiteral("name")).toString();
    }

    // Shared strings.
    QStringList strings;
    // Each si element is one entry, indexed by its position in the table. Text from all of its t
    // children is concatenated, so a string split into rich-text runs comes back whole.
    QXmlStreamReader shared(part(path, QStringLiteral("xl/sharedStrings.xml")));
    QString current;
    bool inString = false;
    while (!shared.atEnd()) {
        shared.readNext();
        if (shared.isStartElement() && shared.name() == QLatin1String("si")) {
            inString = true;
            current.clear();
        } else if (shared.isStartElement() && shared.name() == QLatin1String("t") && inString) {
            current += shared.readElementText();
        } else if (shared.isEndElement() && shared.name() == QLatin1String("si")) {
            strings << current;
            inString = false;
        }
    }

    // Styles: which cell formats are bold, which are text.
    QVector<bool> boldFonts;
    // Custom numFmt entries whose formatCode is "@" append their ids to this list; 49 is the id
    // the spreadsheet standard gives that format built in.
    QList<int> textFormatIds{49};  // "@", built in or declared
    QVector<QPair<int, int>> formats;  // (fontId, numFmtId)
    QXmlStreamReader styles(part(path, QStringLiteral("xl/styles.xml")));
    // section names the container being read, so font and xf elements count only inside fonts and
    // cellXfs. Clearing it at the container's end keeps font elements of later containers out of
    // boldFonts, which must stay indexed by fontId.
    QString section;
    while (!styles.atEnd()) {
        styles.readNext();
        if (styles.isStartElement()) {
            const auto name = styles.name();
            if (name == QLatin1String("fonts") || name == QLatin1String("cellXfs") || name == QLatin1String("cellStyleXfs"))
                section = name.toString();
            else if (name == QLatin1String("numFmt") && styles.attributes().value(QStringLiteral("formatCode")) == QLatin1String("@"))
                textFormatIds << styles.attributes().value(QStringLiteral("numFmtId")).toInt();
            else if (name == QLatin1String("font") && section == QLatin1String("fonts"))
                boldFonts << false;
            else if (name == QLatin1String("b") && section == QLatin1String("fonts") && !boldFonts.isEmpty())
                boldFonts.last() = true;
            else if (name == QLatin1String("xf") && section == QLatin1String("cellXfs"))
                formats << qMakePair(styles.attributes().value(QStringLiteral("fontId")).toInt(),
                                     styles.attributes().value(QStringLiteral("numFmtId")).toInt());
        } else if (styles.isEndElement()) {
            const auto name = styles.name();
            if (name == QLatin1String("fonts") || name == QLatin1String("cellXfs") || name == QLatin1String("cellStyleXfs"))
                section.clear();
        }
    }

    // The first sheet.
    QXmlStreamReader sheet(part(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (!sheet.isStartElement())
            continue;
        // A col element covers the inclusive range min..max, so every column in it gets the same
        // width. Columns without one stay absent, and columnWidth then gives 0.
        if (sheet.name() == QLatin1String("col")) {
            const auto a = sheet.attributes();
            const int min = a.value(QStringLiteral("min")).toInt();
            const int max = a.value(QStringLiteral("max")).toInt();
            for (int c = min; c <= max; ++c)
                m_widths[c] = a.value(QStringLiteral("width")).toDouble();
        } else if (sheet.name() == QLatin1String("c")) {
            const auto a = sheet.attributes();
            const QPair<int, int> at = position(a.value(QStringLiteral("r")).toString());
            const QString type = a.value(QStringLiteral("t")).toString();
            const int style = a.value(QStringLiteral("s")).toInt();
            QString value;
            // Reads forward to the cell's closing tag, keeping the text of its v child. A cell
            // without v keeps an empty value but is still stored below, so has() is true for it.
            while (!(sheet.isEndElement() && sheet.name() == QLatin1String("c")) && !sheet.atEnd()) {
                sheet.readNext();
                if (sheet.isStartElement() && sheet.name() == QLatin1String("v"))
                    value = sheet.readElementText();
            }
            Cell cell;
            // Only t="s" is looked up in the shared strings, and an index past the table gives an
            // empty string. Every other type is stored as a number, which is 0 when the text does
            // not parse.
            if (type == QLatin1String("s")) {
                cell.text = strings.value(value.toInt());
            } else {
                cell.isNumber = true;
                cell.number = value.toDouble();
                cell.text = value;
            }
            // Style 0, or an s attribute that is missing or out of range, leaves bold and
            // textFormat false. Otherwise fontId picks the bold flag (false for an unknown font),
            // and numFmtId is matched against the text format ids.
            if (style > 0 && style < formats.size()) {
                cell.bold = boldFonts.value(formats[style].first);
                cell.textFormat = textFormatIds.contains(formats[style].second);
            }
            // A later c element with the same reference replaces the earlier one.
            m_cells[at] = cell;
        }
    }
}

int XlsxReader::lastRow() const
{
    // Scans every key for the largest row; an empty sheet gives 0.
    int last = 0;
    for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it)
        last = std::max(last, it.key().first);
    return last;
}
