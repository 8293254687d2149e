// The operations list's "Excel" over every operation of the workshop: the export query, the
// cells, the button's caption following the rows, the .xlsx file written (into a folder of the
// bench, not opened). The reference: psql running the export query into /dev/null plus
// libxlsxwriter writing the same cells directly.
#include "Bench.h"
#include "DirectXlsx.h"
#include "Program.h"
#include "SheetCapture.h"
#include "base/Excel.h"
#include "base/Unit6.h"
#include "platform/sheet/Workbook.h"
#include "reference/Unit4.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SheetCapture capture;
    bench::Program program;
    bench::Modal modal;
    bench::Timing press;
    modal.onShown(Form4, [&] { press = bench::measure(7, [] { Form4->Button5->click(); }); });
    Form4->ShowEditor();

    const sheet::Workbook* book = ListExportsExcel->activeWorkbook();
    const std::vector<bench::DirectCell> cells = bench::cellsOf(*book->sheet(1));
    const QString path = QDir(capture.folder()).filePath(QStringLiteral("direct.xlsx"));
    const bench::Timing direct = bench::measure(7, [&] { bench::writeDirectly(cells, path); });
    // The parts of the program's press, for the log.
    const bench::Timing open = bench::measure(7, [] {
        Form4->XLS_Rep.open();
        Form4->XLS_Rep.close();
    });
    const bench::Timing file = bench::measure(7, [&] { sheet::writeXlsx(*book, path); });
    std::fprintf(stderr, "the program's parts: export query %.1f ms, .xlsx file %.1f ms\n", open.median, file.median);
    const double query = bench::psqlMs(Form4->XLS_Rep.sql().text(), 5, 5);
    std::fprintf(stderr, "%zu cells; caption at the end: %s; workbooks written: %lld; query %.1f ms, direct file %.1f ms\n",
                 cells.size(), qPrintable(Form4->Button5->text()), static_cast<long long>(capture.opened.size()), query,
                 direct.median);
    bench::figure(QStringLiteral("price list export to .xlsx (%1 operations)").arg(book->sheet(1)->cells().size() / 4 - 1),
                  press.median, query + direct.median, QStringLiteral("psql query + direct libxlsxwriter"),
                  QStringLiteral("x<=1.5"));
    ListExportsExcel.reset();
    return 0;
}
