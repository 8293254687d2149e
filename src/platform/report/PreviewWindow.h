#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QAction;
class QLabel;
class QPrinter;
class QSpinBox;
class QTimer;
class QToolBar;

namespace report {

class PageView;
class Preparation;

// The print preview: the report's pages as they are laid out, the first at once and the others
// while the user looks at it (the page count shows when it is known), with buttons that say what
// they do: print, save as PDF (through the engine's own writer), fit, zoom, turn the pages, close.
// Titled with the report's caption.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit PreviewWindow(Preparation& preparation, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // Opens maximised over the whole working area of the screen the window is on, whether or not
    // a window manager maximises it.
    void showMaximizedOnScreen();

    // Where "Сохранить PDF" asks for the file: the file dialog in the program; tests and the bench
    // give their own. Gets the offered path, returns the chosen one (empty: nothing saved).
    using FileChooser = std::function<QString(const QString& offered)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // The path offered: the folder last saved into (else the documents folder, else home) and a
    // name made of the report's caption.
    QString offeredPath() const;

    // "Сохранить PDF": the whole report written as PDF into the chosen file.
    void savePdf();
    // "Печать": the print dialog, then the printer; a file chosen there is written as "Сохранить
    // PDF" writes it.
    void printReport();
    // The printer as the print dialog gets it: the report's paper, its name, the file offered.
    void setUpForDialog(QPrinter& printer) const;

    // The page number box and its count ("из 12", "из …" while pages are still being laid out).
    int shownPage() const;
    QString pageCountText() const;

    PageView* view() const { return m_view; }

    QToolBar* ToolBar = nullptr;
    QAction* PrintAction = nullptr;
    QAction* SaveAction = nullptr;
    QAction* FitWidthAction = nullptr;
    QAction* FitPageAction = nullptr;
    QAction* ZoomInAction = nullptr;
    QAction* ZoomOutAction = nullptr;
    QAction* FirstAction = nullptr;
    QAction* PreviousAction = nullptr;
    QAction* NextAction = nullptr;
    QAction* LastAction = nullptr;
    QAction* CloseAction = nullptr;
    QSpinBox* PageBox = nullptr;
    QLabel* PageCount = nullptr;

private:
    QAction* addAction(const char* name, const QString& text, const QString& tip, const QKeySequence& key,
                       const std::function<void()>& run);
    void buildToolBar();
    // Lays out pages for a moment, then lets the window take events; again until all are made.
    void prepareMore();
    void finishPreparation();
    void showCounts();
    void goTo(int index);
    // Writes or prints under the hourglass; a file or printer that refuses is said. False then.
    bool output(const std::function<void()>& work);

    Preparation& m_preparation;
    PageView* m_view = nullptr;
    QTimer* m_preparing = nullptr;
    FileChooser m_chooseFile;
};

// A file name made of a document's title: characters no file name takes (/ \ : * ? " < > |,
// controls) become blanks, blanks run together, a dot at the end goes, ".pdf" is added; "Отчет"
// for an empty title.
QString pdfFileName(const QString& title);

}  // namespace report
