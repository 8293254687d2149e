#pragma once

#include "Pages.h"

#include <QString>

class QPainter;
class QPrinter;

namespace report {

// Paints one prepared page: the painter's origin is the paper's top left corner, its device has
// the given resolution. Fonts keep their point sizes whatever the resolution.
void paintPage(QPainter& painter, const Page& page, double dotsPerInch);

// Sends the pages to a printer set up for the report's paper (print range respected); a printer
// that prints into a PDF file gets them through writePdf.
void print(const PreparedReport& report, QPrinter& printer);
// Prepares a printer for the report's paper, orientation and full-page drawing.
void setUpPrinter(const PreparedReport& report, QPrinter& printer);

// Writes the pages as a PDF file. Throws ReportError when the file cannot be written.
void writePdf(const PreparedReport& report, const QString& path);

}  // namespace report
