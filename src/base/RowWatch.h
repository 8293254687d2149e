#pragma once

#include "FilledFrom.h"
#include "KeepCurrent.h"

#include <QDate>
#include <QObject>
#include <functional>

class QLabel;

namespace ui {
class Form;
}

// What an edit window (a record dialog, a card of reference data) open on a row hears of it
// from other copies meanwhile, said at once on a line under its boxes: that the row was changed
// (the save then refuses it and shows the row as it is now) or deleted, that its month was closed
// or reopened. Nothing is written or refilled by it: the user decides.
class RowWatch : public QObject {
    Q_OBJECT
public:
    // The line ("LabelNote", hidden while there is nothing to say) goes under the window's boxes,
    // in the column of a card's layout (ui::layOutCard).
    explicit RowWatch(ui::Form& window);

    // The window was filled from a row: a batch that `touches` (its table, its date) makes it
    // read the row with rowSql and compare it with filledFrom (the window's own member, read then).
    // Called wherever the window is filled, so that a refill takes the row as it is now.
    void watchRow(std::function<bool(const ChangeBatch&)> touches, QString rowSql, const FilledFrom* filledFrom);
    // A new row: nothing to watch, nothing said about a row.
    void forgetRow();

    // The month of the window's date (asked each time): a close or reopen of it is said, and
    // `apply` is told whether it is closed now (the window turns read-only or back).
    void watchMonth(std::function<QDate()> day, std::function<void(bool closed)> apply);

    QLabel* label() const { return m_label; }

private:
    void checkRow();
    void checkMonth();
    // What the line says about the row or about the month.
    void say(QString& about, const QString& text);

    ui::Form& m_window;
    QLabel* m_label;
    QString m_aboutRow;
    QString m_aboutMonth;

    std::function<bool(const ChangeBatch&)> m_touchesRow;
    QString m_rowSql;
    const FilledFrom* m_filledFrom = nullptr;
    KeepCurrent m_row;

    std::function<QDate()> m_day;
    std::function<void(bool)> m_applyMonth;
    KeepCurrent m_month;
};
