#include "Unit23.h"

#include "base/LoginRole.h"
#include "base/Unit6.h"
#include "journal/Unit1.h"
#include "platform/ui/Application.h"
#include "reports/Unit18.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalRunner.h"

#include <QHBoxLayout>
#include <QWidget>

TForm23* Form23 = nullptr;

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
    const QString word = Edit1->text().trimmed();
    const LoginRole role = RoleOfWord(word);
    // The journal takes the word and the role before a wrong word is said, as it did for the
    // tries before; the next try sets them again.
    Form1->ApplyLogin(word, role);
    Form18->ApplyRole(role);
    if (role == LoginRole::None) {
        // The window stays with the word as typed, for another try.
        ui::showError(QStringLiteral("Введены неверные данные."));
        return;
    }
    // What the user changes from here on is written down under his role.
    DataModule6->NameSession(role);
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
