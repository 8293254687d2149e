#pragma once

#include "platform/ui/ReferenceList.h"
#include "platform/ui/Receivers.h"

// What a dialog that picks a worker from the workers list implements: it receives the chosen
// worker's trimmed name and id.
struct WorkerReceiver {
    virtual ~WorkerReceiver() = default;
    virtual void WorkerChosen(const QString& fio, int id) = 0;
};

// The workers list "Список рабочих" over the shared query Workers: the editor of the workers
// (Tag 0, ShowEditor) and the worker picker (ShowPicker) of the production record dialog (Tag 1)
// and of the household work entry dialog (Tag 24).
class TForm5 : public ui::StandardReferenceList {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);

    static constexpr int RecordDialogTag = 1;
    static constexpr int HouseholdEntryTag = 24;

    // The caller of each picker Tag registers here.
    ui::Receivers<WorkerReceiver> Receivers;

    void Button1Click();
    void Button2Click();
    void Button3Click();

private:
    void BuildLayout();
};

extern TForm5* Form5;
