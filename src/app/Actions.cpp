/*
 * Defines the journal's main menu as a table of entries and sets the callbacks through which one
 * feature's windows open another's. Each entry names itself and its parent (empty at the top
 * level), its caption and, for the items that do something, what it opens. A role test on a group
 * or an entry decides who may use it.
 */
#include "Actions.h"

#include "base/Unit6.h"
#include "base/WindowLinks.h"
#include "history/Unit32.h"
#include "history/Unit33.h"
#include "household/Unit25.h"
#include "household/Unit26.h"
#include "journal/Unit1.h"
#include "migration/LegacyImport.h"
#include "reference/Unit3.h"
#include "reference/Unit4.h"
#include "reference/Unit5.h"
#include "reference/Unit8.h"
#include "reports/Unit18.h"
#include "timesheets/Unit19.h"
#include "timesheets/Unit27.h"
#include "timesheets/Unit31.h"

#include <QDate>

namespace {

// Only the full access passes: it guards the time-sheet group and the import key.
bool fullAccessOnly(LoginRole role)
{
    return role == LoginRole::FullAccess;
}

// The reference data is closed to those who only look and to the supervisor.
bool mayEditReferences(LoginRole role)
{
    return role != LoginRole::Viewer && role != LoginRole::Supervisor && role != LoginRole::FinishedProductsViewer;
}

// One window serves four sheets, and the tag picks which one, for example the piecework sheet or
// the general one.
void showMonthlySheet(int mode)
{
    Form27->ShowInMode(mode);
}

// The import replaces the workshop's data, its changes written down under the login that runs it.
void runLegacyImport()
{
    // The role is handed to the import right before it runs, so its changes carry the current
    // session's login; the import's result goes back to RunReplacingData.
    Form1->RunReplacingData([] {
        Import->loginRole = DataModule6->SessionRole;
        return Import->Execute(DataModule6->ADO_DB);
    });
}

}  // namespace

MenuActions JournalMenu()
{
    const QKeySequence none;
    return {
        {"N2", "", "Справочники", {}, none, true, mayEditReferences},
        {"N1", "N2", "Рабочие", [] { Form5->ShowEditor(); }},
        {"N3", "N2", "Изделия", [] { Form3->ShowEditor(); }},
        {"N4", "N2", "Цены", [] { Form4->ShowEditor(); }},
        {"N6", "N2", "Операции", [] { Form8->ShowEditor(); }},
        {"N8", "N2", "Ном. группы", [] { Form26->ShowEditor(); }},
        {"N11", "", "Табель", {}, none, true, fullAccessOnly},
        {"N9", "N11", "Табель сделка", [] { showMonthlySheet(TForm27::PieceworkTag); }},
        {"N13", "N11", "Табель по сменам", [] { Form19->ShowForDate(Form1->DateT->date()); }},
        {"N14", "N11", "Табель хоз. работ", [] { showMonthlySheet(TForm27::HouseholdWorksTag); }},
        {"N15", "N11", "Табель ср. сдельная"},
        {"N18", "N15", "По людям", [] { showMonthlySheet(TForm27::AveragePieceworkTag); }},
        {"N19", "N15", "По номенклатуре", [] { Form31->ShowForToday(); }},
        {"N17", "N11", "Общий табель", [] { showMonthlySheet(TForm27::GeneralTag); }},
        {"N7", "", "Отчеты"},
        {"N10", "N7", "Сводные отчеты", [] { Form18->ShowForDate(QDate::currentDate()); }},
        {"N5", "", "Выход", [] { Form1->Close(); }},
        // The one-shot import from the legacy database is kept out of sight; its key works for
        // the full access only.
        {"N12", "", "Импорт", runLegacyImport, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), false, fullAccessOnly},
    };
}

// The lambdas read the form pointers when they are called, not when they are set, so the windows
// must exist by the time a link is used; DestroyForms clears the links before it deletes them.
void LinkWindows()
{
    Links.recordHistory = [](HistoryOf kind, int id) { Form32->ShowForRecord(kind, id); };
    Links.deletedOfDay = [](HistoryOf kind, const QDate& date) { Form33->ShowForDate(kind, date); };
    Links.householdJournal = [](const QDate& date) { Form25->ShowForDate(date); };
}
