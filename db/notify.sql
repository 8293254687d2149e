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
-- Everything here is this file's own: the functions notify_*_changes and the triggers, named
-- <table>_notify*.

SET client_min_messages = warning;

-- The notifying functions, one per kind of key, with static statements over the statement's
-- transition tables (planned once per session: a save pays little for them). A table emptied at
-- once has no transition table: it is notified as a whole.

-- A table as a whole: when the statement changed any row of it.
CREATE OR REPLACE FUNCTION accounts_dep.notify_table_changes() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    changed boolean;
BEGIN
    -- Each statement names only the transition table its trigger has.
    IF TG_OP = 'TRUNCATE' THEN
        PERFORM pg_notify('tabel_changes', pg_backend_pid() || ' ' || TG_TABLE_NAME || ' *');
        RETURN NULL;
    ELSIF TG_OP = 'DELETE' THEN
        changed := EXISTS (SELECT 1 FROM old_rows);
    ELSE
        changed := EXISTS (SELECT 1 FROM new_rows);
    END IF;
    IF changed THEN
        PERFORM pg_notify('tabel_changes', pg_backend_pid() || ' ' || TG_TABLE_NAME);
    END IF;
    RETURN NULL;
END
$$;

-- The production records: each date and shift the statement touched, before and after.
CREATE OR REPLACE FUNCTION accounts_dep.notify_record_changes() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    head text := pg_backend_pid() || ' ' || TG_TABLE_NAME || ' ';
BEGIN
    IF TG_OP = 'INSERT' THEN
        PERFORM pg_notify('tabel_changes', head || k)
           FROM (SELECT DISTINCT to_char(r.data, 'YYYY-MM-DD') || ' ' || r.smena AS k FROM new_rows r) keys;
    ELSIF TG_OP = 'DELETE' THEN
        PERFORM pg_notify('tabel_changes', head || k)
           FROM (SELECT DISTINCT to_char(r.data, 'YYYY-MM-DD') || ' ' || r.smena AS k FROM old_rows r) keys;
    ELSE
        PERFORM pg_notify('tabel_changes', head || k)
           FROM (SELECT to_char(r.data, 'YYYY-MM-DD') || ' ' || r.smena AS k FROM old_rows r
                  UNION SELECT to_char(r.data, 'YYYY-MM-DD') || ' ' || r.smena FROM new_rows r) keys;
    END IF;
    RETURN NULL;
END
$$;

-- The household records: each date the statement touched, before and after.
CREATE OR REPLACE FUNCTION accounts_dep.notify_day_changes() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    head text := pg_backend_pid() || ' ' || TG_TABLE_NAME || ' ';
BEGIN
    IF TG_OP = 'INSERT' THEN
        PERFORM pg_notify('tabel_changes', head || k)
           FROM (SELECT DISTINCT to_char(r.d_date, 'YYYY-MM-DD') AS k FROM new_rows r) keys;
    ELSIF TG_OP = 'DELETE' THEN
        PERFORM pg_notify('tabel_changes', head || k)
           FROM (SELECT DISTINCT to_char(r.d_date, 'YYYY-MM-DD') AS k FROM old_rows r) keys;
    ELSE
        PERFORM pg_notify('tabel_changes', head || k)
           FROM (SELECT to_char(r.d_date, 'YYYY-MM-DD') AS k FROM old_rows r
                  UNION SELECT to_char(r.d_date, 'YYYY-MM-DD') FROM new_rows r) keys;
    END IF;
    RETURN NULL;
END
$$;

-- The time-sheet rows and the closed months: each month the statement touched, before and after.
CREATE OR REPLACE FUNCTION accounts_dep.notify_month_changes() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    head text := pg_backend_pid() || ' ' || TG_TABLE_NAME || ' ';
BEGIN
    IF TG_OP = 'INSERT' THEN
        PERFORM pg_notify('tabel_changes', head || k)
           FROM (SELECT DISTINCT r.year || '-' || lpad(r.month::text, 2, '0') AS k FROM new_rows r) keys;
    ELSIF TG_OP = 'DELETE' THEN
        PERFORM pg_notify('tabel_changes', head || k)
           FROM (SELECT DISTINCT r.year || '-' || lpad(r.month::text, 2, '0') AS k FROM old_rows r) keys;
    ELSE
        PERFORM pg_notify('tabel_changes', head || k)
           FROM (SELECT r.year || '-' || lpad(r.month::text, 2, '0') AS k FROM old_rows r
                  UNION SELECT r.year || '-' || lpad(r.month::text, 2, '0') FROM new_rows r) keys;
    END IF;
    RETURN NULL;
END
$$;

-- The tables the windows show, each with its function: a trigger per event (a trigger with
-- transition tables takes one event), and one for emptying the table at once.
DO $$
DECLARE
    watched record;
    event text;
BEGIN
    FOR watched IN
        SELECT * FROM (VALUES ('accounts_dep.smena', 'smena', 'notify_record_changes'),
                              ('accounts_dep.fatigue', 'fatigue', 'notify_day_changes'),
                              ('accounts_dep.h_tabel', 'h_tabel', 'notify_month_changes'),
                              ('accounts_dep.closed_month', 'closed_month', 'notify_month_changes'),
                              ('accounts_dep.person', 'person', 'notify_table_changes'),
                              ('cmn_gds_and_srv.gds_and_srv', 'gds_and_srv', 'notify_table_changes'),
                              ('accounts_dep.vid_oper', 'vid_oper', 'notify_table_changes'),
                              ('accounts_dep.oper', 'oper', 'notify_table_changes'),
                              ('accounts_dep.norm', 'norm', 'notify_table_changes'),
                              ('cmn_classifier.item', 'item', 'notify_table_changes'))
                   AS t(relation, name, function)
    LOOP
        FOREACH event IN ARRAY ARRAY['insert', 'update', 'delete'] LOOP
            EXECUTE format('DROP TRIGGER IF EXISTS %I ON %s', watched.name || '_notify_' || event, watched.relation);
            EXECUTE format('CREATE TRIGGER %I AFTER %s ON %s REFERENCING %s FOR EACH STATEMENT '
                           'EXECUTE FUNCTION accounts_dep.%I()',
                           watched.name || '_notify_' || event, event, watched.relation,
                           CASE event WHEN 'insert' THEN 'NEW TABLE AS new_rows'
                                      WHEN 'delete' THEN 'OLD TABLE AS old_rows'
                                      ELSE 'OLD TABLE AS old_rows NEW TABLE AS new_rows' END,
                           watched.function);
        END LOOP;
        EXECUTE format('DROP TRIGGER IF EXISTS %I ON %s', watched.name || '_notify_truncate', watched.relation);
        EXECUTE format('CREATE TRIGGER %I AFTER TRUNCATE ON %s FOR EACH STATEMENT '
                       'EXECUTE FUNCTION accounts_dep.notify_table_changes()',
                       watched.name || '_notify_truncate', watched.relation);
    END LOOP;
END
$$;
