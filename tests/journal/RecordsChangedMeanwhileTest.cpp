#include "OtherCopy.h"
#include "RecordFixture.h"
#include "base/FilledFrom.h"
#include "household/Unit24.h"
#include "household/Unit25.h"

#include <QCheckBox>
#include <optional>

// A record dialog, production or household, changing a record that another copy of the program
// changed while the dialog was open: the save writes nothing, says so, and the dialog shows the
// record as it is now; saved again, the change is made over what it shows, day cell included.

namespace {

class RecordsChangedMeanwhileTest : public RecordDialogTest {
protected:
    void SetUp() override
    {
        RecordDialogTest::SetUp();
        db->exec("insert into cmn_classifier.item(id, id_level, s_caption, b_excluded) values (5, 2, 'Кронштейны', 0)");
        db->exec("update accounts_dep.norm set price=100 where o_id=7777");
    }

    // The household journal of the record's day opened on its only record, with the step run in
    // the entry dialog; the step must close the dialog.
    void changingHousehold(const QDate& day, const std::function<void()>& step)
    {
        Form25->CBox1->setChecked(false);
        bool shown = false;
        modal->expect(Form25, [&] {
            modal->expect(Form24, [&] {
                shown = true;
                step();
            });
            Form25->Button6->click();
            Form25->Button8->click();
        });
        Form25->ShowForDate(day);
        EXPECT_TRUE(shown) << "the entry dialog was not shown";
    }
};

struct Case {
    const char* kind;
    std::function<int()> add;  // the record as it was when the dialog opened; its id
    const char* otherCopy;     // the other copy's change, %1 the record's id
    std::function<void(const std::function<void()>&)> changing;
    QLineEdit* hours;
    QPushButton* save;
    ui::Form* dialog;
    std::function<QString()> shown;  // what the dialog shows after the refusal
    const char* shownNow;
    const char* stored;  // the record's columns: "select … from table where id=%1"
    const char* storedBetween;
    const char* storedAfter;
    const char* cell;  // the day cell the record is counted in afterwards
};

}  // namespace

TEST_F(RecordsChangedMeanwhileTest, TheSaveWritesNothingAndTheDialogShowsTheRecordAsItIsNow)
{
    const Case cases[] = {
        {"production record", [&] { return addPriced(today, 1, 1, 10, 20, 8); },
         "update accounts_dep.smena set kol_vo=50 where id=%1",
         [&](const std::function<void()>& step) { inClerksJournal([&] { changing(step); }); }, Form11->Edit6,
         Form11->Button1, Form11, [] { return Form11->Edit3->text() + " " + Form11->Edit6->text(); }, "50 8",
         "select kol_vo || ' ' || time from accounts_dep.smena where id=%1", "50 8", "50 6",
         "select d%1 from accounts_dep.h_tabel where w_id=1 and smena=1 and month=%2 and year=%3"},
        {"household record",
         [&] {
             return db
                 ->scalar(
                     "insert into accounts_dep.fatigue(d_date, i_mnth, i_year, i_smena, id_p, id_o, id_nom, cnt, "
                     "price, i_holiday, i_night) values ('05.03.2024', 3, 2024, 1, 1, 7777, 5, 4, 100, 0, 0) "
                     "returning id")
                 .toInt();
         },
         "update accounts_dep.fatigue set id_p=2, cnt=7 where id=%1",
         [&](const std::function<void()>& step) { changingHousehold(QDate(2024, 3, 5), step); }, Form24->Edit6,
         Form24->Button1, Form24, [] { return Form24->Edit1->text() + " " + Form24->Edit6->text(); }, "Жуков Р.Г. 7",
         "select id_p || ' ' || cnt from accounts_dep.fatigue where id=%1", "2 7", "2 6",
         "select d%1 from accounts_dep.h_tabel where w_id=2 and i_type=7777 and i_night=0 and id_nom=5 and smena=0 "
         "and month=%2 and year=%3"},
    };
    for (const Case& c : cases) {
        // The other copy's change: committed before the save, or committing while the save waits
        // on the record's row.
        for (const bool whileSaving : {false, true}) {
            SCOPED_TRACE(std::string(c.kind) + (whileSaving ? ", while saving" : ", before the save"));
            db->exec(
                "delete from accounts_dep.smena; delete from accounts_dep.fatigue; delete from accounts_dep.h_tabel");
            messages->clear();
            const int id = c.add();
            const QString change = QString::fromUtf8(c.otherCopy).arg(id);
            const auto stored = [&] { return db->scalar(QString::fromUtf8(c.stored).arg(id)).toString(); };
            c.changing([&] {
                c.hours->setText("6");
                std::optional<OtherCopy> other;
                if (whileSaving)
                    other.emplace(db->connectionString(), change, 300);
                else
                    db->exec(change);
                c.save->click();
                EXPECT_TRUE(c.dialog->isShowing());
                if (other) {
                    EXPECT_EQ(other->failure(), "");
                }
                EXPECT_EQ(messages->texts(), QStringList{ChangedMeanwhileMessage()});
                EXPECT_FALSE(DataModule6->ADO_DB.inTransaction());
                EXPECT_EQ(c.shown(), QString::fromUtf8(c.shownNow));
                EXPECT_EQ(stored(), QString::fromUtf8(c.storedBetween));
                // Saved again over what it shows, the change is made.
                c.hours->setText("6");
                c.save->click();
                EXPECT_FALSE(c.dialog->isShowing());
            });
            EXPECT_EQ(messages->count(), 1);
            EXPECT_EQ(stored(), QString::fromUtf8(c.storedAfter));
            const QDate date =
                db->scalar(QStringLiteral("select coalesce((select data from accounts_dep.smena where "
                                          "id=%1), (select d_date from accounts_dep.fatigue where id=%1))")
                               .arg(id))
                    .toDate();
            EXPECT_EQ(db->scalar(QString::fromUtf8(c.cell).arg(date.day()).arg(date.month()).arg(date.year())).toInt(),
                      6);
        }
    }
}
