#pragma once

#include "HistoryStatements.h"
#include "platform/ui/DatasetModel.h"

class QLabel;
class QPushButton;

namespace ui {
class DbGrid;
class Form;
}  // namespace ui

// What the history windows share: their columns and their layout.

// When a record was changed (titled as given), by which login role, on which computer.
QList<ui::GridColumn> ChangeColumns(const char* whenTitle);
// The record's fields, as its journal titles them.
QList<ui::GridColumn> RecordColumns(HistoryOf kind);

// A bold heading over a read-only list of the dataset, whole rows selected; the buttons below,
// the last on the right.
void LayOutHistoryWindow(ui::Form* window, QLabel* heading, ui::DbGrid* list, db::Dataset* dataset,
                         const QList<QPushButton*>& buttons);
