/*
 * Checks the print preview over a report::Preparation, which lays out pages only as they are
 * needed. The window opens with one page laid out. It lays out the rest while it takes events, and
 * all at once when the last page is asked for or the report is saved. Each test builds the
 * 200-page LongReport and a Preparation over it. Actions are triggered directly, and
 * setFileChooser swaps the save dialog for a lambda. Messages shown are counted and read through
 * MessageRecorder. The last test turns captions into PDF file names through pdfFileName.
 */
#include "MessageRecorder.h"
#include "PdfReader.h"
#include "ReportFixture.h"
#include "platform/report/PageView.h"
#include "platform/report/Painting.h"
#include "platform/report/Preparation.h"
#include "platform/report/PreviewWindow.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

// The print preview as the user meets it: the first page at once, the rest while it is open, the
// count when known; its caption, its place on the screen, buttons that say what they do; "Сохранить
// PDF" and printing into a file through the engine's own writer.

namespace {

constexpr int kPages = 200;
const QString kCaption = QString::fromUtf8("Список за период с 01.03.2024 по 01.04.2024");

// A report of 200 pages: five lines of 50 mm a page, the page number at the foot.
class LongReport {
public:
    LongReport() : rows({"fio"})
    {
        report.name = "QuickRep1";
        report.caption = kCaption;
        report.detail().height = 50;
        report.detail().addField("fio", "fio", {0, 1, 80, 6});
        report.pageFooter().height = 5;
        report.pageFooter().addExpression("page", "PAGENUMBER", {200, 0, 70, 5});
        // 1000 rows at five a page fill exactly kPages pages. The last page therefore ends with
        // "Рабочий 1000", and page 2 starts with "Рабочий 6".
        for (int i = 1; i <= kPages * 5; ++i)
            rows.add({QStringLiteral("Рабочий %1").arg(i)});
    }
    report::Report report;
    MemoryRows rows;
};

// Lets the window take events until the condition holds or five seconds pass.
template <class Condition>
bool waitFor(Condition condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The condition is checked once more after the loop, so one met during the last slice of
    // events counts as met rather than as a timeout.
    return condition();
}

class PreviewWindowTest : public ::testing::Test {
protected:
    LongReport data;
    // Members are built in declaration order, so data must stay above preparation: it is handed
    // data.report and data.rows, which would otherwise not yet exist.
    report::Preparation preparation{data.report, data.rows};
    QTemporaryDir dir;
};

}  // namespace

TEST_F(PreviewWindowTest, TheFirstPageShowsBeforeTheOthersAreLaidOut)
{
    report::PreviewWindow window(preparation);
    // Made and shown at once: one page laid out, the count not yet known.
    EXPECT_EQ(preparation.pageCount(), 1);
    EXPECT_FALSE(preparation.finished());
    EXPECT_EQ(window.pageCountText(), QString::fromUtf8("из …"));
    EXPECT_EQ(window.windowTitle(), kCaption);

    // The spy records the index of each page the view paints. Grabbing the viewport forces a paint
    // without the window being shown.
    QSignalSpy painted(window.view(), &report::PageView::pagePainted);
    window.resize(900, 700);
    const QImage shown = window.view()->viewport()->grab().toImage();
    ASSERT_GE(painted.count(), 1);
    EXPECT_EQ(painted.first().first().toInt(), 0);
    EXPECT_EQ(preparation.pageCount(), 1) << "painting the first page waited for the others";
    int ink = 0;
    // A pixel darker than grey 100 counts as ink.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ink += qGray(shown.pixel(x, y)) < 100;
    EXPECT_GT(ink, 20) << "the first page's texts are not on the screen";

    // The rest follow while the window is open; then the count shows.
    window.show();
    ASSERT_TRUE(waitFor([&] { return preparation.finished(); }));
    EXPECT_EQ(preparation.pageCount(), kPages);
    EXPECT_EQ(window.pageCountText(), QString::fromUtf8("из 200"));
    EXPECT_EQ(window.PageBox->maximum(), kPages);
    window.NextAction->trigger();
    // shownPage counts from 1 while the view's currentPage counts from 0, so the last page is 200
    // in one and 199 in the other.
    EXPECT_EQ(window.shownPage(), 2);
    window.LastAction->trigger();
    EXPECT_EQ(window.shownPage(), kPages);
    EXPECT_EQ(window.view()->currentPage(), kPages - 1);
}

TEST_F(PreviewWindowTest, ThePageWantedIsLaidOutAtOnce)
{
    report::PreviewWindow window(preparation);
    window.resize(900, 700);
    // The maximum is raised by hand because the count is not known yet. Asking for the last page
    // then lays out all the others without any events being processed.
    window.PageBox->setMaximum(kPages);
    window.LastAction->trigger();
    EXPECT_TRUE(preparation.finished());
    EXPECT_EQ(window.shownPage(), kPages);
    EXPECT_EQ(window.pageCountText(), QString::fromUtf8("из 200"));
}

TEST_F(PreviewWindowTest, ItOpensMaximisedOverTheScreenItIsOn)
{
    report::PreviewWindow window(preparation);
    window.showMaximizedOnScreen();
    window.show();
    QScreen* screen = window.screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    // Where no window manager maximises it, it covers the screen's working area all the same.
    EXPECT_EQ(window.frameGeometry().intersected(screen->availableGeometry()), screen->availableGeometry())
        << "a window of " << window.width() << " × " << window.height();
}

TEST_F(PreviewWindowTest, ItsButtonsSayWhatTheyDoInRussian)
{
    report::PreviewWindow window(preparation);
    struct Expected {
        QAction* action;
        const char* text;
        QKeySequence key;
    } const expected[] = {
        {window.PrintAction, "Печать", QKeySequence::Print},
        {window.SaveAction, "Сохранить PDF", QKeySequence::Save},
        {window.FitWidthAction, "По ширине", QKeySequence(Qt::CTRL | Qt::Key_2)},
        {window.FitPageAction, "Страница целиком", QKeySequence(Qt::CTRL | Qt::Key_1)},
        {window.ZoomInAction, "Крупнее", QKeySequence::ZoomIn},
        {window.ZoomOutAction, "Мельче", QKeySequence::ZoomOut},
        {window.FirstAction, "Первая", QKeySequence(Qt::CTRL | Qt::Key_Home)},
        {window.PreviousAction, "Назад", QKeySequence(Qt::Key_PageUp)},
        {window.NextAction, "Вперёд", QKeySequence(Qt::Key_PageDown)},
        {window.LastAction, "Последняя", QKeySequence(Qt::CTRL | Qt::Key_End)},
        {window.CloseAction, "Закрыть", QKeySequence(Qt::Key_Escape)},
    };
    // A tip passes when it starts with a Cyrillic letter.
    static const QRegularExpression russian(QStringLiteral("^[А-Яа-яЁё]"));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.text);
        ASSERT_NE(e.action, nullptr);
        EXPECT_EQ(e.action->text(), QString::fromUtf8(e.text));
        EXPECT_TRUE(window.ToolBar->actions().contains(e.action));
        EXPECT_EQ(e.action->shortcut(), e.key);
        // The tip says it in words and names the key.
        EXPECT_TRUE(russian.match(e.action->toolTip()).hasMatch()) << e.action->toolTip().toStdString();
        EXPECT_TRUE(e.action->toolTip().contains(e.key.toString(QKeySequence::NativeText)))
            << e.action->toolTip().toStdString();
    }
    EXPECT_EQ(window.ToolBar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
}

TEST_F(PreviewWindowTest, CtrlSSavesTheWholeReportThroughTheEnginesWriter)
{
    MessageRecorder messages;
    report::PreviewWindow window(preparation);
    QStringList offered;
    // The chooser returns a name without ".pdf", and the window adds it, so the file is read back
    // at path + ".pdf".
    const QString path = dir.filePath("список");  // the extension is added
    window.setFileChooser([&](const QString& o) {
        offered << o;
        return path;
    });
    window.show();
    window.activateWindow();
    // Ctrl+S is sent only once the window is active, so its shortcut can reach the save action.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);

    ASSERT_EQ(offered.size(), 1);
    // Offered: the documents folder (else home) and the caption as the file's name.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    // For example, "<Documents>/Список за период с 01.03.2024 по 01.04.2024.pdf", or the same name
    // in the home folder when there is no documents folder.
    EXPECT_EQ(offered[0], QDir(folder).filePath(kCaption + ".pdf"));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" ").toStdString();

    // Every page, though only the first was laid out when the window opened.
    const PdfContents pdf = readPdf(path + ".pdf");
    ASSERT_TRUE(pdf.loaded);
    ASSERT_EQ(pdf.pageCount(), kPages);
    EXPECT_TRUE(pdf.pageTexts[kPages - 1].contains(spaceless("Рабочий 1000"))) << pdf.pageTexts.last().toStdString();
    QFile file(path + ".pdf");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Producer")) << "written by Qt's PDF engine";

    // The next save offers the folder saved into.
    window.SaveAction->trigger();
    ASSERT_EQ(offered.size(), 2);
    // The second offer sits in the folder of the file just saved.
    EXPECT_EQ(QFileInfo(offered[1]).absolutePath(), QFileInfo(path).absolutePath());
}

TEST_F(PreviewWindowTest, AFileThatCannotBeWrittenIsSaidAndNothingChosenIsNothingSaved)
{
    MessageRecorder messages;
    report::PreviewWindow window(preparation);
    // An empty name from the chooser means nothing is saved. No message is shown, and no further
    // pages are laid out.
    window.setFileChooser([](const QString&) { return QString(); });
    window.SaveAction->trigger();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_FALSE(preparation.finished()) << "laid out for nothing";

    // The folder doesn't exist. Exactly one message follows, naming the file and captioned
    // "Ошибка".
    window.setFileChooser([&](const QString&) { return dir.filePath("нет такой папки/список.pdf"); });
    window.SaveAction->trigger();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains(QString::fromUtf8("список.pdf"))) << messages.last().text.toStdString();
    EXPECT_EQ(messages.last().caption, QString::fromUtf8("Ошибка"));
}

TEST_F(PreviewWindowTest, PrintingIntoAFileTakesTheSameWriterAndTheOfferedName)
{
    report::PreviewWindow window(preparation);
    QPrinter printer(QPrinter::HighResolution);
    // Setting up for the dialog gives the printer the caption as document name and the same path
    // that saving offers.
    window.setUpForDialog(printer);
    EXPECT_EQ(printer.docName(), kCaption);
    EXPECT_EQ(printer.outputFileName(), window.offeredPath());
    // The print dialog offers that file for "Печать в файл (PDF)".
    {
        QPrintDialog dialog(&printer, &window);
        dialog.show();
        // The dialog's file field is found by its object name "filename".
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), window.offeredPath());
        dialog.reject();
    }

    // The dialog's choice of a file and pages 2 to 3.
    const QString path = dir.filePath("из диалога.pdf");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPrintRange(QPrinter::PageRange);
    // Pages 2 to 3 give a two-page file whose first page is the report's second, starting with
    // "Рабочий 6".
    printer.setFromTo(2, 3);
    // finish() lays out every page before printing, since only the first was laid out when the
    // window was made.
    report::print(preparation.finish(), printer);
    const PdfContents pdf = readPdf(path);
    ASSERT_TRUE(pdf.loaded);
    ASSERT_EQ(pdf.pageCount(), 2);
    EXPECT_TRUE(pdf.pageTexts[0].contains(spaceless("Рабочий 6"))) << pdf.pageTexts[0].toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Producer")) << "written by Qt's PDF engine";
}

TEST(PdfFileName, IsTheTitleAsAFileSystemTakesIt)
{
    const std::pair<const char*, const char*> cases[] = {
        {"   Отчет по рабочим за период с 01.03.2024 по 01.04.2024",
         "Отчет по рабочим за период с 01.03.2024 по 01.04.2024.pdf"},
        {"Табель по времени за март 2024 г.", "Табель по времени за март 2024 г.pdf"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a b c d e f g h i j.pdf"},
        {"Таб\tи\nперевод  строки", "Таб и перевод строки.pdf"},
        {"", "Отчет.pdf"},
        {"///", "Отчет.pdf"},
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ(report::pdfFileName(QString::fromUtf8(title)), QString::fromUtf8(name)) << title;
}
