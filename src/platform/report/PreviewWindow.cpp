/*
 * Shows the report's pages in a modal window while the rest are still being laid out, and prints
 * them or saves them as PDF. The constructor lays out the first page. A queued reaction to the
 * view's paint then starts a zero-interval timer that lays out pages in 15 ms slices until the
 * preparation finishes. Page turning, the last-page button, printing and saving lay out what they
 * need at once before acting, and each change in the page count goes through the view's pagesAdded
 * and the count display. The folder of the last PDF written is kept while the program runs and
 * offered again.
 */
#include "PreviewWindow.h"

#include "PageView.h"
#include "Painting.h"
#include "Preparation.h"
#include "ReportError.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {

namespace {

// The folder the last PDF was saved into, offered again for the next one while the program runs.
QString g_lastFolder;

// Each candidate is used only if it is an existing folder, since the remembered one may have gone;
// the home folder is the last resort.
QString defaultFolder()
{
    if (!g_lastFolder.isEmpty() && QFileInfo(g_lastFolder).isDir())
        return g_lastFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

// How long the preview lays out pages before it takes events again.
constexpr int kPreparingSliceMs = 15;

}  // namespace

// Walks the trimmed title once: refused characters and spaces only mark that a blank is due, and
// one blank is written just before the next kept character, so runs collapse and none trails; e.g.
// "A / B" gives "A B.pdf", and ":::" gives the default name.
QString pdfFileName(const QString& title)
{
    QString name;
    bool blank = false;
    for (const QChar c : title.trimmed()) {
        const bool refused = c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c);
        if (refused || c.isSpace()) {
            // A blank is due only after something is kept, so the name never starts with one.
            blank = !name.isEmpty();
            continue;
        }
        if (blank)
            name += QLatin1Char(' ');
        blank = false;
        name += c;
    }
    // A name a file system takes whole: at most 200 characters before the extension, no dot at
    // its end ("… 2024 г." gives "… 2024 г.pdf").
    name = name.left(200).trimmed();
    // Dots go one at a time after the cut and trim, so "a.." gives "a.pdf"; a title made only of
    // dots ends up empty and gets the default name.
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return (name.isEmpty() ? QStringLiteral("Отчет") : name) + QStringLiteral(".pdf");
}

PreviewWindow::PreviewWindow(Preparation& preparation, QWidget* parent) : QDialog(parent), m_preparation(preparation)
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(preparation.sofar().documentTitle());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);

    // The first page before the window shows; the rest while it is open.
    m_preparation.prepareUntil(1);
    // Made only after the first page is laid out above, so the view has a page to show from the
    // start.
    m_view = new PageView(preparation, this);
    // The report's preferred zoom picks the fit; any value but PageWidth gives the whole page.
    m_view->setFit(preparation.sofar().previewZoom == PreviewZoom::PageWidth ? PageView::Fit::Width
                                                                             : PageView::Fit::WholePage);
    buildToolBar();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(ToolBar);
    column->addWidget(m_view, 1);

    // The default chooser is the save dialog; setFileChooser replaces it, and an empty answer
    // cancels the save.
    m_chooseFile = [this](const QString& offered) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить PDF"), offered,
                                            QStringLiteral("Документ PDF (*.pdf)"));
    };
    // The blocker keeps the box's valueChanged from calling goTo again when the view itself has
    // moved to another page.
    connect(m_view, &PageView::currentPageChanged, this, [this](int index) {
        const QSignalBlocker quiet(PageBox);
        PageBox->setValue(index + 1);
    });
    m_preparing = new QTimer(this);
    // A zero interval fires once the event loop has handled its pending events, so slices of
    // layout take turns with painting and input.
    m_preparing->setInterval(0);
    connect(m_preparing, &QTimer::timeout, this, &PreviewWindow::prepareMore);
    // The others once the first is on the screen, so that nothing stands before it.
    connect(
        m_view, &PageView::pagePainted, this,
        [this] {
            // Queued, so the timer starts only after the paint has returned; the checks keep later
            // paints from restarting a timer that already runs or has nothing left to do.
            if (!m_preparation.finished() && !m_preparing->isActive())
                m_preparing->start();
        },
        Qt::QueuedConnection);
    showCounts();
}

PreviewWindow::~PreviewWindow() = default;

// Puts the action on the toolbar and on the dialog; the qualified QDialog::addAction is needed
// because this method hides the base one. The tooltip ends with the shortcut as the platform
// writes it, and the shortcut works anywhere in the window.
QAction* PreviewWindow::addAction(const char* name, const QString& text, const QString& tip, const QKeySequence& key,
                                  const std::function<void()>& run)
{
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(key.isEmpty() ? tip : tip + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + ')');
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    // run is copied into the slot because the reference passed in does not outlive this call.
    connect(action, &QAction::triggered, this, [run] { run(); });
    ToolBar->addAction(action);
    QDialog::addAction(action);
    return action;
}

void PreviewWindow::buildToolBar()
{
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar->setMovable(false);

    PrintAction = addAction("PrintAction", QStringLiteral("Печать"), QStringLiteral("Напечатать на принтере"),
                            QKeySequence::Print, [this] { printReport(); });
    SaveAction = addAction("SaveAction", QStringLiteral("Сохранить PDF"), QStringLiteral("Сохранить в файл PDF"),
                           QKeySequence::Save, [this] { savePdf(); });
    ToolBar->addSeparator();
    FitWidthAction =
        addAction("FitWidthAction", QStringLiteral("По ширине"), QStringLiteral("Страница во всю ширину окна"),
                  QKeySequence(Qt::CTRL | Qt::Key_2), [this] { m_view->setFit(PageView::Fit::Width); });
    FitPageAction =
        addAction("FitPageAction", QStringLiteral("Страница целиком"), QStringLiteral("Страница целиком в окне"),
                  QKeySequence(Qt::CTRL | Qt::Key_1), [this] { m_view->setFit(PageView::Fit::WholePage); });
    ZoomInAction =
        addAction("ZoomInAction", QStringLiteral("Крупнее"), QStringLiteral("Увеличить"), QKeySequence::ZoomIn, [this] {
            // Zooming turns fitting off and multiplies the scale by 1.25, e.g. 1.0 → 1.25 →
            // 1.5625; zooming out divides by the same factor.
            m_view->setFit(PageView::Fit::None);
            m_view->setScale(m_view->scale() * 1.25);
        });
    ZoomOutAction = addAction("ZoomOutAction", QStringLiteral("Мельче"), QStringLiteral("Уменьшить"),
                              QKeySequence::ZoomOut, [this] {
                                  m_view->setFit(PageView::Fit::None);
                                  m_view->setScale(m_view->scale() / 1.25);
                              });
    ToolBar->addSeparator();
    FirstAction = addAction("FirstAction", QStringLiteral("Первая"), QStringLiteral("Первая страница"),
                            QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { goTo(0); });
    PreviousAction = addAction("PreviousAction", QStringLiteral("Назад"), QStringLiteral("Предыдущая страница"),
                               QKeySequence(Qt::Key_PageUp), [this] { goTo(m_view->currentPage() - 1); });
    PageBox = new QSpinBox(this);
    PageBox->setObjectName(QStringLiteral("PageBox"));
    PageBox->setToolTip(QStringLiteral("Номер страницы: введите и нажмите Enter"));
    PageBox->setMinimum(1);
    // With keyboard tracking off, a typed number turns the page only on Enter or loss of focus,
    // not at each digit.
    PageBox->setKeyboardTracking(false);
    connect(PageBox, &QSpinBox::valueChanged, this, [this](int number) { goTo(number - 1); });
    ToolBar->addWidget(PageBox);
    PageCount = new QLabel(this);
    PageCount->setObjectName(QStringLiteral("PageCount"));
    PageCount->setContentsMargins(4, 0, 4, 0);
    ToolBar->addWidget(PageCount);
    NextAction = addAction("NextAction", QStringLiteral("Вперёд"), QStringLiteral("Следующая страница"),
                           QKeySequence(Qt::Key_PageDown), [this] { goTo(m_view->currentPage() + 1); });
    LastAction = addAction("LastAction", QStringLiteral("Последняя"), QStringLiteral("Последняя страница"),
                           QKeySequence(Qt::CTRL | Qt::Key_End), [this] {
                               // The last page is known only once all are laid out, so the rest
                               // are prepared first, under the hourglass.
                               finishPreparation();
                               goTo(m_preparation.pageCount() - 1);
                           });
    ToolBar->addSeparator();
    CloseAction = addAction("CloseAction", QStringLiteral("Закрыть"), QStringLiteral("Закрыть просмотр"),
                            QKeySequence(Qt::Key_Escape), [this] { reject(); });
}

void PreviewWindow::showMaximizedOnScreen()
{
    // The screen of the window that opens the preview, else the one under the mouse.
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::screenAt(QCursor::pos());
    // Both lookups may find no screen; the primary screen is the fallback, and without even that
    // the window is only maximised.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        setScreen(screen);
        // The geometry is set to the available area first, so the window covers it even where the
        // maximised state is not acted on.
        setGeometry(screen->availableGeometry());
    }
    setWindowState(windowState() | Qt::WindowMaximized);
}

void PreviewWindow::prepareMore()
{
    // Each slice lays out for about 15 ms; the view and the count are refreshed after every slice,
    // and the timer stops after the slice that reports nothing left.
    const bool more = m_preparation.prepareFor(kPreparingSliceMs);
    m_view->pagesAdded();
    showCounts();
    if (!more)
        m_preparing->stop();
}

void PreviewWindow::finishPreparation()
{
    if (m_preparation.finished())
        return;
    {
        // The hourglass covers only the layout, so the cursor comes back before the view
        // refreshes.
        ui::HourGlass wait;
        m_preparation.finish();
    }
    // The background slices have nothing left to do once the layout is finished.
    m_preparing->stop();
    m_view->pagesAdded();
    showCounts();
}

void PreviewWindow::showCounts()
{
    const int pages = m_preparation.pageCount();
    // The maximum never drops below the box's minimum of 1, even with no pages yet; the label
    // shows the total, e.g. "из 12", only once it is final.
    PageBox->setMaximum(std::max(1, pages));
    PageCount->setText(m_preparation.finished() ? QStringLiteral("из %1").arg(pages) : QStringLiteral("из …"));
}

int PreviewWindow::shownPage() const
{
    return PageBox->value();
}

QString PreviewWindow::pageCountText() const
{
    return PageCount->text();
}

void PreviewWindow::goTo(int index)
{
    // A page beyond those laid out is made on demand: with 3 pages ready and index 5 asked for,
    // layout runs until 6 pages exist or the report ends; if it ends with 4, the clamp below shows
    // index 3.
    if (index >= m_preparation.pageCount() && !m_preparation.finished()) {
        m_preparation.prepareUntil(index + 1);
        m_view->pagesAdded();
        showCounts();
    }
    // max(0, …) keeps the clamp's upper bound from falling below its lower one when there are no
    // pages.
    index = std::clamp(index, 0, std::max(0, m_preparation.pageCount() - 1));
    m_view->showPage(index);
    // Blocked so that setting the box does not emit valueChanged and call goTo once more.
    const QSignalBlocker quiet(PageBox);
    PageBox->setValue(index + 1);
}

QString PreviewWindow::offeredPath() const
{
    return QDir(defaultFolder()).filePath(pdfFileName(m_preparation.sofar().documentTitle()));
}

// Only ReportError is caught and shown; any other exception passes on. The hourglass lives inside
// the try, so it is gone before the message appears.
bool PreviewWindow::output(const std::function<void()>& work)
{
    try {
        ui::HourGlass wait;
        work();
        return true;
    } catch (const ReportError& e) {
        ui::showError(e.text());
        return false;
    }
}

void PreviewWindow::savePdf()
{
    // No chooser, or a cancelled dialog, means nothing is written.
    QString path = m_chooseFile ? m_chooseFile(offeredPath()) : QString();
    if (path.isEmpty())
        return;
    // A name typed without an extension gets .pdf; one with any other extension is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    // writePdf takes sofar(), so the layout is completed first; otherwise the file would hold only
    // the pages made so far.
    finishPreparation();
    // The folder is remembered only when writing succeeded.
    if (output([&] { writePdf(m_preparation.sofar(), path); }))
        g_lastFolder = QFileInfo(path).absolutePath();
}

void PreviewWindow::setUpForDialog(QPrinter& printer) const
{
    setUpPrinter(m_preparation.sofar(), printer);
    printer.setDocName(m_preparation.sofar().documentTitle());
    // The file "Печать в файл" offers; a printer of the system stays the one chosen first.
    printer.setOutputFileName(offeredPath());
    // Setting a file name switches a QPrinter to PDF output; when the system has printers, the
    // native format is put back so the dialog opens on one of them.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        printer.setOutputFormat(QPrinter::NativeFormat);
}

void PreviewWindow::printReport()
{
    // All pages are laid out before the dialog, so its page range can run from 1 to the true
    // count.
    finishPreparation();
    QPrinter printer(QPrinter::HighResolution);
    setUpForDialog(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, m_preparation.pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The folder is kept only when printing succeeded and the dialog's output was a PDF file.
    if (output([&] { print(m_preparation.sofar(), printer); }) && printer.outputFormat() == QPrinter::PdfFormat)
        g_lastFolder = QFileInfo(printer.outputFileName()).absolutePath();
}

}  // namespace report
