#pragma once

#include "platform/data/Query.h"
#include "platform/ui/ReferenceList.h"
#include "platform/ui/Receivers.h"

// What a dialog that picks a product from the products list implements: it receives the
// product's trimmed mark and id (an empty mark and 0 when the list, emptied by the search, had
// nothing to choose).
struct ProductReceiver {
    virtual ~ProductReceiver() = default;
    virtual void ProductChosen(const QString& marka, int id) = 0;
};

// The products list "Изделия (3)" over the shared query Izdel: the editor of the products
// (Tag 0, ShowEditor) and the product picker of the operation price card (Tag 1, ShowPicker).
class TForm3 : public ui::StandardReferenceList {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    static constexpr int PriceCardTag = 1;

    // A product's production records dated from a given day, and its operations.
    db::Query Izdel_Smena;
    db::Query ii_oper;

    ui::Receivers<ProductReceiver> Receivers;

    void Button1Click();
    void Button2Click();
    void Button3Click();

private:
    void BuildLayout();
    int CountOf(db::Query& query, qint64 productId);
};

extern TForm3* Form3;
