/*
 * Puts prepared report pages onto Qt paint devices and into PDF files, turning the pages'
 * millimetre geometry into device dots. print sends a printer that writes a PDF file to writePdf,
 * trimmed to the print range through pagesOf, and otherwise paints the pages in range with
 * paintPages, which calls paintPage for each page. writePdf first asks pdfDocument for a whole
 * file; when it gets none, it paints the pages through a QPdfWriter into the same open file.
 * setUpPrinter gives the printer the report's page layout and full-page drawing, which paintPage's
 * origin at the paper corner relies on.
 */
#include "Painting.h"

#include "PdfDocument.h"
#include "ReportError.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace report {

namespace {

QRectF toDevice(const QRectF& mm, double dotsPerMm)
{
    // Each coordinate is scaled on its own: at 300 dpi (about 11.81 dots per mm), a box 10 mm from
    // the left starts at about 118 dots.
    return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm);
}

// Pages `from` … `to` (1-based; 0 for either end: from the first, to the last) on a paged device.
void paintPages(QPainter& painter, QPagedPaintDevice& device, const PreparedReport& report, double dotsPerInch,
                int from = 0, int to = 0)
{
    // With 5 pages, 0…0 gives pages 1…5 and 2…9 gives 2…5. A start past the last page paints
    // nothing.
    const int first = from > 0 ? from : 1;
    const int last = to > 0 ? std::min(to, report.pageCount()) : report.pageCount();
    for (int number = first; number <= last; ++number) {
        // The device starts on an open page, so a new page is asked for only before the second and
        // later pages; otherwise the output would begin with a blank page.
        if (number > first)
            device.newPage();
        paintPage(painter, report.pages[number - 1], dotsPerInch);
    }
}

// Pages `from` … `to` of a report (1-based; 0 for either end: from the first, to the last).
PreparedReport pagesOf(const PreparedReport& report, int from, int to)
{
    // The copy keeps the report's name, caption, paper and zoom, so a PDF written from it has the
    // same paper and title as the whole report.
    PreparedReport part;
    part.name = report.name;
    part.caption = report.caption;
    part.page = report.page;
    part.previewZoom = report.previewZoom;
    const int first = from > 0 ? from : 1;
    const int last = to > 0 ? std::min(to, report.pageCount()) : report.pageCount();
    for (int number = first; number <= last; ++number)
        part.pages.push_back(report.pages[number - 1]);
    return part;
}

}  // namespace

void paintPage(QPainter& painter, const Page& page, double dotsPerInch)
{
    // At 25.4 mm to the inch, 300 dpi gives about 11.81 dots per mm.
    const double dotsPerMm = dotsPerInch / 25.4;
    // The painter is saved and restored around the page, so the pen, font and render hint set here
    // do not stay on the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const Placed& p : page.items) {
        switch (p.shape) {
        case Placed::Shape::Fill:
            painter.fillRect(toDevice(p.rect, dotsPerMm), p.color);
            break;
        case Placed::Shape::Line: {
            QPen pen(p.color);
            // A line is at least one dot wide: a 0.1 mm rule at 96 dpi would be about 0.38 dots
            // and is drawn as 1.
            pen.setWidthF(std::max(1.0, p.lineWidth * dotsPerMm));
            pen.setStyle(p.lineStyle == LineStyle::Dotted ? Qt::DotLine : Qt::SolidLine);
            painter.setPen(pen);
            painter.drawLine(QLineF(p.line.p1() * dotsPerMm, p.line.p2() * dotsPerMm));
            break;
        }
        case Placed::Shape::Text:
            if (p.text.isEmpty())
                break;
            painter.setFont(p.font);
            painter.setPen(p.color);
            // A text longer than its box runs on past it, as a label that sizes itself would.
            painter.drawText(toDevice(p.rect, dotsPerMm),
                             int(p.alignment | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip), p.text);
            break;
        }
    }
    painter.restore();
}

void setUpPrinter(const PreparedReport& report, QPrinter& printer)
{
    printer.setPageLayout(report.page.layout());
    // Full-page drawing puts the painter's origin at the paper's corner instead of the printable
    // area's corner, as paintPage expects.
    printer.setFullPage(true);
    if (!report.name.isEmpty())
        printer.setDocName(report.name);
}

void print(const PreparedReport& report, QPrinter& printer)
{
    int from = 0, to = 0;
    // Only an explicit page range sets the bounds; 0 and 0 mean every page.
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    // Printing into a PDF file is what "Сохранить PDF" does: the engine's own writer.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        if (from > 0 || to > 0)
            writePdf(pagesOf(report, from, to), printer.outputFileName());
        else
            writePdf(report, printer.outputFileName());
        return;
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Печать невозможна: принтер не готов."));
    // The printer's resolution is the dots per inch by which paintPage scales millimetres.
    paintPages(painter, printer, report, printer.resolution(), from, to);
    painter.end();
}

void writePdf(const PreparedReport& report, const QString& path)
{
    QFile file(path);
    // The file is opened before either way of writing, so a path that cannot be written fails
    // before any work is done on the pages.
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Файл «%1» не записан: %2").arg(path, file.errorString()));
    // pdfDocument gives no document when a text's font cannot be embedded or a face cannot be
    // subset.
    if (const std::optional<QByteArray> document = pdfDocument(report)) {
        file.write(*document);
    } else {
        // A font that cannot be embedded by our own writer: the pages are painted as printed.
        QPdfWriter writer(&file);
        // The same resolution goes to paintPages, so millimetres turn into the writer's own dots.
        writer.setResolution(300);
        writer.setPageLayout(report.page.layout());
        writer.setTitle(report.documentTitle());
        writer.setCreator(QStringLiteral("tabel"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(QStringLiteral("Файл «%1» не записан.").arg(path));
        paintPages(painter, writer, report, writer.resolution());
        painter.end();
    }
    // Errors met while writing are checked after the document is out, whichever way it was
    // written.
    if (file.error() != QFileDevice::NoError)
        throw ReportError(QStringLiteral("Файл «%1» не записан: %2").arg(path, file.errorString()));
}

}  // namespace report
