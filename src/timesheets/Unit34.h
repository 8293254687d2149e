#pragma once

#include "platform/ui/Form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Закрытие месяца (34)" and "Открытие месяца (34)": the reason for closing a month (its records
// and time-sheet rows no longer change) or for opening it again, asked of the full access from the
// monthly time sheet. The button closes or reopens the month with the reason typed; the history
// writes both down. Its Tag says which.
class TForm34 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm34(QWidget* parent = nullptr);

    static constexpr int CloseTag = 1;
    static constexpr int ReopenTag = 2;

    QGroupBox* GroupBox1;  // the month
    QLabel* Label1;        // "Причина"
    QLineEdit* Edit1;      // the reason
    QPushButton* Button1;  // "Закрыть месяц" / "Открыть месяц"
    QPushButton* Button2;  // "Отмена"

    // The entries: mrOk once the month is closed (reopened).
    int ShowToClose(int month, int year);
    int ShowToReopen(int month, int year);

    void Button1Click();
    void FormActivate() override;

private:
    void BuildLayout();
    int ShowFor(int tag, int month, int year);

    int m_month = 1;
    int m_year = 2000;
};

extern TForm34* Form34;
