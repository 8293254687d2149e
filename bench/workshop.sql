-- A workshop kept for years, for the benchmarks: workers with namesakes, products in groups,
-- operation kinds with paint, operations with several norms, production records in three shifts
-- and overtime with weekends, colours, rejects and acceptance marks, household work by day and
-- night over the groups, and the time sheets as a rebuild from the records gives them.
--
-- Loaded after db/schema.sql into an empty database:
--   psql -v workers=300 -v months=120 -f bench/workshop.sql
-- workers: the size of the workshop (products, operations and records follow it);
-- months: how long it has been kept, counted from January 2015.
--
-- Deterministic: every choice is a hash of the keys it is made for (day, worker, record), so
-- the same sizes give the same workshop whatever plans the server picks. Set-based: one
-- statement per table.

\set ON_ERROR_STOP 1
\if :{?workers}
\else
\set workers 300
\endif
\if :{?months}
\else
\set months 120
\endif

SET client_min_messages = warning;
SET datestyle = 'ISO, DMY';
SET jit = off;
SET work_mem = '256MB';
SET maintenance_work_mem = '256MB';

-- The workshop goes in as an import does: one entry of the change history counts its rows. The
-- history of its ten years is written afterwards, as the program would have written it.
DO $$ BEGIN PERFORM accounts_dep.begin_summary('import', NULL, NULL, NULL, 'Цех для замеров'); END $$;

-- A number in [0, 1) drawn for a key; salts keep the draws of one key apart.
CREATE FUNCTION pg_temp.draw(key bigint, salt integer) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$ SELECT (hashint8extended(key, salt) & 2147483647)::double precision / 2147483648 $$;

CREATE TEMP TABLE size AS
SELECT :workers::integer AS workers, :months::integer AS months,
       date '2015-01-01' AS first_day, (date '2015-01-01' + make_interval(months => :months))::date AS end_day;

-- ---------------------------------------------------------------------------------------------
-- The lookups of the worker card.

INSERT INTO cmn_department.department (s_code, s_caption) VALUES
    ('01', 'Заготовительный участок'), ('02', 'Механический участок'), ('03', 'Сварочный участок'),
    ('04', 'Малярный участок'), ('05', 'Сборочный участок'), ('06', 'Склад готовой продукции');

INSERT INTO hrms_staffpos.staffpos (id_department, s_code, s_caption, d_begin) VALUES
    (1, '101', 'Резчик металла', '01.01.2015'), (1, '102', 'Штамповщик', '01.01.2015'),
    (2, '201', 'Токарь', '01.01.2015'), (2, '202', 'Фрезеровщик', '01.01.2015'),
    (3, '301', 'Сварщик', '01.01.2015'), (4, '401', 'Маляр', '01.01.2015'),
    (5, '501', 'Слесарь-сборщик', '01.01.2015'), (6, '601', 'Упаковщик', '01.01.2015'),
    (5, '502', 'Мастер смены', '01.01.2015');

INSERT INTO adm_role.roles (s_name, s_caption, d_begin, b_active) VALUES
    ('worker', 'Рабочий', '01.01.2015', 'true'), ('master', 'Мастер', '01.01.2015', 'true'),
    ('clerk', 'Табельщик', '01.01.2015', 'true');

-- ---------------------------------------------------------------------------------------------
-- Thirty nomenclature groups in use and one retired (the hourly group 1 comes with the schema).

INSERT INTO cmn_classifier.item (id_level, s_code, s_caption, b_excluded)
SELECT 2, (100 + n)::text, b.caption || ' ' || s.series, 0
  FROM generate_series(1, 30) AS n
 CROSS JOIN LATERAL (SELECT (ARRAY['Кронштейны', 'Корпуса', 'Крепёж', 'Петли', 'Профили',
                                   'Панели', 'Стойки', 'Рамы', 'Кожухи', 'Полки'])[1 + (n - 1) % 10] AS caption) b
 CROSS JOIN LATERAL (SELECT (ARRAY['серия А', 'серия Б', 'серия В'])[1 + (n - 1) / 10] AS series) s
 ORDER BY n;
INSERT INTO cmn_classifier.item (id_level, s_code, s_caption, b_excluded)
VALUES (2, '900', 'Снятые с производства', 1);

CREATE TEMP TABLE groups AS
SELECT row_number() OVER (ORDER BY id)::integer AS n, id
  FROM cmn_classifier.item WHERE id_level = 2 AND id > 1 AND b_excluded = 0;

-- Five products a worker, spread over the groups; the mark tells the group.
INSERT INTO cmn_gds_and_srv.gds_and_srv (s_caption, s_description, id_msm_bs, massa, id_class_item)
SELECT (ARRAY['КР', 'КОР', 'КРП', 'ПТ', 'ПРФ', 'ПН', 'СТ', 'РМ', 'КЖ', 'ПЛ'])[1 + (g.n - 1) % 10]
           || '-' || (1000 + p)::text,
       '', 6, round((0.02 + pg_temp.draw(p, 1) * 0.3)::numeric, 3), g.id
  FROM size, generate_series(1, size.workers * 5) AS p
  JOIN groups g ON g.n = 1 + p % 30
 ORDER BY p;

-- Fifteen kinds of work; two of them paint.
INSERT INTO accounts_dep.vid_oper (vid)
SELECT vid FROM unnest(ARRAY['Резка', 'Гибка', 'Штамповка', 'Сверление', 'Фрезеровка', 'Токарная обработка',
                             'Нарезка резьбы', 'Сварка', 'Зачистка', 'Шлифовка', 'Грунтовка', 'Покраска',
                             'Порошковая покраска', 'Сборка', 'Упаковка']) WITH ORDINALITY AS k(vid, n)
 ORDER BY n;

-- Each product takes cutting, painting and packing and a third of the other kinds; cutting and
-- bending also as blanks, cheaper.
INSERT INTO accounts_dep.oper (i_id, vid, naimen, cena_new)
SELECT g.id, v.id, 0, round((2 + pg_temp.draw(g.id * 100 + v.id, 2) * 30)::numeric, 2)
  FROM cmn_gds_and_srv.gds_and_srv g
 CROSS JOIN accounts_dep.vid_oper v
 WHERE g.id < 7777 AND v.id < 7777
   AND (v.vid IN ('Резка', 'Покраска', 'Упаковка') OR pg_temp.draw(g.id * 100 + v.id, 3) < 0.3)
 ORDER BY g.id, v.id;
INSERT INTO accounts_dep.oper (i_id, vid, naimen, cena_new)
SELECT o.i_id, o.vid, 1, round(o.cena_new * 0.6, 2)
  FROM accounts_dep.oper o JOIN accounts_dep.vid_oper v ON v.id = o.vid
 WHERE v.vid IN ('Резка', 'Гибка') AND o.naimen = 0 AND o.i_id < 7777
 ORDER BY o.id;

-- One to three norms each: more pieces a shift, a lower price, a bonus.
INSERT INTO accounts_dep.norm (o_id, norma, prize, price)
SELECT o.id, (20 + floor(pg_temp.draw(o.id, 4) * 180))::integer * k, (k - 1) * 5,
       round((o.cena_new / k)::numeric, 2)::double precision
  FROM accounts_dep.oper o
 CROSS JOIN LATERAL generate_series(1, 1 + floor(pg_temp.draw(o.id, 5) * 3)::integer) AS k
 WHERE o.id NOT IN (7777, 7778)
 ORDER BY o.id, k;
UPDATE accounts_dep.norm SET price = 180 WHERE o_id = 7777;
UPDATE accounts_dep.norm SET price = 240 WHERE o_id = 7778;

-- ---------------------------------------------------------------------------------------------
-- The workers; every thirty-seventh bears the name of the one before him.

CREATE FUNCTION pg_temp.worker_name(w integer) RETURNS text
LANGUAGE sql IMMUTABLE
AS $$
SELECT (ARRAY['Алексеев', 'Белов', 'Васильев', 'Волков', 'Гаврилов', 'Голубев', 'Григорьев', 'Давыдов',
              'Егоров', 'Жуков', 'Зайцев', 'Иванов', 'Ильин', 'Ковалёв', 'Козлов', 'Кузнецов', 'Лебедев',
              'Макаров', 'Медведев', 'Морозов', 'Никитин', 'Новиков', 'Орлов', 'Павлов', 'Петров', 'Попов',
              'Романов', 'Семёнов', 'Сергеев', 'Смирнов', 'Соколов', 'Степанов', 'Тарасов', 'Тихонов',
              'Фёдоров', 'Фролов', 'Чернов', 'О''Коннор', 'Яковлев', 'Ярцев'])[1 + (w * 7) % 40]
       || ' ' || (ARRAY['А', 'Б', 'В', 'Г', 'Д', 'Е', 'И', 'К', 'Л', 'М', 'Н', 'О', 'П', 'Р', 'С', 'Т'])[1 + w % 16]
       || '.' || (ARRAY['А', 'Б', 'В', 'Г', 'Д', 'Е', 'И', 'К', 'Л', 'М', 'Н', 'О', 'П', 'Р', 'С', 'Т'])[1 + (w / 16) % 16]
       || '.'
$$;

INSERT INTO accounts_dep.person (fio, s_staffpos_hl)
SELECT pg_temp.worker_name(CASE WHEN w % 37 = 0 THEN w - 1 ELSE w END),
       (ARRAY['Резчик металла', 'Штамповщик', 'Токарь', 'Фрезеровщик', 'Сварщик', 'Маляр', 'Слесарь-сборщик',
              'Упаковщик', 'Мастер смены'])[1 + w % 9]
  FROM size, generate_series(1, size.workers) AS w
 ORDER BY w;

-- ---------------------------------------------------------------------------------------------
-- The records go in faster without the row-by-row checks: the foreign keys and indexes of the
-- record and time-sheet tables are set aside and put back exactly as they were afterwards, each
-- checking all rows at once, and the household records' reference trigger is off meanwhile, its
-- check made afterwards for all rows in one statement.

CREATE TEMP TABLE set_aside AS
SELECT 1 AS step, format('ALTER TABLE %s DROP CONSTRAINT %I', c.conrelid::regclass, c.conname) AS take,
       format('ALTER TABLE %s ADD CONSTRAINT %I %s', c.conrelid::regclass, c.conname, pg_get_constraintdef(c.oid)) AS put
  FROM pg_constraint c
 WHERE c.contype = 'f'
   AND c.conrelid IN ('accounts_dep.smena'::regclass, 'accounts_dep.fatigue'::regclass, 'accounts_dep.h_tabel'::regclass)
UNION ALL
SELECT 0, format('DROP INDEX %s', i.indexrelid::regclass), pg_get_indexdef(i.indexrelid)
  FROM pg_index i
 WHERE NOT i.indisprimary
   AND i.indrelid IN ('accounts_dep.smena'::regclass, 'accounts_dep.fatigue'::regclass, 'accounts_dep.h_tabel'::regclass);

DO $$
DECLARE
    statement text;
BEGIN
    FOR statement IN SELECT take FROM set_aside ORDER BY step DESC, take LOOP
        EXECUTE statement;
    END LOOP;
END
$$;
ALTER TABLE accounts_dep.fatigue DISABLE TRIGGER fatigue_refs;

-- ---------------------------------------------------------------------------------------------
-- Production records. Each worker has his shift; on a working day four in five come (half of
-- them in July and August, when most take their leave, and hardly anyone in the New Year
-- holidays), on a Saturday one in ten, on a Sunday one in fifty, with one to three records that
-- together take a shift's eight hours; one in twenty also works two or three hours of overtime. Work on a day
-- off pays double, the third shift a fifth more, overtime half as much again.

CREATE TEMP TABLE days AS
SELECT day::date AS day, (day::date - size.first_day) AS n, extract(isodow FROM day)::integer AS isodow
  FROM size, generate_series(size.first_day, size.end_day - 1, interval '1 day') AS day;

CREATE TEMP TABLE picks AS
SELECT row_number() OVER (ORDER BY o.id)::integer AS n, o.id, o.i_id, upper(v.vid) LIKE '%КРАСКА%' AS paint,
       (SELECT min(price) FROM accounts_dep.norm n WHERE n.o_id = o.id) AS price
  FROM accounts_dep.oper o JOIN accounts_dep.vid_oper v ON v.id = o.vid
 WHERE o.id NOT IN (7777, 7778);
CREATE UNIQUE INDEX ON picks (n);
ANALYZE picks;

CREATE TEMP TABLE worked AS
SELECT d.day, d.isodow >= 6 AS weekend, p.id AS w_id, 1 + p.id % 3 AS shift,
       (d.n::bigint * 100000 + p.id) AS key
  FROM days d
 CROSS JOIN accounts_dep.person p
 WHERE pg_temp.draw(d.n::bigint * 100000 + p.id, 10)
       < CASE WHEN d.isodow = 6 THEN 0.1
              WHEN d.isodow = 7 THEN 0.02
              WHEN extract(month FROM d.day) = 1 AND extract(day FROM d.day) <= 8 THEN 0.05
              WHEN extract(month FROM d.day) IN (7, 8) THEN 0.5
              ELSE 0.8 END;

CREATE TEMP TABLE records AS
SELECT w.day, w.weekend, w.w_id, s.shift, s.key,
       (SELECT count(*) FROM picks) AS pick_count, s.hours
  FROM worked w
 CROSS JOIN LATERAL (
        SELECT w.shift, w.key * 8 + r AS key,
               8 / n.records + CASE WHEN r = 1 THEN 8 % n.records ELSE 0 END AS hours
          FROM (SELECT 1 + floor(pg_temp.draw(w.key, 11) * 3)::integer AS records) n,
               generate_series(1, n.records) AS r
        UNION ALL
        SELECT 4, w.key * 8 + 7, 2 + (w.key % 2)::integer
         WHERE pg_temp.draw(w.key, 12) < 0.05
       ) s;

INSERT INTO accounts_dep.smena (data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, color, prize, ok, vvod,
                                id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use)
SELECT r.day, r.shift, r.w_id, o.i_id, o.id,
       round((o.price * (CASE WHEN r.weekend THEN 2 ELSE 1 END)
                      * (CASE r.shift WHEN 3 THEN 1.2 WHEN 4 THEN 1.5 ELSE 1 END))::numeric, 4)::double precision,
       q.kol_vo,
       CASE WHEN pg_temp.draw(r.key, 22) < 0.08 THEN 1 + floor(pg_temp.draw(r.key, 23) * 3)::integer ELSE 0 END,
       r.hours,
       CASE WHEN o.paint THEN (ARRAY[1, 1003, 3020, 5005, 7035, 9005])[1 + floor(pg_temp.draw(r.key, 24) * 6)::integer]
            ELSE 0 END,
       0,
       CASE WHEN pg_temp.draw(r.key, 25) < 0.93 THEN 'ok' WHEN pg_temp.draw(r.key, 25) < 0.98 THEN 'no' ELSE 'да' END,
       r.day + (pg_temp.draw(r.key, 26) < 0.3)::integer,
       0, 0, 0, 0, 0
  FROM records r
  JOIN picks o ON o.n = 1 + floor(pg_temp.draw(r.key, 20) * r.pick_count)::integer
 CROSS JOIN LATERAL (SELECT (20 + floor(pg_temp.draw(r.key, 21) * 200))::integer AS kol_vo) q
 ORDER BY r.day, r.shift, r.w_id, r.key;

-- ---------------------------------------------------------------------------------------------
-- Household work: on one working day in five (one day off in twenty) a worker books one to
-- four hours of household works or average piecework to a group, by day or, one time in five,
-- by night; two times in five a second booking follows.

INSERT INTO accounts_dep.fatigue (d_date, i_mnth, i_year, i_smena, id_p, id_o, id_nom, cnt, price, i_holiday, i_night)
SELECT h.day, extract(month FROM h.day), extract(year FROM h.day), 1, h.w_id, h.kind, g.id, h.cnt,
       round((n.price * (1 + h.weekend::integer + 0.2 * h.night))::numeric, 2), h.weekend::integer, h.night
  FROM (
        SELECT d.day, d.isodow >= 6 AS weekend, p.id AS w_id, b.key,
               CASE WHEN pg_temp.draw(b.key, 31) < 0.5 THEN 7777 ELSE 7778 END AS kind,
               1 + floor(pg_temp.draw(b.key, 32) * 4)::integer AS cnt,
               (pg_temp.draw(b.key, 33) < 0.2)::integer AS night,
               1 + floor(pg_temp.draw(b.key, 34) * 30)::integer AS pick
          FROM days d
         CROSS JOIN accounts_dep.person p
         CROSS JOIN LATERAL (SELECT (d.n::bigint * 100000 + p.id) * 4 + k AS key
                               FROM generate_series(1, 2) AS k
                              WHERE k = 1 OR pg_temp.draw((d.n::bigint * 100000 + p.id) * 4 + 1, 35) < 0.4) b
         WHERE pg_temp.draw(d.n::bigint * 100000 + p.id, 30) < CASE WHEN d.isodow >= 6 THEN 0.05 ELSE 0.2 END
       ) h
  JOIN groups g ON g.n = h.pick
  JOIN accounts_dep.norm n ON n.o_id = h.kind
 ORDER BY h.day, h.w_id, h.key;

ALTER TABLE accounts_dep.fatigue ENABLE TRIGGER fatigue_refs;
DO $$
BEGIN
    IF EXISTS (SELECT 1 FROM accounts_dep.fatigue f
                WHERE NOT EXISTS (SELECT 1 FROM accounts_dep.person p WHERE p.id = f.id_p)
                   OR NOT EXISTS (SELECT 1 FROM accounts_dep.vid_oper v WHERE v.id = f.id_o)
                   OR NOT EXISTS (SELECT 1 FROM cmn_classifier.item i WHERE i.id = f.id_nom)) THEN
        RAISE EXCEPTION 'a household record refers to a worker, kind or group that does not exist';
    END IF;
END
$$;

-- ---------------------------------------------------------------------------------------------
-- Time sheets as a rebuild from the records writes them: production rows per worker, shift and
-- month; household rows per worker, kind, night flag, group and month.

INSERT INTO accounts_dep.h_tabel (w_id, month, year, smena, i_type,
    d1, d2, d3, d4, d5, d6, d7, d8, d9, d10, d11, d12, d13, d14, d15, d16, d17, d18, d19, d20,
    d21, d22, d23, d24, d25, d26, d27, d28, d29, d30, d31)
SELECT w_id, month, year, smena, 0,
       sum(hours) FILTER (WHERE day = 1), sum(hours) FILTER (WHERE day = 2), sum(hours) FILTER (WHERE day = 3),
       sum(hours) FILTER (WHERE day = 4), sum(hours) FILTER (WHERE day = 5), sum(hours) FILTER (WHERE day = 6),
       sum(hours) FILTER (WHERE day = 7), sum(hours) FILTER (WHERE day = 8), sum(hours) FILTER (WHERE day = 9),
       sum(hours) FILTER (WHERE day = 10), sum(hours) FILTER (WHERE day = 11), sum(hours) FILTER (WHERE day = 12),
       sum(hours) FILTER (WHERE day = 13), sum(hours) FILTER (WHERE day = 14), sum(hours) FILTER (WHERE day = 15),
       sum(hours) FILTER (WHERE day = 16), sum(hours) FILTER (WHERE day = 17), sum(hours) FILTER (WHERE day = 18),
       sum(hours) FILTER (WHERE day = 19), sum(hours) FILTER (WHERE day = 20), sum(hours) FILTER (WHERE day = 21),
       sum(hours) FILTER (WHERE day = 22), sum(hours) FILTER (WHERE day = 23), sum(hours) FILTER (WHERE day = 24),
       sum(hours) FILTER (WHERE day = 25), sum(hours) FILTER (WHERE day = 26), sum(hours) FILTER (WHERE day = 27),
       sum(hours) FILTER (WHERE day = 28), sum(hours) FILTER (WHERE day = 29), sum(hours) FILTER (WHERE day = 30),
       sum(hours) FILTER (WHERE day = 31)
  FROM (SELECT w_id, smena, extract(year FROM data)::integer AS year, extract(month FROM data)::integer AS month,
               extract(day FROM data)::integer AS day, sum(time)::integer AS hours
          FROM accounts_dep.smena
         GROUP BY w_id, smena, data) per_day
 GROUP BY year, month, w_id, smena
 ORDER BY year, month, w_id, smena;

INSERT INTO accounts_dep.h_tabel (w_id, month, year, smena, i_type, i_night, id_nom,
    d1, d2, d3, d4, d5, d6, d7, d8, d9, d10, d11, d12, d13, d14, d15, d16, d17, d18, d19, d20,
    d21, d22, d23, d24, d25, d26, d27, d28, d29, d30, d31)
SELECT id_p, month, year, 0, id_o, i_night, id_nom,
       sum(hours) FILTER (WHERE day = 1), sum(hours) FILTER (WHERE day = 2), sum(hours) FILTER (WHERE day = 3),
       sum(hours) FILTER (WHERE day = 4), sum(hours) FILTER (WHERE day = 5), sum(hours) FILTER (WHERE day = 6),
       sum(hours) FILTER (WHERE day = 7), sum(hours) FILTER (WHERE day = 8), sum(hours) FILTER (WHERE day = 9),
       sum(hours) FILTER (WHERE day = 10), sum(hours) FILTER (WHERE day = 11), sum(hours) FILTER (WHERE day = 12),
       sum(hours) FILTER (WHERE day = 13), sum(hours) FILTER (WHERE day = 14), sum(hours) FILTER (WHERE day = 15),
       sum(hours) FILTER (WHERE day = 16), sum(hours) FILTER (WHERE day = 17), sum(hours) FILTER (WHERE day = 18),
       sum(hours) FILTER (WHERE day = 19), sum(hours) FILTER (WHERE day = 20), sum(hours) FILTER (WHERE day = 21),
       sum(hours) FILTER (WHERE day = 22), sum(hours) FILTER (WHERE day = 23), sum(hours) FILTER (WHERE day = 24),
       sum(hours) FILTER (WHERE day = 25), sum(hours) FILTER (WHERE day = 26), sum(hours) FILTER (WHERE day = 27),
       sum(hours) FILTER (WHERE day = 28), sum(hours) FILTER (WHERE day = 29), sum(hours) FILTER (WHERE day = 30),
       sum(hours) FILTER (WHERE day = 31)
  FROM (SELECT id_p, id_o, i_night, id_nom, i_year AS year, i_mnth AS month,
               extract(day FROM d_date)::integer AS day, sum(cnt)::integer AS hours
          FROM accounts_dep.fatigue
         GROUP BY id_p, id_o, i_night, id_nom, i_year, i_mnth, d_date) per_day
 GROUP BY year, month, id_p, id_o, i_night, id_nom
 ORDER BY year, month, id_p, id_o, i_night, id_nom;

DO $$
DECLARE
    statement text;
BEGIN
    FOR statement IN SELECT put FROM set_aside ORDER BY step, put LOOP
        EXECUTE statement;
    END LOOP;
END
$$;

DO $$ BEGIN PERFORM accounts_dep.end_summary(); END $$;

-- ---------------------------------------------------------------------------------------------
-- Ten years of change history: every record entered on its day of entry by the office on one of
-- three computers; one accepted record in ten entered unaccepted and accepted later by the
-- supervisor; and one record in five hundred entered twice by mistake, the second deleted on the
-- same day (its last state kept, its id beyond the records').

INSERT INTO accounts_dep.change_log (changed_at, table_name, row_id, action, record_date, month, year, login_role,
                                     computer, db_user, new_row)
SELECT s.vvod + make_interval(secs => 7 * 3600 + s.id % 36000), 'smena', s.id, 'insert', s.data,
       extract(month FROM s.data)::integer, extract(year FROM s.data)::integer, 'полный доступ',
       'OFFICE-' || (1 + s.id % 3), 'sys',
       jsonb_strip_nulls(CASE WHEN s.ok = 'ok' AND s.id % 10 = 0 THEN jsonb_set(to_jsonb(s), '{ok}', '"no"') ELSE to_jsonb(s) END)
  FROM accounts_dep.smena s
 ORDER BY s.id;

INSERT INTO accounts_dep.change_log (changed_at, table_name, row_id, action, record_date, month, year, login_role,
                                     computer, db_user, new_row)
SELECT f.d_date + make_interval(secs => 15 * 3600 + f.id % 7200), 'fatigue', f.id, 'insert', f.d_date, f.i_mnth,
       f.i_year, 'полный доступ', 'OFFICE-' || (1 + f.id % 3), 'sys', jsonb_strip_nulls(to_jsonb(f))
  FROM accounts_dep.fatigue f
 ORDER BY f.id;

INSERT INTO accounts_dep.change_log (changed_at, table_name, row_id, action, record_date, month, year, login_role,
                                     computer, db_user, old_row, new_row)
SELECT s.vvod + interval '1 day 10 hours', 'smena', s.id, 'update', s.data, extract(month FROM s.data)::integer,
       extract(year FROM s.data)::integer, 'мастер', 'MASTER-' || (1 + s.smena % 3), 'sys',
       jsonb_strip_nulls(jsonb_set(to_jsonb(s), '{ok}', '"no"')), jsonb_strip_nulls(to_jsonb(s))
  FROM accounts_dep.smena s
 WHERE s.ok = 'ok' AND s.id % 10 = 0
 ORDER BY s.id;

CREATE TEMP TABLE mistaken AS
SELECT s.vvod + make_interval(secs => 7 * 3600 + s.id % 36000) AS entered, s.data,
       jsonb_strip_nulls(jsonb_set(to_jsonb(s), '{id}', to_jsonb(100000000 + s.id))) AS state
  FROM accounts_dep.smena s
 WHERE s.id % 500 = 0;
INSERT INTO accounts_dep.change_log (changed_at, table_name, row_id, action, record_date, month, year, login_role,
                                     computer, db_user, old_row, new_row)
SELECT m.entered + change.after, 'smena', (m.state ->> 'id')::integer, change.action, m.data,
       extract(month FROM m.data)::integer, extract(year FROM m.data)::integer, 'полный доступ', 'OFFICE-1', 'sys',
       CASE WHEN change.action = 'delete' THEN m.state END, CASE WHEN change.action = 'insert' THEN m.state END
  FROM mistaken m
 CROSS JOIN (VALUES (1, 'insert', interval '1 minute'), (2, 'delete', interval '20 minutes')) AS change(step, action, after)
 ORDER BY change.step, m.entered;

ANALYZE accounts_dep.smena, accounts_dep.fatigue, accounts_dep.h_tabel, accounts_dep.oper, accounts_dep.norm,
        accounts_dep.person, accounts_dep.vid_oper, cmn_contractor.person, cmn_gds_and_srv.gds_and_srv,
        cmn_classifier.item, accounts_dep.change_log;
