#pragma once

#include <QStringList>

// The statements of the summary reports and of their spreadsheet export, as the lines of the
// queries. Every period is half-open: the date parameters :data1 (the first day) and :data2 (the
// day after the last) wherever a statement names a period.
//
// The household sums of the worker reports are read once per worker (and group) of the period
// and joined to his lines, rather than asked again for every line: the same figures, a month of
// the whole workshop in a fraction of a second instead of many seconds.

// The worker report (t_Report of TForm16): per worker, product name, operation kind, product kind
// and colour the net quantity (kolvo) and its money (summa); the worker's household money of the
// product's nomenclature group by kind (f_sum7 household works, f_sum8 average piecework), all his
// household money (f_sum78), the workshop's (f_sum7_all, f_sum8_all). Namesakes apart (w_id).
QStringList WorkerReportLines();

// The product report (t_Report of TForm17): per product name, operation kind, product kind and
// colour the net quantity (kolvo) and mass, the sum of each product's factor times its net
// quantity rounded to 2 places — one line per name whatever the factors of its products.
QStringList ProductReportLines();

// The detailed worker report (w_Report of TForm20): per worker, product, operation kind, product
// kind and colour the hours (sum_time), the gross quantity (kolvo), the rejects (brk), the money
// of the net quantity (summa) and the bonus (s_prize); the worker's household money and hours by
// kind, day and night (f_sum7, f_sum7_n, f_sum8, f_sum8_n, f_sum7h … f_sum8h_n), the workshop's
// household money (f_sum7_all, f_sum8_all). Namesakes apart (w_id).
QStringList DetailedWorkerReportLines();

// The detailed product report (i_Report of TForm21): per product name, product, operation kind,
// product kind and colour the gross quantity (kolvo) and its mass, the rejects (brk), the money
// of the net quantity (summa).
QStringList DetailedProductReportLines();

// The product export of the summary reports window (XLS_Rep): per product name, operation kind,
// product kind and colour the net quantity (kolvo) and mass, the sum of each product's factor
// times its net quantity.
QStringList ProductExportLines();
