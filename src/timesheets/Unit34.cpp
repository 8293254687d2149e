/*
 * Asks for a reason and then closes or reopens one month in the database. ShowToClose and
 * ShowToReopen both go through ShowFor, which stores the month, year and Tag, words the caption
 * and button for that action, clears the reason and shows the window modally. Button1Click reads
 * Tag back to choose the close or the reopen statement. The modal result becomes mrOk only after
 * the statement has run, and mrCancel when the database refuses it.
 */
#include "Unit34.h"

#include "MonthSheet.h"
#include "base/ClosedMonths.h"
#include "base/Unit6.h"
#include "platform/data/DbError.h"
#include "platform/ui/CardLayout.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Named.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm34* Form34 = nullptr;

TForm34::TForm34(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("Form34"));
    useFixedDialogStyle();
    BuildLayout();
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TForm34::Button1Click);
}

void TForm34::BuildLayout()
{
    GroupBox1 = ui::named<QGroupBox>(this, "GroupBox1");
    Label1 = ui::named<QLabel>(GroupBox1, "Label1", QStringLiteral("Причина"));
    Edit1 = ui::named<QLineEdit>(GroupBox1, "Edit1");
    // The box itself stops the reason at 200 characters.
    Edit1->setMaxLength(200);
    auto* fields = new QHBoxLayout(GroupBox1);
    fields->addWidget(Label1);
    fields->addWidget(Edit1, 1);
    Button1 = ui::named<QPushButton>(this, "Button1");
    Button2 = ui::named<QPushButton>(this, "Button2", QStringLiteral("Отмена"));
    ui::layOutCard(this, GroupBox1, Button1, Button2);
    setClientSize(420, 110);
}

int TForm34::ShowToClose(int month, int year)
{
    return ShowFor(CloseTag, month, year);
}

int TForm34::ShowToReopen(int month, int year)
{
    return ShowFor(ReopenTag, month, year);
}

int TForm34::ShowFor(int tag, int month, int year)
{
    Tag = tag;
    m_month = month;
    m_year = year;
    const bool closing = tag == CloseTag;
    setCaption(closing ? QStringLiteral("Закрытие месяца (34)") : QStringLiteral("Открытие месяца (34)"));
    Button1->setText(closing ? QStringLiteral("Закрыть месяц") : QStringLiteral("Открыть месяц"));
    GroupBox1->setTitle(MonthName(month) + QStringLiteral(" ") + QString::number(year));
    // Cleared at each showing, so a reason typed for an earlier month does not carry over.
    Edit1->clear();
    return ShowModal();
}

void TForm34::Button1Click()
{
    const bool closing = Tag == CloseTag;
    const QString reason = Edit1->text().trimmed();
    // A reason of blanks only counts as empty; the window stays open with no modal result set.
    if (reason.isEmpty()) {
        ui::showError(closing ? QStringLiteral("Укажите причину закрытия месяца.")
                              : QStringLiteral("Укажите причину открытия месяца."));
        return;
    }
    try {
        DataModule6->ADO_DB.execute(closing ? CloseMonthSql(m_month, m_year, reason)
                                            : ReopenMonthSql(m_month, m_year, reason));
    } catch (const db::DbError& e) {
        // Another copy has closed or reopened the month meanwhile, or the role may not: the
        // window that opened this one shows the month as it stands now.
        ui::showError(e.text());
        setModalResult(ui::mrCancel);
        return;
    }
    setModalResult(ui::mrOk);
}

void TForm34::FormActivate()
{
    // Focus goes to the reason each time the window activates, so typing can start at once.
    Edit1->setFocus();
}
