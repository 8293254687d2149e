#include "Rebuilds.h"

#include "RebuildLoop.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QDate>
#include <QStringList>

namespace bench {

namespace {

QString n(qint64 v)
{
    return QString::number(v);
}

// "sum(hours) filter (where day = 1), …" for the 31 day columns, and the column list.
QString dayColumns()
{
    QStringList c;
    for (int d = 1; d <= 31; ++d)
        c << QStringLiteral("d%1").arg(d);
    return c.join(QStringLiteral(", "));
}

QString daySums()
{
    QStringList c;
    for (int d = 1; d <= 31; ++d)
        c << QStringLiteral("sum(hours) filter (where day = %1)").arg(d);
    return c.join(QStringLiteral(", "));
}

// "column >= '01.03.2024' and column < '01.04.2024'"
QString period(const QString& column, int month, int year)
{
    const QDate first(year, month, 1);
    return QStringLiteral("%1 >= '%2' and %1 < '%3'")
        .arg(column, first.toString(QStringLiteral("dd.MM.yyyy")), first.addMonths(1).toString(QStringLiteral("dd.MM.yyyy")));
}

}  // namespace

void productionRebuildLoop(db::Connection& connection, int month, int year)
{
    auto transaction = connection.transaction();  // never committed: the workshop stays as it is
    RebuildMonthByLoop(connection, month, year);
}

void productionRebuildSetBased(db::Connection& connection, int month, int year)
{
    auto transaction = connection.transaction();
    connection.execute(QStringLiteral("delete from accounts_dep.h_tabel where smena>0 and month=") + n(month) +
                       QStringLiteral(" and year=") + n(year));
    connection.execute(QStringLiteral("insert into accounts_dep.h_tabel(w_id, month, year, smena, %1) "
                                      "select w_id, %2, %3, smena, %4 from (select w_id, smena, "
                                      "extract(day from data)::integer as day, sum(time)::integer as hours "
                                      "from accounts_dep.smena where %5 group by w_id, smena, data) per_day "
                                      "group by w_id, smena")
                           .arg(dayColumns(), n(month), n(year), daySums(), period(QStringLiteral("data"), month, year)));
}

void householdRebuildLoop(db::Connection& connection, int month, int year)
{
    auto transaction = connection.transaction();
    db::Command command(connection);
    db::Query control(connection);
    db::Query dt(connection);
    dt.sql().add(QStringLiteral(" select f.id_p, f.id_o, f.i_night, sum(f.cnt) as tim, f.id_nom from accounts_dep.fatigue f "
                                "where f.d_date =:data group by f.id_p, f.id_o, f.i_night, f.id_nom order by id_p;"));
    dt.params().declare(QStringLiteral("data"), db::FieldType::Date);
    command.execute(QStringLiteral("delete from accounts_dep.h_tabel where smena=0 and month=") + n(month) +
                    QStringLiteral(" and year=") + n(year));
    const int days = QDate(year, month, 1).daysInMonth();
    for (int day = 1; day <= days; ++day) {
        dt.close();
        dt.param(QStringLiteral("data")).setText(n(day) + QLatin1Char('.') + n(month) + QLatin1Char('.') + n(year));
        dt.open();
        for (dt.first(); !dt.eof(); dt.next()) {
            const QString p = dt.field(QStringLiteral("id_p")).asString();
            const QString o = dt.field(QStringLiteral("id_o")).asString();
            const QString night = dt.field(QStringLiteral("i_night")).asString();
            const QString nom = dt.field(QStringLiteral("id_nom")).asString();
            const QString tim = dt.field(QStringLiteral("tim")).asString();
            const QString key = QStringLiteral(" and month=") + n(month) + QStringLiteral(" and year=") + n(year) +
                                QStringLiteral(" and id_nom=") + nom;
            control.close();
            control.sql().clear();
            control.sql().add(QStringLiteral("select count(w_id) as cnt from accounts_dep.h_tabel h_tabel where w_id=") + p +
                              QStringLiteral(" and i_type=") + o + QStringLiteral(" and i_night=") + night + key);
            control.open();
            const int cnt = control.field(QStringLiteral("cnt")).asInteger();
            control.close();
            if (cnt != 0)
                command.execute(QStringLiteral("update accounts_dep.h_tabel set d") + n(day) + QLatin1Char('=') + tim +
                                QStringLiteral(" where w_id=") + p + QStringLiteral(" and i_type=") + o +
                                QStringLiteral(" and i_night=") + night + key);
            else
                command.execute(QStringLiteral("insert into accounts_dep.h_tabel(i_type, w_id, i_night, month, year, d") +
                                n(day) + QStringLiteral(", id_nom) values(") + o + QStringLiteral(", ") + p +
                                QStringLiteral(", ") + night + QStringLiteral(", ") + n(month) + QStringLiteral(", ") +
                                n(year) + QStringLiteral(", ") + tim + QLatin1Char(',') + nom + QLatin1Char(')'));
        }
        dt.close();
    }
}

void householdRebuildSetBased(db::Connection& connection, int month, int year)
{
    auto transaction = connection.transaction();
    connection.execute(QStringLiteral("delete from accounts_dep.h_tabel where smena=0 and month=") + n(month) +
                       QStringLiteral(" and year=") + n(year));
    connection.execute(QStringLiteral("insert into accounts_dep.h_tabel(w_id, month, year, i_type, i_night, id_nom, %1) "
                                      "select id_p, %2, %3, id_o, i_night, id_nom, %4 from (select id_p, id_o, i_night, "
                                      "id_nom, extract(day from d_date)::integer as day, sum(cnt)::integer as hours "
                                      "from accounts_dep.fatigue where %5 "
                                      "group by id_p, id_o, i_night, id_nom, d_date) per_day "
                                      "group by id_p, id_o, i_night, id_nom")
                           .arg(dayColumns(), n(month), n(year), daySums(), period(QStringLiteral("d_date"), month, year)));
}

}  // namespace bench
