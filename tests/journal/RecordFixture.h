#pragma once

#include "JournalFixture.h"
#include "QtPrinters.h"
#include "journal/Unit11.h"
#include "reference/Unit4.h"
#include "reference/Unit5.h"

#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

// The record dialog over the journal's workshop, with norms for the operations and two paint
// operations:
//   20 КР-101 Резка     norms 12 and 10.5: base price 10.5
//   21 КР-102 Резка     norm 12.5
//   22 КР-101 Гибка     norm 8
//   23 КР-102 покраска  norm 30, blanks
//   24 КР-101 КРАСКА    norm 4
class RecordDialogTest : public JournalTest {
protected:
    const QDate today = QDate::currentDate();

    void SetUp() override
    {
        JournalTest::SetUp();
        db->exec("insert into accounts_dep.vid_oper(id, vid) values (3, 'покраска'), (4, 'КРАСКА')");
        db->exec("insert into accounts_dep.oper(id, i_id, vid, naimen) values (23, 11, 3, 1), (24, 10, 4, 0)");
        db->exec("insert into accounts_dep.norm(o_id, norma, price) values (20, 100, 12), (20, 200, 10.5), "
                 "(21, 50, 12.5), (22, 10, 8), (23, 1, 30), (24, 1, 4)");
    }

    // The journal of the clerk's login, with the step run in it. Today may be a Saturday or a
    // Sunday, which checks "Выходной" whenever the journal becomes active again: a test that
    // relies on a working day clears it itself before each entry (workingDay()).
    void inClerksJournal(const std::function<void()>& step) { inJournal("6283", step); }
    void workingDay() { Form1->CBox1->setChecked(false); }

    // Presses a journal entry and runs the step in the dialog; the step must close it.
    void inDialog(const std::function<void()>& press, const std::function<void()>& step)
    {
        bool shown = false;
        modal->expect(Form11, [&] {
            shown = true;
            step();
        });
        press();
        EXPECT_TRUE(shown) << "the record dialog was not shown";
    }
    void adding(const std::function<void()>& step) { inDialog([] { Form1->Button1->click(); }, step); }
    void changing(const std::function<void()>& step) { inDialog([] { Form1->Button2->click(); }, step); }
    void copying(const std::function<void()>& step) { inDialog([] { Form1->N21->trigger(); }, step); }

    // The pickers, as the user uses them: "..." then "Выбрать" on the row.
    void chooseWorker(int id)
    {
        modal->expect(Form5, [id] {
            ASSERT_TRUE(DataModule6->Workers.locate("id", id)) << id;
            Form5->Button2->click();
        });
        Form11->Button3->click();
    }
    void chooseOperation(int id)
    {
        modal->expect(Form4, [id] {
            ASSERT_TRUE(DataModule6->Oper.locate("id", id)) << id;
            Form4->Button2->click();
        });
        Form11->Button4->click();
    }

    // Fills a new record's boxes; the operation's choice recalculates the displays. A colour of
    // 0 leaves the colour box alone.
    void fill(int worker, int operation, int quantity, int rejects, int hours, int colour = 0)
    {
        chooseWorker(worker);
        Form11->Edit3->setText(QString::number(quantity));
        Form11->Edit4->setText(QString::number(rejects));
        Form11->Edit6->setText(QString::number(hours));
        chooseOperation(operation);
        if (colour)
            Form11->Edit5->setText(QString::number(colour));
    }

    // Presses "Запись"; true when the dialog closed.
    bool save()
    {
        Form11->Button1->click();
        return !Form11->isShowing();
    }
    void cancel() { Form11->Button2->click(); }

    // The control that has, or gets when the window is active, the input focus.
    static bool focusedIn(QWidget* window, QWidget* control) { return window->focusWidget() == control; }

    int records(const QString& where = "true")
    {
        return db->scalar("select count(*) from accounts_dep.smena where " + where).toInt();
    }
    QVariant recordValue(int id, const char* column)
    {
        return db->scalar(QStringLiteral("select %1 from accounts_dep.smena where id=%2").arg(column).arg(id));
    }
    int lastRecord() { return db->scalar("select max(id) from accounts_dep.smena").toInt(); }

    // The day cell of a worker's production row; invalid without the row, null when empty.
    QVariant cellOf(int worker, int shift, const QDate& date)
    {
        return db->scalar(QStringLiteral("select d%1 from accounts_dep.h_tabel where w_id=%2 and smena=%3 and month=%4 and "
                                         "year=%5")
                              .arg(date.day())
                              .arg(worker)
                              .arg(shift)
                              .arg(date.month())
                              .arg(date.year()));
    }
    int sheetRows(int worker, int shift, const QDate& date)
    {
        return db->scalar(QStringLiteral("select count(*) from accounts_dep.h_tabel where w_id=%1 and smena=%2 and month=%3 "
                                         "and year=%4")
                              .arg(worker)
                              .arg(shift)
                              .arg(date.month())
                              .arg(date.year()))
            .toInt();
    }

    // A record of the given hours, colour and quantity, priced 10.5.
    int addPriced(const QDate& date, int shift, int worker, int product, int operation, int hours, int colour = 0,
                  int quantity = 10)
    {
        const int id = addRecord(date, shift, worker, product, operation, hours);
        db->exec(QStringLiteral("update accounts_dep.smena set cena=10.5, color=%1, kol_vo=%2 where id=%3")
                     .arg(colour)
                     .arg(quantity)
                     .arg(id));
        return id;
    }
};
