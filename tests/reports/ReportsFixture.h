#pragma once

#include "PreviewCapture.h"
#include "ReferenceFixture.h"
#include "platform/report/Pages.h"
#include "platform/ui/RadioGroup.h"
#include "reports/Unit18.h"

#include <QDateEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <functional>

// The summary reports over a small workshop of March 2024: two workers, two nomenclature groups,
// three products (the mass factors 0.5, 2 and 1), two kinds of work, finished products and
// blanks, colours 0, 1 and 35, household money of one worker; records just outside the month.
//
//   worker 1 Белов Д.С.: КР-101 Резка 10 (1 reject) × 2.5, 8 h; КР-101 Покраска colour 35 4 × 5,
//                         4 h; КР-102 Резка (blanks) 6 × 1.5, 2 h;
//                         household: 7777 group 5 8 h × 100 by day, 7777 group 6 2 h × 100 by night,
//                         7778 group 5 3 h × 50 by day;
//   worker 2 Жуков Р.Г.: ОС-20 Резка 20 (2 rejects) × 1, 6 h; КР-101 Покраска colour 1 2 × 5, 0 h;
//                         КР-102 Резка 3 × 1, 3 h.
class ReportsTest : public ReferenceTest {
protected:
    static inline const QDate kMarch{2024, 3, 1};
    static inline const QDate kApril{2024, 4, 1};

    void SetUp() override
    {
        ReferenceTest::SetUp();
        addWorker(1, "Белов Д.С.");
        addWorker(2, "Жуков Р.Г.");
        addGroup(5, "Кронштейны");
        addGroup(6, "Оси");
        addProduct(10, "КР-101", 5, "0.5");
        addProduct(11, "КР-102", 5, "2");
        addProduct(12, "ОС-20", 6, "1");
        addKind(1, "Резка");
        addKind(2, "Покраска");
        addOperationOf(20, 10, 1, 0);
        addOperationOf(21, 10, 2, 0);
        addOperationOf(22, 11, 1, 1);
        addOperationOf(23, 12, 1, 0);
        addOperationOf(24, 11, 1, 0);

        record("05.03.2024", 1, 20, 10, 1, "2.5", 8);
        record("06.03.2024", 1, 21, 4, 0, "5", 4, 35);
        record("07.03.2024", 1, 22, 6, 0, "1.5", 2);
        record("05.03.2024", 2, 23, 20, 2, "1", 6);
        record("12.03.2024", 2, 21, 2, 0, "5", 0, 1);
        record("06.03.2024", 2, 24, 3, 0, "1", 3);
        // Outside the month: the end day itself and the day before the first.
        record("01.04.2024", 1, 20, 100, 0, "2.5", 8);
        record("29.02.2024", 2, 23, 50, 0, "1", 8);

        household("04.03.2024", 1, 7777, 5, 8, "100", 0);
        household("04.03.2024", 1, 7777, 6, 2, "100", 1);
        household("11.03.2024", 1, 7778, 5, 3, "50", 0);
        household("01.04.2024", 1, 7777, 5, 5, "100", 0);
    }

    void addOperationOf(int id, int product, int kind, int naimen)
    {
        db->exec(QStringLiteral("insert into accounts_dep.oper(id, i_id, vid, naimen) values (%1, %2, %3, %4)")
                     .arg(id)
                     .arg(product)
                     .arg(kind)
                     .arg(naimen));
    }
    void record(const char* date, int worker, int operation, int quantity, int rejects, const char* price, int hours,
                int color = 0)
    {
        db->exec(QStringLiteral("insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, "
                                "color, prize, ok) select '%1', 1, %2, i_id, id, %3, %4, %5, %6, %7, 0, 'ok' from "
                                "accounts_dep.oper where id=%8")
                     .arg(QLatin1String(date))
                     .arg(worker)
                     .arg(QLatin1String(price))
                     .arg(quantity)
                     .arg(rejects)
                     .arg(hours)
                     .arg(color)
                     .arg(operation));
    }
    void household(const char* date, int worker, int kind, int group, int hours, const char* price, int night)
    {
        const QDate d = QDate::fromString(QLatin1String(date), QStringLiteral("dd.MM.yyyy"));
        db->exec(QStringLiteral("insert into accounts_dep.fatigue(d_date, i_mnth, i_year, i_smena, id_p, id_o, id_nom, "
                                "cnt, price, i_holiday, i_night) values ('%1', %2, %3, 1, %4, %5, %6, %7, %8, 0, %9)")
                     .arg(QLatin1String(date))
                     .arg(d.month())
                     .arg(d.year())
                     .arg(worker)
                     .arg(kind)
                     .arg(group)
                     .arg(hours)
                     .arg(QLatin1String(price))
                     .arg(night));
    }

    // Opens the window as the journal's menu does on the day, runs the step in it, closes it.
    void inReports(const QDate& today, const std::function<void()>& step)
    {
        bool shown = false;
        modal->expect(Form18, [&] {
            shown = true;
            step();
            Form18->Button5->click();
        });
        Form18->ShowForDate(today);
        EXPECT_TRUE(shown) << "the summary reports window was not shown";
    }

    // Presses a report button for the period and kind; the pages the preview showed.
    report::PreparedReport press(QPushButton* button, const QDate& start = kMarch, const QDate& end = kApril,
                                 int kind = TForm18::AllKinds)
    {
        PreviewCapture preview;
        inReports(QDate(2024, 4, 15), [&] {
            Form18->DTPicker1->setDate(start);
            Form18->DTPicker2->setDate(end);
            Form18->RadioGroup1->setItemIndex(kind);
            preview.whileShown = [&] { whileShown(); };
            button->click();
        });
        EXPECT_EQ(messages->count(), 0) << messages->texts().join(" ").toStdString();
        if (preview.shown.size() != 1) {
            ADD_FAILURE() << "previews shown: " << preview.shown.size();
            return {};
        }
        return preview.shown.front();
    }
    // What runs while a preview is open.
    std::function<void()> whileShown = [] {};

    // The printed lines of the pages, band by band: the band's name, then the texts of one line of
    // it left to right, "QRGroup3: Кронштейны"; a band of several lines gives several.
    static QStringList bands(const report::PreparedReport& pages)
    {
        struct Text {
            double top, left;
            QString text;
        };
        QStringList lines;
        for (const report::Page& page : pages.pages) {
            QString band;
            QList<Text> texts;
            QStringList names;
            const auto flush = [&] {
                std::stable_sort(texts.begin(), texts.end(), [](const Text& a, const Text& b) {
                    return a.top < b.top - 0.01 || (std::abs(a.top - b.top) <= 0.01 && a.left < b.left);
                });
                for (qsizetype i = 0; i < texts.size();) {
                    QStringList line;
                    const double top = texts[i].top;
                    for (; i < texts.size() && std::abs(texts[i].top - top) <= 0.01; ++i)
                        line << texts[i].text;
                    lines << band + QStringLiteral(": ") + line.join(QLatin1Char('|'));
                }
                texts.clear();
                names.clear();
            };
            for (const report::Placed& p : page.items) {
                if (p.shape != report::Placed::Shape::Text)
                    continue;
                // A band printed again starts with an item already seen.
                if (p.band != band || names.contains(p.name)) {
                    flush();
                    band = p.band;
                }
                names << p.name;
                texts << Text{p.rect.top(), p.rect.left(), p.text};
            }
            flush();
        }
        return lines;
    }
    // The lines of one band only, without its name.
    static QStringList bandsNamed(const report::PreparedReport& pages, const QString& name)
    {
        QStringList found;
        const QString prefix = name + QStringLiteral(": ");
        for (const QString& line : bands(pages))
            if (line.startsWith(prefix))
                found << line.mid(prefix.size());
        return found;
    }
};
