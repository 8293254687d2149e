/*
 * The shared data module. Its constructor installs the error wording, the session statements
 * without a role, and the text and parameters of every fixed statement. OpenConnection then swaps
 * the connection string, opens, and starts Live beside the connection. Other code reaches the
 * module through the global DataModule6. It runs ad hoc counts and values through the single
 * Control query and picks the shift and time-sheet queries by number. Because Control is shared,
 * each ControlValue call replaces its text and closes it again.
 */
#include "Unit6.h"

#include "ErrorWording.h"
#include "Session.h"
#include "TimeSheetKeys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WhenFree.h"

// Null until ConnectDataModule creates the module; the WhenFree readiness check allows for that.
TDataModule6* DataModule6 = nullptr;

namespace {

// A sub-select without FROM, run for each outer row: naimen 0 gives the first label, and any other
// value gives the second.
const QString kCategoryCase =
    QStringLiteral("(SELECT (CASE naimen WHEN 0 THEN 'Готовая продукция' ELSE 'Заготовки' END))");

// coalesce(d1,0)+…+coalesce(d31,0) written out, ten terms a line; the last line holds the 31st
// term followed by the given tail.
QStringList daySumLines(const QString& head, const QString& tail)
{
    QStringList lines;
    QString line = head;
    for (int day = 1; day <= 31; ++day) {
        line += QStringLiteral("coalesce(d%1,0)").arg(day);
        if (day == 31) {
            line += tail;
        } else {
            line += QLatin1Char('+');
            // Days 10, 20 and 30 close a line after their '+'. The result is four lines: head with
            // d1..d10, then d11..d20, then d21..d30, then d31 with the tail. The head appears only
            // on the first line.
            if (day % 10 == 0) {
                lines << line;
                line.clear();
            }
        }
    }
    lines << line;
    return lines;
}

QStringList hTabelLines(int shift)
{
    // One shift's month in the time sheet. It gives the row's day total, the sum of price times
    // good quantity from smena between :date1 (inclusive) and :date2 (exclusive), and the average
    // price.
    QStringList lines{QStringLiteral("select person.s_caption fio, ")};
    lines << daySumLines(QString(), QStringLiteral(" as summ,"));
    // The three day sums together make "case when <total>=0 then 0 else sum(...)/(<total>) end".
    // The total is written out twice, once for the zero test and once as the divisor, so a zero
    // total gives 0 rather than a division by zero.
    lines << daySumLines(QStringLiteral("(case when "), QStringLiteral("=0 then 0 else sum(s.cena*(kol_vo-brak))/("));
    lines << daySumLines(QString(),
                         QStringLiteral(") end)::numeric(10,2) as average_price, "
                                        "sum(s.cena*(kol_vo-brak))::numeric(10,2) as cena_all,"));
    lines
        << QStringLiteral("h_tabel.*")
        << QStringLiteral("from accounts_dep.h_tabel, cmn_contractor.person, accounts_dep.smena s where ")
        << QStringLiteral(
               "h_tabel.w_id=person.s_code::integer and h_tabel.smena=%1 and month=:mnth and s.w_id = h_tabel.w_id and")
               .arg(shift)
        << QStringLiteral("h_tabel.year=:yea and s.data >=:date1 and s.data <:date2")
        << QStringLiteral("group by person.s_caption,h_tabel.w_id,h_tabel.month,h_tabel.year,h_tabel.smena,h_tabel.id ")
        << QStringLiteral("order by fio");
    return lines;
}

QStringList smenaLines(int shift)
{
    // Shift 1 has its own text: id comes first, brak before kol_vo, and it sorts on more keys.
    // Every other number shares the second text, with the shift formatted in.
    if (shift == 1) {
        return {
            QStringLiteral("select smena.id, smena.data, smena.smena, smena.i_id, smena.o_id, smena.w_id, "),
            QStringLiteral("smena.cena,person.s_caption fio, izdel.marka, vid_oper.vid, ") + kCategoryCase
                + QStringLiteral(" as nmn, oper.naimen,  smena.brak, smena.kol_vo::numeric,"),
            QStringLiteral(
                "round((kol_vo-brak)*smena.cena::numeric, 2) as summa, smena.prize, color,time, smena.ok, vvod, "
                "smena.id_doc, smena.id_doc_item, smena.f_gds_qty_use, smena.id_gds_use, smena.id_cons_use"),
            QStringLiteral("from cmn_contractor.person person, "
                           "accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper "),
            QStringLiteral(
                "where smena.i_id=izdel.id and smena.o_id=oper.id and (w_id=person.id or s_code::t_id=w_id) and "),
            QStringLiteral("oper.vid=vid_oper.id and smena.smena=1 and smena.data=:data and ok!=:ok order by "),
            QStringLiteral("fio, izdel.marka, vid_oper.vid, oper.naimen, color"),
        };
    }
    return {
        QStringLiteral("select smena.data, smena.smena, smena.i_id, smena.o_id, smena.w_id, "),
        QStringLiteral("smena.cena, s_caption fio, izdel.marka, vid_oper.vid, ") + kCategoryCase
            + QStringLiteral(" as nmn, oper.naimen, smena.kol_vo::numeric, smena.brak, "),
        QStringLiteral(
            "round((kol_vo-brak)*smena.cena::numeric, 2) as summa, smena.prize, smena.id, color,time,smena.ok,vvod, "
            "smena.id_doc, smena.id_doc_item, smena.f_gds_qty_use, smena.id_gds_use, smena.id_cons_use  "),
        QStringLiteral("from cmn_contractor.person "
                       "person,accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper "),
        QStringLiteral(
            "where smena.i_id=izdel.id and smena.o_id=oper.id and (w_id=person.id or s_code::t_id=w_id) and "),
        QStringLiteral("oper.vid=vid_oper.id and smena.smena=%1 and smena.data=:data and ok<>:ok order by fio")
            .arg(shift),
    };
}

}  // namespace

TDataModule6::TDataModule6(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DataModule6"));
    // WordForUser is installed as the wording of database errors before any statement can run.
    db::DbError::setWording(WordForUser);
    // No role yet: the session is named before login, and NameSession replaces these statements
    // once a role is known.
    ADO_DB.setSessionStatements(SessionStatements());
    SetUpStatements();
    // A window brings itself up to date only while the connection needs no word to the user:
    // not lost (the user's next action connects again) and not inside an action's transaction.
    ui::WhenFree::setReady([] {
        // Reads the global rather than this. While this constructor runs DataModule6 is still
        // null, so the check answers not ready until ConnectDataModule's assignment completes.
        return DataModule6 && !DataModule6->ADO_DB.isLost() && !DataModule6->ADO_DB.inTransaction();
    });
}

void TDataModule6::SetUpStatements()
{
    Workers.sql().add(QStringLiteral("select * from accounts_dep.person order by fio"));
    Izdel.sql().add(QStringLiteral("select *  from accounts_dep.IZDEL order by marka"));
    Vid_oper.sql().add(QStringLiteral("select * from accounts_dep.VID_OPER order by vid"));
    // Kinds are added, renamed and deleted through this query's own rows.
    Vid_oper.setUpdateTable(QStringLiteral("accounts_dep.vid_oper"));

    Oper.sql().setLines({
        QStringLiteral("select izdel.MARKA, vid_oper.VID, oper.NAIMEN, ") + kCategoryCase + QStringLiteral(" as nmn,"),
        QStringLiteral("count(o_id) norma, min(price)::numeric cena,"),
        QStringLiteral(
            "oper.id, oper.i_id, oper.VID as oper_vid from accounts_dep.norm,accounts_dep.OPER,accounts_dep.IZDEL,"
            "accounts_dep.VID_OPER where OPER.i_id=IZDEL.id and norm.o_id=oper.id"),
        QStringLiteral(
            "and oper.vid=vid_oper.id group by izdel.MARKA, vid_oper.VID, oper.NAIMEN, oper.id, oper.i_id, oper.VID "
            "order by izdel.marka, vid_oper.vid, oper.naimen"),
    });

    // Each shift query gets its own text, a :data date and an :ok exclusion mark. Shift 1 starts
    // by excluding records marked "ok" and shifts 2–4 those marked "ta", until login sets all four
    // to "ta".
    db::Query* shifts[] = {&Smena1, &Smena2, &Smena3, &Smena4};
    for (int shift = 1; shift <= 4; ++shift) {
        db::Query& q = *shifts[shift - 1];
        q.sql().setLines(smenaLines(shift));
        q.params().declare(QStringLiteral("data"), db::FieldType::DateTime);
        q.params().declare(QStringLiteral("ok"), db::FieldType::Text);
        q.param(QStringLiteral("ok")).setText(shift == 1 ? QStringLiteral("ok") : QStringLiteral("ta"));
        // The stored filter; the journal switches filtering off before every open.
        q.setFilter(QStringLiteral("i_id<>%1").arg(kHouseholdWorks));
    }

    // Only three time-sheet queries exist, so HTabelQuery sends shift 4 and any other number to
    // H_Tabel_1.
    db::Query* sheets[] = {&H_Tabel_1, &H_Tabel_2, &H_Tabel_3};
    for (int shift = 1; shift <= 3; ++shift) {
        db::Query& q = *sheets[shift - 1];
        q.sql().setLines(hTabelLines(shift));
        q.params().declare(QStringLiteral("mnth"), db::FieldType::Integer);
        q.params().declare(QStringLiteral("yea"), db::FieldType::Integer);
        q.params().declare(QStringLiteral("date1"), db::FieldType::DateTime);
        q.params().declare(QStringLiteral("date2"), db::FieldType::DateTime);
    }

    Oper_ins.sql().add(QStringLiteral("insert into accounts_dep.oper(vid, naimen, i_id, cena_new) "));
    Oper_ins.sql().add(QStringLiteral("values (:oper_vid, :naimen, :i_id, :cena_new)"));
    Oper_ed.sql().add(QStringLiteral(
        "update accounts_dep.oper set vid=:oper_vid, naimen=:naimen,  i_id=:i_id, cena_new=:cena_new where id=:id"));
    // Insert and edit declare the same four parameters alike; only edit and delete also need :id.
    for (db::Command* c : {&Oper_ins, &Oper_ed}) {
        c->params().declare(QStringLiteral("oper_vid"), db::FieldType::Integer);
        c->params().declare(QStringLiteral("naimen"), db::FieldType::Integer);
        c->params().declare(QStringLiteral("i_id"), db::FieldType::Integer);
        c->params().declare(QStringLiteral("cena_new"), db::FieldType::Text);
    }
    Oper_ed.params().declare(QStringLiteral("id"), db::FieldType::Integer);
    Oper_del.sql().add(QStringLiteral("delete from accounts_dep.oper where id=:id"));
    Oper_del.params().declare(QStringLiteral("id"), db::FieldType::Integer);
}

void TDataModule6::OpenConnection(const DatabaseAddress& address)
{
    // Closing first lets a repeated call reconnect, possibly to another address.
    ADO_DB.close();
    ADO_DB.setConnectionString(ConnectionStringFor(address));
    ADO_DB.open();
    // Reached only if open did not throw, so Live never listens beside a connection that failed to
    // open.
    Live.start(ListeningAddressFor(address));
}

void TDataModule6::NameSession(LoginRole role)
{
    // The stored statement list serves later openings only. An already open session therefore gets
    // its naming statement run here at once.
    SessionRole = role;
    ADO_DB.setSessionStatements(SessionStatements(RoleName(role)));
    if (ADO_DB.isOpen())
        ADO_DB.execute(NameSessionSql(ComputerName(), RoleName(role)));
}

QVariant TDataModule6::ControlValue(const QString& sql, const QString& column)
{
    // Control is shared by every caller, so any statement a previous caller left is closed and
    // cleared first.
    Control.close();
    Control.sql().clear();
    Control.sql().add(sql);
    Control.open();
    const QVariant value = Control.field(column).asVariant();
    // Closed again so the next caller finds Control idle; the value was read out first.
    Control.close();
    return value;
}

bool TDataModule6::Exists(const QString& sql)
{
    // Only a count above 0 is true: a cnt of 3 gives true, and 0 gives false.
    return db::toLargeInt(ControlValue(sql, QStringLiteral("cnt"))) > 0;
}

bool TDataModule6::CheckExists(const QString& sql, const QString& message)
{
    // True means the record exists and the message was shown, so the caller should stop.
    if (Exists(sql)) {
        ui::showError(message);
        return true;
    }
    return false;
}

QString TDataModule6::ServerDecimal(const QString& text) const
{
    // The comma is looked for first, and only one separator is replaced. With DecimalDelim ",",
    // "12.5" gives "12,5"; "125" has neither and comes back unchanged.
    int at = text.indexOf(QLatin1Char(','));
    if (at < 0)
        at = text.indexOf(QLatin1Char('.'));
    if (at < 0)
        return text;
    // An empty separator would glue the digits together ("12,5" -> "125").
    const QString separator = DecimalDelim.isEmpty() ? QStringLiteral(".") : DecimalDelim;
    QString result = text;
    result.replace(at, 1, separator);
    return result;
}

db::Query& TDataModule6::ShiftQuery(int shift)
{
    switch (shift) {
    case 2:
        return Smena2;
    case 3:
        return Smena3;
    case 4:
        return Smena4;
    // Shift 1, 0, negative numbers and anything above 4 all land here.
    default:
        return Smena1;
    }
}

db::Query& TDataModule6::HTabelQuery(int shift)
{
    switch (shift) {
    case 2:
        return H_Tabel_2;
    case 3:
        return H_Tabel_3;
    // Shift 1, 4 and any other number land here.
    default:
        return H_Tabel_1;
    }
}

void TDataModule6::SetShiftExclusionMarks()
{
    // Overrides shift 1's "ok" too, so after login all four queries exclude the same mark.
    for (int shift = 1; shift <= 4; ++shift)
        ShiftQuery(shift).param(QStringLiteral("ok")).setText(QStringLiteral("ta"));
}
