#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The seven tables that the import from the legacy database "Tabel" replaces, each a legacy
// table read whole and the table of accounts_dep that receives its rows.

// How a legacy value is carried over.
enum class LegacyConversion {
    Integer,  // a whole number
    Float,    // a floating-point number
    Text,     // a text, which the server reads into the column's own type (dates, hours)
};

struct LegacyField {
    QString name;  // the same in the legacy table and the target (matched without regard to case)
    LegacyConversion conversion;
};

struct LegacyPair {
    QString source;             // legacy table, as the progress text names it: "H_TABEL"
    QString target;             // accounts_dep.h_tabel
    bool sortedById = false;    // read in the order of the legacy ids
    QList<LegacyField> fields;  // copied in this order; without "id" the target numbers the rows
    // Rows of the target that the import keeps besides those with id 0 or less: the two kinds of
    // hourly work with their operations and products, which the household journal needs.
    QString keptRows = {};
    // The sequence that numbers the target's rows and the table it numbers (a product is a row
    // of gds_and_srv); empty where the target numbers its own rows anyway. Where the numbering
    // steps over the reserved ids 7777 and 7778, they do not count as taken.
    QString sequence = {};
    QString numberedTable = {};
    bool stepsOverReservedIds = false;

    bool keepsIds() const;
};

// The pairs in the order they are copied: H_TABEL, IZDEL, NOMENKL, OPER, VID_OPER, WORKERS, smena.
const QList<LegacyPair>& LegacyPairs();

// The pair of a legacy table ("OPER"); throws std::out_of_range for another name.
const LegacyPair& LegacyPairOf(const QString& source);

// The targets in the order their old rows are deleted: the rows that refer to others go before
// the rows they refer to, so no delete leaves a record without its worker, product or operation.
QStringList ClearingOrder();
