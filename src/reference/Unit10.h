#pragma once

#include "Unit3.h"
#include "ReferenceStatements.h"
#include "Unit8.h"
#include "base/FilledFrom.h"
#include "platform/ui/Card.h"
#include "platform/ui/Receivers.h"

#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RowWatch;

// The operation card: adds an operation (Tag 1) or changes the current operation of the shared
// query Oper (any other Tag). Its product and kind come from the products and kinds lists as
// pickers, which hand them to the card.
class TForm10 : public ui::Card, public ProductReceiver, public KindReceiver {
    Q_OBJECT
public:
    explicit TForm10(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1;     // product mark, read-only
    QPushButton* Button3; // "..." the products list
    QLabel* Label2;
    QLineEdit* Edit2;     // operation kind, read-only
    QPushButton* Button4; // "..." the operation kinds list
    QLabel* Label3;
    QComboBox* ComboBox1; // category: 0 "Готовая продукция", 1 "Заготовки"
    QLabel* Label4;
    QLineEdit* Edit3;     // the first norm's price, asked for a new operation only
    QPushButton* Button1; // "Записать"
    QPushButton* Button2; // "Отмена"

    int ItemId = 0;  // the product's id
    int KindId = 0;  // the operation kind's id

    // The operations list's entries: an empty card for a new operation; the card of the
    // operation at the current row of the list.
    int ShowToAdd();
    int ShowToChange(db::Dataset& operation);

    void Button1Click();
    void Button3Click();
    void Button4Click();
    void FormActivate() override;

    void ProductChosen(const QString& marka, int id) override;
    void KindChosen(const QString& vid, int id) override;

private:
    void BuildLayout();
    // The first price typed for a new operation as a literal with a point; nothing (the user
    // told why) when it is missing, no number or 0.
    std::optional<QString> FirstPrice();
    int AddOperation(const OperationKey& key, const QString& firstPrice);
    // The boxes of the operation at a row; what the card is filled from.
    void FillFrom(db::Dataset& operation);

    FilledFrom m_filledFrom;

    RowWatch* m_rowWatch = nullptr;  // another copy's change of the entry shown, said at once

    ui::Receivers<ProductReceiver>::Registration m_productPicker;
    ui::Receivers<KindReceiver>::Registration m_kindPicker;
};

extern TForm10* Form10;
