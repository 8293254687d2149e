#pragma once

#include "ProductionRecord.h"
#include "base/FilledFrom.h"
#include "platform/data/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/Receivers.h"
#include "reference/Unit4.h"
#include "reference/Unit5.h"

#include <optional>

class QDateEdit;
class QGroupBox;
class RowWatch;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Dataset;
}

// Where the journal stands when it opens the record dialog: the shift a record goes to, and
// whether the day is worked as a day off. Both raise the price of an operation chosen.
struct JournalShift {
    int shift = 1;  // 1 … 3, 4 overtime
    bool dayOff = false;
};

// The production record dialog: adds (Tag 1), changes (Tag 2) and copies (Tag 3) one record of
// the journal's date and shift. The worker and the operation come from their lists as pickers;
// the price is the operation's base price raised for a day off, the third shift or overtime. The
// save refuses incomplete input, numbers the record cannot hold and duplicates, writes the record
// and the worker's time-sheet cell in one transaction, and refreshes the journal.
class TForm11 : public ui::Form, public WorkerReceiver, public OperationReceiver {
    Q_OBJECT
public:
    explicit TForm11(QWidget* parent = nullptr);

    static constexpr int AddTag = 1;
    static constexpr int ChangeTag = 2;
    static constexpr int CopyTag = 3;  // until the dialog closes; 0 afterwards

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1;      // the worker's name, read-only; a click opens the workers list
    QPushButton* Button3;  // "..." the workers list
    QLabel* Label2;
    QLineEdit* Edit2;      // mark; operation kind; category, read-only; a click opens the operations list
    QPushButton* Button4;  // "..." the operations list
    QLabel* Label3;
    QLineEdit* Edit3;  // quantity
    QLabel* Label4;
    QLineEdit* Edit4;  // rejects
    QLabel* Label5;
    QLineEdit* Edit6;  // hours
    QLabel* Label6;
    QLineEdit* Edit5;  // paint colour, for paint operations only
    QLabel* Label7;
    QDateEdit* DTimeP;  // the record's date
    QLabel* Label8;
    QLineEdit* Edit8;  // the operation's base price, display only
    QLabel* Label9;
    QLineEdit* Edit7;  // the final unit price, display only
    QLabel* Label10;
    QLineEdit* Edit9;      // quantity × final unit price, display only
    QPushButton* Button1;  // "Запись"
    QPushButton* Button2;  // "Отмена"

    // Runs the insert or the update of the record.
    db::Command SmenaIU;

    int WorkerId = 0;
    int OperId = 0;
    int ItemId = 0;
    double UnitPrice = 0;
    // The base price of the operation in Edit2, which Edit8 shows.
    double BasePrice = 0;

    // The journal's entries: a new record of the date; a change of a record of a shift list (a
    // copy when the Tag says so already); a copy of it, saved as a new record. Each is given the
    // journal's shift and day-off flag. In a closed month the user is told so first: a new record
    // is not begun, a record is shown read-only.
    int ShowToAdd(const QDate& date, JournalShift at);
    int ShowToChange(db::Dataset& row, JournalShift at);
    int ShowToCopy(db::Dataset& row, JournalShift at);

    // The boxes of a new record; the boxes filled from a record of a shift list.
    void ClearForNewRecord(const QDate& date);
    void FillFromRecord(db::Dataset& row);

    // A record of a closed month is looked at, not changed: no box takes input, nothing is saved.
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const;

    void FormActivate() override;
    void Button1Click();
    void Button3Click();
    void Button4Click();
    void Edit6Exit();

    void WorkerChosen(const QString& fio, int id) override;
    void OperationChosen(const OperationChoice& chosen) override;

private:
    void BuildLayout();
    void EnableColour(bool paint);
    // After a picker has returned with a choice: the focus goes on to the next box to fill.
    void FocusAfterChoice(QWidget* next);
    // The record the boxes describe; nothing when a number is beyond what the record holds
    // (the user has been told).
    std::optional<ProductionRecord> RecordFromBoxes();
    // Writes the record, and its day cells, inside the save's transaction. A change writes only
    // when the record still holds what the dialog was filled from (ChangedMeanwhile otherwise).
    void WriteRecord(const ProductionRecord& record, bool inserting, int id);
    // After another copy changed the record: the dialog shows it as it is now.
    void FillFromRecordNow(int id);

    JournalShift m_at;        // the journal's shift and day-off flag, as the entry gave them
    int m_recordId = 0;       // the record the dialog was filled from (change and copy)
    int m_recordOperId = 0;   // and its operation, where the operations list opens
    FilledFrom m_filledFrom;  // and its values then
    // What other copies do meanwhile to the record being changed and to its month, said at once.
    RowWatch* m_rowWatch = nullptr;

    bool m_chosen = false;  // the picker shown last returned a choice
    ui::Receivers<WorkerReceiver>::Registration m_workerPicker;
    ui::Receivers<OperationReceiver>::Registration m_operationPicker;
};

extern TForm11* Form11;
