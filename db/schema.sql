-- The database of the piecework-pay and time-sheet office.
-- Loaded by the role sys into an empty database: psql -v ON_ERROR_STOP=1 -f db/schema.sql

SET client_min_messages = warning;

-- Statements carry dates as day-first texts ('01.3.2024' is the 1st of March). Every session of
-- this database reads them so; the program sets it for its own connection as well, since a
-- database cloned from this one does not inherit the setting.
DO $$
BEGIN
    EXECUTE format('ALTER DATABASE %I SET datestyle = %L', current_database(), 'ISO, DMY');
END
$$;
SET datestyle = 'ISO, DMY';

CREATE DOMAIN public.t_id AS integer;
CREATE DOMAIN public.t_integer AS integer;

CREATE SCHEMA accounts_dep;
CREATE SCHEMA cmn_contractor;
CREATE SCHEMA cmn_classifier;
CREATE SCHEMA cmn_gds_and_srv;
CREATE SCHEMA hrms_staffpos;
CREATE SCHEMA cmn_department;
CREATE SCHEMA adm_role;

-- Refusals that a user may meet are raised with a text of their own, in the program's words.
CREATE FUNCTION accounts_dep.refuse(message text) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = 'foreign_key_violation', MESSAGE = message;
END
$$;

-- ---------------------------------------------------------------------------------------------
-- Classifier: nomenclature groups are the items of level 2.

CREATE TABLE cmn_classifier.item (
    id              serial PRIMARY KEY,
    id_classifier   numeric(15,0),
    id_level        numeric(15,0) DEFAULT 2,
    id_parent       numeric(15,0),
    s_code          varchar(254),
    s_caption       varchar(254),
    s_description   varchar(4000),
    b_excluded      integer DEFAULT 0,
    d_excluded_date date
);
CREATE INDEX item_level_caption ON cmn_classifier.item (id_level, s_caption);

-- ---------------------------------------------------------------------------------------------
-- Goods and services: the products. The program writes them here and reads them back through
-- accounts_dep.izdel.

CREATE TABLE cmn_gds_and_srv.gds_and_srv (
    id            serial PRIMARY KEY,
    s_caption     text NOT NULL,
    s_description text,
    id_msm_bs     integer,
    massa         numeric,
    id_class_item numeric(15,0)
);
-- Marks are unique without regard to letter case, also when two clerks add one at once.
CREATE UNIQUE INDEX gds_and_srv_caption_key ON cmn_gds_and_srv.gds_and_srv (upper(s_caption));
CREATE INDEX gds_and_srv_class_item ON cmn_gds_and_srv.gds_and_srv (id_class_item);

CREATE VIEW accounts_dep.izdel AS
SELECT g.id::numeric(15,0)        AS id,
       g.s_caption::varchar(254)  AS marka,
       i.s_caption::varchar(255)  AS nom,
       g.massa::numeric(28,6)     AS massa,
       g.id_class_item            AS id_class_item,
       g.id_class_item            AS id_nom
  FROM cmn_gds_and_srv.gds_and_srv g
  LEFT JOIN cmn_classifier.item i ON i.id = g.id_class_item;

-- Writes to the view land in gds_and_srv (the legacy import writes products this way); a
-- group given only by its caption is found by that caption.
CREATE FUNCTION accounts_dep.izdel_write() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    group_id numeric(15,0);
BEGIN
    IF TG_OP = 'DELETE' THEN
        DELETE FROM cmn_gds_and_srv.gds_and_srv WHERE id = OLD.id::integer;
        RETURN OLD;
    END IF;
    group_id := coalesce(NEW.id_class_item, NEW.id_nom,
                         (SELECT i.id FROM cmn_classifier.item i
                           WHERE i.id_level = 2 AND i.s_caption = NEW.nom ORDER BY i.id LIMIT 1));
    IF TG_OP = 'INSERT' THEN
        INSERT INTO cmn_gds_and_srv.gds_and_srv (id, s_caption, s_description, id_msm_bs, massa, id_class_item)
        VALUES (coalesce(NEW.id::integer, accounts_dep.next_id('cmn_gds_and_srv.gds_and_srv_id_seq')),
                NEW.marka, '', 6, NEW.massa, group_id);
    ELSE
        UPDATE cmn_gds_and_srv.gds_and_srv
           SET id = NEW.id::integer, s_caption = NEW.marka, massa = NEW.massa, id_class_item = group_id
         WHERE id = OLD.id::integer;
    END IF;
    RETURN NEW;
END
$$;
CREATE TRIGGER izdel_write INSTEAD OF INSERT OR UPDATE OR DELETE ON accounts_dep.izdel
    FOR EACH ROW EXECUTE FUNCTION accounts_dep.izdel_write();

-- ---------------------------------------------------------------------------------------------
-- Persons of the enterprise and the workers of the office's list. A worker's number is his
-- accounts_dep.person.id, the id of his cmn_contractor.person and its code.

CREATE TABLE cmn_contractor.person (
    id        integer PRIMARY KEY,
    s_caption varchar(254),
    -- every statement reads the code as a number: one code of another form would break the
    -- journal for everyone
    s_code    text NOT NULL CHECK (s_code ~ '^[0-9]+$')
);

CREATE TABLE accounts_dep.person (
    id            serial PRIMARY KEY,
    fio           varchar(254),
    s_staffpos_hl varchar(254)
);

-- Whether a number is free for a new worker: no person of the enterprise has it as id or as code.
CREATE FUNCTION cmn_contractor.person_number_free(n integer) RETURNS boolean LANGUAGE sql STABLE AS $$
    SELECT NOT EXISTS (SELECT 1 FROM cmn_contractor.person c WHERE c.id = n OR c.s_code::numeric = n)
$$;

-- A new worker takes the next number that no person of the enterprise carries yet.
CREATE FUNCTION accounts_dep.next_worker_id() RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    n integer;
BEGIN
    LOOP
        n := nextval('accounts_dep.person_id_seq');
        EXIT WHEN cmn_contractor.person_number_free(n)
              AND NOT EXISTS (SELECT 1 FROM accounts_dep.person p WHERE p.id = n);
    END LOOP;
    RETURN n;
END
$$;
ALTER TABLE accounts_dep.person ALTER COLUMN id SET DEFAULT accounts_dep.next_worker_id();

-- The worker's person under his number. A number that another person already carries is
-- refused: that person is never overwritten.
CREATE FUNCTION accounts_dep.person_sync() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'DELETE' THEN
        DELETE FROM cmn_contractor.person WHERE id = OLD.id;
        RETURN OLD;
    END IF;
    IF TG_OP = 'UPDATE' AND NEW.id <> OLD.id THEN
        DELETE FROM cmn_contractor.person WHERE id = OLD.id;
    END IF;
    IF (TG_OP = 'INSERT' OR NEW.id <> OLD.id) AND NOT cmn_contractor.person_number_free(NEW.id) THEN
        RAISE EXCEPTION USING ERRCODE = 'unique_violation',
            MESSAGE = format('Запись невозможна: номер %s уже носит другое лицо предприятия.', NEW.id);
    END IF;
    INSERT INTO cmn_contractor.person (id, s_caption, s_code)
    VALUES (NEW.id, NEW.fio, NEW.id::text)
    ON CONFLICT (id) DO UPDATE SET s_caption = EXCLUDED.s_caption, s_code = EXCLUDED.s_code;
    RETURN NEW;
END
$$;
CREATE TRIGGER person_sync AFTER INSERT OR UPDATE OR DELETE ON accounts_dep.person
    FOR EACH ROW EXECUTE FUNCTION accounts_dep.person_sync();

-- ---------------------------------------------------------------------------------------------
-- Operation kinds, operations and their norms.

CREATE TABLE accounts_dep.vid_oper (
    id  serial PRIMARY KEY,
    vid varchar(50) NOT NULL
);
CREATE UNIQUE INDEX vid_oper_vid_key ON accounts_dep.vid_oper (upper(vid));

CREATE TABLE accounts_dep.oper (
    id       serial PRIMARY KEY,
    i_id     integer REFERENCES cmn_gds_and_srv.gds_and_srv (id) DEFERRABLE,
    vid      integer REFERENCES accounts_dep.vid_oper (id) DEFERRABLE,
    naimen   smallint DEFAULT 0,
    cena_new numeric DEFAULT 0,
    cena     numeric(19),
    CONSTRAINT oper_vid_naimen_i_id_key UNIQUE (vid, naimen, i_id)
);
CREATE INDEX oper_i_id ON accounts_dep.oper (i_id);

CREATE TABLE accounts_dep.norm (
    id    serial PRIMARY KEY,
    o_id  integer NOT NULL REFERENCES accounts_dep.oper (id) ON DELETE CASCADE DEFERRABLE,
    norma integer,
    prize integer,
    price double precision
);
CREATE INDEX norm_o_id ON accounts_dep.norm (o_id);

-- ---------------------------------------------------------------------------------------------
-- Production records.

CREATE TABLE accounts_dep.smena (
    id            serial PRIMARY KEY,
    data          date,
    smena         smallint,
    w_id          integer REFERENCES accounts_dep.person (id) DEFERRABLE,
    i_id          integer REFERENCES cmn_gds_and_srv.gds_and_srv (id) DEFERRABLE,
    o_id          integer REFERENCES accounts_dep.oper (id) DEFERRABLE,
    cena          double precision,
    kol_vo        integer,
    brak          smallint,
    time          integer,
    color         integer,
    prize         double precision,
    ok            char(2),
    vvod          timestamp,
    id_doc        numeric(15,0),
    id_doc_item   numeric(15,0),
    f_gds_qty_use double precision,
    id_gds_use    numeric(15,0),
    id_cons_use   numeric(15,0)
);
CREATE INDEX smena_data ON accounts_dep.smena (data, smena);
CREATE INDEX smena_w_id_data ON accounts_dep.smena (w_id, data);
CREATE INDEX smena_i_id ON accounts_dep.smena (i_id);
CREATE INDEX smena_o_id ON accounts_dep.smena (o_id);

-- ---------------------------------------------------------------------------------------------
-- Household and hourly work records.

CREATE TABLE accounts_dep.fatigue (
    id        serial PRIMARY KEY,
    d_date    date,
    i_mnth    integer,
    i_year    integer,
    i_smena   integer,
    id_p      numeric(15,0),
    id_o      numeric(15,0),
    id_nom    numeric(15,0),
    cnt       integer,
    price     numeric,
    i_holiday integer,
    i_night   integer
);
CREATE INDEX fatigue_d_date_id_p ON accounts_dep.fatigue (d_date, id_p);
CREATE INDEX fatigue_period ON accounts_dep.fatigue (i_year, i_mnth, id_o);
CREATE INDEX fatigue_id_p ON accounts_dep.fatigue (id_p);
CREATE INDEX fatigue_id_nom ON accounts_dep.fatigue (id_nom);

-- ---------------------------------------------------------------------------------------------
-- Time-sheet rows, derived from the records. A production row (smena > 0) is keyed by worker,
-- shift, month and year; a household row (smena = 0) by worker, kind, night flag, group, month
-- and year. The keys hold even when several copies of the program write at once.

CREATE TABLE accounts_dep.h_tabel (
    id      serial PRIMARY KEY,
    w_id    integer,
    month   integer,
    year    integer,
    smena   integer DEFAULT 0,
    i_type  integer DEFAULT 0,
    i_night integer,
    id_nom  numeric(15,0),
    d1 integer, d2 integer, d3 integer, d4 integer, d5 integer, d6 integer, d7 integer, d8 integer,
    d9 integer, d10 integer, d11 integer, d12 integer, d13 integer, d14 integer, d15 integer,
    d16 integer, d17 integer, d18 integer, d19 integer, d20 integer, d21 integer, d22 integer,
    d23 integer, d24 integer, d25 integer, d26 integer, d27 integer, d28 integer, d29 integer,
    d30 integer, d31 integer
);
CREATE UNIQUE INDEX h_tabel_production_key ON accounts_dep.h_tabel (year, month, w_id, smena)
    WHERE smena > 0;
CREATE UNIQUE INDEX h_tabel_household_key
    ON accounts_dep.h_tabel (year, month, w_id, i_type, coalesce(i_night, -1), coalesce(id_nom, -1))
    WHERE smena = 0;
CREATE INDEX h_tabel_period ON accounts_dep.h_tabel (year, month, w_id);

-- ---------------------------------------------------------------------------------------------
-- Values the program never writes, refused whoever writes them (a hand-made statement, another
-- tool, the legacy import): records without a date or a worker, negative quantities, rejects
-- above the quantity, shifts other than 1-4, negative or missing hours, prices below zero or no
-- number at all, months other than 1-12, negative day cells. 'NaN' sorts above every number,
-- infinity included, so "< 'Infinity'" refuses both.

ALTER TABLE accounts_dep.smena
    ALTER COLUMN data SET NOT NULL,
    ALTER COLUMN smena SET NOT NULL,
    ALTER COLUMN w_id SET NOT NULL,
    ALTER COLUMN time SET NOT NULL,
    ADD CONSTRAINT smena_shift_check CHECK (smena BETWEEN 1 AND 4),
    ADD CONSTRAINT smena_quantity_check CHECK (kol_vo >= 0 AND brak >= 0 AND brak <= kol_vo),
    ADD CONSTRAINT smena_time_check CHECK (time >= 0),
    ADD CONSTRAINT smena_price_check CHECK (cena >= 0 AND cena < 'Infinity');

ALTER TABLE accounts_dep.fatigue
    ALTER COLUMN d_date SET NOT NULL,
    ALTER COLUMN id_p SET NOT NULL,
    ALTER COLUMN cnt SET NOT NULL,
    ADD CONSTRAINT fatigue_period_check
        CHECK (i_mnth = extract(month FROM d_date) AND i_year = extract(year FROM d_date)),
    ADD CONSTRAINT fatigue_hours_check CHECK (cnt >= 0),
    ADD CONSTRAINT fatigue_price_check CHECK (price >= 0 AND price < 'Infinity'),
    ADD CONSTRAINT fatigue_flags_check CHECK (i_holiday IN (0, 1) AND i_night IN (0, 1));

ALTER TABLE accounts_dep.h_tabel
    ADD CONSTRAINT h_tabel_month_check CHECK (month BETWEEN 1 AND 12),
    ADD CONSTRAINT h_tabel_hours_check CHECK (
        d1 >= 0 AND d2 >= 0 AND d3 >= 0 AND d4 >= 0 AND d5 >= 0 AND d6 >= 0 AND d7 >= 0 AND
        d8 >= 0 AND d9 >= 0 AND d10 >= 0 AND d11 >= 0 AND d12 >= 0 AND d13 >= 0 AND d14 >= 0 AND
        d15 >= 0 AND d16 >= 0 AND d17 >= 0 AND d18 >= 0 AND d19 >= 0 AND d20 >= 0 AND d21 >= 0 AND
        d22 >= 0 AND d23 >= 0 AND d24 >= 0 AND d25 >= 0 AND d26 >= 0 AND d27 >= 0 AND d28 >= 0 AND
        d29 >= 0 AND d30 >= 0 AND d31 >= 0);

ALTER TABLE accounts_dep.norm
    ADD CONSTRAINT norm_values_check CHECK (norma >= 0 AND prize >= 0 AND price >= 0 AND price < 'Infinity');

-- ---------------------------------------------------------------------------------------------
-- The version row: the newest build that has run against this database and the decimal
-- separator of number texts in statements. Exactly one row.

CREATE TABLE accounts_dep.ver (
    id    integer PRIMARY KEY DEFAULT 1 CHECK (id = 1),
    d     integer,
    t     integer,
    delim varchar(255)
);
INSERT INTO accounts_dep.ver (id, d, t, delim) VALUES (1, 0, 0, '.');

-- The recorded build never moves back: an older copy that wrote its build over a newer one would
-- let every older copy run again.
CREATE FUNCTION accounts_dep.ver_never_back() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF (NEW.d, NEW.t) < (OLD.d, OLD.t) THEN
        RAISE EXCEPTION USING ERRCODE = 'check_violation',
            MESSAGE = 'Версия программы в базе данных не может стать старше записанной.';
    END IF;
    RETURN NEW;
END
$$;
CREATE TRIGGER ver_never_back BEFORE UPDATE ON accounts_dep.ver
    FOR EACH ROW EXECUTE FUNCTION accounts_dep.ver_never_back();

-- ---------------------------------------------------------------------------------------------
-- The legacy lists, written by the import only.

CREATE TABLE accounts_dep.workers (
    id   serial PRIMARY KEY,
    fio  char(128),
    addr char(128)
);

CREATE TABLE accounts_dep.nomenkl (
    id    serial PRIMARY KEY,
    nom   varchar(512),
    marka char(128)
);

-- ---------------------------------------------------------------------------------------------
-- Lookup tables of the worker card.

CREATE SEQUENCE cmn_department.department_id_seq;
CREATE TABLE cmn_department.department (
    id            numeric(15,0) PRIMARY KEY DEFAULT nextval('cmn_department.department_id_seq'),
    id_branch     numeric(15,0),
    id_parent     numeric(15,0),
    s_code        varchar(254),
    s_caption     varchar(254),
    s_description varchar(4000)
);

CREATE SEQUENCE hrms_staffpos.staffpos_id_seq;
CREATE TABLE hrms_staffpos.staffpos (
    id            numeric(15,0) PRIMARY KEY DEFAULT nextval('hrms_staffpos.staffpos_id_seq'),
    id_department numeric(15,0),
    s_code        varchar(254),
    s_caption     varchar(254),
    d_begin       date,
    d_end         date,
    s_description varchar(4000)
);

CREATE SEQUENCE adm_role.roles_id_seq;
CREATE TABLE adm_role.roles (
    id        numeric(15,0) PRIMARY KEY DEFAULT nextval('adm_role.roles_id_seq'),
    s_name    varchar(30),
    s_caption varchar(254),
    d_begin   date,
    d_end     date,
    b_active  varchar(5)
);

-- ---------------------------------------------------------------------------------------------
-- References held by numeric columns, which a foreign key cannot join to an integer id. A row
-- that names a parent holds the parent (FOR KEY SHARE) until its transaction ends, so a delete
-- of that parent waits and then sees the row; a parent that is gone refuses the row.

CREATE FUNCTION accounts_dep.hold_parent(parent regclass, parent_id numeric, what text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    found_id integer;
BEGIN
    IF parent_id IS NULL THEN
        RETURN;
    END IF;
    EXECUTE format('SELECT id FROM %s WHERE id = $1 FOR KEY SHARE', parent) INTO found_id
        USING parent_id::integer;
    IF found_id IS NULL THEN
        PERFORM accounts_dep.refuse(format('%s %s не найден(а): запись не сохранена.', what, parent_id));
    END IF;
END
$$;

CREATE FUNCTION accounts_dep.fatigue_refs() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM accounts_dep.hold_parent('accounts_dep.person', NEW.id_p, 'Работник');
    PERFORM accounts_dep.hold_parent('accounts_dep.vid_oper', NEW.id_o, 'Вид работ');
    PERFORM accounts_dep.hold_parent('cmn_classifier.item', NEW.id_nom, 'Номенклатурная группа');
    RETURN NEW;
END
$$;
CREATE TRIGGER fatigue_refs BEFORE INSERT OR UPDATE OF id_p, id_o, id_nom ON accounts_dep.fatigue
    FOR EACH ROW EXECUTE FUNCTION accounts_dep.fatigue_refs();

CREATE FUNCTION cmn_gds_and_srv.gds_and_srv_refs() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM accounts_dep.hold_parent('cmn_classifier.item', NEW.id_class_item, 'Номенклатурная группа');
    RETURN NEW;
END
$$;
CREATE TRIGGER gds_and_srv_refs BEFORE INSERT OR UPDATE OF id_class_item ON cmn_gds_and_srv.gds_and_srv
    FOR EACH ROW EXECUTE FUNCTION cmn_gds_and_srv.gds_and_srv_refs();

-- ---------------------------------------------------------------------------------------------
-- Deletes that would orphan records are refused with a plain message. The two kinds of hourly
-- work (7777 household works, 7778 average piecework), their operations and products are kept:
-- the household works journal depends on them.

CREATE FUNCTION accounts_dep.person_before_delete() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM accounts_dep.smena WHERE w_id = OLD.id) THEN
        PERFORM accounts_dep.refuse('Удаление невозможно: у работника есть записи в журнале смен.');
    END IF;
    IF EXISTS (SELECT 1 FROM accounts_dep.fatigue WHERE id_p = OLD.id) THEN
        PERFORM accounts_dep.refuse('Удаление невозможно: у работника есть записи хоз. работ.');
    END IF;
    RETURN OLD;
END
$$;
CREATE TRIGGER person_before_delete BEFORE DELETE ON accounts_dep.person
    FOR EACH ROW EXECUTE FUNCTION accounts_dep.person_before_delete();

CREATE FUNCTION cmn_gds_and_srv.gds_and_srv_before_delete() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF OLD.id IN (7777, 7778) THEN
        PERFORM accounts_dep.refuse('Удаление невозможно: изделие почасовых работ нужно журналу хоз. работ.');
    END IF;
    IF EXISTS (SELECT 1 FROM accounts_dep.oper WHERE i_id = OLD.id) THEN
        PERFORM accounts_dep.refuse('Удаление невозможно: по изделию есть расценки.');
    END IF;
    IF EXISTS (SELECT 1 FROM accounts_dep.smena WHERE i_id = OLD.id) THEN
        PERFORM accounts_dep.refuse('Удаление невозможно: по изделию есть записи в журнале смен.');
    END IF;
    RETURN OLD;
END
$$;
CREATE TRIGGER gds_and_srv_before_delete BEFORE DELETE ON cmn_gds_and_srv.gds_and_srv
    FOR EACH ROW EXECUTE FUNCTION cmn_gds_and_srv.gds_and_srv_before_delete();

CREATE FUNCTION accounts_dep.oper_before_delete() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF OLD.i_id >= 7777 AND OLD.vid >= 7777 THEN
        PERFORM accounts_dep.refuse('Удаление невозможно: операция почасовых работ нужна журналу хоз. работ.');
    END IF;
    IF EXISTS (SELECT 1 FROM accounts_dep.smena WHERE o_id = OLD.id) THEN
        PERFORM accounts_dep.refuse('Удаление невозможно: по операции есть записи в журнале смен.');
    END IF;
    RETURN OLD;
END
$$;
CREATE TRIGGER oper_before_delete BEFORE DELETE ON accounts_dep.oper
    FOR EACH ROW EXECUTE FUNCTION accounts_dep.oper_before_delete();

CREATE FUNCTION accounts_dep.vid_oper_before_delete() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF OLD.id IN (7777, 7778) THEN
        PERFORM accounts_dep.refuse('Удаление невозможно: вид почасовых работ нужен журналу хоз. работ.');
    END IF;
    IF EXISTS (SELECT 1 FROM accounts_dep.oper WHERE vid = OLD.id) THEN
        PERFORM accounts_dep.refuse('Удаление невозможно: вид операции используется в расценках.');
    END IF;
    IF EXISTS (SELECT 1 FROM accounts_dep.fatigue WHERE id_o = OLD.id) THEN
        PERFORM accounts_dep.refuse('Удаление невозможно: вид работ используется в записях хоз. работ.');
    END IF;
    RETURN OLD;
END
$$;
CREATE TRIGGER vid_oper_before_delete BEFORE DELETE ON accounts_dep.vid_oper
    FOR EACH ROW EXECUTE FUNCTION accounts_dep.vid_oper_before_delete();

CREATE FUNCTION cmn_classifier.item_before_delete() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM cmn_gds_and_srv.gds_and_srv WHERE id_class_item = OLD.id) THEN
        PERFORM accounts_dep.refuse('В номенклатурной группе есть изделия.');
    END IF;
    IF EXISTS (SELECT 1 FROM accounts_dep.fatigue WHERE id_nom = OLD.id) THEN
        PERFORM accounts_dep.refuse('В номенклатурной группе есть операции.');
    END IF;
    RETURN OLD;
END
$$;
CREATE TRIGGER item_before_delete BEFORE DELETE ON cmn_classifier.item
    FOR EACH ROW EXECUTE FUNCTION cmn_classifier.item_before_delete();

-- ---------------------------------------------------------------------------------------------
-- The two kinds of hourly work with their operations, norms and products, so that household
-- entry works from the first start and the hourly prices can be edited in the prices window.

INSERT INTO cmn_classifier.item (id, id_level, s_code, s_caption, b_excluded)
VALUES (1, 2, '1', 'Почасовые работы', 0);
DO $$ BEGIN PERFORM setval('cmn_classifier.item_id_seq', 1); END $$;

INSERT INTO accounts_dep.vid_oper (id, vid) VALUES (7777, 'Хоз. работы'), (7778, 'Ср. сдельная');
INSERT INTO cmn_gds_and_srv.gds_and_srv (id, s_caption, s_description, id_msm_bs, massa, id_class_item)
VALUES (7777, 'Хоз. работы', '', 6, 0, 1), (7778, 'Ср. сдельная', '', 6, 0, 1);
INSERT INTO accounts_dep.oper (id, i_id, vid, naimen, cena_new) VALUES (7777, 7777, 7777, 0, 0), (7778, 7778, 7778, 0, 0);
INSERT INTO accounts_dep.norm (o_id, norma, prize, price) VALUES (7777, 1, 0, 0), (7778, 1, 0, 0);

-- Ordinary ids count from 1 and step over the reserved ones.
CREATE FUNCTION accounts_dep.next_id(seq regclass) RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    n integer;
BEGIN
    LOOP
        n := nextval(seq);
        EXIT WHEN n NOT IN (7777, 7778);
    END LOOP;
    RETURN n;
END
$$;
ALTER TABLE accounts_dep.vid_oper ALTER COLUMN id SET DEFAULT accounts_dep.next_id('accounts_dep.vid_oper_id_seq');
ALTER TABLE cmn_gds_and_srv.gds_and_srv ALTER COLUMN id SET DEFAULT accounts_dep.next_id('cmn_gds_and_srv.gds_and_srv_id_seq');
ALTER TABLE accounts_dep.oper ALTER COLUMN id SET DEFAULT accounts_dep.next_id('accounts_dep.oper_id_seq');

-- ---------------------------------------------------------------------------------------------
-- The change history and the closed months.

\ir history.sql

-- ---------------------------------------------------------------------------------------------
-- What changed, said to every copy of the program as it happens.

\ir notify.sql
