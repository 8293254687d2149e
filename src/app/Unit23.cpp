#include "Unit23.h"

#include "Unit6.h"
#include "journal/Unit1.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalRunner.h"

#include <QHBoxLayout>
#include <QWidget>

TForm23* Form23 = nullptr;

namespace {

void disable(std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls)
        control->setEnabled(false);
}

void disable(std::initializer_list<QAction*> items)
{
    for (QAction* item : items)
        item->setEnabled(false);
}

}  // namespace

TForm23::TForm23()
{
    setObjectName(QStringLiteral("Form23"));
    setCaption(QStringLiteral("Авторизация"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    BuildLayout();
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TForm23::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TForm23::Button2Click);
    ui::connectGuarded(Timer1, &QTimer::timeout, this, &TForm23::Timer1Timer);
}

void TForm23::BuildLayout()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);  // shown as "*"
    row->addWidget(Edit1, 1);
    Button1 = new QPushButton(QStringLiteral("Вход"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Отмена"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    row->addWidget(Button1);
    row->addWidget(Button2);
    setDefaultButton(Button1);
    setCancelButton(Button2);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);

    setClientSize(330, 44);
    setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

void TForm23::FormActivate()
{
    Form1->CheckVersion();
    setCaption(QStringLiteral("Авторизация (build: %1.%2)").arg(Form1->BuildDate).arg(Form1->BuildTime));
}

void TForm23::Button1Click()
{
    Form1->CurShift = 1;
    Form1->LoginWord = Edit1->text().trimmed();
    const LoginRole role = RoleOfWord(Form1->LoginWord);
    // Only the full access keeps the time sheets.
    Form1->N11->setEnabled(role == LoginRole::FullAccess);
    SetShiftExclusionMarks();
    switch (role) {
    case LoginRole::Viewer:
        disable({Form1->Button1, Form1->Button2, Form1->Button3, Form1->RadioButton1, Form1->RadioButton2,
                 Form1->RadioButton3, Form1->RadioButton4, Form1->CBox1, Form1->Button8, Form1->DBGrid2, Form1->DateT});
        disable({Form1->N2, Form1->N11});
        break;
    case LoginRole::Supervisor:
        disable({Form1->Button2, Form1->Button3});
        disable({Form1->N2, Form1->N11});
        break;
    case LoginRole::FinishedProductsViewer:
        disable({Form1->Button1, Form1->Button2, Form1->Button3});
        disable({Form1->N2, Form1->N11});
        break;
    case LoginRole::FullAccess:
        break;
    case LoginRole::None:
        // The window stays with the word as typed, for another try.
        ui::showError(QStringLiteral("Введены неверные данные."));
        return;
    }
    ApplyRoleToReportsWindow(role);
    ShowJournal();
}

void TForm23::ShowJournal()
{
    hide();
    Form1->ShowModal();
    CloseLogin();
}

void TForm23::Button2Click()
{
    CloseLogin();
}

void TForm23::reject()
{
    // Closing the window by its caption button ends the program as "Отмена" does.
    CloseLogin();
}

void TForm23::CloseLogin()
{
    ui::ModalRunner::closeMain(*this);
    ui::terminateApplication();
}

void TForm23::Timer1Timer()
{
    ui::terminateApplication();
}

void SetShiftExclusionMarks()
{
    for (int shift = 1; shift <= 4; ++shift)
        DataModule6->ShiftQuery(shift).param(QStringLiteral("ok")).setText(QStringLiteral("ta"));
}

void ApplyRoleToReportsWindow(LoginRole role)
{
    // The summary reports window is not part of the program yet. Once it is: the supervisor and
    // the finished-products viewer lose its Button1, Button2, Button4 and Button6; the
    // finished-products viewer also gets RadioGroup1 set to its item 1 ("Готовая продукция")
    // and disabled.
    Q_UNUSED(role);
}
