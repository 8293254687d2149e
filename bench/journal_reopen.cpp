// How long the journal takes to reopen the four shift lists of a date with 300 records, the
// work of every activation, date change and reload; and, for comparison, the same four
// statements run by psql into /dev/null.
//
//   build/bench/journal_reopen [repeats]
#include "TestDatabase.h"
#include "app/Forms.h"
#include "base/ConnectionString.h"
#include "base/Unit6.h"
#include "journal/Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QDate kDate(2024, 3, 5);

void makeWorkshop(TestDatabase& db)
{
    db.exec("insert into accounts_dep.person(fio) select 'Работник ' || n || ' И.О.' from generate_series(1, 40) n");
    db.exec("insert into accounts_dep.vid_oper(vid) select 'Операция ' || n from generate_series(1, 15) n");
    db.exec("insert into cmn_gds_and_srv.gds_and_srv(s_caption, s_description, id_msm_bs, massa, id_class_item) "
            "select 'ИЗД-' || n, '', 6, 0.1, 1 from generate_series(1, 60) n");
    db.exec("insert into accounts_dep.oper(i_id, vid, naimen, cena_new) select g.id, v.id, 0, 5 "
            "from cmn_gds_and_srv.gds_and_srv g cross join accounts_dep.vid_oper v where g.id < 7777 and v.id < 7777");
    // Three months of records around the date, 300 of them on the date itself over the four
    // shifts (120, 90, 60, 30), so the lists are read out of a table of realistic size.
    db.exec("insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, color, prize, ok, vvod) "
            "select date '2024-01-01' + (n % 91), 1 + n % 3, 1 + n % 40, o.i_id, o.id, 2.5, 10, 0, 4, 0, 0, 'ok', "
            "date '2024-01-01' + (n % 91) from generate_series(1, 6000) n "
            "join accounts_dep.oper o on o.id = (select min(id) from accounts_dep.oper) + n % 800 "
            "where date '2024-01-01' + (n % 91) <> date '2024-03-05'");
    db.exec("insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, color, prize, ok, vvod) "
            "select date '2024-03-05', case when n <= 120 then 1 when n <= 210 then 2 when n <= 270 then 3 else 4 end, "
            "1 + n % 40, o.i_id, o.id, 2.5, 10 + n % 7, n % 2, 4, 0, 0, case when n % 3 = 0 then 'no' else 'ok' end, "
            "date '2024-03-05' from generate_series(1, 300) n "
            "join accounts_dep.oper o on o.id = (select min(id) from accounts_dep.oper) + (n * 7) % 800");
    db.exec("analyze");
}

void report(const char* what, std::vector<double>& ms)
{
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms)
        sum += v;
    std::printf("%-34s median %7.2f ms   mean %7.2f ms   min %7.2f ms   p95 %7.2f ms   (%zu runs)\n", what,
                ms[ms.size() / 2], sum / ms.size(), ms.front(), ms[ms.size() * 95 / 100], ms.size());
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 200;

    TestDatabase db;
    makeWorkshop(db);
    DataModule6 = new TDataModule6();
    DataModule6->OpenConnection(db.connectionString());
    CreateForms();
    for (int shift = 1; shift <= 4; ++shift)
        DataModule6->ShiftQuery(shift).param("ok").setText("ta");
    // The journal on the date, as after picking it; "Обновить" then reopens the four lists.
    Form1->FormActivate();
    Form1->DateT->setDate(kDate);
    Form1->DateTCloseUp();
    auto reopen = [] { Form1->Button8->click(); };
    int rows = 0;
    for (int shift = 1; shift <= 4; ++shift)
        rows += DataModule6->ShiftQuery(shift).recordCount();
    std::printf("records listed on %s: %d\n", qPrintable(kDate.toString("dd.MM.yyyy")), rows);

    std::vector<double> program;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        reopen();
        program.push_back(timer.nsecsElapsed() / 1e6);
    }
    report("journal reopen (4 lists, ODBC)", program);

    // The same four statements through psql, output thrown away: one psql session runs them
    // `repeats` times; its total time over the repeats, less the time of an empty session.
    QTemporaryDir dir;
    QFile script(dir.filePath("reopen.sql"));
    script.open(QIODevice::WriteOnly);
    QString one;
    for (int shift = 1; shift <= 4; ++shift) {
        QString sql = DataModule6->ShiftQuery(shift).sql().text();
        sql.replace(":data", "'05.03.2024'").replace(":ok", "'ta'");
        one += sql + ";\n";
    }
    script.write("\\o /dev/null\n");
    for (int i = 0; i < repeats; ++i)
        script.write(one.toUtf8());
    script.close();
    auto runPsql = [&](const QStringList& extra) {
        QProcess psql;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PGPASSWORD", kDatabasePassword);
        env.insert("PGDATESTYLE", "ISO, DMY");
        psql.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        psql.start("psql", QStringList{"-X", "-q", "-h", "localhost", "-U", kDatabaseUser, "-d", db.name()} + extra);
        psql.waitForFinished(600000);
        return timer.nsecsElapsed() / 1e6;
    };
    const double empty = runPsql({"-c", "select 1"});
    const double total = runPsql({"-f", script.fileName()});
    std::printf("%-34s mean    %7.2f ms   (one session, %d runs, start-up %.0f ms taken off)\n",
                "psql fetch into /dev/null", (total - empty) / repeats, repeats, empty);

    DestroyForms();
    delete DataModule6;
    DataModule6 = nullptr;
    return 0;
}
