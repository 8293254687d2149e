// How long the import from the legacy database takes for a workshop of some years: 100,000
// production records, 21,600 time-sheet rows, 1,000 products, 5,000 operations, 200 workers.
// The legacy database is an SQLite file read through the SQLite ODBC driver; the import writes
// into a database cloned from the schema, as the tests do, never into the workshop (it replaces
// tables). Every legacy row is read and checked before the question, as in the program. The
// import runs twice, the second replacing what the first wrote; the figure is the better run,
// and every run is logged with the moments each table's check and write began (standard error).
//
//   build/bench/legacy_import [runs] [rows per insert]     # default 2 runs, 500 rows
#include "Bench.h"
#include "LegacySource.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "migration/LegacyImport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// Rows numbered 1 … count in SQLite, for an insert … select.
QString numbers(int count)
{
    return QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<%1) ").arg(count);
}

void fillLegacy(LegacySource& legacy)
{
    legacy.exec(numbers(30) + "insert into VID_OPER (ID, VID) select i, 'Операция ' || i from n");
    legacy.exec(
        numbers(200)
        + "insert into WORKERS (ID, FIO, ADDR) select i, 'Работник ' || i || ' И.О.', 'ул. Заводская, ' || i from n");
    legacy.exec(numbers(1000) + "insert into IZDEL (ID, MARKA, nom, massa) select i, 'ИЗД-' || i, 'Группа ' || (i % 50), "
                                "(i % 7) * 0.25 from n");
    legacy.exec(numbers(50) + "insert into NOMENKL (Nom, marka) select 'Группа ' || i, 'Г' || i from n");
    legacy.exec(numbers(5000) + "insert into OPER (ID, VID, NAIMEN, CENA, I_ID) select i, 1 + (i - 1) / 1000, i % 2, "
                                "5 + i % 40, 1 + (i - 1) % 1000 from n");
    // 200 workers × 3 shifts × 36 months.
    QString days;
    for (int d = 1; d <= 31; ++d)
        days += QStringLiteral(", case when (i + %1) % 7 < 5 then 8 end").arg(d);
    QString dayColumns;
    for (int d = 1; d <= 31; ++d)
        dayColumns += QStringLiteral(", d%1").arg(d);
    legacy.exec(
        numbers(21600) + "insert into H_TABEL (id, w_id, smena, month, year" + dayColumns
        + ") select i, 1 + (i - 1) % 200, 1 + ((i - 1) / 200) % 3, 1 + ((i - 1) / 600) % 12, 2021 + (i - 1) / 7200"
        + days + " from n");
    legacy.exec(numbers(100000) +
                "insert into smena (ID, W_ID, I_ID, O_ID, KOL_VO, BRAK, SMENA, DATA, CENA, color, time, ok, vvod) "
                "select i, 1 + i % 200, 1 + (i % 5000) % 1000, 1 + i % 5000, 10 + i % 90, i % 3, 1 + i % 3, "
                "date('2021-01-01', '+' || (i % 1095) || ' days') || ' 00:00:00', 5.25 + i % 40, 0, 8, "
                "case when i % 10 = 0 then 'no' else 'ok' end, "
                "date('2021-01-01', '+' || (i % 1095) || ' days') || ' 00:00:00' from n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    LegacySource::UseOwnDataSources();
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 2;

    TestDatabase db;
    LegacySource legacy(db.name());
    std::fprintf(stderr, "filling the legacy database…\n");
    fillLegacy(legacy);

    // The program's own connection: the import writes only into the database the program works on.
    db::Connection program;
    program.setConnectionString(db.connectionString());
    program.open();
    MessageRecorder messages;
    LegacyImport legacyImport;
    if (argc > 2)
        legacyImport.batchRows = std::max(1, atoi(argv[2]));
    QElapsedTimer clock;
    legacyImport.onProgress = [&](const QString& text) {
        if (text.contains(QStringLiteral(": 0 из")))
            std::fprintf(stderr, "  %8lld ms  %s\n", clock.elapsed(), qPrintable(text));
    };
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        messages.answerYes();
        clock.start();
        const bool replaced = legacyImport.Execute(program);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        std::fprintf(stderr, "run %d: %.0f ms: %s\n", run + 1, times.back(), qPrintable(messages.last().text));
        if (!replaced)
            qFatal("the import failed");
    }
    if (db.scalar("select count(*) from accounts_dep.smena").toInt() != 100000)
        qFatal("the import did not write the 100,000 records");
    bench::figure(QStringLiteral("legacy import of 100,000 production records and 27,880 other rows"),
                  *std::min_element(times.begin(), times.end()), -1, QStringLiteral("-"), QStringLiteral("<30000"));
    return 0;
}
