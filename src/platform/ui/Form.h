#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QPushButton>

namespace ui {

enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

// The base of every window: created once at start-up, hidden and shown, never destroyed before
// exit. Shown modally through the modal runner; activated when first shown and again when a
// form it showed modally returns.
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    int Tag = 0;

    void setCaption(const QString& text) { setWindowTitle(text); }
    QString caption() const { return windowTitle(); }

    int ShowModal();
    // Closes the window: a modal one returns from ShowModal with its modal result.
    void Close();
    void setModalResult(int result);
    int modalResult() const { return m_modalResult; }
    bool isShowing() const { return m_showing; }

    // Esc presses the cancel button; Enter the default button, or the button that has the focus.
    void setCancelButton(QPushButton* button) { m_cancelButton = button; }
    void setDefaultButton(QPushButton* button);
    QPushButton* cancelButton() const { return m_cancelButton; }

    // The window's activation handler, run through the error guard.
    virtual void FormActivate() {}
    void activate();

    // Called by the modal runner around a showing.
    void beginShowing();
    void endShowing();

    // While it lives the window takes no command: its controls are disabled (its grids keep
    // their look but take no input) and it does not close (Esc, the close button, Close()). For
    // work that lets other events run meanwhile, an export that repaints its progress.
    class Busy {
    public:
        explicit Busy(Form& form);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        Form& m_form;
        QList<QPointer<QWidget>> m_disabled;
        QPointer<QObject> m_blocker;
    };
    bool isBusy() const { return m_busy > 0; }

signals:
    // The window may have become free for work it does by itself (WhenFree.h): it was activated,
    // or it is no longer busy.
    void freed();

protected:
    // Icon "Icon_1", a single fixed border, only the close button in the caption.
    void useFixedDialogStyle();
    // Client area of a window with a fixed border.
    void setClientSize(int width, int height);

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    void reject() override { done(mrCancel); }
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QPushButton> m_cancelButton;
    int m_modalResult = mrNone;
    bool m_showing = false;
    bool m_centred = false;
    int m_busy = 0;
};

// The program's icon, drawn once.
QIcon programIcon();

}  // namespace ui
