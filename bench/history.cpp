// The change history and the closed months on the workshop: a record's save ("Запись" of the
// record dialog, and the save's transaction alone) and the month's production and household
// rebuilds ("Перестроить"), each with the database's history and closed-month triggers and with them
// switched off, every run rolled back; and reading one record's history, and a day's deleted
// records, over the workshop's ten years of history.
#include "Bench.h"
#include "Program.h"
#include "Triggers.h"
#include "base/CheckedWrite.h"
#include "base/Unit6.h"
#include "history/HistoryStatements.h"
#include "history/Unit32.h"
#include "journal/ProductionDayCell.h"
#include "journal/ProductionRecord.h"
#include "journal/Unit1.h"
#include "journal/Unit11.h"
#include "timesheets/Unit19.h"
#include "timesheets/Unit27.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <cstdio>
#include <functional>

namespace {

// The triggers of the history and of the closed months.
const QString kHistoryTriggers = QStringLiteral("tgname like '%\\_history%' or tgname like '%\\_closed\\_month%'");

using bench::Pair;

Pair withAndWithout(int rounds, int perRound, const std::function<void(int)>& work,
                    const std::function<void()>& before = {})
{
    return bench::withAndWithout(kHistoryTriggers, rounds, perRound, work, before);
}

// A new record of the journal's date in the record dialog, as the pickers leave it: worker,
// operation and price chosen, quantity, rejects and hours typed. Each run's colour keeps it from
// being a duplicate of the one before.
struct NewRecord {
    int worker;
    int operation;
    int product;
    double price;
    QString fio;
    QString operationText;
};

NewRecord someRecord(const QDate& date)
{
    db::Query q(DataModule6->ADO_DB);
    q.sql().add(
        QStringLiteral("select s.w_id, s.o_id, s.i_id, s.cena, p.fio, g.s_caption || '; ' || v.vid || '; Готовая "
                       "продукция' as what "
                       "from accounts_dep.smena s join accounts_dep.person p on p.id = s.w_id "
                       "join cmn_gds_and_srv.gds_and_srv g on g.id = s.i_id join accounts_dep.oper o on o.id = s.o_id "
                       "join accounts_dep.vid_oper v on v.id = o.vid where s.data = '%1' and s.smena = 1 "
                       "and upper(v.vid) not like '%КРАСКА%' order by s.id limit 1")
            .arg(date.toString(QStringLiteral("dd.MM.yyyy"))));
    q.open();
    return {q.field("w_id").asInteger(), q.field("o_id").asInteger(), q.field("i_id").asInteger(),
            q.field("cena").asFloat(),   q.field("fio").asString(),   q.field("what").asString()};
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::Program program;
    const QDate date = bench::journalDate();
    const NewRecord record = someRecord(date);
    Form1->CurShift = 1;
    Form1->DateT->setDate(date);
    Form1->DateTCloseUp();

    // "Запись": the duplicate test, the record, its day cell, the shift list read anew.
    const Pair press = withAndWithout(12, 10, [&](int run) {
        Form11->Tag = TForm11::AddTag;
        Form11->DTimeP->setDate(date);
        Form11->WorkerId = record.worker;
        Form11->OperId = record.operation;
        Form11->ItemId = record.product;
        Form11->UnitPrice = record.price;
        Form11->Edit1->setText(record.fio);
        Form11->Edit2->setText(record.operationText);
        Form11->Edit3->setText(QStringLiteral("10"));
        Form11->Edit4->setText(QStringLiteral("0"));
        Form11->Edit6->setText(QStringLiteral("8"));
        Form11->Edit5->setText(QString::number(100000 + run));
        Form11->Button1Click();
    });
    bench::figure(QStringLiteral("record save (\"Запись\", the shift list read anew) with the history"), press.with,
                  press.without, QStringLiteral("without the history"), QStringLiteral("x<=1.2"));

    // The save's transaction alone: the duplicate test, the record and its day cell.
    const Pair write = withAndWithout(12, 10, [&](int run) {
        ProductionRecord r;
        r.workerId = record.worker;
        r.operId = record.operation;
        r.itemId = record.product;
        r.unitPrice = record.price;
        r.quantity = 10;
        r.hours = 8;
        r.color = 200000 + run;
        r.date = date;
        r.shift = 1;
        WriteUnlessExists(RecordLockKey(r), DuplicateCountSql(r, 0), QStringLiteral("дубликат"), QString(), [&] {
            DataModule6->H_Tabel_ins.execute(InsertRecordSql(r, QDate::currentDate()));
            UpdateProductionDayCellsAfterSave({r.workerId, r.shift, r.date}, std::nullopt);
        });
    });
    bench::figure(QStringLiteral("record save, its transaction alone, with the history"), write.with, write.without,
                  QStringLiteral("without the history"), QStringLiteral("x<=1.2"));

    // "Перестроить" of the month.
    const Pair rebuild = withAndWithout(9, 1, [](int) { Form19->RebuildProductionRows(bench::kMonth, bench::kYear); });
    bench::figure(QStringLiteral("production rebuild of %1.%2 with the history (one summary entry)")
                      .arg(bench::kMonth, 2, 10, QLatin1Char('0'))
                      .arg(bench::kYear),
                  rebuild.with, rebuild.without, QStringLiteral("without the history"), QStringLiteral("x<=1.5"));

    // "Перестроить" of the monthly sheet: the household rows as they stand (the workshop's are as a
    // rebuild writes them, so it writes nothing), and after a day's records changed, so it
    // writes that day's rows.
    const Pair household =
        withAndWithout(9, 1, [](int) { Form27->RebuildHouseholdRows(bench::kMonth, bench::kYear); });
    bench::figure(QStringLiteral("household rebuild of %1.%2 with the history (one summary entry), nothing to change")
                      .arg(bench::kMonth, 2, 10, QLatin1Char('0'))
                      .arg(bench::kYear),
                  household.with, household.without, QStringLiteral("without the history"), QStringLiteral("x<=1.5"));
    const Pair changed = withAndWithout(
        9, 1, [](int) { Form27->RebuildHouseholdRows(bench::kMonth, bench::kYear); },
        [] {
            DataModule6->SQL_exec.execute(
                QStringLiteral("update accounts_dep.fatigue set cnt = cnt + 1 where d_date = '%1'")
                    .arg(QDate(bench::kYear, bench::kMonth, 12).toString(QStringLiteral("dd.MM.yyyy"))));
        });
    bench::figure(QStringLiteral("household rebuild of %1.%2 with the history, a day's records changed before")
                      .arg(bench::kMonth, 2, 10, QLatin1Char('0'))
                      .arg(bench::kYear),
                  changed.with, changed.without, QStringLiteral("without the history"), QStringLiteral("x<=1.5"));

    // One record's history, read as the history window reads it: an accepted record of the
    // journal's date, entered and accepted later.
    const int entries = bench::scalar(QStringLiteral("select count(*) from accounts_dep.change_log")).toInt();
    const int id = bench::scalar(QStringLiteral("select row_id from accounts_dep.change_log where table_name = 'smena' "
                                                "and action = 'update' and record_date = '%1' order by id limit 1")
                                     .arg(date.toString(QStringLiteral("dd.MM.yyyy"))))
                       .toInt();
    db::Query& history = Form32->History;
    int versions = 0;
    const bench::Timing read = bench::measure(41, [&] {
        history.close();
        history.sql().setLines(RecordHistoryLines(HistoryOf::ProductionRecord, id));
        history.open();
        versions = history.recordCount();
    });
    history.close();
    const double psqlRead =
        bench::psqlMs(RecordHistoryLines(HistoryOf::ProductionRecord, id).join(QLatin1Char('\n')), 20, 5);
    bench::figure(
        QStringLiteral("one record's history read (%1 versions of %2 entries in ten years)").arg(versions).arg(entries),
        read.median, psqlRead, QStringLiteral("psql -A -t"), QStringLiteral("<50"));

    // The deleted records of a day with a deletion.
    const QDate deletedOn =
        bench::scalar(QStringLiteral("select record_date from accounts_dep.change_log where "
                                     "table_name = 'smena' and action = 'delete' and record_date >= "
                                     "'01.07.2024' order by record_date limit 1"))
            .toDate();
    db::Query deleted(DataModule6->ADO_DB);
    int rows = 0;
    const bench::Timing list = bench::measure(41, [&] {
        deleted.close();
        deleted.sql().setLines(DeletedRecordsLines(HistoryOf::ProductionRecord, deletedOn));
        deleted.open();
        rows = deleted.recordCount();
    });
    bench::figure(QStringLiteral("deleted records of %1 listed (%2)")
                      .arg(deletedOn.toString(QStringLiteral("dd.MM.yyyy")))
                      .arg(rows),
                  list.median, -1, QStringLiteral("-"), QStringLiteral("<50"));

    if (!program.messages().isEmpty())
        std::fprintf(stderr, "messages: %s\n", qPrintable(program.messages().join(QStringLiteral(" | "))));
    return 0;
}
