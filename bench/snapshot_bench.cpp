// How long the data layer takes to load a large result into a snapshot and to refilter a list as
// a user types, beside psql fetching the same result into /dev/null.
//
//   build/bench/snapshot_bench
#include "BenchSupport.h"
#include "TestDatabase.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The generated workers, operation and records below all go into this test database, and the
    // connection is built from its connection string.
    TestDatabase database;
    std::printf("generating 100,000 production records and 10,000 workers…\n");
    // Each worker's surname is picked by n % 8 and the two initials by n % 32 and (n / 32) % 32.
    // For example, n = 33 gives array element 2, 'Петров', with both initial offsets equal to 1.
    database.exec(
        "insert into accounts_dep.person(fio, s_staffpos_hl) "
        "select (array['Иванов','Петров','Сидоров','Кузнецов','Смирнов','Орлов','Волков','Лебедев'])[1 + n % 8] "
        "|| ' ' || chr(1040 + n % 32) || '.' || chr(1040 + (n / 32) % 32) || '.', 'Токарь' "
        "from generate_series(1, 10000) n");
    database.exec("insert into accounts_dep.vid_oper(vid) values ('Резка')");
    database.exec("insert into cmn_gds_and_srv.gds_and_srv(s_caption) values ('КР-101')");
    database.exec("insert into accounts_dep.oper(i_id, vid, naimen) select g.id, v.id, 0 from cmn_gds_and_srv.gds_and_srv g, "
                  "accounts_dep.vid_oper v where g.s_caption = 'КР-101' and v.vid = 'Резка'");
    // Dates cycle over 365 days from 2024-01-01, shifts cycle 1 to 3, and workers are spread as
    // offsets 0 to 9999 from the smallest person id.
    database.exec(
        "insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, color, prize, ok, vvod, "
        "id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use) "
        "select date '2024-01-01' + n % 365, 1 + n % 3, (select min(id) from accounts_dep.person) + n % 10000, "
        "o.i_id, o.id, 10.5 + n % 7, 10 + n % 90, n % 3, 8, 0, 0, 'ok', date '2024-01-01' + n % 365, 0, 0, 0, 0, 0 "
        "from generate_series(1, 100000) n, accounts_dep.oper o where o.id < 7777");

    db::Connection connection;
    connection.setConnectionString(database.connectionString());
    connection.setSessionStatements({"SET DateStyle TO 'ISO, DMY'", "SET jit TO off"});
    connection.open();

    const QString sql = "select * from accounts_dep.smena";
    db::Query records(connection);
    records.sql().add(sql);
    // Five opens are timed, and psql then runs the same unfiltered select, so the two figures
    // cover the same result.
    const BenchFigure load = measure(5, [&] { records.open(); });
    report("snapshot of 100,000 rows × 19 columns", load);
    const BenchFigure psql = measure(5, [&] { runPsql(database.name(), sql); });
    report("psql, the same select into /dev/null", psql);

    db::Query workers(connection);
    workers.sql().add("select * from accounts_dep.person order by fio");
    workers.open();
    // Filtering is switched on once here, and each setFilter below then replaces the previous
    // condition.
    workers.setFiltered(true);
    const QString typed = QString::fromUtf8("Кузнецов Г");
    // Each of the 20 runs retypes the ten characters one at a time, giving prefixes from length 1
    // to 10.
    const BenchFigure typing = measure(20, [&] {
        for (int i = 1; i <= typed.size(); ++i)
            workers.setFilter("fio like " + db::filterQuote(typed.left(i) + "%"));
    });
    // typed.size() is passed so that the figure is reported per keystroke, as its label says.
    report(QString("filter over 10,000 rows, per keystroke (%1 keystrokes)").arg(typed.size()), typing, typed.size());
    return 0;
}
