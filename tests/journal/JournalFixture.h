/*
 * Seeds a small workshop in the database (three workers, two operation kinds, two products, three
 * product operations) and gives the journal tests helpers around it. addRecord writes a production
 * record and returns its id. inJournal logs in and runs a step while the journal form is shown
 * modally, then closes it. Any step that touches Form1 runs inside inJournal. The grid helpers
 * read the list that is currently shown, and dayCell reads one worker's time-sheet cell for March
 * 2024.
 */
#pragma once

#include "AppTest.h"
#include "app/Unit23.h"
#include "base/Unit6.h"
#include "journal/Unit1.h"

#include <QTest>
#include <functional>

// The journal over a small workshop: three workers, two products, three operations. Records are
// added per test.
class JournalTest : public AppTest {
protected:
    // All three dates fall in March 2024, the month and year dayCell reads. A record on kTuesday
    // lands in column d5; kSaturday and kSunday are the weekend days.
    static inline const QDate kTuesday{2024, 3, 5};
    static inline const QDate kSaturday{2024, 3, 9};
    static inline const QDate kSunday{2024, 3, 10};

    void SetUp() override
    {
        // The base setup runs first so that db exists before the seed rows are inserted.
        AppTest::SetUp();
        db->exec("insert into accounts_dep.person(id, fio) values (1, 'Белов Д.С.'), (2, 'Жуков Р.Г.'), "
                 "(3, 'Алексеев А.В.')");
        db->exec("insert into accounts_dep.vid_oper(id, vid) values (1, 'Резка'), (2, 'Гибка')");
        db->exec("insert into cmn_gds_and_srv.gds_and_srv(id, s_caption, massa, id_class_item) values "
                 "(10, 'КР-101', 0.5, 1), (11, 'КР-102', 0.5, 1)");
        // Operations 20 and 22 belong to product 10 (kinds 1 and 2), and 21 to product 11, so
        // callers pass a product with an operation of that same product.
        db->exec("insert into accounts_dep.oper(id, i_id, vid, naimen) values (20, 10, 1, 0), (21, 11, 1, 0), "
                 "(22, 10, 2, 0)");
    }

    // A production record; returns its id. A null mark is written as NULL.
    int addRecord(const QDate& date, int shift, int worker, int product, int operation, int hours,
                  const char* mark = "no")
    {
        // A null pointer becomes SQL NULL. Any other mark is pasted between quotes, so "ok"
        // becomes 'ok'.
        const QString ok = mark ? QStringLiteral("'%1'").arg(QString::fromUtf8(mark)) : QStringLiteral("NULL");
        // The price (2.5), quantity (10) and rejects (0) are fixed. %1 is used twice, so data and
        // vvod get the same date; kTuesday is written as '05.03.2024'. The returning clause makes
        // scalar yield the new id.
        return db->scalar(QStringLiteral("insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, cena, kol_vo, "
                                         "brak, time, color, prize, ok, vvod) values ('%1', %2, %3, %4, %5, 2.5, 10, 0, "
                                         "%6, 0, 0, %7, '%1') returning id")
                              .arg(date.toString("dd.MM.yyyy"))
                              .arg(shift)
                              .arg(worker)
                              .arg(product)
                              .arg(operation)
                              .arg(hours)
                              .arg(ok))
            .toInt();
    }

    // Logs in with the word and runs the step in the journal, which is closed afterwards.
    void inJournal(const char* word, const std::function<void()>& step)
    {
        // Stays false if the login never showed the journal, which the check after the click
        // reports.
        bool ran = false;
        // Registered before the login click, because that click is what shows Form1.
        modal->expect(Form1, [&] {
            ran = true;
            step();
            // Closing the journal ends the modal show, so control comes back here after the step.
            Form1->Button4->click();
        });
        Form23->Edit1->setText(QString::fromUtf8(word));
        Form23->Button1->click();
        EXPECT_TRUE(ran) << "the journal was not shown";
    }

    // Picks a date as the user does: into the picker, then Enter.
    void pickDate(const QDate& date)
    {
        // Setting the date alone does not reload the lists; the Return key is what makes the
        // journal take it.
        Form1->DateT->setDate(date);
        QTest::keyClick(Form1->DateT, Qt::Key_Return);
    }

    // Valid only while the grid's dataset really is a db::Query, as the shift lists are.
    db::Query& shown() { return *static_cast<db::Query*>(Form1->DBGrid2->dataset()); }
    int rowCount() { return Form1->DBGrid2->model().rowCount(); }
    // Looks the column up by field name, so tests do not depend on column order.
    QString cell(int row, const char* field) { return Form1->DBGrid2->cellText(row, Form1->DBGrid2->columnOfField(field)); }

    void selectRow(int row)
    {
        Form1->DBGrid2->setCurrentIndex(Form1->DBGrid2->model().index(row, 0));
    }

    void doubleClickRow(int row)
    {
        const QModelIndex index = Form1->DBGrid2->model().index(row, 0);
        QTest::mouseDClick(Form1->DBGrid2->viewport(), Qt::LeftButton, {},
                           Form1->DBGrid2->visualRect(index).center());
    }

    QVariant dayCell(int worker, int shift, int day)
    {
        // day picks the column, so 5 reads d5. A NULL cell comes back as a null QVariant, which
        // callers test with isNull.
        return db->scalar(QStringLiteral("select d%1 from accounts_dep.h_tabel where w_id=%2 and smena=%3 and "
                                         "month=3 and year=2024")
                              .arg(day)
                              .arg(worker)
                              .arg(shift));
    }
};
