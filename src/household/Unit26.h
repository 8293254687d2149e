#pragma once

#include "platform/data/Query.h"
#include "platform/ui/ReferenceList.h"
#include "platform/ui/Receivers.h"

class QLineEdit;
class QPushButton;

namespace ui {
class DbGrid;
}

// What a dialog that picks a nomenclature group implements: it receives the group's name and id.
struct GroupReceiver {
    virtual ~GroupReceiver() = default;
    virtual void GroupChosen(const QString& s_caption, int id) = 0;
};

// The nomenclature groups window "Номенклатура (26)": the editor of the groups (Tag 0,
// ShowEditor) and the group picker of the household work entry dialog (Tag 24, ShowPicker),
// which offers only the groups in use until the user searches.
class TForm26 : public ui::ReferenceList {
    Q_OBJECT
public:
    explicit TForm26(QWidget* parent = nullptr);

    static constexpr int HouseholdEntryTag = 24;

    ui::DbGrid* DBGrid1;
    QWidget* Panel1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button1;
    QLineEdit* Edit1;
    QPushButton* Button4;

    // The groups (level-2 classifier items), and what uses one group.
    db::Query item;
    db::Query item_gds;

    ui::Receivers<GroupReceiver> Receivers;

    void Button1Click();
    void Button2Click();
    void Button3Click();

protected:
    void preparePicker() override;
    void restoreAfterPicker() override;

private:
    void BuildLayout();
    void SetUpQueries();
};

extern TForm26* Form26;
