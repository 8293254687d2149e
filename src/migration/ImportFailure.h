#pragma once

#include <QString>

// Why the import stopped: where (a legacy row, a table, a data source) and the reason (the
// server's or the driver's text). Nothing has been written by then.
struct ImportFailure {
    QString where;
    QString reason;

    QString message() const;
};
