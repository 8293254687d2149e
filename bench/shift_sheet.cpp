// The shift time sheet ("Табель по времени") on the workshop's month: its three shift tabs
// opened beside psql running the same three statements; the month's production rebuild
// ("Перестроить") beside the two references, the loop the window first described and one
// set-based statement (all rolled back); and "Печать", the month's sheet in the preview until its
// first page is painted, then saved from there as PDF ("Сохранить PDF").
#include "Bench.h"
#include "PreviewStopwatch.h"
#include "Program.h"
#include "Rebuilds.h"
#include "base/Unit6.h"
#include "platform/data/Connection.h"
#include "timesheets/Unit15.h"
#include "timesheets/Unit19.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::Program program;
    const int m = bench::kMonth;
    const int y = bench::kYear;
    const QString month = QStringLiteral("%1.%2").arg(m, 2, 10, QLatin1Char('0')).arg(y);
    Form19->ComboBox2->setCurrentIndex(Form19->ComboBox2->findText(QString::number(y)));
    Form19->ComboBox1->setCurrentIndex(m - 1);
    Form19->ComboBox1Change();

    // The three shift tabs.
    QStringList statements;
    int rows = 0;
    for (int shift = 1; shift <= 3; ++shift) {
        db::Query& q = DataModule6->HTabelQuery(shift);
        rows += q.recordCount();
        const QDate first(y, m, 1);
        statements << q.sql()
                          .text()
                          .replace(QStringLiteral(":mnth"), QString::number(m))
                          .replace(QStringLiteral(":yea"), QString::number(y))
                          .replace(QStringLiteral(":date1"), QStringLiteral("'%1'").arg(first.toString("dd.MM.yyyy")))
                          .replace(QStringLiteral(":date2"),
                                   QStringLiteral("'%1'").arg(first.addMonths(1).toString("dd.MM.yyyy")));
    }
    std::fprintf(stderr, "shift tabs of %s: %d lines\n", qPrintable(month), rows);
    const bench::Timing tabs = bench::measure(21, [] { Form19->ComboBox1Change(); });
    const double psql = bench::psqlMs(statements, 10, 5);
    bench::figure(QStringLiteral("shift time sheet of %1 opened (3 shift tabs, %2 lines)").arg(month).arg(rows),
                  tabs.median, psql, QStringLiteral("psql -A -t"), QStringLiteral("x<=1.5"));

    // The rebuild, each run rolled back like the references', so the workshop stays as it is.
    const bench::Timing rebuild = bench::measure(7, [&] {
        auto untouched = DataModule6->ADO_DB.transaction();
        Form19->RebuildProductionRows(m, y);
    });
    db::Connection connection;
    connection.setConnectionString(bench::connectionString());
    connection.setSessionStatements({QStringLiteral("SET DateStyle TO 'ISO, DMY'"), QStringLiteral("SET jit TO off")});
    connection.open();
    const bench::Timing loop = bench::measure(3, [&] { bench::productionRebuildLoop(connection, m, y); });
    const bench::Timing setBased = bench::measure(7, [&] { bench::productionRebuildSetBased(connection, m, y); });
    bench::figure(QStringLiteral("production rebuild of %1 (\"Перестроить\")").arg(month), rebuild.median, loop.median,
                  QStringLiteral("loop"), QStringLiteral("faster>=20"));
    bench::figure(QStringLiteral("production rebuild of %1 (\"Перестроить\"), stretch").arg(month), rebuild.median,
                  setBased.median, QStringLiteral("set-based"), QStringLiteral("x<=2"));

    // The print: the button to the preview's first page painted, then "Сохранить PDF".
    QTemporaryDir dir;
    bench::PreviewStopwatch preview(dir.filePath("tabel.pdf"));
    for (int run = 0; run < 7; ++run) {
        preview.start();
        Form19->Button6->click();
    }
    const QString what = QStringLiteral("shift time sheet of %1 (%2 pages)").arg(month).arg(preview.pageCount);
    QString query = Form15->H_Tabel.sql().text();
    query.replace(QStringLiteral(":mnth"), QString::number(m)).replace(QStringLiteral(":yea"), QString::number(y));
    bench::figure(what + QStringLiteral(": \"Печать\" to the first page painted"),
                  bench::PreviewStopwatch::median(preview.firstPageMs), bench::psqlMs(query, 5, 5),
                  QStringLiteral("psql, its query"), QStringLiteral("<400"));
    Form15->H_Tabel.param(QStringLiteral("mnth")).setInteger(m);
    Form15->H_Tabel.param(QStringLiteral("yea")).setInteger(y);
    Form15->H_Tabel.open();
    const report::PreparedReport pages = Form15->QuickRep1.prepare(Form15->H_Tabel);
    Form15->H_Tabel.close();
    const bench::Timing qt = bench::measure(3, [&] { bench::paintAsQtPdf(pages, dir.filePath("qt.pdf")); });
    bench::figure(what + QStringLiteral(": \"Сохранить PDF\" to the file written"),
                  bench::PreviewStopwatch::median(preview.savedMs), qt.median, QStringLiteral("Qt's PDF engine"),
                  QStringLiteral("<1000"));
    if (!program.messages().isEmpty())
        std::fprintf(stderr, "messages: %s\n", qPrintable(program.messages().join(QStringLiteral(" | "))));
    return 0;
}
