#pragma once

#include "base/FilledFrom.h"
#include "platform/ui/Card.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RowWatch;

namespace db {
class Dataset;
}

// The operation kind card: adds a kind (Tag 1) or renames the current kind of the shared query
// Vid_oper (any other Tag), through that query's own rows.
class TForm9 : public ui::Card {
    Q_OBJECT
public:
    explicit TForm9(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;

    // The kinds list's entries: an empty card for a new kind; the card of the kind at the current
    // row of the list.
    int ShowToAdd();
    int ShowToChange(db::Dataset& kind);

    void Button1Click();
    void FormActivate() override;

private:
    void BuildLayout();
    // The card filled from a kind of the list.
    void FillFrom(db::Dataset& kind);

    FilledFrom m_filledFrom;          // the kind's name as the card was filled
    RowWatch* m_rowWatch = nullptr;  // another copy's change of the kind shown, said at once
};

extern TForm9* Form9;
