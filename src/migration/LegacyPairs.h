#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The seven tables that the import from the legacy database "Tabel" replaces, each a legacy
// table read whole and the table of accounts_dep that receives its rows, with what each target
// column takes: a legacy value it would refuse keeps its row out of the import.

// What a legacy value must be to be carried over.
enum class LegacyKind {
    Integer,   // a whole number
    Float,     // a number
    Text,      // a text, as it is
    Date,      // a date (a time of day with it is dropped, as the date column drops it)
    DateTime,  // a date with a time of day
};

struct LegacyField {
    QString name;  // the same in the legacy table and the target (matched without regard to case)
    LegacyKind kind;
    bool required = false;             // the target refuses an empty value
    bool smallInteger = false;         // a 16-bit column
    std::optional<double> least = {};  // the least value the target's checks take
    // Whole numbers: the greatest value its checks take. Numbers: the magnitude its type no longer
    // holds (1e19 for a numeric(19)).
    std::optional<double> most = {};
    int maxLength = 0;  // texts: characters the column holds
    // The legacy table whose ids it names: an imported row follows the row it names (its new id,
    // its refusal). Where the target has a foreign key, the row named must exist.
    QString refersTo = {};
    bool mustExist = true;
};

struct LegacyPair {
    QString source;             // legacy table, as the progress text names it: "H_TABEL"
    QString target;             // accounts_dep.h_tabel
    bool sortedById = false;    // read in the order of the legacy ids
    QList<LegacyField> fields;  // copied in this order; without "id" the target numbers the rows
    // Rows of the target that the import keeps besides those with id 0 or less: the two kinds of
    // hourly work with their operations and products, which the household journal needs.
    QString keptRows = {};
    // The target's columns that tell its kept rows apart: a legacy row under a kept row's id
    // that is the same (the same kind name, product mark, operation) is taken as the kept row.
    QString keyColumns = {};
    // The sequence that numbers the target's rows and the table it numbers (a product is a row
    // of gds_and_srv); empty where the target numbers its own rows anyway. Where the numbering
    // steps over the reserved ids 7777 and 7778, they do not count as taken.
    QString sequence = {};
    QString numberedTable = {};
    bool stepsOverReservedIds = false;

    bool keepsIds() const;
    int fieldIndex(const QString& name) const;  // -1 when the pair has no such field
    // Whether a legacy row under a kept row's id may be that kept row.
    bool takesKeptRows() const { return !keptRows.isEmpty(); }
};

// The pairs in the order they are copied: H_TABEL, IZDEL, NOMENKL, OPER, VID_OPER, WORKERS, smena.
const QList<LegacyPair>& LegacyPairs();

// The pair of a legacy table ("OPER"); throws std::out_of_range for another name.
const LegacyPair& LegacyPairOf(const QString& source);

// The legacy tables in the order they are checked: every table after the tables its rows name.
QStringList CheckingOrder();

// The targets in the order their old rows are deleted: the rows that refer to others go before
// the rows they refer to, so no delete leaves a record without its worker, product or operation.
QStringList ClearingOrder();
