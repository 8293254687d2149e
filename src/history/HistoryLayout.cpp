/*
 * Columns and layout shared by the history windows. ChangeColumns gives when, who and where;
 * RecordColumns gives the record's own fields for its kind. LayOutHistoryWindow binds a read-only
 * list to the dataset and stacks heading, list and buttons. The field names used here are the
 * aliases the history statements give, so the two must be changed together.
 */
#include "HistoryLayout.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QList<ui::GridColumn> ChangeColumns(const char* whenTitle)
{
    // Only the when column's title varies by window; the role and computer titles are fixed.
    return {
        ui::titledColumn("changed_at", whenTitle, 124, Qt::AlignHCenter),
        ui::titledColumn("login_role", "Роль", 110),
        ui::titledColumn("computer", "Компьютер", 110),
    };
}

QList<ui::GridColumn> RecordColumns(HistoryOf kind)
{
    // Left-aligned unless an alignment is given.
    const auto column = [](const char* field, const char* title, int width, Qt::Alignment alignment = Qt::AlignLeft) {
        return ui::titledColumn(field, title, width, alignment);
    };
    const Qt::Alignment right = Qt::AlignRight;
    const Qt::Alignment centre = Qt::AlignHCenter;
    // Production fields follow the shift journal; any other kind gets the household set.
    if (kind == HistoryOf::ProductionRecord)
        return {
            column("data", "Дата", 72, centre),  column("smena", "Смена", 44, centre),
            column("fio", "Фамилия И.О.", 170),  column("marka", "Марка изделия", 140),
            column("vid", "Операция", 110),      column("kol_vo", "Кол-во", 52, right),
            column("brak", "Брак", 40, right),   column("time", "Часы", 40, right),
            column("color", "Цвет", 44, centre), column("cena", "Цена", 60, right),
            column("ok", "OK", 32, centre),      column("vvod", "Заведен", 72, centre),
        };
    return {
        column("d_date", "Дата", 72, centre),     column("fio", "ФИО", 200),
        column("s_caption", "Номенклатура", 180), column("vid", "Работа", 120),
        column("price", "Цена", 64, right),       column("cnt", "Кол-во", 52, right),
        column("s_holiday", "Вых.", 33, centre),  column("s_night", "Ноч.", 33, centre),
    };
}

void LayOutHistoryWindow(ui::Form* window, QLabel* heading, ui::DbGrid* list, db::Dataset* dataset,
                         const QList<QPushButton*>& buttons)
{
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    list->setReadOnly(true);
    list->setRowSelect(true);
    list->setDataset(dataset);

    auto* row = new QHBoxLayout();
    for (QPushButton* b : buttons) {
        b->setMinimumSize(100, 28);
        b->setAutoDefault(false);
        // The stretch goes in front of the last button only, pushing it to the right edge. With a
        // single button, as in Form32, that button stands alone on the right.
        if (b == buttons.last())
            row->addStretch(1);
        row->addWidget(b);
    }
    // Built on the window, which takes it as its layout; the button row is added into it. The list
    // gets stretch factor 1, so it alone grows with the window.
    auto* root = new QVBoxLayout(window);
    root->setContentsMargins(6, 6, 6, 6);
    root->addWidget(heading);
    root->addWidget(list, 1);
    root->addLayout(row);
}
