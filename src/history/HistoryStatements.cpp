/*
 * Builds the SQL text of the history windows from per-kind field tables. Each field pairs an
 * expression reading it from the record's jsonb state s.r with the column whose change marks it.
 * kindOf picks the table name, fields and left joins that turn ids into names, and fieldList
 * renders the fields as "expr as name". The two public builders wrap these around
 * accounts_dep.change_log, writing the id and date into the text rather than binding them.
 */
#include "HistoryStatements.h"

#include "platform/data/SqlText.h"

namespace {

// A field of a record as the history windows show it: its value read from the record's state s.r
// (a jsonb) and the record's column whose change it shows.
struct RecordField {
    // The alias: it is the grid column's field and also the word listed in "changed".
    const char* name;
    const char* value;
    // The jsonb key compared between old_row and new_row. It differs from name where a name stands
    // for an id, e.g. fio shows w_id.
    const char* column;
};

// When a join finds no name, the raw id text from the jsonb is shown instead, so a record whose
// worker row is gone still shows its w_id.
const RecordField kProductionFields[] = {
    {"data", "to_char((s.r->>'data')::date, 'DD.MM.YYYY')", "data"},
    {"smena", "(s.r->>'smena')::integer", "smena"},
    {"fio", "coalesce(p.s_caption, s.r->>'w_id')", "w_id"},
    {"marka", "coalesce(g.s_caption, s.r->>'i_id')", "i_id"},
    {"vid", "coalesce(v.vid, s.r->>'o_id')", "o_id"},
    {"kol_vo", "(s.r->>'kol_vo')::integer", "kol_vo"},
    {"brak", "(s.r->>'brak')::integer", "brak"},
    {"time", "(s.r->>'time')::integer", "time"},
    {"color", "(s.r->>'color')::integer", "color"},
    {"cena", "(s.r->>'cena')::double precision", "cena"},
    {"ok", "s.r->>'ok'", "ok"},
    {"vvod", "to_char((s.r->>'vvod')::timestamp, 'DD.MM.YYYY')", "vvod"},
};

// Holiday and night show "+" for any nonzero value, empty otherwise.
const RecordField kHouseholdFields[] = {
    {"d_date", "to_char((s.r->>'d_date')::date, 'DD.MM.YYYY')", "d_date"},
    {"fio", "coalesce(p.fio, s.r->>'id_p')", "id_p"},
    {"s_caption", "coalesce(i.s_caption, s.r->>'id_nom')", "id_nom"},
    {"vid", "coalesce(v.vid, s.r->>'id_o')", "id_o"},
    {"price", "(s.r->>'price')::numeric", "price"},
    {"cnt", "(s.r->>'cnt')::integer", "cnt"},
    {"s_holiday", "case when (s.r->>'i_holiday')::integer <> 0 then '+' else '' end", "i_holiday"},
    {"s_night", "case when (s.r->>'i_night')::integer <> 0 then '+' else '' end", "i_night"},
};

struct RecordKind {
    const char* table;
    QList<RecordField> fields;
    // The names of what the record refers to.
    const char* joins;
};

RecordKind kindOf(HistoryOf kind)
{
    // Production ids are cast to integer, household ones to numeric. Production reaches the
    // operation kind through oper, household reaches vid_oper directly.
    if (kind == HistoryOf::ProductionRecord)
        return {"smena", QList<RecordField>(std::begin(kProductionFields), std::end(kProductionFields)),
                "left join cmn_contractor.person p on p.id = (s.r->>'w_id')::integer "
                "left join cmn_gds_and_srv.gds_and_srv g on g.id = (s.r->>'i_id')::integer "
                "left join accounts_dep.oper o on o.id = (s.r->>'o_id')::integer "
                "left join accounts_dep.vid_oper v on v.id = o.vid"};
    return {"fatigue", QList<RecordField>(std::begin(kHouseholdFields), std::end(kHouseholdFields)),
            "left join accounts_dep.person p on p.id = (s.r->>'id_p')::numeric "
            "left join cmn_classifier.item i on i.id = (s.r->>'id_nom')::numeric "
            "left join accounts_dep.vid_oper v on v.id = (s.r->>'id_o')::numeric"};
}

QString fieldList(const RecordKind& kind)
{
    // The smena field renders as "(s.r->>'smena')::integer as smena". Entries are joined by ", "
    // without a trailing comma; callers add it where needed.
    QStringList fields;
    for (const RecordField& f : kind.fields)
        fields << QStringLiteral("%1 as %2").arg(QLatin1String(f.value), QLatin1String(f.name));
    return fields.join(QStringLiteral(", "));
}

// Who changed it: the login role, or the database's user for a session the program did not name.
const QString kWho = QStringLiteral(
    "to_char(h.changed_at, 'DD.MM.YYYY HH24:MI:SS') as changed_at, "
    "coalesce(h.login_role, 'вне программы: ' || h.db_user) as login_role, h.computer");

}  // namespace

QStringList RecordHistoryLines(HistoryOf kind, int id)
{
    const RecordKind k = kindOf(kind);
    QStringList changed;
    // Gives the field's name when its key differs between old and new row. "is distinct from"
    // counts a key present on one side only as a change, because -> on a missing key is null.
    for (const RecordField& f : k.fields)
        changed << QStringLiteral("case when h.old_row->'%1' is distinct from h.new_row->'%1' then '%2' end")
                       .arg(QLatin1String(f.column), QLatin1String(f.name));
    // The lateral sub-select takes new_row, or old_row for a deletion. concat_ws skips the nulls
    // of unchanged fields: an update to kol_vo and brak gives "kol_vo,brak". Non-updates get null,
    // and an unknown action shows its raw text.
    return {
        QStringLiteral("select h.id, ") + kWho
            + QStringLiteral(", case h.action when 'insert' then 'добавлена' when 'update' then 'изменена' "
                             "when 'delete' then 'удалена' else h.action end as action,"),
        fieldList(k) + QLatin1Char(','),
        QStringLiteral("case when h.action = 'update' then concat_ws(',', ") + changed.join(QStringLiteral(", "))
            + QStringLiteral(") end as changed"),
        QStringLiteral(
            "from accounts_dep.change_log h cross join lateral (select coalesce(h.new_row, h.old_row) as r) s"),
        QLatin1String(k.joins),
        QStringLiteral("where h.table_name = '%1' and h.row_id = %2").arg(QLatin1String(k.table)).arg(id),
        QStringLiteral("order by h.id desc"),
    };
}

QStringList DeletedRecordsLines(HistoryOf kind, const QDate& date)
{
    const RecordKind k = kindOf(kind);
    // A deletion's old_row is the record's last state. The day is matched on record_date through
    // to_date with DD.MM.YYYY, which db::dateText is expected to write.
    return {
        QStringLiteral("select h.row_id as id, ") + kWho + QLatin1Char(','),
        fieldList(k),
        QStringLiteral("from accounts_dep.change_log h cross join lateral (select h.old_row as r) s"),
        QLatin1String(k.joins),
        QStringLiteral(
            "where h.table_name = '%1' and h.action = 'delete' and h.record_date = to_date('%2', 'DD.MM.YYYY')")
            .arg(QLatin1String(k.table), db::dateText(date)),
        QStringLiteral("order by h.id desc"),
    };
}
