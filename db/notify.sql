-- What changed, said to every copy of the program as it happens: part of db/schema.sql, which
-- loads this file at its end. A database made before it takes this file alone (scripts/db does
-- so); loading it again replaces what it made, the data stays as it is.
--
-- After every statement that changes a table the windows show, the database sends a
-- notification on the channel tabel_changes whose payload names the sending session, the table
-- and what of it changed: "<pid> smena 2024-03-05 2" (a date and a shift of the production
-- records), "<pid> fatigue 2024-03-05" (a date of the household records), "<pid> h_tabel 2024-03"
-- and "<pid> closed_month 2024-03" (a month), "<pid> person" (a table of reference data as a
-- whole), "<pid> smena *" (a table emptied at once). The pid is the sending session's
-- (pg_backend_pid()), by which a copy knows its own changes. One statement sends one notification
-- per date or month it touched, and the server folds the same notification sent again in one
-- transaction, so a rebuild or the import arrives as a few notifications at its commit; a
-- transaction rolled back sends nothing.
--
-- Everything here is this file's own: the function and the triggers, named <table>_notify*.

CREATE OR REPLACE FUNCTION accounts_dep.notify_changes() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    -- TG_ARGV[0]: what a row says changed, an expression over the row r; none for a table
    -- of reference data, which changes as a whole.
    key_of text := coalesce(TG_ARGV[0], '');
    head text := pg_backend_pid() || ' ' || TG_TABLE_NAME;
    seen text;
BEGIN
    IF TG_OP = 'TRUNCATE' THEN
        PERFORM pg_notify('tabel_changes', head || ' *');
        RETURN NULL;
    END IF;
    seen := CASE TG_OP WHEN 'INSERT' THEN 'SELECT * FROM new_rows'
                       WHEN 'DELETE' THEN 'SELECT * FROM old_rows'
                       ELSE 'SELECT * FROM old_rows UNION ALL SELECT * FROM new_rows' END;
    IF key_of = '' THEN
        EXECUTE format('SELECT pg_notify(''tabel_changes'', %L) FROM (%s LIMIT 1) r', head, seen);
    ELSE
        EXECUTE format('SELECT pg_notify(''tabel_changes'', %L || '' '' || k) FROM (SELECT DISTINCT %s AS k FROM (%s) r) keys',
                       head, key_of, seen);
    END IF;
    RETURN NULL;
END
$$;

DO $$
DECLARE
    watched record;
    event text;
BEGIN
    FOR watched IN
        SELECT * FROM (VALUES ('accounts_dep.smena', 'smena', $k$to_char(r.data, 'YYYY-MM-DD') || ' ' || r.smena$k$),
                              ('accounts_dep.fatigue', 'fatigue', $k$to_char(r.d_date, 'YYYY-MM-DD')$k$),
                              ('accounts_dep.h_tabel', 'h_tabel', $k$r.year || '-' || lpad(r.month::text, 2, '0')$k$),
                              ('accounts_dep.closed_month', 'closed_month', $k$r.year || '-' || lpad(r.month::text, 2, '0')$k$),
                              ('accounts_dep.person', 'person', NULL),
                              ('cmn_gds_and_srv.gds_and_srv', 'gds_and_srv', NULL),
                              ('accounts_dep.vid_oper', 'vid_oper', NULL),
                              ('accounts_dep.oper', 'oper', NULL),
                              ('accounts_dep.norm', 'norm', NULL),
                              ('cmn_classifier.item', 'item', NULL))
                   AS t(relation, name, key_of)
    LOOP
        FOREACH event IN ARRAY ARRAY['insert', 'update', 'delete'] LOOP
            EXECUTE format('DROP TRIGGER IF EXISTS %I ON %s', watched.name || '_notify_' || event, watched.relation);
            EXECUTE format('CREATE TRIGGER %I AFTER %s ON %s REFERENCING %s FOR EACH STATEMENT '
                           'EXECUTE FUNCTION accounts_dep.notify_changes(%s)',
                           watched.name || '_notify_' || event, event, watched.relation,
                           CASE event WHEN 'insert' THEN 'NEW TABLE AS new_rows'
                                      WHEN 'delete' THEN 'OLD TABLE AS old_rows'
                                      ELSE 'OLD TABLE AS old_rows NEW TABLE AS new_rows' END,
                           coalesce(quote_literal(watched.key_of), ''));
        END LOOP;
        EXECUTE format('DROP TRIGGER IF EXISTS %I ON %s', watched.name || '_notify_truncate', watched.relation);
        EXECUTE format('CREATE TRIGGER %I AFTER TRUNCATE ON %s FOR EACH STATEMENT '
                       'EXECUTE FUNCTION accounts_dep.notify_changes()',
                       watched.name || '_notify_truncate', watched.relation);
    END LOOP;
END
$$;
