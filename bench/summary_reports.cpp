// The summary reports window ("Отчеты (8)") on the workshop's month: each of the four reports as
// a user meets it — the button pressed until the preview has painted the first page (beside psql
// running the report's query, which no preview can beat), then "Сохранить PDF" until the file is
// written (beside Qt's PDF engine painting the same pages) — and the product export beside its
// reference, psql running the export query plus libxlsxwriter writing the same cells directly.
#include "Bench.h"
#include "DirectXlsx.h"
#include "PreviewStopwatch.h"
#include "Program.h"
#include "SheetCapture.h"
#include "base/Excel.h"
#include "platform/sheet/Workbook.h"
#include "reports/Unit16.h"
#include "reports/Unit17.h"
#include "reports/Unit18.h"
#include "reports/Unit20.h"
#include "reports/Unit21.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The query's text with the period written in, for psql.
QString withPeriod(const QString& sql, const ReportPeriod& period)
{
    const auto literal = [](const QDate& date) {
        return QStringLiteral("'%1'").arg(date.toString(QStringLiteral("dd.MM.yyyy")));
    };
    return QString(sql)
        .replace(QStringLiteral(":data1"), literal(period.start))
        .replace(QStringLiteral(":data2"), literal(period.end));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SheetCapture capture;
    bench::Program program;
    const ReportPeriod period{QDate(bench::kYear, bench::kMonth, 1),
                              QDate(bench::kYear, bench::kMonth, 1).addMonths(1)};
    const QString month = period.start.toString(QStringLiteral("MM.yyyy"));
    Form18->DTPicker1->setDate(period.start);
    Form18->DTPicker2->setDate(period.end);

    // The four reports in the preview, and saved as PDF from it.
    QTemporaryDir dir;
    struct Print {
        QPushButton* button;
        SummaryReportForm* form;
        const char* what;
    };
    const Print prints[] = {
        {Form18->Button1, Form20, "detailed worker report"},
        {Form18->Button4, Form16, "worker report"},
        {Form18->Button2, Form17, "product report"},
        {Form18->Button3, Form21, "detailed product report"},
    };
    for (const Print& p : prints) {
        bench::PreviewStopwatch preview(dir.filePath(QStringLiteral("report.pdf")));
        for (int run = 0; run < 5; ++run) {
            preview.start();
            p.button->click();
        }
        const QString what =
            QStringLiteral("%1 of %2 (%3 pages)").arg(QString::fromUtf8(p.what), month).arg(preview.pageCount);
        db::Query& data = p.form->Data();
        const double query = bench::psqlMs(withPeriod(data.sql().text(), period), 3, 3);
        bench::figure(what + QStringLiteral(": button to the first page painted"),
                      bench::PreviewStopwatch::median(preview.firstPageMs), query, QStringLiteral("psql, its query"),
                      QStringLiteral("<400"));
        // Qt's PDF engine on the same pages: how "Печать" in a file went before.
        SetPeriodParameters(data, period);
        data.open();
        const report::PreparedReport pages = p.form->QuickRep1.prepare(data);
        data.close();
        const bench::Timing qt =
            bench::measure(3, [&] { bench::paintAsQtPdf(pages, dir.filePath(QStringLiteral("qt.pdf"))); });
        bench::figure(what + QStringLiteral(": \"Сохранить PDF\" to the file written"),
                      bench::PreviewStopwatch::median(preview.savedMs), qt.median, QStringLiteral("Qt's PDF engine"),
                      QStringLiteral("<1000"));
    }

    // The parts of the detailed worker report, for the log.
    {
        db::Query& data = Form20->w_Report;
        SetPeriodParameters(data, period);
        const bench::Timing open = bench::measure(5, [&] {
            data.close();
            data.open();
        });
        report::PreparedReport pages;
        const bench::Timing prepare = bench::measure(5, [&] { pages = Form20->QuickRep1.prepare(data); });
        const bench::Timing pdf =
            bench::measure(5, [&] { report::writePdf(pages, dir.filePath(QStringLiteral("parts.pdf"))); });
        const int lines = data.recordCount();
        data.close();
        const double psql = bench::psqlMs(withPeriod(data.sql().text(), period), 3, 3);
        std::fprintf(stderr,
                     "detailed worker report: %d lines; query %.1f ms (psql %.1f ms), pages %.1f ms, PDF %.1f ms\n",
                     lines, open.median, psql, prepare.median, pdf.median);
    }

    // The export.
    const bench::Timing press = bench::measure(7, [] { Form18->Button6->click(); });
    const sheet::Workbook* book = ListExportsExcel->activeWorkbook();
    const std::vector<bench::DirectCell> cells = bench::cellsOf(*book->sheet(1));
    const QString path = QDir(capture.folder()).filePath(QStringLiteral("direct.xlsx"));
    const bench::Timing direct = bench::measure(7, [&] { bench::writeDirectly(cells, path); });
    // The parts of the program's press, for the log.
    const bench::Timing open = bench::measure(7, [] {
        Form18->XLS_Rep.open();
        Form18->XLS_Rep.close();
    });
    const bench::Timing file = bench::measure(7, [&] { sheet::writeXlsx(*book, path); });
    std::fprintf(stderr, "the export's parts: query %.1f ms, .xlsx file %.1f ms\n", open.median, file.median);
    const double query = bench::psqlMs(withPeriod(Form18->XLS_Rep.sql().text(), period), 5, 5);
    std::fprintf(stderr, "%zu cells; caption at the end: %s; query %.1f ms, direct file %.1f ms\n", cells.size(),
                 qPrintable(Form18->Button6->text()), query, direct.median);
    bench::figure(QStringLiteral("product export of %1 to .xlsx (%2)").arg(month, Form18->Button6->text()),
                  press.median, query + direct.median, QStringLiteral("psql query + direct libxlsxwriter"),
                  QStringLiteral("x<=1.5"));
    if (!program.messages().isEmpty())
        std::fprintf(stderr, "messages: %s\n", qPrintable(program.messages().join(QStringLiteral(" | "))));
    ListExportsExcel.reset();
    return 0;
}
