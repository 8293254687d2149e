/*
 * Shows one red note line on an edit window, made of what it has heard about the window's row and
 * about its month. Two KeepCurrent members hear the same change batches. One reads the row again
 * and compares it with the window's FilledFrom; the other asks whether the month of the window's
 * date is closed now and lets the window apply that. Each check rewrites only its own part of the
 * line, and say joins both parts, the row first.
 */
#include "RowWatch.h"

#include "ClosedMonths.h"
#include "platform/ui/Form.h"
#include "platform/ui/Named.h"

#include <QBoxLayout>
#include <QLabel>
#include <QStringList>

namespace {

const QColor kNoteText(192, 0, 0);

}  // namespace

RowWatch::RowWatch(ui::Form& window)
    : QObject(&window)
    , m_window(window)
    , m_label(ui::named<QLabel>(&window, "LabelNote"))
    , m_row(
          window, [this](const ChangeBatch& batch) { return m_filledFrom && m_touchesRow && m_touchesRow(batch); },
          [this] { checkRow(); })
    , m_month(
          window,
          [this](const ChangeBatch& batch) {
              // Without watchMonth no batch reaches checkMonth, which can then call m_day without
              // checking it.
              if (!m_day)
                  return false;
              const QDate day = m_day();
              return batch.touchesMonth(QStringLiteral("closed_month"), day.month(), day.year());
          },
          [this] { checkMonth(); })
{
    m_label->setWordWrap(true);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, kNoteText);
    m_label->setPalette(palette);
    m_label->hide();
    // The label goes after the first item of a box layout; in a window with any other layout it is
    // not inserted.
    if (auto* column = qobject_cast<QBoxLayout*>(window.layout()))
        column->insertWidget(1, m_label);
}

void RowWatch::watchRow(std::function<bool(const ChangeBatch&)> touches, QString rowSql, const FilledFrom* filledFrom)
{
    m_touchesRow = std::move(touches);
    m_rowSql = std::move(rowSql);
    // Only the pointer is kept, so checkRow reads the window's member as it stands at the time of
    // the check.
    m_filledFrom = filledFrom;
    say(m_aboutRow, QString());
}

void RowWatch::forgetRow()
{
    // The statement is left in place; without a FilledFrom, checkRow returns before using it.
    m_touchesRow = nullptr;
    m_filledFrom = nullptr;
    say(m_aboutRow, QString());
}

void RowWatch::watchMonth(std::function<QDate()> day, std::function<void(bool closed)> apply)
{
    m_day = std::move(day);
    m_applyMonth = std::move(apply);
}

void RowWatch::checkRow()
{
    if (!m_filledFrom)
        return;
    switch (CompareWithRowNow(m_rowSql, *m_filledFrom)) {
    case RowNow::Unchanged:
        say(m_aboutRow, QString());
        break;
    case RowNow::Changed:
        say(m_aboutRow,
            QStringLiteral("Позиция изменена другим пользователем: при записи окно покажет её новые данные."));
        break;
    case RowNow::Gone:
        say(m_aboutRow, QStringLiteral("Позиция удалена другим пользователем: записать её нельзя."));
        break;
    }
}

void RowWatch::checkMonth()
{
    const QDate day = m_day();
    // An empty message means the month is open; a non-empty one is both shown and taken as closed.
    const QString closed = ClosedMonthMessage(day.month(), day.year());
    say(m_aboutMonth, closed);
    if (m_applyMonth)
        m_applyMonth(!closed.isEmpty());
}

void RowWatch::say(QString& about, const QString& text)
{
    about = text;
    // The row first, then its month.
    QStringList lines;
    for (const QString& line : {m_aboutRow, m_aboutMonth})
        if (!line.isEmpty())
            lines << line;
    m_label->setText(lines.join(QLatin1Char('\n')));
    m_label->setVisible(!lines.isEmpty());
}
