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

namespace db {
class Dataset;
}

// The worker card "Работники": adds a worker (Tag 1) or changes the worker PersonId (Tag 2).
class TForm2 : public ui::Card {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* Edit1;
    ui::LookupBox* LCB_department;
    ui::LookupBox* LCB_staffpos;
    ui::LookupBox* LCB_roles;
    QPushButton* Button1;
    QPushButton* Button2;

    db::Table department;
    db::Table staffpos;
    db::Table roles;
    // The card's statements; the workers list deletes through it too.
    db::Command cmd_person;

    int PersonId = 0;

    // The workers list's entries: an empty card for a new worker; the card of the worker at the
    // current row of the list.
    int ShowToAdd();
    int ShowToChange(db::Dataset& worker);

    void ReopenLookups();

    // The department box for a worker being changed: the stored position is chosen when it is a
    // department's caption, and kept as it is when it is not, so that saving without a new
    // choice never replaces it.
    void LoadPosition(const QString& stored);
    // A new worker has no stored position: the box's last choice, if any, is what is saved.
    void ForgetPosition();
    // The text saved as the worker's position.
    QString PositionText() const;

    void Button1Click();
    void FormActivate() override;
    void FormMouseWheelDown();
    void FormMouseWheelUp();

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void BuildLayout();
    void StepFocusedBox(int key);
    // The boxes of the worker at a row; what the card is filled from.
    void FillFrom(db::Dataset& worker);

    QString m_storedPosition;
    FilledFrom m_filledFrom;
    RowWatch* m_rowWatch = nullptr;  // another copy's change of the entry shown, said at once
};

extern TForm2* Form2;
