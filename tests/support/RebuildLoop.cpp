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
    const int days = QDate(year, month, 1).daysInMonth();
    for (int day = 1; day <= days; ++day) {
        dt.close();
        dt.param("data").setText(QStringLiteral("%1.%2.%3").arg(day).arg(month).arg(year));
        dt.open();
        for (dt.first(); !dt.eof(); dt.next()) {
            const QString smena = dt.field("smena").asString();
            const QString w_id = dt.field("w_id").asString();
            const QString tim = dt.field("tim").asString();
            const QString row = " where w_id=" + w_id + " and smena=" + smena + " and month=" + m + " and year=" + y;
            control.close();
            control.sql().clear();
            control.sql().add("select count(w_id) as cnt from accounts_dep.h_tabel h_tabel" + row);
            control.open();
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
