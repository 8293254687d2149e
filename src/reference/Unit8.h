#pragma once

#include "platform/ui/ReferenceList.h"
#include "platform/ui/Receivers.h"

// What a dialog that picks an operation kind from the kinds list implements: it receives the
// kind's trimmed name and id (an empty name and 0 when the list, emptied by the search, had
// nothing to choose).
struct KindReceiver {
    virtual ~KindReceiver() = default;
    virtual void KindChosen(const QString& vid, int id) = 0;
};

// The operation kinds list "Виды операций (8)" over the shared query Vid_oper: the editor of the
// kinds (Tag 0, ShowEditor) and the kind picker of the operation price card (Tag 1, ShowPicker).
class TForm8 : public ui::StandardReferenceList {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);

    static constexpr int PriceCardTag = 1;

    ui::Receivers<KindReceiver> Receivers;

    void Button1Click();
    void Button2Click();
    void Button3Click();

private:
    void BuildLayout();
};

extern TForm8* Form8;
