// The shift time sheet ("Табель по времени") on a large workshop: the month's rebuild beside the
// loop first described, the month's print prepared and written as PDF, and the three shift tabs
// opened beside psql fetching the same three statements.
//
//   build/bench/shift_sheet [database] [runs]      (or TABEL_BENCH_DB=database)
//
// Without a database the bench makes one of its own (300 workers, 10 years of records, or
// TABEL_BENCH_YEARS years) and drops it at the end. A database that is given must be a bench
// database: the month measured has its production rows rebuilt (the loop and the program both
// leave them as a rebuild from the records gives them).
#include "RebuildLoop.h"
#include "TestDatabase.h"
#include "app/Forms.h"
#include "base/ConnectionString.h"
#include "base/Unit6.h"
#include "platform/data/Connection.h"
#include "platform/report/Painting.h"
#include "platform/report/Preview.h"
#include "timesheets/Unit15.h"
#include "timesheets/Unit19.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A workshop kept for years: workers in three shifts with overtime now and then, one to three
// records a working day, some Saturdays; the time sheets as a rebuild gives them.
void makeWorkshop(TestDatabase& db, int years)
{
    db.exec(
        "insert into accounts_dep.person(id, fio) select g, 'Рабочий ' || lpad(g::text, 3, '0') || ' И.О.' "
        "from generate_series(1, 300) g");
    db.exec("insert into accounts_dep.vid_oper(id, vid) select g, 'Операция ' || g from generate_series(1, 10) g");
    db.exec(
        "insert into cmn_gds_and_srv.gds_and_srv(id, s_caption, s_description, id_msm_bs, massa, id_class_item) "
        "select g, 'ИЗД-' || g, '', 6, 0.1, 1 from generate_series(1, 200) g");
    db.exec(
        "insert into accounts_dep.oper(id, i_id, vid, naimen, cena_new) select (p - 1) * 10 + v, p, v, 0, 5 "
        "from generate_series(1, 200) p, generate_series(1, 10) v");
    const QString last = QStringLiteral("date '2015-01-01' + interval '%1 years' - interval '1 day'").arg(years);
    db.exec("insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, color, prize, ok, "
            "vvod) "
            "select d::date, case when (w * 31 + extract(doy from d)::int * 7 + k) % 23 = 0 then 4 else 1 + w % 3 end, w, "
            "o / 10 + 1, o + 1, 2.5, 10 + k, k % 2, case k when 1 then 4 + w % 5 else 2 end, 0, 0, 'ok', d::date "
            "from generate_series(date '2015-01-01', " + last + ", interval '1 day') d, generate_series(1, 300) w, "
            "generate_series(1, 3) k, lateral (select (w * 13 + k * 101 + extract(doy from d)::int) % 2000 as o) op "
            "where (extract(isodow from d) < 6 or (extract(isodow from d) = 6 and w % 4 = 0)) "
            "and k <= 1 + (w + extract(day from d)::int) % 3");
    QStringList days;
    for (int day = 1; day <= 31; ++day)
        days << QStringLiteral("sum(coalesce(time, 0)) filter (where extract(day from data) = %1)").arg(day);
    QStringList cells;
    for (int day = 1; day <= 31; ++day)
        cells << QStringLiteral("d%1").arg(day);
    db.exec("insert into accounts_dep.h_tabel(smena, w_id, month, year, " + cells.join(", ") + ") "
            "select smena, w_id, extract(month from data), extract(year from data), " + days.join(", ") +
            " from accounts_dep.smena group by smena, w_id, extract(month from data), extract(year from data)");
    db.exec("analyze");
}

double median(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

std::vector<double> measure(int runs, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    return ms;
}

void line(const char* what, const std::vector<double>& ms)
{
    std::printf("%-58s median %9.1f ms   best %9.1f ms   (%zu runs)\n", what, median(ms),
                *std::min_element(ms.begin(), ms.end()), ms.size());
}

// The pages the preview would show, written as PDF instead.
class PdfPreview : public report::Previewer {
public:
    explicit PdfPreview(QString path) : m_path(std::move(path)), m_previous(report::setPreviewer(this)) {}
    ~PdfPreview() override { report::setPreviewer(m_previous); }
    void show(const report::PreparedReport& pages) override
    {
        report::writePdf(pages, m_path);
        this->pages = pages.pageCount();
    }
    int pages = 0;

private:
    QString m_path;
    report::Previewer* m_previous;
};

// psql running the statements `runs` times in one session into /dev/null: the time of a run,
// the session's start-up taken off.
double psqlRun(const QString& database, const QString& statements, int runs)
{
    QTemporaryDir dir;
    QFile script(dir.filePath("tabs.sql"));
    script.open(QIODevice::WriteOnly);
    script.write("\\o /dev/null\n");
    for (int i = 0; i < runs; ++i)
        script.write(statements.toUtf8());
    script.close();
    const auto run = [&](const QStringList& extra) {
        QProcess psql;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PGPASSWORD", "qwpzmxl");
        env.insert("PGDATESTYLE", "ISO, DMY");
        env.insert("PGOPTIONS", "-c jit=off");
        psql.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        psql.start("psql", QStringList{"-X", "-q", "-h", "localhost", "-U", "sys", "-d", database} + extra);
        psql.waitForFinished(600000);
        return timer.nsecsElapsed() / 1e6;
    };
    const double empty = run({"-c", "select 1"});
    return (run({"-f", script.fileName()}) - empty) / runs;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString database = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("TABEL_BENCH_DB");
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
    if (database == QLatin1String(kDefaultDatabase)) {
        std::fprintf(stderr, "%s is the office's database: the bench rebuilds a month, give it a bench database\n",
                     kDefaultDatabase);
        return 2;
    }

    std::unique_ptr<TestDatabase> own;
    if (database.isEmpty()) {
        const int years =
            qEnvironmentVariableIsSet("TABEL_BENCH_YEARS") ? qEnvironmentVariableIntValue("TABEL_BENCH_YEARS") : 10;
        own = std::make_unique<TestDatabase>();
        QElapsedTimer timer;
        timer.start();
        makeWorkshop(*own, years);
        database = own->name();
        std::printf("workshop of 300 workers and %d years generated in %.1f s\n", years, timer.elapsed() / 1000.0);
    }
    const QString connectionString = ConnectionStringFor(database, QString::fromLatin1(kDefaultServer));
    DataModule6 = new TDataModule6();
    DataModule6->OpenConnection(connectionString);
    CreateForms();

    // The busiest month of the records.
    const QVariant busiest = DataModule6->ControlValue(
        "select extract(month from data) || '.' || extract(year from data) as m from accounts_dep.smena "
        "where smena > 0 group by 1 order by count(*) desc, 1 desc limit 1",
        "m");
    const int month = busiest.toString().section('.', 0, 0).toInt();
    const int year = busiest.toString().section('.', 1, 1).toInt();
    const QDate first(year, month, 1);
    const auto count = [](const QString& sql) { return DataModule6->ControlValue(sql, "n").toLongLong(); };
    std::printf(
        "database %s, month %d.%d: %lld records, %lld production rows; records in all: %lld\n", qPrintable(database),
        month, year,
        count(QStringLiteral("select count(*) as n from accounts_dep.smena where data >= '%1' and data < '%2'")
                  .arg(first.toString(Qt::ISODate), first.addMonths(1).toString(Qt::ISODate))),
        count(QStringLiteral("select count(*) as n from accounts_dep.h_tabel where smena > 0 and month = %1 and "
                             "year = %2")
                  .arg(month)
                  .arg(year)),
        count("select count(*) as n from accounts_dep.smena"));

    // The window on the month, as the journal opens it (without showing it).
    Form19->ComboBox2->setCurrentIndex(Form19->ComboBox2->findText(QString::number(year)));
    Form19->ComboBox1->setCurrentIndex(month - 1);
    Form19->ComboBox1Change();

    // The rebuild: the loop as first described on a connection of its own, then the program's
    // "Перестроить" (its statements, then the three lists read again), which leaves the rows as
    // the loop left them.
    db::Connection loopConnection;
    loopConnection.setConnectionString(connectionString);
    loopConnection.setSessionStatements({"SET DateStyle TO 'ISO, DMY'", "SET jit TO off"});
    loopConnection.open();
    // The month's production rows as one digest, their ids aside.
    const auto rowsNow = [&] {
        return DataModule6
            ->ControlValue(
                QStringLiteral("select md5(string_agg((to_jsonb(h) - 'id')::text, ',' order by h.w_id, h.smena)) "
                               "as h from accounts_dep.h_tabel h where smena > 0 and month = %1 and year = %2")
                    .arg(month)
                    .arg(year),
                "h")
            .toString();
    };
    // The loop takes its time (a commit per statement): it runs once.
    const auto loop = measure(1, [&] { RebuildMonthByLoop(loopConnection, month, year); });
    const QString byLoop = rowsNow();
    const auto refresh = measure(runs, [] { Form19->Button5->click(); });
    const auto rebuild = measure(runs, [] { Form19->Button1->click(); });
    const bool same = rowsNow() == byLoop;
    line("rebuild, the loop first described (statements alone)", loop);
    line("rebuild, the press (statements, the three lists read)", rebuild);
    line("the three lists read again (refresh)", refresh);
    const double statementsOnly = median(rebuild) - median(refresh);
    std::printf("%-58s median %9.1f ms   the loop takes %.0f times as long; rows %s\n",
                "rebuild, the program's statements alone", statementsOnly, median(loop) / statementsOnly,
                same ? "equal to the loop's" : "DIFFER FROM THE LOOP'S");

    // The print: the month's query, its pages prepared and written as PDF (what the preview shows).
    QTemporaryDir dir;
    PdfPreview pdf(dir.filePath("tabel.pdf"));
    const auto print = measure(runs, [] { Form19->Button6->click(); });
    line("print: query, pages prepared, PDF written", print);
    const auto prepare = measure(runs, [] {
        Form15->H_Tabel.open();
        Form15->QuickRep1.prepare(Form15->H_Tabel);
        Form15->H_Tabel.close();
    });
    line("print: query and pages prepared (no PDF)", prepare);
    std::printf("%-58s %d pages, %lld bytes\n", "the PDF", pdf.pages, QFile(dir.filePath("tabel.pdf")).size());

    // The three shift tabs opened for the month, beside psql fetching the same three statements.
    const auto tabs = measure(runs * 3, [] { Form19->ComboBox1Change(); });
    QString statements;
    for (int shift = 1; shift <= 3; ++shift) {
        QString sql = DataModule6->HTabelQuery(shift).sql().text();
        sql.replace(":mnth", QString::number(month))
            .replace(":yea", QString::number(year))
            .replace(":date1", "'" + first.toString(Qt::ISODate) + "'")
            .replace(":date2", "'" + first.addMonths(1).toString(Qt::ISODate) + "'");
        statements += sql + ";\n";
    }
    const double psql = psqlRun(database, statements, runs * 3);
    line("the three shift tabs opened (ODBC, columns marked)", tabs);
    std::printf("%-58s mean   %9.1f ms   the tabs take %.2f times as long\n", "psql fetching the same three statements",
                psql, median(tabs) / psql);

    DestroyForms();
    delete DataModule6;
    DataModule6 = nullptr;
    return same ? 0 : 1;
}
