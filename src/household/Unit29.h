#pragma once

#include "base/FilledFrom.h"
#include "platform/ui/Card.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RowWatch;

namespace db {
class Dataset;
}

// The group card "Ведение групп (29)": adds a nomenclature group (Tag 1) or edits the current
// group of the groups list (Tag 2): its name and its "Не используется" flag.
class TForm29 : public ui::Card {
    Q_OBJECT
public:
    explicit TForm29(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QCheckBox* CheckBox1;
    QPushButton* Button1;
    QPushButton* Button6;

    // The groups list's entries: an empty card for a new group; the card of the group at the
    // current row of the list.
    int ShowToAdd();
    int ShowToChange(db::Dataset& group);

    void Button1Click();

private:
    void BuildLayout();
    // The boxes of the group at a row; what the card is filled from.
    void FillFrom(db::Dataset& group);

    qint64 m_groupId = 0;  // the group being changed
    FilledFrom m_filledFrom;
    RowWatch* m_rowWatch = nullptr;  // another copy's change of the entry shown, said at once
};

extern TForm29* Form29;
