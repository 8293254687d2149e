#pragma once

#include "base/FilledFrom.h"
#include "platform/data/Query.h"
#include "platform/ui/Card.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RowWatch;

namespace ui {
class LookupBox;
}

// The product card "Изделие": adds a product (Tag 1) or changes the current product of the
// shared query Izdel (Tag 2).
class TForm7 : public ui::Card {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    ui::LookupBox* cb_item;
    QPushButton* Button1;
    QPushButton* Button2;

    // The nomenclature groups in use, by name.
    db::Table item;

    // The products list's entries: an empty card for a new product; the card of the product at
    // the current row of the list. The groups are read for the showing only.
    int ShowToAdd();
    int ShowToChange(db::Dataset& product);

    void Button1Click();
    void FormActivate() override;

private:
    void BuildLayout();
    // The boxes of the product at a row; what the card is filled from.
    void FillFrom(db::Dataset& product);

    FilledFrom m_filledFrom;

    RowWatch* m_rowWatch = nullptr;  // another copy's change of the entry shown, said at once
};

extern TForm7* Form7;
