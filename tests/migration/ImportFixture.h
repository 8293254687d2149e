#pragma once

#include "AppTest.h"
#include "LegacySource.h"
#include "QtPrinters.h"
#include "SheetCapture.h"
#include "app/Unit23.h"
#include "journal/Unit1.h"
#include "migration/LegacyImport.h"

#include <QStringList>
#include <functional>
#include <memory>

// The program over a test database, with a legacy database "Tabel" beside it for the import.
class ImportTest : public AppTest {
protected:
    void SetUp() override
    {
        LegacySource::UseOwnDataSources();
        AppTest::SetUp();
        legacy = std::make_unique<LegacySource>(db->name());
        const auto shown = Import->onProgress;
        Import->onProgress = [this, shown](const QString& text) {
            shown(text);
            progress << text;
            labelShown = labelShown && Form1->Label1->text() == text && !Form1->Label1->isHidden();
            versionCheckWaits = versionCheckWaits && !Form1->Timer1->isActive();
        };
    }

    void TearDown() override
    {
        legacy.reset();
        AppTest::TearDown();
    }

    // A small legacy workshop: three workers, two kinds, three products, three operations, three
    // production records, two time-sheet rows, two nomenclature lines.
    void fillLegacyWorkshop()
    {
        legacy->exec(
            "insert into WORKERS (ID, FIO, ADDR) values (1, 'Белов Д.С.', 'Заречная, 4');"
            "insert into WORKERS (ID, FIO, ADDR) values (2, 'Жуков Р.Г.', NULL);"
            "insert into WORKERS (ID, FIO, ADDR) values (5, 'д''Арк Ж.', 'Орлеан');"
            "insert into VID_OPER (ID, VID) values (1, 'Резка');"
            "insert into VID_OPER (ID, VID) values (2, 'Покраска');"
            "insert into IZDEL (ID, MARKA, nom, massa) values (10, 'КР-101', 'Кронштейны', 0.5);"
            "insert into IZDEL (ID, MARKA, nom, massa) values (11, 'КР-102', 'Кронштейны', 1);"
            "insert into IZDEL (ID, MARKA, nom, massa) values (12, 'Б-8', NULL, NULL);"
            "insert into NOMENKL (Nom, marka) values ('Кронштейн', 'КР');"
            "insert into NOMENKL (Nom, marka) values ('Болт', 'Б');"
            "insert into OPER (ID, VID, NAIMEN, CENA, I_ID) values (20, 1, 0, 12, 10);"
            "insert into OPER (ID, VID, NAIMEN, CENA, I_ID) values (21, 2, 1, 30, 10);"
            "insert into OPER (ID, VID, NAIMEN, CENA, I_ID) values (22, 1, 0, NULL, 11);"
            "insert into smena (ID, W_ID, I_ID, O_ID, KOL_VO, BRAK, SMENA, DATA, CENA, color, time, ok, vvod) "
            "values (100, 1, 10, 20, 10, 1, 1, '2024-03-05 00:00:00', 12.5, 0, 8, 'ok', '2024-03-06 00:00:00');"
            "insert into smena (ID, W_ID, I_ID, O_ID, KOL_VO, BRAK, SMENA, DATA, CENA, color, time, ok, vvod) "
            "values (101, 2, 10, 21, 5, 0, 2, '2024-03-05 00:00:00', 30, 3, 4, 'no', '2024-03-05 00:00:00');"
            "insert into smena (ID, W_ID, I_ID, O_ID, KOL_VO, BRAK, SMENA, DATA, CENA, color, time, ok, vvod) "
            "values (102, 5, 11, 22, 7, 0, 1, '2024-03-05 00:00:00', 0, 0, 8, NULL, NULL);"
            "insert into H_TABEL (id, w_id, month, smena, year, d5) values (1, 1, 3, 1, 2024, 8);"
            "insert into H_TABEL (id, w_id, month, smena, year, d5, d6) values (2, 2, 3, 2, 2024, 4, NULL)");
    }

    // The program's data before the import: a worker, a kind, a product with its operation and
    // norm, a record and a time-sheet row, all to be replaced; and rows with ids of 0 or less,
    // which stay.
    void fillProgramData()
    {
        db->exec(
            "insert into accounts_dep.person (id, fio) values (1, 'Старый И.И.'), (9, 'Другой В.В.');"
            "insert into accounts_dep.vid_oper (id, vid) values (3, 'Старый вид'), (0, 'Нулевой вид');"
            "insert into cmn_gds_and_srv.gds_and_srv (id, s_caption, massa, id_class_item) values "
            "(30, 'СТАРОЕ', 1, 1), (0, 'НУЛЕВОЕ', 1, 1);"
            "insert into accounts_dep.oper (id, i_id, vid, naimen) values (40, 30, 3, 0), (-1, 0, 0, 0);"
            "insert into accounts_dep.norm (o_id, norma, prize, price) values (40, 5, 0, 7), (-1, 1, 0, 3);"
            "insert into accounts_dep.smena (id, data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, color, "
            "prize, ok, vvod) values (1, '01.02.2024', 1, 9, 30, 40, 7, 1, 0, 8, 0, 0, 'ok', '01.02.2024'), "
            "(0, '01.02.2024', 1, 9, 0, -1, 3, 1, 0, 8, 0, 0, 'ok', '01.02.2024');"
            "insert into accounts_dep.h_tabel (id, w_id, month, year, smena, d1) values (1, 9, 2, 2024, 1, 8), "
            "(0, 9, 2, 2024, 2, 8);"
            "insert into accounts_dep.workers (id, fio) values (3, 'Старый'), (0, 'Нулевой');"
            "insert into accounts_dep.nomenkl (id, nom, marka) values (7, 'Старая', 'С'), (-1, 'Нулевая', 'Н')");
    }

    // Starts the import from the journal's menu item and answers its question.
    void runImport(bool yes = true)
    {
        if (yes)
            messages->answerYes();
        else
            messages->answerNo();
        Form1->MenuItem("N12")->trigger();
    }

    // A query's rows as texts "a|b|c", NULL as "NULL".
    QStringList table(const QString& sql)
    {
        QStringList out;
        for (const QVariantList& row : db->rows(sql)) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // Everything the import writes, ids of the nomenclature lines and norms left out.
    QStringList contents()
    {
        QStringList all;
        const char* statements[] = {
            "select * from accounts_dep.h_tabel order by id",
            "select * from cmn_gds_and_srv.gds_and_srv order by id",
            "select id, id_level, s_caption, b_excluded from cmn_classifier.item order by id",
            "select * from accounts_dep.izdel order by id",
            "select nom, marka from accounts_dep.nomenkl order by nom",
            "select * from accounts_dep.oper order by id",
            "select o_id, norma, prize, price from accounts_dep.norm order by o_id, norma",
            "select * from accounts_dep.vid_oper order by id",
            "select * from accounts_dep.workers order by id",
            "select * from accounts_dep.person order by id",
            "select * from cmn_contractor.person order by id",
            "select * from accounts_dep.smena order by id",
        };
        for (const char* sql : statements)
            all << QString::fromLatin1(sql) << table(QString::fromLatin1(sql));
        return all;
    }

    std::unique_ptr<LegacySource> legacy;
    SheetCapture sheets;  // the file of the rows left out
    QStringList progress;
    bool labelShown = true;         // the progress was in the journal's label, shown
    bool versionCheckWaits = true;  // the version check's timer stood still meanwhile
};
