/*
 * Form is the base dialog of the program's windows. ShowModal hands the form to ModalRunner, which
 * brackets the showing with beginShowing and endShowing. Every close funnels through done, which
 * records the modal result and clears the showing flag. A Busy guard raises a nesting count that
 * makes done drop closes, disables the form's direct child controls and filters input off its item
 * views; the last guard to end restores them and emits freed. Esc and Enter are mapped to the
 * cancel, focused or default button, and the first show centres the window.
 */
#include "Form.h"

#include "Guard.h"
#include "ModalRunner.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace ui {

Form::Form(QWidget* parent) : QDialog(parent)
{
    setWindowIcon(programIcon());
}

Form::~Form()
{
    // Removes the form from the runner's stack, so the stack never keeps a pointer to a destroyed
    // form.
    ModalRunner::forget(*this);
}

int Form::ShowModal()
{
    return ModalRunner::showModal(*this);
}

void Form::Close()
{
    setModalResult(mrCancel);
}

void Form::setModalResult(int result)
{
    // Stored before done, so while the form is busy the result is still recorded even though the
    // window stays open.
    m_modalResult = result;
    done(result);
}

void Form::done(int result)
{
    // While a Busy guard lives, every close is dropped, including reject from Esc or the close
    // button, so exec keeps running.
    if (m_busy > 0)
        return;
    m_modalResult = result;
    // Cleared here so that a close made during activation makes the runner skip exec.
    m_showing = false;
    QDialog::done(result);
}

namespace {

// Swallows what a user does to a grid while its window is busy.
class InputBlocker : public QObject {
public:
    using QObject::QObject;

protected:
    // Consumes mouse, wheel, key, shortcut and context-menu events; paint, resize and all other
    // events pass, so the grid keeps repainting.
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }
};

}  // namespace

Form::Busy::Busy(Form& form) : m_form(form)
{
    // Only the outermost guard changes controls; nested guards just raise the count, and their own
    // lists stay empty.
    if (m_form.m_busy++ > 0)
        return;
    for (QWidget* child : m_form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Controls that are already disabled are not recorded, so they stay disabled after the
        // guard ends.
        if (child->isWindow() || !child->isEnabled())
            continue;
        if (qobject_cast<QAbstractItemView*>(child)) {
            // A grid keeps its look and takes no input: disabled, a long grid would be painted
            // anew twice for every export.
            if (!m_blocker)
                m_blocker = new InputBlocker(&m_form);
            child->installEventFilter(m_blocker);
            // Descendants are filtered too, since the viewport and scroll bars receive the mouse
            // and wheel events themselves.
            for (QWidget* part : child->findChildren<QWidget*>())
                part->installEventFilter(m_blocker);
            continue;
        }
        child->setEnabled(false);
        m_disabled << child;
    }
}

Form::Busy::~Busy()
{
    // Only the last guard to end restores; controls deleted meanwhile have null pointers and are
    // skipped.
    if (--m_form.m_busy > 0)
        return;
    delete m_blocker;  // no longer filters anything
    for (const QPointer<QWidget>& child : m_disabled)
        if (child)
            child->setEnabled(true);
    emit m_form.freed();
}

void Form::setDefaultButton(QPushButton* button)
{
    // Covers nested buttons as well. Auto-default is cleared so that moving the focus onto a
    // button never makes it the default. A null argument leaves no button default.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setDefault(b == button);
        b->setAutoDefault(false);
    }
}

void Form::activate()
{
    // The guard catches an error from FormActivate, so freed is emitted either way.
    guarded([this] { FormActivate(); });
    emit freed();
}

void Form::beginShowing()
{
    // Reset so that a form closed without an explicit result returns mrNone rather than the result
    // of its last showing.
    m_modalResult = mrNone;
    m_showing = true;
}

void Form::endShowing()
{
    m_showing = false;
    hide();
}

void Form::useFixedDialogStyle()
{
    setWindowIcon(programIcon());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
}

void Form::setClientSize(int width, int height)
{
    setFixedSize(width, height);
}

void Form::keyPressEvent(QKeyEvent* event)
{
    // Handled here and not passed on, so QDialog's own Esc handling does not close the window a
    // second time.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_cancelButton && m_cancelButton->isEnabled())
            m_cancelButton->click();
        else
            Close();
        return;
    }
    // Enter on a focused button presses that button, not the default one; elsewhere it
    // presses the default button.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad modifier is masked out, so the keypad Enter counts as a plain Enter.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        if (focused && focused->window() == this && focused->isEnabled() && focused->isVisible()) {
            focused->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void Form::closeEvent(QCloseEvent* event)
{
    // A disabled window is busy (an export runs its rows): it stays until the work is done.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void Form::showEvent(QShowEvent* event)
{
    if (!m_centred) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // Only the first show is centred; later shows keep the last position. Example: an
            // available area of 1920x1040 at 0,0 has its centre at (959,519), and a 400x300 form
            // has its rect centre at (199,149), so the form moves to (760,370).
            move(area.center() - rect().center());
        }
        m_centred = true;
    }
    QDialog::showEvent(event);
}

QIcon programIcon()
{
    // Built on the first call and reused afterwards: a 32x32 rounded square with three white
    // horizontal lines and one vertical line.
    static const QIcon icon = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0, 96, 160));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(1, 1, 30, 30, 5, 5);
        p.setPen(QPen(Qt::white, 2));
        for (int y = 9; y <= 23; y += 7)
            p.drawLine(7, y, 25, y);
        p.drawLine(13, 6, 13, 26);
        return QIcon(pixmap);
    }();
    return icon;
}

}  // namespace ui
