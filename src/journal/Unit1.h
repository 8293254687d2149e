#pragma once

#include "base/LoginRole.h"
#include "base/MenuActions.h"
#include "platform/data/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class ChangeBatch;
class QShortcut;
class QVBoxLayout;

// The shift journal: the production records of one date and shift, their acceptance by the
// supervisor, deletion with the time-sheet cell kept in step, and the main menu the shell gives
// it, the way into every other window. Shown modally by the login window; the program ends when
// it closes.
class TForm1 : public ui::Form {
    Q_OBJECT
public:
    TForm1();

    // The start-up step that runs while the journal is created, before any other window exists:
    // connects the data module from the command line, creates the program's main window (the
    // login) with createMainWindow and shows it. False when the connection failed (the user has
    // been told; the program ends).
    bool FormCreate(const QStringList& arguments, const std::function<ui::Form*()>& createMainWindow);

    // Shows the main menu the shell gives: the items in their order, their keys, and the roles
    // that may use them applied at login.
    void SetMainMenu(const MenuActions& actions);
    // An item of the main menu by its name ("N9"); null when the menu has none.
    QAction* MenuItem(const QString& name) const;

    // What the login sets in the journal: the first shift, the word typed and the controls the
    // role leaves available (a control disabled stays so for the run).
    void ApplyLogin(const QString& word, LoginRole role);

    // Work that replaces the workshop's data (the import of the legacy database). Its progress
    // shows under the grid (ShowProgress); the version check waits meanwhile, since its message
    // must not come up while the work holds its transaction; the lists are read again when the
    // work says it replaced anything.
    void RunReplacingData(const std::function<bool()>& work);
    void ShowProgress(const QString& text);

    // Compares the program's build with the newest build recorded in the database (see .cpp).
    void CheckVersion();

    void FormActivate() override;

    // Handlers.
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void DateTCloseUp();
    void CBox1Click();
    void DBGrid2DrawColumnCell(const ui::CellInfo& cell, ui::CellStyle& style);
    void DBGrid2DblClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button8Click();
    void N21Click();
    void N22Click();
    void N23Click();
    void Timer1Timer();

    // Controls.
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QDateEdit* DateT = nullptr;
    QCheckBox* CBox1 = nullptr;
    ui::DbGrid* DBGrid2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button8 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button4 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* N21 = nullptr;
    // The grid's menu: "Копия" (N21), the current record's history (also Ctrl+H) and the day's
    // deleted records.
    QMenu* PopupMenu2 = nullptr;
    QAction* N22 = nullptr;  // "История"
    QAction* N23 = nullptr;  // "Удалённые за день"
    QTimer* Timer1 = nullptr;
    // The main window's timer that ends the program a few seconds after a refused build.
    QTimer* ExitTimer = nullptr;

    // The main menu, as the shell gives it (SetMainMenu).
    QMenuBar* MainMenu1 = nullptr;
    // The progress of work that replaces the data, shown while it runs.
    QLabel* Label1 = nullptr;

    // The version row, edited by its key, and the command that marks a record accepted or not.
    // Both work on the data module's connection and exist from the moment the journal is bound
    // to it (at creation, or in FormCreate when the data module is created there).
    std::unique_ptr<db::Table> ver;
    std::unique_ptr<db::Command> updtOK;

    int CurShift = 1;               // the shift shown, 1 … 4 (4 overtime)
    db::Query* CurQuery = nullptr;  // the shift query being worked on
    QString LoginWord;              // the word typed at login, trimmed
    int BuildDate = 0;              // the program's build, yyyymmdd
    int BuildTime = 0;              // and its time of day in seconds

private:
    void BuildLayout();
    void BuildShiftBar(QVBoxLayout* root);
    void BuildGrid(QVBoxLayout* root);
    void BuildButtons(QVBoxLayout* root);
    void AttachDataModule();
    void ConnectHandlers();
    void ShowShift(int shift);
    // "Изменить" and "Копия": the dialog on the current record of the shift shown.
    void ChangeCurrentRecord(bool copy);
    // Closes the four shift queries, sets their date and opens them in order.
    void OpenShiftQueries(const QDate& date);
    void ReopenShiftQueries();
    void CheckDayOffFor(const QDate& date);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Other copies' changes: the shift lists of the date shown that they touch (all four for the
    // names of workers, products and operations the lists show) are read anew in place.
    bool NoteStaleShifts(const ChangeBatch& batch);
    void RereadStaleShifts();

    // The main menu's items as given, with the actions that show them.
    MenuActions m_menuActions;
    QList<QAction*> m_menuItems;
    QList<QShortcut*> m_menuKeys;  // the keys of hidden items
    QSet<int> m_staleShifts;       // shifts of the date shown that other copies changed
};

extern TForm1* Form1;
