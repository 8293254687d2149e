/*
 * Drives the summary reports window through the fixture's inReports and press, which open it as
 * the journal does on a given day and close it with its exit button. The tests check its design
 * and the order of its controls, the default period worked out from the day, the product kind kept
 * between openings, the lock on every command while a preview is open, what each login role takes
 * away, and the caption and bands each report prints, even for a period with no records.
 */
#include "ReportsFixture.h"
#include "journal/Unit1.h"
#include "platform/ui/RadioGroup.h"
#include "reports/Unit20.h"
#include "reports/Unit21.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QTest>

// "Отчеты (8)": the window, its period and product kind, its role.

class SummaryWindowTest : public ReportsTest {};

TEST_F(SummaryWindowTest, TheWindowAsDesigned)
{
    EXPECT_EQ(Form18->caption(), QString::fromUtf8("Отчеты (8)"));
    EXPECT_EQ(Form18->RadioGroup1->title(), QString::fromUtf8("Вид продукции"));
    EXPECT_TRUE(Form18->RadioGroup1->font().bold());
    ASSERT_EQ(Form18->RadioGroup1->count(), 3);
    EXPECT_EQ(Form18->RadioGroup1->button(0)->text(), QString::fromUtf8("Все"));
    EXPECT_EQ(Form18->RadioGroup1->button(1)->text(), QString::fromUtf8("Готовая продукция"));
    EXPECT_EQ(Form18->RadioGroup1->button(2)->text(), QString::fromUtf8("Заготовки"));
    EXPECT_EQ(Form18->RadioGroup1->itemIndex(), TForm18::AllKinds);
    EXPECT_EQ(Form18->GroupBox1->title(), QString::fromUtf8("Период отбора"));
    EXPECT_TRUE(Form18->GroupBox1->font().bold());
    EXPECT_EQ(Form18->Label1->text(), QString::fromUtf8("с"));
    EXPECT_EQ(Form18->Label2->text(), QString::fromUtf8("по"));
    const std::pair<QPushButton*, const char*> buttons[] = {
        {Form18->Button4, "Отчет по рабочим"},
        {Form18->Button2, "Отчет по продукции"},
        {Form18->Button1, "Детальный отчет по рабочим"},
        {Form18->Button3, "Детальный отчет по продукции"},
        {Form18->Button6, "Excel (0 из 0)"},
        {Form18->Button5, "Выход"},
    };
    // Layout is run by hand so that the geometries compared below are those of the laid-out
    // window, even though it is not shown.
    Form18->layout()->activate();
    EXPECT_GT(Form18->RadioGroup1->geometry().bottom(), 0);
    EXPECT_GT(Form18->GroupBox1->geometry().top(), Form18->RadioGroup1->geometry().bottom());
    int previousTop = Form18->GroupBox1->geometry().bottom();
    for (const auto& [button, text] : buttons) {
        EXPECT_EQ(button->text(), QString::fromUtf8(text));
        EXPECT_GT(button->geometry().top(), previousTop) << text;  // top to bottom in this order
        previousTop = button->geometry().top();
    }
    // The exit button is also the cancel button, which is why Escape closes the window in the menu
    // test below.
    EXPECT_EQ(Form18->cancelButton(), Form18->Button5);
}

TEST_F(SummaryWindowTest, TheMenuOpensItOnTheWholePreviousMonth)
{
    // The menu takes the real clock, so the expected period is worked out from today's date rather
    // than fixed: on 15 May it would run from 1 April to 1 May.
    const QDate today = QDate::currentDate();
    const QDate thisMonth(today.year(), today.month(), 1);
    modal->expect(Form18, [&] {
        EXPECT_EQ(Form18->DTPicker1->date(), thisMonth.addMonths(-1));
        EXPECT_EQ(Form18->DTPicker2->date(), thisMonth);
        QTest::keyClick(Form18, Qt::Key_Escape);  // "Выход"
    });
    // The menu item shows the window modally, and it must be the only modal window of the run.
    Form1->MenuItem("N10")->trigger();
    EXPECT_EQ(modal->shown(), QStringList{"Form18"});
}

TEST_F(SummaryWindowTest, TheDefaultPeriodRunsToTheFirstOfTheMonth)
{
    struct Case {
        QDate today, start, end;
    };
    // Start is the first of the month before today's, and end is the first of today's month, so
    // the period is the whole previous month; the first day of a month still gives the month
    // before, and January wraps to December of the year before.
    const Case cases[] = {
        {{2025, 1, 15}, {2024, 12, 1}, {2025, 1, 1}},  // January: December of the year before
        {{2025, 1, 1}, {2024, 12, 1}, {2025, 1, 1}},
        {{2024, 3, 31}, {2024, 2, 1}, {2024, 3, 1}},
        {{2024, 12, 1}, {2024, 11, 1}, {2024, 12, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        inReports(c.today, [&] {
            EXPECT_EQ(Form18->Period().start, c.start);
            EXPECT_EQ(Form18->Period().end, c.end);
        });
    }
}

TEST_F(SummaryWindowTest, TheProductKindStaysAsChosenBetweenOpenings)
{
    // The same Form18 lives between openings, so the kind clicked in one opening is still selected
    // in the next, a month later.
    inReports(QDate(2024, 4, 15), [] { Form18->RadioGroup1->button(2)->click(); });
    inReports(QDate(2024, 5, 15), [] { EXPECT_EQ(Form18->RadioGroup1->itemIndex(), TForm18::Blanks); });
}

TEST_F(SummaryWindowTest, TheWindowTakesNoOtherCommandWhileAReportIsShown)
{
    QStringList seen;
    // Runs while the preview of the detailed product report is open: it records each control's
    // enabled state, then tries to close the window and records whether it is still visible.
    whileShown = [&] {
        for (QWidget* w : {static_cast<QWidget*>(Form18->Button1), static_cast<QWidget*>(Form18->Button5),
                           static_cast<QWidget*>(Form18->Button6), static_cast<QWidget*>(Form18->RadioGroup1),
                           static_cast<QWidget*>(Form18->GroupBox1)})
            seen << w->objectName() + "=" + QString::number(w->isEnabled());
        Form18->Close();  // refused while busy
        seen << QString::number(Form18->isVisible());
    };
    press(Form18->Button3);
    EXPECT_EQ(seen, (QStringList{"Button1=0", "Button5=0", "Button6=0", "RadioGroup1=0", "GroupBox1=0", "1"}));
    // After the preview the controls are enabled again, and the report's table Form21->i_Report is
    // closed.
    EXPECT_TRUE(Form18->Button1->isEnabled());
    EXPECT_TRUE(Form18->RadioGroup1->isEnabled());
    EXPECT_FALSE(Form21->i_Report.active());
}

TEST_F(SummaryWindowTest, ARoleTakesTheReportsAwayForTheRun)
{
    struct Case {
        LoginRole role;
        QStringList disabled;
        int kind;
    };
    // Full access and viewer keep everything; the supervisor keeps only the detailed product
    // report, the kind and period and exit; the finished-products viewer also loses the kind group
    // and has the kind forced to finished products.
    const Case cases[] = {
        {LoginRole::FullAccess, {}, TForm18::AllKinds},
        {LoginRole::Viewer, {}, TForm18::AllKinds},
        {LoginRole::Supervisor, {"Button1", "Button2", "Button4", "Button6"}, TForm18::AllKinds},
        {LoginRole::FinishedProductsViewer,
         {"Button1", "Button2", "Button4", "Button6", "RadioGroup1"},
         TForm18::FinishedProducts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.role));
        // The kind is reset before each role, so the forced choice of the last case is seen to
        // come from ApplyRole itself.
        Form18->RadioGroup1->setItemIndex(TForm18::AllKinds);
        Form18->ApplyRole(c.role);
        const auto check = [&] {
            // Every named direct child is checked, so a control disabled by a role but missing
            // from the case's list also fails.
            for (QWidget* w : Form18->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!w->objectName().isEmpty()) {
                    EXPECT_EQ(w->isEnabled(), !c.disabled.contains(w->objectName())) << w->objectName().toStdString();
                }
            }
            EXPECT_EQ(Form18->RadioGroup1->itemIndex(), c.kind);
        };
        check();
        // What is left still works, and what was taken stays taken.
        const report::PreparedReport pages = press(Form18->Button3, kMarch, kApril, c.kind);
        EXPECT_EQ(pages.pageCount(), 1);
        check();
        // Re-enabling everything lets the next case start from the full window and see only its
        // own role's effect.
        for (QWidget* w : Form18->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            w->setEnabled(true);
    }
}

TEST_F(SummaryWindowTest, TheTitleCarriesThePeriodAsChosen)
{
    // The title shows both dates of the two-day period as chosen; the band's line is 10 + 20 = 30
    // made on the 5th and (10 − 1) × 2.5 + (20 − 2) × 1 = 40,50 paid, so rejects are counted but
    // not paid.
    const report::PreparedReport pages = press(Form18->Button1, {2024, 3, 5}, {2024, 3, 6});
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(pages.pages[0].text("QRLabel1")->text,
              QString::fromUtf8("   Детальный отчет по рабочим за период с 05.03.2024 по 06.03.2024"));
    // Only the 5th: the end day is not in the period.
    EXPECT_EQ(bandsNamed(pages, "QRBand2").first(), "30|40,50");
}

// The preview is captioned with the report and its period, which also name its PDF: never the
// report component's own name.
TEST_F(SummaryWindowTest, ThePreviewCarriesTheReportsCaption)
{
    const struct {
        QPushButton* button;
        const char* caption;
    } cases[] = {
        {Form18->Button4, "Отчет по рабочим за период с 01.03.2024 по 01.04.2024"},
        {Form18->Button2, "Отчет по продукции за период с 01.03.2024 по 01.04.2024"},
        {Form18->Button1, "Детальный отчет по рабочим за период с 01.03.2024 по 01.04.2024"},
        {Form18->Button3, "Детальный отчет по продукции за период с 01.03.2024 по 01.04.2024"},
    };
    for (const auto& c : cases) {
        const report::PreparedReport pages = press(c.button);
        EXPECT_EQ(pages.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(pages.documentTitle(), QString::fromUtf8(c.caption));
    }
}

TEST_F(SummaryWindowTest, EachReportOfAnEmptyPeriodStillPrintsItsTitleAndFooter)
{
    struct Case {
        QPushButton* button;
        QStringList bands;
    };
    // January 2023 holds no record or household entry, so each report prints only its title group,
    // its grand totals at zero (counts as 0, money as 0,00) and the closing band; the product
    // reports also print their column headings in the title group.
    const Case cases[] = {
        {Form18->Button4,
         {"QRGroup1:    Отчет по рабочим за период с 01.01.2023 по 01.02.2023", "QRBand2: 0,00|0,00",
          "QRBand2: Хоз.р.:||0,00", "QRBand2: Ср.сд.:||0,00", "QRBand2: Итого:|0,00|0,00", "QRBand6: 1"}},
        {Form18->Button2,
         {"QRGroup1:    Отчет по продукции за период с 01.01.2023 по 01.02.2023", "QRGroup1: Коробки|Количество",
          "QRBand2: Итого:|0|0", "QRBand6: 1"}},
        {Form18->Button1,
         {"QRGroup1:    Детальный отчет по рабочим за период с 01.01.2023 по 01.02.2023", "QRBand2: 0|0,00",
          "QRBand2: Хоз.р.:||0,00", "QRBand2: Ср.сд.:||0,00", "QRBand2: Итого:|0,00|0,00", "QRBand6: 1"}},
        {Form18->Button3,
         {"QRGroup1:    Детальный отчет по продукции за период с 01.01.2023 по 01.02.2023",
          "QRGroup1: Брак|Коробки|Кол-во|Сумма", "QRBand2: Итого:|0|0|0|0,00", "QRBand6: 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->text().toStdString());
        EXPECT_EQ(bands(press(c.button, {2023, 1, 1}, {2023, 2, 1})), c.bands);
    }
}
