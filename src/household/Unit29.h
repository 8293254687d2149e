#pragma once

#include "platform/ui/Form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The group card "Ведение групп (29)": adds a nomenclature group (Tag 1) or edits the current
// group of the groups list (Tag 2): its name and its "Не используется" flag.
class TForm29 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm29(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QCheckBox* CheckBox1;
    QPushButton* Button1;
    QPushButton* Button6;

    void Button1Click();

private:
    void BuildLayout();
};

extern TForm29* Form29;
