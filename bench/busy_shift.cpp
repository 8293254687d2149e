// A busy shift: 1,000 records on one date and shift, listed by the journal's "Обновить", then the
// program's memory over 100 reloads of that date (it must stay flat). The records are copied from
// the workshop's onto a date past its ten years and taken away again at the end.
#include "Bench.h"
#include "Program.h"
#include "journal/Unit1.h"

#include <QApplication>
#include <QPushButton>
#include <cstdio>

namespace {

const QDate kBusyDate(2031, 1, 15);

const QString kCopyRecords = QStringLiteral(
    "insert into accounts_dep.smena (data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, color, prize, ok, vvod) "
    "select date '2031-01-15', 1, w_id, i_id, o_id, cena, kol_vo, brak, time, color, prize, ok, vvod "
    "from accounts_dep.smena where data >= date '2024-07-01' and time is not null order by id limit 1000");
const QString kRemoveRecords = QStringLiteral("delete from accounts_dep.smena where data = date '2031-01-15'");

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::exec(kRemoveRecords);
    bench::exec(kCopyRecords);
    {
        bench::Program program;
        Form1->FormActivate();
        Form1->DateT->setDate(kBusyDate);
        Form1->DateTCloseUp();
        const bench::Timing reload = bench::measure(21, [] { Form1->Button8->click(); });
        bench::figure(QStringLiteral("journal reload of a shift with 1,000 records"), reload.median, -1, QStringLiteral("-"),
                      QStringLiteral("<100"));

        const double first = bench::residentMiB();
        for (int i = 0; i < 100; ++i) {
            Form1->Button8->click();
            QApplication::processEvents();
        }
        const double last = bench::residentMiB();
        std::fprintf(stderr, "resident %.1f MiB after the first reloads, %.1f MiB after 100 more\n", first, last);
        bench::figure(QStringLiteral("memory growth over 100 reloads of that shift (%1 MiB after)").arg(last, 0, 'f', 0),
                      last - first, -1, QString(), QStringLiteral("<5"), QStringLiteral("MiB"));
    }
    bench::exec(kRemoveRecords);
    return 0;
}
