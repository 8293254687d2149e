// Another copy's work as this copy sees it. The program (the listening copy) shows the journal
// on the bench's date; another copy, on a connection of its own, saves a record of that date and
// shift as the record dialog does (the record and the worker's day cell in one transaction): the
// time from the start of that save to the journal painted with the record, beside the time the
// database's notification alone takes to reach a bare listener. Then the shift sheet of the month
// is shown and the other copy rebuilds the month (thousands of rows): how many times the sheet
// reads its rows for it. And what the notifications cost a save: its transaction with the
// notifying triggers and without them.
#include "Bench.h"
#include "Program.h"
#include "Triggers.h"
#include "base/CheckedWrite.h"
#include "base/ConnectionString.h"
#include "base/LiveChanges.h"
#include "base/TimeSheetKeys.h"
#include "base/Unit6.h"
#include "journal/ProductionDayCell.h"
#include "journal/ProductionRecord.h"
#include "journal/Unit1.h"
#include "platform/data/Connection.h"
#include "platform/data/Listener.h"
#include "platform/data/Query.h"
#include "platform/ui/ModalRunner.h"
#include "timesheets/ShiftSheetStatements.h"
#include "timesheets/Unit19.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QSqlQuery>
#include <QTest>
#include <cstdio>

namespace {

// When a grid was painted after its rows were last read, on the clock of the run (-1: not yet).
class PaintClock : public QObject {
public:
    PaintClock(QWidget* viewport, db::Dataset& rows, const QElapsedTimer& clock) : m_clock(clock)
    {
        viewport->installEventFilter(this);
        connect(&rows, &db::Dataset::rowsReset, this, [this] { lastNs = -1; });
    }
    qint64 lastNs = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            lastNs = m_clock.nsecsElapsed();
        return false;
    }

private:
    const QElapsedTimer& m_clock;
};

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::Program program;
    if (!QTest::qWaitFor([] { return DataModule6->Live.listener().isListening(); }, 10000)) {
        std::fprintf(stderr, "the program does not listen\n");
        return 1;
    }
    // A bare listener beside it: the floor, the notification alone.
    db::Listener bare;
    bare.start(ListeningAddressFor(bench::address()), {kChangesChannel});
    if (!QTest::qWaitFor([&] { return bare.isListening(); }, 10000)) {
        std::fprintf(stderr, "the bare listener does not listen\n");
        return 1;
    }

    db::Connection other;
    other.setConnectionString(bench::connectionString());
    other.setSessionStatements({QStringLiteral("SET DateStyle TO 'ISO, DMY'")});
    other.open();

    // The journal shown as after the login, on the bench's date and the first shift.
    const QDate date = bench::journalDate();
    ui::ModalRunner::showMain(*Form1);
    Form1->DateT->setDate(date);
    Form1->DateTCloseUp();
    QApplication::processEvents();
    db::Query& shift1 = DataModule6->Smena1;
    const int worker = bench::scalar(QStringLiteral("select min(w_id) from accounts_dep.smena where data='%1'")
                                         .arg(date.toString(Qt::ISODate)))
                           .toInt();
    const int oper =
        bench::scalar(QStringLiteral("select min(id) from accounts_dep.oper where vid not in (7777, 7778)")).toInt();
    const int item = bench::scalar(QStringLiteral("select i_id from accounts_dep.oper where id=%1").arg(oper)).toInt();
    std::fprintf(stderr, "journal of %s, %d records in shift 1; worker %d saves on operation %d\n",
                 qPrintable(date.toString("dd.MM.yyyy")), shift1.recordCount(), worker, oper);

    // The save's transaction alone (the duplicate test, the record, its day cell), rolled back.
    const bench::Pair write = bench::withAndWithout(QStringLiteral("tgname like '%\\_notify\\_%'"), 12, 10, [&](int run) {
        ProductionRecord r;
        r.workerId = worker;
        r.operId = oper;
        r.itemId = item;
        r.unitPrice = 10.5;
        r.quantity = 10;
        r.hours = 8;
        r.color = 300000 + run;
        r.date = date;
        r.shift = 1;
        WriteUnlessExists(RecordLockKey(r), DuplicateCountSql(r, 0), QStringLiteral("дубликат"), QString(), [&] {
            DataModule6->H_Tabel_ins.execute(InsertRecordSql(r, QDate::currentDate()));
            UpdateProductionDayCellsAfterSave({r.workerId, r.shift, r.date}, std::nullopt);
        });
    });
    bench::figure(QStringLiteral("record save, its transaction alone, with the notifications of changes"), write.with,
                  write.without, QStringLiteral("without them"), QStringLiteral("x<=1.2"));

    QElapsedTimer clock;
    clock.start();
    PaintClock painted(Form1->DBGrid2->viewport(), shift1, clock);
    qint64 heardNs = -1;
    QObject::connect(&bare, &db::Listener::notified, [&] {
        if (heardNs < 0)
            heardNs = clock.nsecsElapsed();
    });

    std::vector<double> toPainted;
    std::vector<double> toHeard;
    int missed = 0;
    const int runs = 21;
    for (int run = 0; run < runs; ++run) {
        const int before = shift1.recordCount();
        heardNs = -1;
        painted.lastNs = -1;
        const qint64 started = clock.nsecsElapsed();
        int id = 0;
        {
            // The other copy's save: the record and its worker's day cell, in one transaction.
            auto transaction = other.transaction();
            QSqlQuery q(other.database());
            q.exec(QStringLiteral("insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, "
                                  "color, prize, ok, vvod) values ('%1', 1, %2, %3, %4, 10.5, 1, 0, 1, %5, 0, 'no', now()) "
                                  "returning id")
                       .arg(date.toString(Qt::ISODate))
                       .arg(worker)
                       .arg(item)
                       .arg(oper)
                       .arg(90000 + run));
            q.next();
            id = q.value(0).toInt();
            other.execute(QStringLiteral("update accounts_dep.h_tabel set d%1=coalesce(d%1, 0)+1 where w_id=%2 and "
                                         "smena=1 and month=%3 and year=%4")
                              .arg(date.day())
                              .arg(worker)
                              .arg(date.month())
                              .arg(date.year()));
            transaction.commit();
        }
        const bool shown = QTest::qWaitFor(
            [&] { return shift1.recordCount() == before + 1 && painted.lastNs > 0 && heardNs > 0; }, 3000);
        if (!shown) {
            ++missed;
        } else {
            toPainted.push_back(ms(painted.lastNs - started));
            toHeard.push_back(ms(heardNs - started));
        }
        // Taken back, and the journal shown without it again, before the next save.
        {
            auto transaction = other.transaction();
            other.execute(QStringLiteral("delete from accounts_dep.smena where id=%1").arg(id));
            other.execute(QStringLiteral("update accounts_dep.h_tabel set d%1=d%1-1 where w_id=%2 and smena=1 and month=%3 "
                                         "and year=%4")
                              .arg(date.day())
                              .arg(worker)
                              .arg(date.month())
                              .arg(date.year()));
            transaction.commit();
        }
        if (!QTest::qWaitFor([&] { return shift1.recordCount() == before; }, 3000))
            ++missed;
        QTest::qWait(50);
    }
    if (toPainted.empty()) {
        std::fprintf(stderr, "no save was shown\n");
        return 1;
    }
    std::sort(toPainted.begin(), toPainted.end());
    std::sort(toHeard.begin(), toHeard.end());
    std::fprintf(stderr, "%d of %d saves shown; painted after %.1f … %.1f ms, heard after %.1f … %.1f ms\n",
                 int(toPainted.size()), runs, toPainted.front(), toPainted.back(), toHeard.front(), toHeard.back());
    const double median = toPainted[toPainted.size() / 2];
    bench::figure(QStringLiteral("another copy's save painted in this copy's journal (median of %1, %2 missed)")
                      .arg(runs)
                      .arg(missed),
                  missed ? 1e9 : median, toHeard[toHeard.size() / 2], QStringLiteral("the notification alone"),
                  QStringLiteral("<1000"));
    bench::figure(QStringLiteral("another copy's save painted in this copy's journal, the slowest of %1").arg(runs),
                  toPainted.back(), toHeard.back(), QStringLiteral("the notification alone"), QStringLiteral("<1000"));
    ui::ModalRunner::closeMain(*Form1);

    // The month's rebuild in the other copy while this copy shows the month's shift sheet.
    bench::Modal modal;
    modal.onShown(Form19, [&] {
        int reads = 0;
        QObject::connect(&DataModule6->H_Tabel_1, &db::Dataset::rowsReset, [&] { ++reads; });
        int notifications = 0;
        QObject::connect(&bare, &db::Listener::notified, [&] { ++notifications; });
        int batches = 0;
        QObject::connect(&DataModule6->Live, &LiveChanges::changed, [&] { ++batches; });
        PaintClock sheetPainted(Form19->DBGrid1->viewport(), DataModule6->H_Tabel_1, clock);
        const qint64 started = clock.nsecsElapsed();
        {
            auto transaction = other.transaction();
            other.lockKey(ProductionMonthLockKey(bench::kMonth, bench::kYear));
            for (const QString& statement : ProductionRebuild(bench::kMonth, bench::kYear).statements())
                other.execute(statement);
            transaction.commit();
        }
        const qint64 committed = clock.nsecsElapsed();
        const bool shown = QTest::qWaitFor([&] { return reads > 0 && sheetPainted.lastNs > 0; }, 5000);
        const qint64 shownAt = shown ? sheetPainted.lastNs : committed + qint64(1e12);
        QTest::qWait(1500);  // anything more it would read comes meanwhile
        const int rows = bench::scalar(QStringLiteral("select count(*) from accounts_dep.h_tabel where smena>0 and "
                                                      "month=%1 and year=%2")
                                           .arg(bench::kMonth)
                                           .arg(bench::kYear))
                             .toInt();
        const int records = bench::scalar(QStringLiteral("select count(*) from accounts_dep.smena where data>='%1' and "
                                                         "data<'%2'")
                                              .arg(QDate(bench::kYear, bench::kMonth, 1).toString(Qt::ISODate),
                                                   QDate(bench::kYear, bench::kMonth, 1).addMonths(1).toString(Qt::ISODate)))
                                .toInt();
        std::fprintf(stderr, "rebuild of %d rows took %.1f ms; %d notifications, %d batch(es), %d read(s) of shift 1, "
                             "painted %.1f ms after the commit\n",
                     rows, ms(committed - started), notifications, batches, reads, ms(shownAt - committed));
        bench::figure(QStringLiteral("reads of the shown shift sheet for another copy's rebuild of %1.%2 (%3 rows from "
                                     "%4 records)")
                          .arg(bench::kMonth, 2, 10, QLatin1Char('0'))
                          .arg(bench::kYear)
                          .arg(rows)
                          .arg(records),
                      reads, notifications, QStringLiteral("notifications"), QStringLiteral("<=1"),
                      QStringLiteral("reads"));
        bench::figure(QStringLiteral("that rebuild's commit to the shift sheet painted"), ms(shownAt - committed), -1,
                      QString(), QStringLiteral("<1000"));
    });
    Form19->ShowForDate(QDate(bench::kYear, bench::kMonth, 1));
    return 0;
}
