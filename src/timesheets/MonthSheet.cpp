/*
 * Shared helpers of the month time-sheet windows. A month period is turned into query parameters
 * (paired d_dateN dates, i_month, i_year) and into 31 grid day columns, marked for weekends and
 * for days past the month's end. MonthSheetForm keeps the month box and the year list, and exports
 * a month to a spreadsheet through a caller's fill function. It rereads when a change batch
 * touches the shown month. It also runs a MonthRebuild's statements in one transaction under the
 * month's lock, with the sheets closed around the run and a bar following the days.
 */
#include "MonthSheet.h"

#include "MonthRebuild.h"
#include "MonthSheetStatements.h"
#include "base/ClosedMonths.h"
#include "base/KeepCurrent.h"
#include "base/TimeSheetWrites.h"
#include "base/Unit6.h"
#include "platform/data/Query.h"
#include "platform/data/SqlText.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/LookupBox.h"
#include "platform/ui/Named.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalBlocker>

namespace {

const QColor kRed(255, 0, 0);
const QColor kSilver(192, 192, 192);

const char* const kMonths[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                               "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};

// The number N of a parameter d_date<N>; 0 for any other.
int dateParameterNumber(const QString& name)
{
    // The pattern is anchored and ignores case, so "D_DATE3" gives 3, while "d_date" or "d_date3x"
    // give 0.
    static const QRegularExpression pattern(QStringLiteral("^d_date(\\d+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

}  // namespace

QString MonthName(int month)
{
    // The month must be 1 to 12, since it indexes the twelve names directly.
    return QString::fromUtf8(kMonths[month - 1]);
}

bool MonthPeriod::isWeekend(int day) const
{
    // dayOfWeek counts Monday 1 to Sunday 7, so % 7 + 1 gives Sunday 1, Monday 2 … Saturday 7.
    const int w = first().dayOfWeek() % 7 + 1;  // 1 Sunday … 7 Saturday
    // Place 1 is Saturday and place 2 is Sunday. For example, if the month starts on a Monday (w =
    // 2), day 6 gives 8 % 7 = 1 (Saturday), day 7 gives 2 (Sunday) and day 1 gives 3 (a workday).
    const int place = (day + w) % 7;
    return place == 1 || place == 2;
}

void DeclareMonthPeriod(db::Query& query)
{
    // Only d_dateN, i_month and i_year get a declared type; any other parameter is left as it is.
    for (const db::Parameter& parameter : query.params().list()) {
        if (dateParameterNumber(parameter.name()) > 0)
            query.params().declare(parameter.name(), db::FieldType::Date);
        else if (parameter.name().compare(QStringLiteral("i_month"), Qt::CaseInsensitive) == 0
                 || parameter.name().compare(QStringLiteral("i_year"), Qt::CaseInsensitive) == 0)
            query.params().declare(parameter.name(), db::FieldType::Integer);
    }
}

void BindMonthPeriod(db::Query& query, const MonthPeriod& period)
{
    const QDate next = period.next();
    const QString start = db::firstOfMonthText(period.month, period.year);
    const QString end = db::firstOfMonthText(next.month(), next.year());
    for (const db::Parameter& parameter : query.params().list()) {
        const QString& name = parameter.name();
        // An even N gets the first of the month and an odd N the first of the next month. In the
        // statements the odd date is the "<" bound and the even one the ">=" bound, so each pair
        // covers exactly the month.
        if (const int n = dateParameterNumber(name))
            query.param(name).setText(n % 2 == 0 ? start : end);
        else if (name.compare(QStringLiteral("i_month"), Qt::CaseInsensitive) == 0)
            query.param(name).setInteger(period.month);
        else if (name.compare(QStringLiteral("i_year"), Qt::CaseInsensitive) == 0)
            query.param(name).setInteger(period.year);
    }
}

QList<ui::GridColumn> DayColumns(const ui::GridColumn& shape)
{
    QList<ui::GridColumn> columns;
    // There are always 31 columns, whatever the month. MarkDayColumns later hides or locks those
    // past the month's end.
    for (int day = 1; day <= 31; ++day) {
        ui::GridColumn column = shape;
        column.field = QStringLiteral("d%1").arg(day);
        column.title = QString::number(day);
        columns << column;
    }
    return columns;
}

int MarkDayColumns(ui::DbGrid& grid, const MonthPeriod& period, PastMonthEnd pastEnd)
{
    const int days = period.days();
    // The colour of a grid's ground: text in it cannot be seen.
    const QColor ground = QGuiApplication::palette().color(QPalette::Base);
    for (int day = 1; day <= 31; ++day) {
        // The grid must hold fields d1 to d31, as DayColumns makes them.
        ui::GridColumn& column = grid.column(grid.columnOfField(QStringLiteral("d%1").arg(day)));
        if (day <= days) {
            column.visible = true;
            column.readOnly = false;
            // Weekend days get red text and titles; other days get an empty colour.
            column.textColor = period.isWeekend(day) ? kRed : QColor();
            column.titleColor = column.textColor;
        } else {
            // Days past the end are shown only under Blank. They are read-only, with text in the
            // ground colour and a silver title.
            column.visible = pastEnd == PastMonthEnd::Blank;
            column.readOnly = true;
            column.textColor = ground;
            column.titleColor = kSilver;
        }
    }
    grid.applyColumns();
    // This is the number of days past the end: 1 for a 30-day month, 3 for a 28-day one.
    return 31 - days;
}

// ---- export ---------------------------------------------------------------------------------

void MonthSheetWriter::text(int column, int row, const QString& value, bool bold)
{
    ExcelWriteCell(m_app, 1, column, row, value, true, true, bold);
}

void MonthSheetWriter::value(int column, int row, const QString& value, bool bold)
{
    ExcelWriteCell(m_app, 1, column, row, value, false, true, bold);
}

void MonthSheetForm::exportMonth(ExcelApp& app, QPushButton* button, const std::function<void(MonthSheetWriter&)>& fill)
{
    // The writer's progress keeps the window busy from here on.
    MonthSheetWriter writer(app, button);
    ui::HourGlass wait;
    // If the open returns -1, nothing is written and nothing is shown.
    if (ExcelOpen(app, QString()) == -1)
        return;
    // The spreadsheet stays hidden while fill writes it and is shown once fill returns.
    ExcelSetVisible(app, false);
    // The sheet's heading goes in cell (1, 1): the month's name and the year, in bold.
    writer.text(1, 1, ComboBox1->currentText() + QStringLiteral(" ") + QString::number(Year()), true);
    fill(writer);
    ExcelSetVisible(app, true);
}

// ---- the month box and the rebuild ----------------------------------------------------------

int MonthSheetForm::Month() const
{
    // Index 0 is January, because createMonthBox adds the months 1 to 12 in order.
    return ComboBox1->currentIndex() + 1;
}

QComboBox* MonthSheetForm::createMonthBox(QWidget* parent)
{
    ComboBox1 = ui::named<QComboBox>(parent, "ComboBox1");
    for (int month = 1; month <= 12; ++month)
        ComboBox1->addItem(MonthName(month));
    return ComboBox1;
}

ui::LookupBox* MonthSheetForm::createYearListBox(QWidget* parent, db::Query& years)
{
    auto* box = ui::named<ui::LookupBox>(parent, "cb_year");
    box->setDataset(&years, QStringLiteral("year"), QStringLiteral("year"));
    return box;
}

void MonthSheetForm::openOnMonthOf(const QDate& today, ui::LookupBox* yearBox, db::Query& years)
{
    // Setting the month fires none of ComboBox1's signals until the blocker goes out of scope. The
    // year list is reopened only after its key is set.
    const QSignalBlocker months(ComboBox1);
    ComboBox1->setCurrentIndex(today.month() - 1);
    years.close();
    years.sql().clear();
    years.sql().add(YearListSql(today.year()));
    yearBox->setKeyValue(today.year());
    years.open();
}

void MonthSheetForm::keepMonthCurrent(const QStringList& tables, std::function<void()> reread)
{
    new KeepCurrent(
        *this,
        [this, tables](const ChangeBatch& batch) {
            // A batch rereads the sheet if any listed table changed in the shown month and year,
            // as read when the batch arrives. Any change of person also rereads it.
            for (const QString& table : tables)
                if (batch.touchesMonth(table, Month(), Year()))
                    return true;
            return batch.touches(QStringLiteral("person"));
        },
        std::move(reread), this);
}

QProgressBar* MonthSheetForm::createProgressBar(QWidget* parent)
{
    auto* bar = ui::named<QProgressBar>(parent, "PB");
    // The minimum is 1 because the bar's values are day numbers. The bar stays hidden until a
    // rebuild shows it.
    bar->setMinimum(1);
    bar->hide();
    return bar;
}

void MonthSheetForm::rebuildWithSheetsClosed(const MonthRebuild& rebuild, QProgressBar* bar,
                                             const std::function<void()>& closeSheets,
                                             const std::function<void()>& openSheets)
{
    // A closed month is said before anything is closed or written; the database refuses it too.
    if (RefuseClosedMonth(Month(), Year()))
        return;
    ui::HourGlass wait;
    // The sheets are closed before their rows are rewritten, and they are reopened on both the
    // success path and the failure path.
    closeSheets();
    try {
        rebuildRows(rebuild, bar);
    } catch (...) {
        // If reopening fails during a failure, that error is swallowed so that the rebuild's own
        // exception is the one rethrown.
        try {
            openSheets();
        } catch (...) {
        }
        throw;
    }
    openSheets();
}

void MonthSheetForm::rebuildRows(const MonthRebuild& rebuild, QProgressBar* bar)
{
    TDataModule6& dm = *DataModule6;
    // The maximum is the number of days, so the last day fills the bar.
    bar->setMaximum(rebuild.days);
    bar->setValue(1);
    bar->show();
    // The guard hides the bar on return and on throw alike.
    const auto hideProgress = qScopeGuard([bar] { bar->hide(); });
    // One transaction: a failure leaves the month as it was. The month's lock keeps a second
    // rebuild and the day-cell writes of records saved meanwhile in other copies wholly before or
    // wholly after this one.
    auto transaction = dm.ADO_DB.transaction();
    // The lock is taken right after the transaction begins, before any statement runs.
    dm.ADO_DB.lockKey(rebuild.monthLockKey);
    for (const QString& statement : rebuild.prepare)
        WriteTimeSheetRows(statement);
    // No other event runs meanwhile; the bar paints itself at once when its value changes its
    // look. It follows the days at screen rate (the first day, then about every 16 ms, and the
    // last), so the rebuild's time is not spent painting it.
    QElapsedTimer sincePainted;
    for (int day = 1; day <= rebuild.days; ++day) {
        WriteTimeSheetRows(rebuild.collectDay(day));
        if (!sincePainted.isValid() || sincePainted.elapsed() >= 16 || day == rebuild.days) {
            bar->setValue(day);
            sincePainted.start();
        }
    }
    for (const QString& statement : rebuild.finish)
        WriteTimeSheetRows(statement);
    // The commit comes only after the finish statements. An exception anywhere before it skips the
    // commit.
    transaction.commit();
}
