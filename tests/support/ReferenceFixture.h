#pragma once

#include "AppTest.h"
#include "QtPrinters.h"
#include "Typing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>
#include <ostream>

// The control that has, or gets when the window is active, the input focus.
inline bool focusedIn(QWidget* window, QWidget* control)
{
    return window->focusWidget() == control;
}

// What a picker wrote into its caller's boxes: the text and the id of the last choice.
struct PickedInto {
    QString text = QStringLiteral("прежний");
    int id = -1;
    int calls = 0;
    void take(const QString& chosenText, int chosenId)
    {
        text = chosenText;
        id = chosenId;
        ++calls;
    }
};

// A test of the reference windows, with small helpers to lay out the workshop it needs.
class ReferenceTest : public AppTest {
protected:
    void addWorker(int id, const QString& fio, const QString& position = QString())
    {
        db->exec(QStringLiteral("insert into accounts_dep.person(id, fio, s_staffpos_hl) values (%1, '%2', '%3')")
                     .arg(id)
                     .arg(quoted(fio), quoted(position)));
    }
    void addDepartment(int id, const QString& caption)
    {
        db->exec(QStringLiteral("insert into cmn_department.department(id, s_caption) values (%1, '%2')").arg(id).arg(caption));
    }
    void addGroup(int id, const QString& caption, int excluded = 0)
    {
        db->exec(QStringLiteral("insert into cmn_classifier.item(id, id_level, s_caption, b_excluded) values (%1, 2, '%2', %3)")
                     .arg(id)
                     .arg(quoted(caption))
                     .arg(excluded));
    }
    void addProduct(int id, const QString& mark, int group, const QString& massa = QStringLiteral("0"))
    {
        db->exec(QStringLiteral("insert into cmn_gds_and_srv.gds_and_srv(id, s_caption, s_description, id_msm_bs, massa, "
                                "id_class_item) values (%1, '%2', '', 6, %3, %4)")
                     .arg(id)
                     .arg(quoted(mark), massa)
                     .arg(group));
    }
    void addKind(int id, const QString& vid)
    {
        db->exec(QStringLiteral("insert into accounts_dep.vid_oper(id, vid) values (%1, '%2')").arg(id).arg(quoted(vid)));
    }
    void addOperation(int id, int product, int kind)
    {
        db->exec(QStringLiteral("insert into accounts_dep.oper(id, i_id, vid, naimen) values (%1, %2, %3, 0)")
                     .arg(id)
                     .arg(product)
                     .arg(kind));
        db->exec(QStringLiteral("insert into accounts_dep.norm(o_id, norma, price) values (%1, 1, 10)").arg(id));
    }
    // A production record of a worker on a product; operation 0 leaves it without one.
    void addRecord(int worker, int product, int operation, const QString& date = QStringLiteral("01.03.2024"))
    {
        db->exec(QStringLiteral("insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, ok) "
                                "values ('%1', 1, %2, %3, %4, 1, 1, 0, 8, 'no')")
                     .arg(date)
                     .arg(worker)
                     .arg(product)
                     .arg(operation == 0 ? QStringLiteral("NULL") : QString::number(operation)));
    }
    void addHouseholdRecord(int worker, int group)
    {
        db->exec(QStringLiteral("insert into accounts_dep.fatigue(d_date, i_mnth, i_year, i_smena, id_p, id_o, id_nom, cnt, "
                                "price, i_holiday, i_night) values ('01.03.2024', 3, 2024, 1, %1, 7777, %2, 8, 0, 0, 0)")
                     .arg(worker)
                     .arg(group));
    }
    int count(const QString& sql) { return db->scalar(sql).toInt(); }
    // After rows given their ids by a test, the program's own inserts take the next free ones.
    void continueIds()
    {
        for (const char* table : {"accounts_dep.person", "cmn_classifier.item", "cmn_gds_and_srv.gds_and_srv",
                                  "accounts_dep.vid_oper", "accounts_dep.oper"})
            db->exec(QStringLiteral("select setval(pg_get_serial_sequence('%1', 'id'), (select max(id) from %1))")
                         .arg(QLatin1String(table)));
    }
    QString text(const QString& sql) { return db->scalar(sql).toString(); }

private:
    static QString quoted(const QString& text) { return QString(text).replace(QLatin1Char('\''), QStringLiteral("''")); }
};
