#pragma once

#include <QDate>
#include <QDateEdit>
#include <QString>

namespace ui {

// A date picker a clerk can type into without the mouse:
//  - a date typed over the selected text (all of it, or the day as Tab selects it) is taken as
//    typed, day first, once Enter, Tab or another key ends it or the box is left: "10.11.2026",
//    "1.3.2026", "10,11,26", "10112026", "10.11" (the year shown), "15" (the month shown). A
//    text that is no date leaves the date as it was;
//  - Tab and Shift+Tab leave the box as they leave any other box (the arrows move between the
//    day, month and year).
class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    // The date a typed text names (day first), or an invalid date; the month and year left out
    // are those of the date shown.
    static QDate typedDate(const QString& text, const QDate& shown);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void showTyped();
    void finishTyping();

    bool m_typing = false;
    QString m_typed;
};

}  // namespace ui
