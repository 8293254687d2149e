/*
 * Types into a date box as a user would, and checks which date it keeps and that Tab moves focus
 * out of the box and back. Each typed case starts from the same shown date and is typed twice:
 * once over the whole selected text and once over the selected day section. A short text takes the
 * missing month and year from the shown date. A text that forms no valid date leaves the shown
 * date as it was.
 */
#include "QtPrinters.h"
#include "Typing.h"
#include "platform/ui/DateBox.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(DateBox, AWholeDateTypedOverTheSelectedOneIsTakenAsTyped)
{
    // Eight digits with no separators, and commas with a two-digit year, read as a full date. A
    // day and month keep the box's year, and a day alone keeps its month too. A day past the
    // month's end, extra parts, a day above 31 or a three-digit year leave the date unchanged.
    const std::pair<const char*, QDate> cases[] = {
        {"10.11.2026", {2026, 11, 10}}, {"1.3.2026", {2026, 3, 1}},   {"05.03.2024", {2024, 3, 5}},
        {"31.12.2025", {2025, 12, 31}}, {"10112026", {2026, 11, 10}}, {"9.12.2026", {2026, 12, 9}},
        {"10,11,26", {2026, 11, 10}},   {"10.11", {2026, 11, 10}},    // the year the box shows
        {"15", {2026, 12, 15}},         {"7", {2026, 12, 7}},         // the month, too
        {"31.11.2026", {2026, 12, 13}}, {"1.2.3.4", {2026, 12, 13}},  // no date: the date stays
        {"32", {2026, 12, 13}},         {"1.2.202", {2026, 12, 13}},
    };
    for (const auto& [typed, date] : cases) {
        SCOPED_TRACE(typed);
        QWidget window;
        // The window owns the box, so the box is deleted with the window at the end of each
        // iteration.
        auto* box = new ui::DateBox(&window);
        box->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        box->setDate(QDate(2026, 12, 13));
        // The window is shown and the box focused so that the key clicks reach it.
        window.show();
        box->setFocus();
        // Over the whole text, and over the day as Tab into the box selects it.
        for (bool all : {true, false}) {
            // The date is reset so that the second pass starts from the same date.
            box->setDate(QDate(2026, 12, 13));
            if (all)
                box->selectAll();
            else
                box->setSelectedSection(QDateTimeEdit::DaySection);
            typeInto(box, QString::fromLatin1(typed));
            // Return ends the typing, and the checks see the date after it.
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_EQ(box->date(), date) << (all ? "all selected" : "the day selected");
            // The text is rewritten in the display format, whatever form was typed.
            EXPECT_EQ(box->text(), date.toString(QStringLiteral("dd.MM.yyyy")));
        }
    }
}

TEST(DateBox, TypingEndsWhenTheBoxIsLeftAndBackspaceTakesBack)
{
    QWidget window;
    auto* box = new ui::DateBox(&window);
    auto* next = new QLineEdit(&window);
    box->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    box->setDate(QDate(2026, 12, 13));
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus();
    box->selectAll();
    // The extra digit makes a five-digit year. Two Backspaces take back the last two digits, and
    // the next digit completes the year.
    typeInto(box, QStringLiteral("10.11.20277"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    typeInto(box, QStringLiteral("6"));
    // Tab moves focus to the line edit and also ends typing, so the date is taken without Return.
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(window.focusWidget(), next);
    EXPECT_EQ(box->date(), QDate(2026, 11, 10));
    EXPECT_EQ(box->text(), QStringLiteral("10.11.2026"));
}

TEST(DateBox, TabLeavesTheBox)
{
    QWidget window;
    auto* box = new ui::DateBox(&window);
    auto* next = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus();
    // With no date set, Tab still leaves the box instead of stepping through its sections, and
    // Backtab comes back.
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(window.focusWidget(), next);
    QTest::keyClick(next, Qt::Key_Backtab);
    EXPECT_EQ(window.focusWidget(), box);
}
