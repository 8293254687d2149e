// The monthly sheets on the workshop's month: each mode of the monthly sheet ("Табель сделка",
// "хоз. работы", "ср. сдельная", "Общий табель": the sheet and the footer's four totals) and the
// sheet by groups opened, beside psql running the same statements; the month's household rebuild
// ("Перестроить") beside the two references, the loop first described and one set-based statement
// (all rolled back); the exports of a month's sheet beside libxlsxwriter writing the same cells.
#include "Bench.h"
#include "DirectXlsx.h"
#include "Program.h"
#include "Rebuilds.h"
#include "SheetCapture.h"
#include "base/Excel.h"
#include "base/Unit6.h"
#include "platform/data/Connection.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/LookupBox.h"
#include "timesheets/Unit27.h"
#include "timesheets/Unit31.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <cstdio>

namespace {

const QDate kToday(bench::kYear, bench::kMonth, 15);

// The statement with its parameters' values written in, as psql runs it.
QString withValues(db::Query& query)
{
    QString text = query.sql().text();
    for (const db::Parameter& parameter : query.params().list()) {
        const QVariant& value = parameter.value();
        const QString literal = parameter.dataType() == db::FieldType::Date ? "'" + value.toString() + "'"
                                                                            : value.toString();
        text.replace(QRegularExpression(":" + parameter.name() + "\\b"), literal);
    }
    return text;
}

// The workbook the last export filled: an application held here is the one the exports attach to.
const sheet::Worksheet& lastExport(const ExcelApp& held)
{
    return *held->activeWorkbook()->sheet(1);
}

// An export pressed in the open window beside the same cells written directly.
void exportFigure(const QString& what, QPushButton* button, const ExcelApp& held, const QString& folder)
{
    const bench::Timing press = bench::measure(7, [button] { button->click(); });
    const std::vector<bench::DirectCell> cells = bench::cellsOf(lastExport(held));
    const QString path = QDir(folder).filePath(QStringLiteral("direct.xlsx"));
    const bench::Timing direct = bench::measure(7, [&] { bench::writeDirectly(cells, path); });
    std::fprintf(stderr, "%s: %zu cells, caption at the end: %s\n", qPrintable(what), cells.size(),
                 qPrintable(button->text()));
    bench::figure(what, press.median, direct.median, QStringLiteral("direct libxlsxwriter"), QStringLiteral("x<=1.5"));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SheetCapture capture;
    bench::Program program;
    bench::Modal modal;
    const ExcelApp held = sheet::Application::activeOrNew();
    const int m = bench::kMonth;
    const int y = bench::kYear;
    const QString month = QStringLiteral("%1.%2").arg(m, 2, 10, QLatin1Char('0')).arg(y);

    // The four modes, each opened as the menu opens it; the period applied again and again.
    struct Mode {
        int tag;
        const char* name;
    };
    const Mode modes[] = {{TForm27::PieceworkTag, "piecework"},
                          {TForm27::HouseholdWorksTag, "household works"},
                          {TForm27::AveragePieceworkTag, "average piecework"},
                          {TForm27::GeneralTag, "general"}};
    for (const Mode& mode : modes) {
        modal.onShown(Form27, [&] {
            const bench::Timing open = bench::measure(11, [] { Form27->ComboBox1Change(); });
            QStringList statements{withValues(*Form27->cur_tabel)};
            for (db::Query* total : {&Form27->all_price, &Form27->price, &Form27->price7, &Form27->price8})
                statements << withValues(*total);
            const double psql = bench::psqlMs(statements, 5, 5);
            bench::figure(QStringLiteral("monthly sheet of %1 opened, %2 (%3 lines, 4 totals)")
                              .arg(month, QString::fromUtf8(mode.name))
                              .arg(Form27->cur_tabel->recordCount()),
                          open.median, psql, QStringLiteral("psql -A -t"), QStringLiteral("x<=1.5"));
            if (mode.tag == TForm27::GeneralTag)
                exportFigure(QStringLiteral("monthly sheet of %1 exported, general (%2 lines)")
                                 .arg(month)
                                 .arg(Form27->cur_tabel->recordCount()),
                             Form27->Button2, held, capture.folder());
            if (mode.tag == TForm27::HouseholdWorksTag) {
                // The rebuild, each run rolled back like the references', so the workshop stays.
                const bench::Timing rebuild = bench::measure(7, [&] {
                    auto untouched = DataModule6->ADO_DB.transaction();
                    Form27->RebuildHouseholdRows(m, y);
                });
                db::Connection connection;
                connection.setConnectionString(bench::connectionString());
                connection.setSessionStatements(
                    {QStringLiteral("SET DateStyle TO 'ISO, DMY'"), QStringLiteral("SET jit TO off")});
                connection.open();
                const bench::Timing loop = bench::measure(3, [&] { bench::householdRebuildLoop(connection, m, y); });
                const bench::Timing setBased =
                    bench::measure(7, [&] { bench::householdRebuildSetBased(connection, m, y); });
                bench::figure(QStringLiteral("household rebuild of %1 (\"Перестроить\")").arg(month), rebuild.median,
                              loop.median, QStringLiteral("loop"), QStringLiteral("faster>=20"));
                bench::figure(QStringLiteral("household rebuild of %1 (\"Перестроить\"), stretch").arg(month),
                              rebuild.median, setBased.median, QStringLiteral("set-based"), QStringLiteral("x<=2"));
            }
        });
        Form27->ShowInMode(mode.tag, kToday);
    }

    // The sheet by groups.
    modal.onShown(Form31, [&] {
        const bench::Timing open = bench::measure(11, [] { Form31->ComboBox1Change(); });
        const double psql = bench::psqlMs(withValues(Form31->H_Tabel), 5, 5);
        const int lines = Form31->H_Tabel.recordCount();
        bench::figure(QStringLiteral("sheet by groups of %1 opened (%2 lines, %3 groups)")
                          .arg(month)
                          .arg(lines)
                          .arg(Form31->DBGridEh1->grouping()->groupCount()),
                      open.median, psql, QStringLiteral("psql -A -t"), QStringLiteral("x<=1.5"));
        exportFigure(QStringLiteral("sheet by groups of %1 exported (%2 lines)").arg(month).arg(lines), Form31->Button2,
                     held, capture.folder());
    });
    Form31->ShowForToday(kToday);

    if (!program.messages().isEmpty())
        std::fprintf(stderr, "messages: %s\n", qPrintable(program.messages().join(QStringLiteral(" | "))));
    return 0;
}
