-- Change history and closed months: part of db/schema.sql, which loads this file at its end. A
-- database made before them takes this file alone (scripts/db does so).
--
-- The database itself writes down every change of the production and household records, their
-- time-sheet rows and the reference data that prices them, so that no way of writing leaves it
-- out: when, by which login role on which computer, and the row before and after. A rebuild or
-- the import stands in the history as one summary entry (its month, the rows it replaced), not
-- as an entry per row. The history is only ever added to and outlives the rows it tells of.
--
-- A closed month refuses every change of its production and household records and of its
-- time-sheet rows, whichever way it comes.

-- ---------------------------------------------------------------------------------------------
-- The session's name. The program names its session as it connects and again at login, in the
-- settings tabel.computer and tabel.login_role (and application_name, for the server's own
-- tools); a session it did not name is known by its address.

CREATE FUNCTION accounts_dep.session_login_role() RETURNS text LANGUAGE sql STABLE AS $$
    SELECT nullif(current_setting('tabel.login_role', true), '')
$$;

CREATE FUNCTION accounts_dep.session_computer() RETURNS text LANGUAGE sql STABLE AS $$
    SELECT coalesce(nullif(current_setting('tabel.computer', true), ''), host(inet_client_addr()), 'сервер')
$$;

-- The login role that closes and reopens months; the program names its session with these words.
CREATE FUNCTION accounts_dep.full_access_role() RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT 'полный доступ'::text
$$;

-- ---------------------------------------------------------------------------------------------
-- The history. An entry of a row names its table and id, holds the row before (old_row) and
-- after (new_row) as they were (the columns that held a value), and the date of a production or household record (record_date),
-- by which the deleted records of a day are found. A summary entry (a rebuild, the import)
-- names its month and counts the rows of each table it inserted, updated and deleted (counts);
-- a close or reopen of a month names the month and its reason (note).

CREATE TABLE accounts_dep.change_log (
    id          bigserial PRIMARY KEY,
    changed_at  timestamptz NOT NULL DEFAULT clock_timestamp(),
    table_name  text,
    row_id      integer,
    action      text NOT NULL CHECK (action IN ('insert', 'update', 'delete', 'truncate', 'rebuild', 'import',
                                                'close', 'reopen')),
    record_date date,
    month       integer,
    year        integer,
    login_role  text DEFAULT accounts_dep.session_login_role(),
    computer    text DEFAULT accounts_dep.session_computer(),
    db_user     text NOT NULL DEFAULT session_user,
    old_row     jsonb,
    new_row     jsonb,
    counts      jsonb,
    note        text,
    txid        bigint  -- a summary's transaction, whose changes it counts
);
CREATE INDEX change_log_row ON accounts_dep.change_log (table_name, row_id, id);
CREATE INDEX change_log_deleted ON accounts_dep.change_log (table_name, record_date) WHERE action = 'delete';

-- Nothing changes an entry once written, but a summary taking the counts of its own transaction.
CREATE FUNCTION accounts_dep.change_log_kept() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'UPDATE' AND OLD.txid = txid_current() AND (to_jsonb(NEW) - 'counts') = (to_jsonb(OLD) - 'counts') THEN
        RETURN NEW;
    END IF;
    RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege',
                          MESSAGE = 'История изменений не изменяется и не удаляется.';
END
$$;
CREATE TRIGGER change_log_kept BEFORE UPDATE OR DELETE ON accounts_dep.change_log
    FOR EACH ROW EXECUTE FUNCTION accounts_dep.change_log_kept();
CREATE TRIGGER change_log_kept_whole BEFORE TRUNCATE ON accounts_dep.change_log
    FOR EACH STATEMENT EXECUTE FUNCTION accounts_dep.change_log_kept();

-- A rebuild or the import opens a summary entry for its transaction: the rows it writes are
-- counted there instead of written down one by one. end_summary closes it before the
-- transaction ends; the transaction's end closes it anyway.
--
-- A rebuild of a closed month is refused here, also one that would find nothing to change (the
-- household rebuild writes only what differs). The table is held against a close first, as a
-- write would hold it: a close under way is waited for and then seen.
CREATE FUNCTION accounts_dep.begin_summary(summary_action text, summary_table text, summary_month integer,
                                           summary_year integer, summary_note text) RETURNS bigint
LANGUAGE plpgsql AS $$
DECLARE
    entry bigint;
BEGIN
    IF summary_action = 'rebuild' THEN
        EXECUTE format('LOCK TABLE accounts_dep.%I IN ROW EXCLUSIVE MODE', summary_table);
        IF accounts_dep.closed_month_message(summary_month, summary_year) IS NOT NULL THEN
            PERFORM accounts_dep.refuse_closed_month(summary_month, summary_year);
        END IF;
    END IF;
    INSERT INTO accounts_dep.change_log (table_name, action, month, year, note, counts, txid)
    VALUES (summary_table, summary_action, summary_month, summary_year, summary_note, '{}', txid_current())
    RETURNING id INTO entry;
    PERFORM set_config('tabel.summary', entry::text, true);
    RETURN entry;
END
$$;

CREATE FUNCTION accounts_dep.end_summary() RETURNS void LANGUAGE sql AS $$
    SELECT set_config('tabel.summary', '', true);
$$;

CREATE FUNCTION accounts_dep.in_summary() RETURNS boolean LANGUAGE sql STABLE AS $$
    SELECT coalesce(current_setting('tabel.summary', true), '') <> ''
$$;

-- Row triggers: every insert, update and delete outside a summary, written down with the row
-- before and after (the columns that hold a value). An update that changes nothing is no change.
-- TG_ARGV[0]: the record's date column, by which the deleted records of a day are found.
CREATE FUNCTION accounts_dep.log_row_change() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    before jsonb;
    after jsonb;
    state jsonb;
    day date;
BEGIN
    IF TG_OP <> 'INSERT' THEN
        before := jsonb_strip_nulls(to_jsonb(OLD));
    END IF;
    IF TG_OP <> 'DELETE' THEN
        after := jsonb_strip_nulls(to_jsonb(NEW));
    END IF;
    IF before = after THEN
        RETURN NULL;
    END IF;
    state := coalesce(after, before);
    day := (state ->> TG_ARGV[0])::date;
    INSERT INTO accounts_dep.change_log (table_name, row_id, action, record_date, month, year, old_row, new_row)
    VALUES (TG_TABLE_NAME, (state ->> 'id')::integer, lower(TG_OP), day,
            coalesce(extract(month FROM day)::integer, (state ->> 'month')::integer),
            coalesce(extract(year FROM day)::integer, (state ->> 'year')::integer), before, after);
    RETURN NULL;
END
$$;

-- Statement triggers inside a summary: the statement's rows counted in the summary entry. A mark
-- of a summary that is not this transaction's would hide the rows: such a statement is refused.
CREATE FUNCTION accounts_dep.count_summary_changes() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    entry bigint := nullif(current_setting('tabel.summary', true), '')::bigint;
    what text := CASE TG_OP WHEN 'INSERT' THEN 'inserted' WHEN 'UPDATE' THEN 'updated' ELSE 'deleted' END;
    changed bigint;
BEGIN
    IF TG_OP = 'DELETE' THEN
        SELECT count(*) INTO changed FROM old_rows;
    ELSE
        SELECT count(*) INTO changed FROM new_rows;
    END IF;
    IF changed = 0 THEN
        RETURN NULL;
    END IF;
    UPDATE accounts_dep.change_log
       SET counts = jsonb_set(counts, ARRAY[TG_TABLE_NAME],
                              coalesce(counts -> TG_TABLE_NAME, '{}')
                              || jsonb_build_object(what, coalesce((counts -> TG_TABLE_NAME ->> what)::bigint, 0) + changed))
     WHERE id = entry AND txid = txid_current();
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege',
                              MESSAGE = 'Изменение без записи в историю невозможно.';
    END IF;
    RETURN NULL;
END
$$;

-- A table emptied at once: one entry with the rows it held.
CREATE FUNCTION accounts_dep.log_truncate() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    held bigint;
BEGIN
    EXECUTE format('SELECT count(*) FROM %I.%I', TG_TABLE_SCHEMA, TG_TABLE_NAME) INTO held;
    INSERT INTO accounts_dep.change_log (table_name, action, counts)
    VALUES (TG_TABLE_NAME, 'truncate', jsonb_build_object(TG_TABLE_NAME, jsonb_build_object('deleted', held)));
    RETURN NULL;
END
$$;

-- ---------------------------------------------------------------------------------------------
-- Closed months. A month is closed with a reason and reopened with one, both by the full access
-- and both written down; while it is closed, its records and time-sheet rows do not change.

CREATE TABLE accounts_dep.closed_month (
    year       integer NOT NULL,
    month      integer NOT NULL CHECK (month BETWEEN 1 AND 12),
    reason     text NOT NULL CHECK (btrim(reason) <> ''),
    closed_at  timestamptz NOT NULL DEFAULT clock_timestamp(),
    login_role text DEFAULT accounts_dep.session_login_role(),
    computer   text DEFAULT accounts_dep.session_computer(),
    PRIMARY KEY (year, month)
);

CREATE FUNCTION accounts_dep.month_caption(month integer, year integer) RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT (ARRAY['Январь', 'Февраль', 'Март', 'Апрель', 'Май', 'Июнь', 'Июль', 'Август', 'Сентябрь', 'Октябрь',
                  'Ноябрь', 'Декабрь'])[month] || ' ' || year
$$;

-- The refusal of a closed month in the program's words; NULL while the month is open. The
-- program asks it before a user starts a change, the triggers raise it.
CREATE FUNCTION accounts_dep.closed_month_message(month integer, year integer) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT format('Месяц %s закрыт (%s): записи этого месяца изменять нельзя.',
                  accounts_dep.month_caption(c.month, c.year), c.reason)
      FROM accounts_dep.closed_month c
     WHERE c.year = closed_month_message.year AND c.month = closed_month_message.month
$$;

-- Its own SQLSTATE, by which the program knows the refusal.
CREATE FUNCTION accounts_dep.refuse_closed_month(month integer, year integer) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = 'TBC01', MESSAGE = accounts_dep.closed_month_message(month, year);
END
$$;

CREATE FUNCTION accounts_dep.require_full_access(what text) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    IF accounts_dep.session_login_role() IS DISTINCT FROM accounts_dep.full_access_role() THEN
        PERFORM accounts_dep.refuse(format('%s может только полный доступ.', what));
    END IF;
END
$$;

-- Writers of the three tables finish before the month closes and wait until it has: a record
-- saved at the same moment is written wholly before the close, or refused after it.
CREATE FUNCTION accounts_dep.close_month(month integer, year integer, reason text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM accounts_dep.require_full_access('Закрыть месяц');
    IF coalesce(btrim(reason), '') = '' THEN
        PERFORM accounts_dep.refuse('Укажите причину закрытия месяца.');
    END IF;
    LOCK TABLE accounts_dep.smena, accounts_dep.fatigue, accounts_dep.h_tabel IN SHARE MODE;
    INSERT INTO accounts_dep.closed_month (year, month, reason)
    VALUES (close_month.year, close_month.month, btrim(reason))
    ON CONFLICT DO NOTHING;
    IF NOT FOUND THEN
        PERFORM accounts_dep.refuse(format('Месяц %s уже закрыт.', accounts_dep.month_caption(month, year)));
    END IF;
END
$$;

CREATE FUNCTION accounts_dep.reopen_month(month integer, year integer, reason text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM accounts_dep.require_full_access('Открыть месяц');
    IF coalesce(btrim(reason), '') = '' THEN
        PERFORM accounts_dep.refuse('Укажите причину открытия месяца.');
    END IF;
    PERFORM set_config('tabel.reason', btrim(reason), true);
    DELETE FROM accounts_dep.closed_month c WHERE c.year = reopen_month.year AND c.month = reopen_month.month;
    IF NOT FOUND THEN
        PERFORM accounts_dep.refuse(format('Месяц %s не закрыт.', accounts_dep.month_caption(month, year)));
    END IF;
    PERFORM set_config('tabel.reason', '', true);
END
$$;

-- A close and a reopen in the history, however they came: the reopen's reason as reopen_month
-- gives it.
CREATE FUNCTION accounts_dep.log_month_closure() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        INSERT INTO accounts_dep.change_log (table_name, action, month, year, new_row, note)
        VALUES (TG_TABLE_NAME, 'close', NEW.month, NEW.year, to_jsonb(NEW), NEW.reason);
    ELSIF TG_OP = 'DELETE' THEN
        INSERT INTO accounts_dep.change_log (table_name, action, month, year, old_row, note)
        VALUES (TG_TABLE_NAME, 'reopen', OLD.month, OLD.year, to_jsonb(OLD),
                nullif(current_setting('tabel.reason', true), ''));
    ELSE
        INSERT INTO accounts_dep.change_log (table_name, action, month, year, old_row, new_row, note)
        VALUES (TG_TABLE_NAME, 'update', NEW.month, NEW.year, to_jsonb(OLD), to_jsonb(NEW), NEW.reason);
    END IF;
    RETURN NULL;
END
$$;
CREATE TRIGGER closed_month_history AFTER INSERT OR UPDATE OR DELETE ON accounts_dep.closed_month
    FOR EACH ROW EXECUTE FUNCTION accounts_dep.log_month_closure();

-- Statement triggers of the three month-bound tables: a statement that touches a row of a closed
-- month, before or after its change, is refused. TG_ARGV[0] says how a row names its month: a
-- date column, or 'month' for the month and year columns of the time-sheet rows.
CREATE FUNCTION accounts_dep.refuse_closed_months() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    month_of text := CASE TG_ARGV[0]
                         WHEN 'month' THEN 'r.year, r.month'
                         ELSE format('extract(year FROM r.%1$I)::integer, extract(month FROM r.%1$I)::integer', TG_ARGV[0])
                     END;
    rows_seen text;
    closed record;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM accounts_dep.closed_month) THEN
        RETURN NULL;
    END IF;
    FOREACH rows_seen IN ARRAY CASE TG_OP WHEN 'INSERT' THEN ARRAY['new_rows'] WHEN 'DELETE' THEN ARRAY['old_rows']
                                          ELSE ARRAY['old_rows', 'new_rows'] END LOOP
        EXECUTE format('SELECT c.month, c.year FROM %I r JOIN accounts_dep.closed_month c ON (c.year, c.month) = (%s) LIMIT 1',
                       rows_seen, month_of)
           INTO closed;
        IF closed.month IS NOT NULL THEN
            PERFORM accounts_dep.refuse_closed_month(closed.month, closed.year);
        END IF;
    END LOOP;
    RETURN NULL;
END
$$;

-- Emptying a month-bound table at once is refused while a month is closed.
CREATE FUNCTION accounts_dep.refuse_truncate_in_closed_months() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    closed record;
BEGIN
    SELECT c.month, c.year INTO closed FROM accounts_dep.closed_month c ORDER BY c.year, c.month LIMIT 1;
    IF closed.month IS NOT NULL THEN
        PERFORM accounts_dep.refuse_closed_month(closed.month, closed.year);
    END IF;
    RETURN NULL;
END
$$;

-- ---------------------------------------------------------------------------------------------
-- The tables written down, with their triggers: the row entries, the summary counts, the
-- emptying at once, and for the month-bound ones the refusal of closed months. The history's
-- triggers are named <table>_history*, the closed months' <table>_closed_month*.

DO $$
DECLARE
    logged record;
    event text;
BEGIN
    FOR logged IN
        SELECT * FROM (VALUES ('accounts_dep.smena', 'smena', 'data', 'data'),
                              ('accounts_dep.fatigue', 'fatigue', 'd_date', 'd_date'),
                              ('accounts_dep.h_tabel', 'h_tabel', NULL, 'month'),
                              ('accounts_dep.person', 'person', NULL, NULL),
                              ('cmn_gds_and_srv.gds_and_srv', 'gds_and_srv', NULL, NULL),
                              ('accounts_dep.vid_oper', 'vid_oper', NULL, NULL),
                              ('accounts_dep.oper', 'oper', NULL, NULL),
                              ('accounts_dep.norm', 'norm', NULL, NULL))
                   AS t(relation, name, date_column, month_of)
    LOOP
        EXECUTE format('CREATE TRIGGER %I AFTER INSERT OR UPDATE OR DELETE ON %s FOR EACH ROW '
                       'WHEN (NOT accounts_dep.in_summary()) EXECUTE FUNCTION accounts_dep.log_row_change(%s)',
                       logged.name || '_history', logged.relation, coalesce(quote_literal(logged.date_column), ''));
        EXECUTE format('CREATE TRIGGER %I BEFORE TRUNCATE ON %s FOR EACH STATEMENT '
                       'EXECUTE FUNCTION accounts_dep.log_truncate()',
                       logged.name || '_history_truncate', logged.relation);
        FOREACH event IN ARRAY ARRAY['insert', 'update', 'delete'] LOOP
            EXECUTE format('CREATE TRIGGER %I AFTER %s ON %s REFERENCING %s FOR EACH STATEMENT '
                           'WHEN (accounts_dep.in_summary()) EXECUTE FUNCTION accounts_dep.count_summary_changes()',
                           logged.name || '_history_summary_' || event, event, logged.relation,
                           CASE event WHEN 'insert' THEN 'NEW TABLE AS new_rows'
                                      WHEN 'delete' THEN 'OLD TABLE AS old_rows'
                                      ELSE 'OLD TABLE AS old_rows NEW TABLE AS new_rows' END);
            IF logged.month_of IS NOT NULL THEN
                EXECUTE format('CREATE TRIGGER %I AFTER %s ON %s REFERENCING %s FOR EACH STATEMENT '
                               'EXECUTE FUNCTION accounts_dep.refuse_closed_months(%L)',
                               logged.name || '_closed_month_' || event, event, logged.relation,
                               CASE event WHEN 'insert' THEN 'NEW TABLE AS new_rows'
                                          WHEN 'delete' THEN 'OLD TABLE AS old_rows'
                                          ELSE 'OLD TABLE AS old_rows NEW TABLE AS new_rows' END,
                               logged.month_of);
            END IF;
        END LOOP;
        IF logged.month_of IS NOT NULL THEN
            EXECUTE format('CREATE TRIGGER %I BEFORE TRUNCATE ON %s FOR EACH STATEMENT '
                           'EXECUTE FUNCTION accounts_dep.refuse_truncate_in_closed_months()',
                           logged.name || '_closed_month_truncate', logged.relation);
        END IF;
    END LOOP;
END
$$;
