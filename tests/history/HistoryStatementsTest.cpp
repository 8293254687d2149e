// The history windows' statements, word for word.
#include "QtPrinters.h"
#include "history/HistoryStatements.h"

#include <gtest/gtest.h>

// The statement is compared line by line as a list, so any change to a clause, its spacing or its
// Russian action labels fails the test. It covers the columns, the list of changed fields (filled
// only for updates), the joins that turn stored ids into names, and the filter and order.
TEST(HistoryStatements, ARecordsChangesNewestFirstWithWhatEachChanged)
{
    // Each row's fields are read from coalesce(new_row, old_row), so a deletion, which has only
    // its old row, shows the record as it stood last. The id 17 appears only in the where line,
    // written into the text as a number.
    EXPECT_EQ(
        RecordHistoryLines(HistoryOf::ProductionRecord, 17),
        (QStringList{
            "select h.id, to_char(h.changed_at, 'DD.MM.YYYY HH24:MI:SS') as changed_at, coalesce(h.login_role, "
            "'вне программы: ' || h.db_user) as login_role, h.computer, case h.action when 'insert' then "
            "'добавлена' when 'update' then 'изменена' when 'delete' then 'удалена' else h.action end as action,",
            "to_char((s.r->>'data')::date, 'DD.MM.YYYY') as data, (s.r->>'smena')::integer as smena, "
            "coalesce(p.s_caption, s.r->>'w_id') as fio, coalesce(g.s_caption, s.r->>'i_id') as marka, "
            "coalesce(v.vid, s.r->>'o_id') as vid, (s.r->>'kol_vo')::integer as kol_vo, (s.r->>'brak')::integer "
            "as brak, (s.r->>'time')::integer as time, (s.r->>'color')::integer as color, (s.r->>'cena')::double "
            "precision as cena, s.r->>'ok' as ok, to_char((s.r->>'vvod')::timestamp, 'DD.MM.YYYY') as vvod,",
            "case when h.action = 'update' then concat_ws(',', case when h.old_row->'data' is distinct from "
            "h.new_row->'data' then 'data' end, case when h.old_row->'smena' is distinct from h.new_row->'smena' "
            "then 'smena' end, case when h.old_row->'w_id' is distinct from h.new_row->'w_id' then 'fio' end, "
            "case when h.old_row->'i_id' is distinct from h.new_row->'i_id' then 'marka' end, case when "
            "h.old_row->'o_id' is distinct from h.new_row->'o_id' then 'vid' end, case when h.old_row->'kol_vo' "
            "is distinct from h.new_row->'kol_vo' then 'kol_vo' end, case when h.old_row->'brak' is distinct from "
            "h.new_row->'brak' then 'brak' end, case when h.old_row->'time' is distinct from h.new_row->'time' "
            "then 'time' end, case when h.old_row->'color' is distinct from h.new_row->'color' then 'color' end, "
            "case when h.old_row->'cena' is distinct from h.new_row->'cena' then 'cena' end, case when "
            "h.old_row->'ok' is distinct from h.new_row->'ok' then 'ok' end, case when h.old_row->'vvod' is "
            "distinct from h.new_row->'vvod' then 'vvod' end) end as changed",
            "from accounts_dep.change_log h cross join lateral (select coalesce(h.new_row, h.old_row) as r) s",
            "left join cmn_contractor.person p on p.id = (s.r->>'w_id')::integer left join "
            "cmn_gds_and_srv.gds_and_srv g on g.id = (s.r->>'i_id')::integer left join accounts_dep.oper o on "
            "o.id = (s.r->>'o_id')::integer left join accounts_dep.vid_oper v on v.id = o.vid",
            "where h.table_name = 'smena' and h.row_id = 17",
            "order by h.id desc",
        }));
    // The household record's the same, over its own fields and names.
    const QStringList household = RecordHistoryLines(HistoryOf::HouseholdRecord, 5);
    // The household statement has the same seven lines as the production one: select head, fields,
    // changed list, from, joins, where, order. Index 1 holds the fields, 2 the changed list and 5
    // the where clause.
    ASSERT_EQ(household.size(), 7);
    // The household worker's name comes from fio in accounts_dep.person, not from s_caption in
    // cmn_contractor.person as in the production statement.
    EXPECT_TRUE(
        household[1].startsWith("to_char((s.r->>'d_date')::date, 'DD.MM.YYYY') as d_date, coalesce(p.fio, "
                                "s.r->>'id_p') as fio,"));
    // A changed field is reported under its grid column's name, not its stored key: a change in
    // i_night comes out as s_night.
    EXPECT_TRUE(
        household[2].contains("case when h.old_row->'i_night' is distinct from h.new_row->'i_night' then "
                              "'s_night' end) end as changed"));
    // Household records live in the fatigue table, so the history is filtered on that table name.
    EXPECT_EQ(household[5], "where h.table_name = 'fatigue' and h.row_id = 5");
}

// A day's deleted records come only from delete entries, each read from old_row. They are picked
// by record_date, the record's own date, not by when the deletion happened.
TEST(HistoryStatements, ADaysDeletedRecordsAsTheyStoodLast)
{
    // The date is written day first and read back with the same to_date format: QDate(2024, 3, 5)
    // becomes '05.03.2024', not '03.05.2024'.
    EXPECT_EQ(
        DeletedRecordsLines(HistoryOf::HouseholdRecord, QDate(2024, 3, 5)),
        (QStringList{
            "select h.row_id as id, to_char(h.changed_at, 'DD.MM.YYYY HH24:MI:SS') as changed_at, "
            "coalesce(h.login_role, 'вне программы: ' || h.db_user) as login_role, h.computer,",
            "to_char((s.r->>'d_date')::date, 'DD.MM.YYYY') as d_date, coalesce(p.fio, s.r->>'id_p') as fio, "
            "coalesce(i.s_caption, s.r->>'id_nom') as s_caption, coalesce(v.vid, s.r->>'id_o') as vid, "
            "(s.r->>'price')::numeric as price, (s.r->>'cnt')::integer as cnt, case when "
            "(s.r->>'i_holiday')::integer <> 0 then '+' else '' end as s_holiday, case when "
            "(s.r->>'i_night')::integer <> 0 then '+' else '' end as s_night",
            "from accounts_dep.change_log h cross join lateral (select h.old_row as r) s",
            "left join accounts_dep.person p on p.id = (s.r->>'id_p')::numeric left join cmn_classifier.item i on "
            "i.id = (s.r->>'id_nom')::numeric left join accounts_dep.vid_oper v on v.id = (s.r->>'id_o')::numeric",
            "where h.table_name = 'fatigue' and h.action = 'delete' and h.record_date = to_date('05.03.2024', "
            "'DD.MM.YYYY')",
            "order by h.id desc",
        }));
    // value(4) gives an empty string when fewer than five lines come back, so a short statement
    // fails the comparison instead of crashing. The production statement keeps its where clause on
    // the fifth line too.
    EXPECT_EQ(DeletedRecordsLines(HistoryOf::ProductionRecord, QDate(2024, 12, 31)).value(4),
              "where h.table_name = 'smena' and h.action = 'delete' and h.record_date = to_date('31.12.2024', "
              "'DD.MM.YYYY')");
}
