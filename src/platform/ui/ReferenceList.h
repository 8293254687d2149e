#pragma once

#include "platform/ui/Form.h"

#include <QPointer>
#include <QString>

class QLineEdit;
class QPushButton;

namespace db {
class Dataset;
}

namespace ui {

class DbGrid;

// What the search box does with key-downs. Up and Down always move the list's current row and
// are consumed.
enum class SearchKeys {
    UpDownOnly,    // the box's other keys work as usual
    CaretKeysToo,  // left, right, home, end, page keys and delete do nothing either; typing,
                   // Backspace, Enter and Esc still work
};

// Which entries the search shows: those whose field begins with the typed text, or contains it.
enum class SearchMatch { Prefix, Contains };

struct ReferenceSearch {
    QString field;
    SearchMatch match = SearchMatch::Prefix;
    SearchKeys keys = SearchKeys::CaretKeysToo;
    bool keptInEditor = false;    // editor mode keeps the search text (else it starts empty)
    bool shownInEditor = true;    // else the search box is there in picker mode only
    bool blanksShowAll = false;   // a box of blanks only counts as empty (else it filters by them)
    bool addIsDefaultInEditor = true;  // Enter presses "Добавить" in editor mode (else nothing)
};

// The controls of a reference list, under the window's own designer names.
struct ReferenceListControls {
    DbGrid* grid = nullptr;
    QLineEdit* search = nullptr;
    QPushButton* add = nullptr;     // "Добавить"
    QPushButton* choose = nullptr;  // "Изменить" in editor mode, "Выбрать" in picker mode
    QPushButton* remove = nullptr;  // "Удалить"
    QPushButton* exit = nullptr;    // "Выход", also Esc
};

// A modal list of reference data over one dataset with search as you type. Its Tag is its mode:
// 0 the editor of the list (from the main menu), any other value a picker for the dialog that
// set it. A double-click in the grid presses the choose button.
class ReferenceList : public Form {
    Q_OBJECT
public:
    explicit ReferenceList(QWidget* parent = nullptr);

    bool isPicker() const { return Tag != 0; }

    // The main menu's entry: editor mode, shown modally; the dataset is closed afterwards.
    int ShowEditor();
    // A dialog's entry: picker mode for the caller's Tag, with an empty search and "Выбрать" as
    // the default button; afterwards the dataset is closed and its filter switched off.
    int ShowPicker(int tag);

    // The focus goes to the search box when it is shown.
    void FormActivate() override;

    // The rows read anew in place (others changed them): the search, the current entry and the
    // scroll stay. Nothing while the list is closed.
    void RereadRows();

protected:
    void setUpList(const ReferenceListControls& controls, db::Dataset& dataset, const ReferenceSearch& search);

    // The usual arrangement: the grid fills the window above a bottom panel that holds the
    // given controls from the left and the exit button on the right.
    void layOutList(DbGrid* grid, QWidget* panel, const QList<QWidget*>& panelControls, QWidget* exitButton);

    // What a list adds to the picker's set-up, and takes back afterwards.
    virtual void preparePicker() {}
    virtual void restoreAfterPicker() {}
    // A list whose caller still reads the chosen row keeps its dataset open after the picker
    // (its filter is switched off all the same).
    void keepDatasetAfterPicker(bool on) { m_keepDatasetAfterPicker = on; }

    // A double-click in the grid; it presses the choose button unless a list does otherwise.
    virtual void gridDoubleClicked();

    // The filter follows the search box: "field like 'typed%'" ('%typed%' when matching inside);
    // an empty box (or one of blanks, where they show all) switches it off. A quote typed is
    // text, never filter syntax.
    void applySearch();

    // The dataset's current record number, and the dataset reopened on a remembered one
    // (clamped to the rows there are; the first row when the number is not positive).
    int rememberRow() const;
    void reopenAt(int recNo);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ReferenceListControls m_controls;
    QPointer<db::Dataset> m_dataset;
    ReferenceSearch m_search;
    bool m_keepDatasetAfterPicker = false;
};

// The list most reference windows are: the grid DBGrid1 over the bottom panel Panel1, which holds
// Button1 "Добавить", Button2 "Изменить" / "Выбрать", Button3 "Удалить", the search box Edit1
// and, on the right, Button4 "Выход".
class StandardReferenceList : public ReferenceList {
    Q_OBJECT
public:
    DbGrid* DBGrid1;
    QWidget* Panel1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QLineEdit* Edit1;
    QPushButton* Button4;

protected:
    explicit StandardReferenceList(QWidget* parent = nullptr);
    void setUpStandardList(db::Dataset& dataset, const ReferenceSearch& search);
    // A further control of the bottom panel, after the search box.
    void addToPanel(QWidget* control);
};

}  // namespace ui
