-- A small workshop to open the program on: departments, workers, products in six groups,
-- operation kinds with a paint kind, operations with norms, and three months of production and
-- household records up to today with their time sheets. Loaded once, after schema.sql.

SET client_min_messages = warning;
SET datestyle = 'ISO, DMY';
SELECT setseed(0.1975) \g /dev/null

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

-- Nomenclature groups (the hourly group 1 comes with the schema).
INSERT INTO cmn_classifier.item (id_level, s_code, s_caption, b_excluded) VALUES
    (2, '10', 'Кронштейны', 0), (2, '20', 'Корпуса', 0), (2, '30', 'Крепёж', 0),
    (2, '40', 'Петли', 0), (2, '50', 'Профили', 0), (2, '60', 'Панели', 0),
    (2, '90', 'Снятые с производства', 1);

-- Ten products in each of the six groups.
INSERT INTO cmn_gds_and_srv.gds_and_srv (s_caption, s_description, id_msm_bs, massa, id_class_item)
SELECT g.prefix || '-' || (100 + n)::text, '', 6, round((0.02 + random() * 0.3)::numeric, 3), i.id
  FROM (VALUES ('Кронштейны', 'КР'), ('Корпуса', 'КОР'), ('Крепёж', 'КРП'),
               ('Петли', 'ПТ'), ('Профили', 'ПРФ'), ('Панели', 'ПН')) AS g(caption, prefix)
  JOIN cmn_classifier.item i ON i.s_caption = g.caption
 CROSS JOIN generate_series(1, 10) AS n
 ORDER BY g.prefix, n;

INSERT INTO accounts_dep.vid_oper (vid) VALUES
    ('Резка'), ('Гибка'), ('Штамповка'), ('Сверление'), ('Фрезеровка'), ('Токарная обработка'),
    ('Нарезка резьбы'), ('Сварка'), ('Зачистка'), ('Шлифовка'), ('Грунтовка'), ('Покраска'),
    ('Сборка'), ('Упаковка'), ('Контроль ОТК');

-- Each product takes five to eight kinds of work; cutting and bending also as blanks.
INSERT INTO accounts_dep.oper (i_id, vid, naimen, cena_new)
SELECT g.id, v.id, 0, round((2 + random() * 30)::numeric, 2)
  FROM cmn_gds_and_srv.gds_and_srv g
 CROSS JOIN accounts_dep.vid_oper v
 WHERE g.id < 7777 AND v.id < 7777
   AND (v.vid IN ('Резка', 'Покраска', 'Упаковка') OR random() < 0.35)
 ORDER BY g.id, v.id;
INSERT INTO accounts_dep.oper (i_id, vid, naimen, cena_new)
SELECT o.i_id, o.vid, 1, round(o.cena_new * 0.6, 2)
  FROM accounts_dep.oper o JOIN accounts_dep.vid_oper v ON v.id = o.vid
 WHERE v.vid IN ('Резка', 'Гибка') AND o.naimen = 0 AND o.i_id < 7777;

-- One to three norms each; more pieces a shift, a lower price.
INSERT INTO accounts_dep.norm (o_id, norma, prize, price)
SELECT o.id, base.norma * k, (k - 1) * 5, round((o.cena_new / k)::numeric, 2)::double precision
  FROM accounts_dep.oper o
 CROSS JOIN LATERAL (SELECT (20 + floor(random() * 180))::integer AS norma,
                            1 + floor(random() * 3)::integer AS norms) base
 CROSS JOIN LATERAL generate_series(1, base.norms) AS k
 WHERE o.id < 7777;
UPDATE accounts_dep.norm SET price = 180 WHERE o_id = 7777;
UPDATE accounts_dep.norm SET price = 240 WHERE o_id = 7778;

-- Forty workers.
INSERT INTO accounts_dep.person (fio, s_staffpos_hl)
SELECT name, d.s_caption
  FROM unnest(ARRAY[
        'Алексеев А.В.', 'Белов Д.С.', 'Васильев И.П.', 'Волков С.А.', 'Гаврилов Н.Н.',
        'Голубев П.Е.', 'Григорьев А.А.', 'Давыдов В.М.', 'Егоров О.Ю.', 'Жуков Р.Г.',
        'Зайцев К.Л.', 'Иванов И.И.', 'Ильин М.Д.', 'Ковалёв Т.С.', 'Козлов Е.В.',
        'Кузнецов Ю.А.', 'Лебедев Г.П.', 'Макаров Л.К.', 'Медведев А.Н.', 'Морозов В.В.',
        'Никитин С.С.', 'Новиков Д.А.', 'Орлов П.П.', 'Павлов Б.И.', 'Петров А.С.',
        'Попов Н.В.', 'Романов Ф.Ф.', 'Семёнов Г.А.', 'Сергеев О.О.', 'Смирнов И.А.',
        'Соколов В.Д.', 'Степанов К.К.', 'Тарасов Е.Е.', 'Тихонов Л.Р.', 'Фёдоров М.М.',
        'Фролов А.Д.', 'Чернов С.В.', 'Шевченко О''Н.Т.', 'Яковлев Р.Р.', 'Ярцев Д.Д.']) WITH ORDINALITY AS w(name, n)
  JOIN cmn_department.department d ON d.id = 1 + (w.n % 6);

-- Production records for the last three months. On working days each shift has its crew;
-- a few work overtime, and some Saturdays are worked. Each worker has one to three records a
-- day that together take about a shift's hours.
CREATE TEMP TABLE demo_days AS
SELECT day::date AS day, extract(isodow FROM day) >= 6 AS weekend
  FROM generate_series(date_trunc('month', current_date) - interval '2 months', current_date, interval '1 day') AS day;

CREATE TEMP TABLE demo_crew AS
SELECT p.id AS w_id, 1 + (p.id % 3) AS shift
  FROM accounts_dep.person p;

CREATE TEMP TABLE demo_work AS
SELECT d.day, d.weekend, c.w_id,
       CASE WHEN random() < 0.06 THEN 4 ELSE c.shift END AS shift,
       1 + floor(random() * 3)::integer AS records
  FROM demo_days d
  JOIN demo_crew c ON (NOT d.weekend AND random() + 0 * c.w_id < 0.8)
                   OR (d.weekend AND extract(isodow FROM d.day) = 6 AND random() + 0 * c.w_id < 0.15);

INSERT INTO accounts_dep.smena (data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, color, prize, ok, vvod,
                                id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use)
SELECT w.day, w.shift, w.w_id, o.i_id, o.id,
       round((o.price * (CASE WHEN w.weekend THEN 2 ELSE 1 END)
                      * (CASE w.shift WHEN 3 THEN 1.2 WHEN 4 THEN 1.5 ELSE 1 END))::numeric, 4)::double precision,
       q.kol_vo, CASE WHEN random() < 0.1 THEN 1 + floor(random() * 3)::integer ELSE 0 END,
       CASE WHEN w.shift = 4 THEN 2 + r % 2 ELSE (8 / w.records) + CASE WHEN r = 1 THEN 8 % w.records ELSE 0 END END,
       CASE WHEN upper(o.vid) LIKE '%КРАСКА%' THEN (ARRAY[1, 1003, 3020, 5005, 7035, 9005])[1 + floor(random() * 6)::integer]
            ELSE 0 END,
       0,
       CASE WHEN w.day < current_date - 2 THEN (CASE WHEN random() < 0.95 THEN 'ok' ELSE 'no' END)
            ELSE (CASE WHEN random() < 0.3 THEN 'ok' ELSE 'no' END) END,
       w.day + (random() < 0.3)::integer,
       0, 0, 0, 0, 0
  FROM demo_work w
 CROSS JOIN LATERAL generate_series(1, w.records) AS r
 CROSS JOIN LATERAL (SELECT floor(random() * (SELECT count(*) FROM accounts_dep.oper WHERE id < 7777))::integer AS pick
                      WHERE w.w_id + r > 0) p
 CROSS JOIN LATERAL (
        SELECT op.id, op.i_id, vo.vid, (SELECT min(n.price) FROM accounts_dep.norm n WHERE n.o_id = op.id) AS price
          FROM accounts_dep.oper op JOIN accounts_dep.vid_oper vo ON vo.id = op.vid
         WHERE op.id < 7777
         ORDER BY op.id OFFSET p.pick LIMIT 1
       ) o
 CROSS JOIN LATERAL (SELECT (20 + floor(random() * 200))::integer AS kol_vo WHERE o.id + r > 0) q;

-- Household work: a few hours of household works or average piecework on some days.
INSERT INTO accounts_dep.fatigue (d_date, i_mnth, i_year, i_smena, id_p, id_o, id_nom, cnt, price, i_holiday, i_night)
SELECT w.day, extract(month FROM w.day), extract(year FROM w.day), 1, w.w_id, k.kind, g.id, h.cnt,
       round((n.price * (1 + w.weekend::integer + 0.2 * night.flag))::numeric, 2), w.weekend::integer, night.flag
  FROM demo_work w
 CROSS JOIN LATERAL (SELECT CASE WHEN random() < 0.5 THEN 7777 ELSE 7778 END AS kind WHERE w.w_id > 0) k
 CROSS JOIN LATERAL (SELECT 1 + floor(random() * 4)::integer AS cnt WHERE k.kind > 0) h
 CROSS JOIN LATERAL (SELECT CASE WHEN random() < 0.2 THEN 1 ELSE 0 END AS flag WHERE h.cnt > 0) night
 JOIN accounts_dep.norm n ON n.o_id = k.kind
 JOIN LATERAL (SELECT i.id FROM cmn_classifier.item i
                WHERE i.id_level = 2 AND i.b_excluded = 0 AND i.id > 1
                ORDER BY random() + 0 * w.w_id LIMIT 1) g ON true
 WHERE random() < 0.07;

-- Time sheets from the records: production rows per worker, shift and month; household rows per
-- worker, kind, night flag, group and month.
INSERT INTO accounts_dep.h_tabel (w_id, month, year, smena, i_type,
    d1, d2, d3, d4, d5, d6, d7, d8, d9, d10, d11, d12, d13, d14, d15, d16, d17, d18, d19, d20,
    d21, d22, d23, d24, d25, d26, d27, d28, d29, d30, d31)
SELECT w_id, extract(month FROM data)::integer, extract(year FROM data)::integer, smena, 0,
       sum(time) FILTER (WHERE extract(day FROM data) = 1), sum(time) FILTER (WHERE extract(day FROM data) = 2),
       sum(time) FILTER (WHERE extract(day FROM data) = 3), sum(time) FILTER (WHERE extract(day FROM data) = 4),
       sum(time) FILTER (WHERE extract(day FROM data) = 5), sum(time) FILTER (WHERE extract(day FROM data) = 6),
       sum(time) FILTER (WHERE extract(day FROM data) = 7), sum(time) FILTER (WHERE extract(day FROM data) = 8),
       sum(time) FILTER (WHERE extract(day FROM data) = 9), sum(time) FILTER (WHERE extract(day FROM data) = 10),
       sum(time) FILTER (WHERE extract(day FROM data) = 11), sum(time) FILTER (WHERE extract(day FROM data) = 12),
       sum(time) FILTER (WHERE extract(day FROM data) = 13), sum(time) FILTER (WHERE extract(day FROM data) = 14),
       sum(time) FILTER (WHERE extract(day FROM data) = 15), sum(time) FILTER (WHERE extract(day FROM data) = 16),
       sum(time) FILTER (WHERE extract(day FROM data) = 17), sum(time) FILTER (WHERE extract(day FROM data) = 18),
       sum(time) FILTER (WHERE extract(day FROM data) = 19), sum(time) FILTER (WHERE extract(day FROM data) = 20),
       sum(time) FILTER (WHERE extract(day FROM data) = 21), sum(time) FILTER (WHERE extract(day FROM data) = 22),
       sum(time) FILTER (WHERE extract(day FROM data) = 23), sum(time) FILTER (WHERE extract(day FROM data) = 24),
       sum(time) FILTER (WHERE extract(day FROM data) = 25), sum(time) FILTER (WHERE extract(day FROM data) = 26),
       sum(time) FILTER (WHERE extract(day FROM data) = 27), sum(time) FILTER (WHERE extract(day FROM data) = 28),
       sum(time) FILTER (WHERE extract(day FROM data) = 29), sum(time) FILTER (WHERE extract(day FROM data) = 30),
       sum(time) FILTER (WHERE extract(day FROM data) = 31)
  FROM accounts_dep.smena
 GROUP BY w_id, extract(month FROM data), extract(year FROM data), smena;

INSERT INTO accounts_dep.h_tabel (w_id, month, year, smena, i_type, i_night, id_nom,
    d1, d2, d3, d4, d5, d6, d7, d8, d9, d10, d11, d12, d13, d14, d15, d16, d17, d18, d19, d20,
    d21, d22, d23, d24, d25, d26, d27, d28, d29, d30, d31)
SELECT id_p, i_mnth, i_year, 0, id_o, i_night, id_nom,
       sum(cnt) FILTER (WHERE extract(day FROM d_date) = 1), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 2),
       sum(cnt) FILTER (WHERE extract(day FROM d_date) = 3), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 4),
       sum(cnt) FILTER (WHERE extract(day FROM d_date) = 5), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 6),
       sum(cnt) FILTER (WHERE extract(day FROM d_date) = 7), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 8),
       sum(cnt) FILTER (WHERE extract(day FROM d_date) = 9), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 10),
       sum(cnt) FILTER (WHERE extract(day FROM d_date) = 11), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 12),
       sum(cnt) FILTER (WHERE extract(day FROM d_date) = 13), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 14),
       sum(cnt) FILTER (WHERE extract(day FROM d_date) = 15), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 16),
       sum(cnt) FILTER (WHERE extract(day FROM d_date) = 17), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 18),
       sum(cnt) FILTER (WHERE extract(day FROM d_date) = 19), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 20),
       sum(cnt) FILTER (WHERE extract(day FROM d_date) = 21), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 22),
       sum(cnt) FILTER (WHERE extract(day FROM d_date) = 23), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 24),
       sum(cnt) FILTER (WHERE extract(day FROM d_date) = 25), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 26),
       sum(cnt) FILTER (WHERE extract(day FROM d_date) = 27), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 28),
       sum(cnt) FILTER (WHERE extract(day FROM d_date) = 29), sum(cnt) FILTER (WHERE extract(day FROM d_date) = 30),
       sum(cnt) FILTER (WHERE extract(day FROM d_date) = 31)
  FROM accounts_dep.fatigue
 GROUP BY id_p, i_mnth, i_year, id_o, i_night, id_nom;

ANALYZE accounts_dep.smena, accounts_dep.fatigue, accounts_dep.h_tabel, accounts_dep.oper, accounts_dep.norm,
        accounts_dep.person, cmn_contractor.person, cmn_gds_and_srv.gds_and_srv, cmn_classifier.item;
