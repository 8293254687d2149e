#pragma once

#include "base/LoginRole.h"
#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// The login window: the program's main window. The word typed fixes the role of the run and the
// controls of the journal it leaves available; the journal is shown modally from here and the
// program ends when this window closes.
class TForm23 : public ui::Form {
    Q_OBJECT
public:
    TForm23();

    void FormActivate() override;

    void Button1Click();
    void Button2Click();
    void Timer1Timer();

    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;  // "Вход", the default button
    QPushButton* Button2 = nullptr;  // "Отмена", the cancel button
    QTimer* Timer1 = nullptr;        // ends the program after a refused version

protected:
    void reject() override;

private:
    void BuildLayout();
    // Hides the login, shows the journal modally and, once it has closed, closes the login.
    void ShowJournal();
    void CloseLogin();
};

extern TForm23* Form23;
