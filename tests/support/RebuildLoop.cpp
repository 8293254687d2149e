/*
 * Rebuilds one month of h_tabel rows a request at a time. Each function deletes the month's rows
 * of its kind, then for each day reopens a grouped query bound to that date. For each grouped row,
 * a second query counts the matching h_tabel row, and that day's column dN is updated or a new row
 * is inserted. Apart from the date parameter, every value is spliced into the statement text as
 * its string form.
 */
#include "RebuildLoop.h"

#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QDate>

void RebuildMonthByLoop(db::Connection& connection, int month, int year)
{
    const QString m = QString::number(month);
    const QString y = QString::number(year);
    connection.execute("delete from accounts_dep.h_tabel where smena>0 and month=" + m + " and year=" + y);
    db::Query dt(connection);
    dt.sql().add(" select smena, w_id, sum(time) as tim from accounts_dep.smena where data=:data group by smena,w_id;");
    dt.params().declare("data", db::FieldType::Date);
    db::Query control(connection);
    // daysInMonth gives 28 to 31; for month 2 of 2024 the loop runs days 1 to 29, so the cells
    // written are d1 to d29.
    const int days = QDate(year, month, 1).daysInMonth();
    for (int day = 1; day <= days; ++day) {
        dt.close();
        // Day, month and year in that order, e.g. 5.3.2024 for the fifth of March 2024.
        dt.param("data").setText(QStringLiteral("%1.%2.%3").arg(day).arg(month).arg(year));
        dt.open();
        for (dt.first(); !dt.eof(); dt.next()) {
            const QString smena = dt.field("smena").asString();
            const QString w_id = dt.field("w_id").asString();
            const QString tim = dt.field("tim").asString();
            // The filter picks one h_tabel row per worker, shift and month; worker 12, shift 1,
            // March 2024 gives where w_id=12 and smena=1 and month=3 and year=2024.
            const QString row = " where w_id=" + w_id + " and smena=" + smena + " and month=" + m + " and year=" + y;
            control.close();
            control.sql().clear();
            control.sql().add("select count(w_id) as cnt from accounts_dep.h_tabel h_tabel" + row);
            control.open();
            // A nonzero count means the worker's row for this shift and month already exists, so
            // only this day's cell is set; otherwise a row is inserted with just that cell filled.
            const int count = control.field("cnt").asInteger();
            control.close();
            if (count != 0)
                connection.execute("update accounts_dep.h_tabel set d" + QString::number(day) + "='" + tim + "'" + row);
            else
                connection.execute("insert into accounts_dep.h_tabel(smena, w_id, month, year, d" + QString::number(day)
                                   + ") values(" + smena + ", " + w_id + ", " + m + ", " + y + ", " + tim + ")");
        }
        dt.close();
    }
}

void RebuildHouseholdMonthByLoop(db::Connection& connection, int month, int year)
{
    const QString m = QString::number(month);
    const QString y = QString::number(year);
    connection.execute("delete from accounts_dep.h_tabel where smena=0 and month=" + m + " and year=" + y);
    db::Query dt(connection);
    dt.sql().add(" select f.id_p, f.id_o, f.i_night, sum(f.cnt) as tim, f.id_nom from accounts_dep.fatigue f where "
                 "f.d_date =:data group by f.id_p, f.id_o, f.i_night, f.id_nom order by id_p;");
    dt.params().declare("data", db::FieldType::Date);
    db::Query control(connection);
    const int days = QDate(year, month, 1).daysInMonth();
    for (int day = 1; day <= days; ++day) {
        dt.close();
        dt.param("data").setText(QStringLiteral("%1.%2.%3").arg(day).arg(month).arg(year));
        dt.open();
        for (dt.first(); !dt.eof(); dt.next()) {
            const QString id_p = dt.field("id_p").asString();
            const QString id_o = dt.field("id_o").asString();
            const QString i_night = dt.field("i_night").asString();
            const QString id_nom = dt.field("id_nom").asString();
            const QString tim = dt.field("tim").asString();
            // Here the row is keyed by worker, kind, night flag, month, year and group. The
            // fatigue column id_p goes into w_id and id_o into i_type.
            const QString row = " where w_id=" + id_p + " and i_type=" + id_o + " and i_night=" + i_night +
                                " and month=" + m + " and year=" + y + " and id_nom=" + id_nom;
            control.close();
            control.sql().clear();
            control.sql().add("select count(w_id) as cnt from accounts_dep.h_tabel h_tabel" + row);
            control.open();
            const int count = control.field("cnt").asInteger();
            control.close();
            if (count != 0)
                connection.execute("update accounts_dep.h_tabel set d" + QString::number(day) + "=" + tim + row);
            else
                connection.execute("insert into accounts_dep.h_tabel(i_type, w_id, i_night, month, year, d" +
                                   QString::number(day) + ", id_nom) values(" + id_o + ", " + id_p + ", " + i_night +
                                   ", " + m + ", " + y + ", " + tim + "," + id_nom + ")");
        }
        dt.close();
    }
}
