#pragma once

#include "ReferenceFixture.h"
#include "base/Unit6.h"
#include "household/HouseholdRecord.h"
#include "household/Unit24.h"
#include "household/Unit25.h"
#include "household/Unit26.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LookupBox.h"
#include "reference/Unit5.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

// The household works journal and its entry dialog over a small workshop: two workers, two
// nomenclature groups, and the hourly norms 100 (household works: norms 150 and 100) and 50
// (average piecework).
class HouseholdTest : public ReferenceTest {
protected:
    static inline const QDate kTuesday{2024, 3, 5};
    static inline const QDate kSaturday{2024, 3, 9};
    static inline const QDate kSunday{2024, 3, 10};

    void SetUp() override
    {
        ReferenceTest::SetUp();
        addWorker(1, "Белов Д.С.");
        addWorker(2, "Жуков Р.Г.");
        addGroup(5, "Кронштейны");
        addGroup(6, "Оси");
        db->exec("update accounts_dep.norm set price=150 where o_id=7777");
        db->exec("insert into accounts_dep.norm(o_id, norma, prize, price) values (7777, 2, 0, 100)");
        db->exec("update accounts_dep.norm set price=50 where o_id=7778");
        continueIds();
    }

    // The household works journal of the day, opened as the shift journal opens it, with the
    // step run in it; closed afterwards. The "Выходной" box is set first.
    void inHouseholdJournal(const QDate& day, bool dayOff, const std::function<void()>& step)
    {
        Form25->CBox1->setChecked(dayOff);
        bool shown = false;
        modal->expect(Form25, [&] {
            shown = true;
            step();
            Form25->Button8->click();
        });
        Form25->ShowForDate(day);
        EXPECT_TRUE(shown) << "the household works journal was not shown";
    }

    // Presses a journal button and runs the step in the entry dialog; the step must close it.
    void inDialog(QPushButton* press, const std::function<void()>& step)
    {
        bool shown = false;
        modal->expect(Form24, [&] {
            shown = true;
            step();
        });
        press->click();
        EXPECT_TRUE(shown) << "the entry dialog was not shown";
        EXPECT_FALSE(Form24->type_work.active());
    }
    void adding(const std::function<void()>& step) { inDialog(Form25->Button5, step); }
    void changing(const std::function<void()>& step) { inDialog(Form25->Button6, step); }

    // The pickers, as the user uses them: "..." then "Выбрать" on the row.
    void chooseWorker(int id)
    {
        modal->expect(Form5, [id] {
            ASSERT_TRUE(DataModule6->Workers.locate("id", id)) << id;
            Form5->Button2->click();
        });
        Form24->Button3->click();
    }
    void chooseGroup(int id)
    {
        modal->expect(Form26, [id] {
            ASSERT_TRUE(Form26->item.locate("id", id)) << id;
            Form26->Button3->click();
        });
        Form24->Button4->click();
    }

    // Fills a new record's boxes.
    void fill(int worker, int group, int kind, int hours, bool night = false)
    {
        chooseWorker(worker);
        chooseGroup(group);
        Form24->cb_type_work->setKeyValue(kind);
        Form24->Edit6->setText(QString::number(hours));
        Form24->CBox1->setChecked(night);
    }

    // Presses "Записать"; true when the dialog closed.
    bool save()
    {
        Form24->Button1->click();
        return !Form24->isShowing();
    }
    void cancel() { Form24->Button6->click(); }

    // Adds a record of the day through the dialog.
    void addThroughDialog(int worker, int group, int kind, int hours, bool night = false)
    {
        adding([&] {
            fill(worker, group, kind, hours, night);
            EXPECT_TRUE(save());
        });
    }

    // Deletes the list's record with that id, answering the question Yes.
    void deleteRecord(int id)
    {
        ASSERT_TRUE(Form25->fatigue.locate("id", id)) << id;
        messages->answerYes();
        Form25->Button7->click();
    }

    // A record written straight into the table; returns its id.
    int addHousehold(const QDate& date, int worker, int kind, int group, int hours, bool night = false,
                     bool holiday = false, const QString& price = QStringLiteral("100"))
    {
        return db
            ->scalar(QStringLiteral("insert into accounts_dep.fatigue(d_date, i_mnth, i_year, i_smena, id_p, id_o, "
                                    "id_nom, cnt, price, i_holiday, i_night) values ('%1', %2, %3, 1, %4, %5, %6, %7, "
                                    "%8, %9, %10) returning id")
                         .arg(date.toString("dd.MM.yyyy"))
                         .arg(date.month())
                         .arg(date.year())
                         .arg(worker)
                         .arg(kind)
                         .arg(group)
                         .arg(hours)
                         .arg(price)
                         .arg(holiday ? 1 : 0)
                         .arg(night ? 1 : 0))
            .toInt();
    }

    int records(const QString& where = "true")
    {
        return count("select count(*) from accounts_dep.fatigue where " + where);
    }
    QVariant recordValue(int id, const char* column)
    {
        return db->scalar(QStringLiteral("select %1 from accounts_dep.fatigue where id=%2").arg(column).arg(id));
    }
    int lastRecord() { return db->scalar("select max(id) from accounts_dep.fatigue").toInt(); }

    // The day cell of a household row; invalid without the row, null when empty.
    QVariant cellOf(int worker, int kind, bool night, int group, const QDate& date)
    {
        return db->scalar(
            QStringLiteral("select d%1 from accounts_dep.h_tabel where w_id=%2 and i_type=%3 and i_night=%4 "
                           "and id_nom=%5 and month=%6 and year=%7 and smena=0")
                .arg(date.day())
                .arg(worker)
                .arg(kind)
                .arg(night ? 1 : 0)
                .arg(group)
                .arg(date.month())
                .arg(date.year()));
    }
    int sheetRows(const QString& where = "true")
    {
        return count("select count(*) from accounts_dep.h_tabel where " + where);
    }

    QString shownCell(int row, const char* field)
    {
        return Form25->DBGrid1->cellText(row, Form25->DBGrid1->columnOfField(field));
    }
};
