// The journal's "Обновить" on a date with about 300 records: the four shift lists closed and
// opened again, as on every activation and date change; beside psql running the same four
// statements into /dev/null.
#include "Bench.h"
#include "Program.h"
#include "base/Unit6.h"
#include "journal/Unit1.h"

#include <QApplication>
#include <QPushButton>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::Program program;
    const QDate date = bench::journalDate();
    Form1->FormActivate();
    Form1->DateT->setDate(date);
    Form1->DateTCloseUp();
    int rows = 0;
    QStringList statements;
    for (int shift = 1; shift <= 4; ++shift) {
        db::Query& q = DataModule6->ShiftQuery(shift);
        rows += q.recordCount();
        statements << q.sql().text()
                          .replace(QStringLiteral(":data"), QStringLiteral("'%1'").arg(date.toString("dd.MM.yyyy")))
                          .replace(QStringLiteral(":ok"), QStringLiteral("'ta'"));
    }
    std::fprintf(stderr, "journal date %s, %d records listed\n", qPrintable(date.toString("dd.MM.yyyy")), rows);

    const bench::Timing ours = bench::measure(41, [] { Form1->Button8->click(); });
    const double psql = bench::psqlMs(statements, 40, 5);
    bench::figure(QStringLiteral("journal reload of a date with %1 records (4 shift lists)").arg(rows), ours.median, psql,
                  QStringLiteral("psql -A -t"), QStringLiteral("x<=1.5"));
    return 0;
}
