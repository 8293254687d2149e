#pragma once

#include "HouseholdRecord.h"
#include "Unit26.h"
#include "base/FilledFrom.h"
#include "platform/data/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/Receivers.h"
#include "reference/Unit5.h"

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RowWatch;

namespace db {
class Dataset;
}

namespace ui {
class LookupBox;
}

// The household work entry dialog "Хоз. работы/среднесдельная (24)": adds a household work
// record to the household works journal's day (Tag AddTag) or changes the journal's current
// record (Tag ChangeTag). The worker and the group come from their lists as pickers, the kind of
// work and its hourly price from the hourly operations' norms; the price is raised for a day off
// and for night work. The save refuses incomplete input and hours beyond a day, writes the
// record and its time-sheet cells in one transaction, and refreshes the journal.
class TForm24 : public ui::Form, public WorkerReceiver, public GroupReceiver {
    Q_OBJECT
public:
    explicit TForm24(QWidget* parent = nullptr);

    static constexpr int AddTag = 0;
    static constexpr int ChangeTag = 1;

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1;      // the worker's name, read-only
    QPushButton* Button3;  // "..." the workers list
    QLabel* Label2;
    QLineEdit* Edit2;             // the group's name, read-only
    QPushButton* Button4;         // "..." the nomenclature groups
    ui::LookupBox* cb_type_work;  // the kind of work
    QLineEdit* Edit6;             // hours
    QLabel* Label8;
    QLineEdit* DBEdit1;  // the kind's hourly norm price, display only
    QLabel* Label3;
    QLineEdit* DBEdit2;    // the norm price × the hours, display only
    QCheckBox* CBox1;      // "Ночные"
    QPushButton* Button1;  // "Записать"
    QPushButton* Button6;  // "Выход"

    // The two kinds of hourly work, each with its operation's lowest norm price.
    db::Query type_work;

    int WorkerId = 0;  // 0: not chosen
    int GroupId = 0;   // 0: not chosen

    // The journal's entries: a new record of the journal day; a change of the given record of
    // the journal's list. Each shows the dialog modally and closes the kind list afterwards. In a
    // closed month the user is told so first: a new record is not begun, a record is shown
    // read-only.
    int ShowToAdd();
    int ShowToChange(db::Dataset& row);

    // A record of a closed month is looked at, not changed: no box takes input, nothing is saved.
    void SetReadOnly(bool readOnly);

    void Button1Click();
    void Button3Click();
    void Button4Click();
    void cb_type_workChange();
    void Edit6Change();

    void WorkerChosen(const QString& fio, int id) override;
    void GroupChosen(const QString& s_caption, int id) override;

private:
    void BuildLayout();
    void SetUpQuery();
    int ShowWithKinds(int kind);
    // The chosen kind's norm price; nothing when no kind is chosen.
    std::optional<double> NormPrice();
    void ShowPrice();
    // The record the boxes describe; nothing when something is missing or beyond what a record
    // holds (the user has been told).
    std::optional<HouseholdRecord> RecordFromBoxes();
    // Writes the record and its day cells in one transaction. A change writes only when the
    // record still holds what the dialog was filled from (ChangedMeanwhile otherwise).
    void WriteRecord(HouseholdRecord record);
    // The boxes filled from a record of the journal's list; the kind is chosen by the caller.
    void FillFromRecord(db::Dataset& row);
    // After another copy changed the record: the dialog shows it as it is now.
    void FillFromRecordNow();

    int EditedId = 0;         // the record being changed
    FilledFrom m_filledFrom;  // and its values when the dialog was filled
    // What other copies do meanwhile to the record being changed and to its month, said at once.
    RowWatch* m_rowWatch = nullptr;

    ui::Receivers<WorkerReceiver>::Registration m_workerPicker;
    // The groups window is created after this dialog: the registration is made when the picker
    // is first used.
    std::optional<ui::Receivers<GroupReceiver>::Registration> m_groupPicker;
};

extern TForm24* Form24;
