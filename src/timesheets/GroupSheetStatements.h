#pragma once

#include <QStringList>

// The statement of the time sheet by nomenclature groups (TForm31), built as text.

// The month's average-piecework household rows (7778) by group: a line per group, worker and
// day/night flag with the group's name (s_nom), the worker's hours, money and money per hour of
// that group and flag (the money per hour over all his groups), the whole group's money of the
// month (f_price_nom) and the day sums. In the order of the group's name and the worker's.
// Parameters :i_month, :i_year and the dates :d_date1 … :d_date8 (see MonthSheetStatements.h).
QStringList GroupSheetLines();
