#pragma once

#include "LegacyPairs.h"
#include "platform/data/BlockFetch.h"

#include <QString>
#include <optional>

// The values of legacy rows, read as the legacy source holds them (as text), taken as their
// fields take them, or refused.

// Why a legacy row is not imported: the fault as the question counts it ("SMENA: больше 4") and
// as it is written beside the row, with its value ("SMENA: 9 больше 4").
struct Refusal {
    QString kind;
    QString detail;
};

// A legacy value as its field takes it.
struct LegacyValue {
    bool isNull = true;
    qint64 whole = 0;   // Integer
    double number = 0;  // Float
    QString text;       // Text as it is; Date and DateTime as the insert writes them
    QString literal;    // as the insert writes it: NULL, a number with a point, a quoted text
};

// Takes a value read from the legacy source the way its field takes it, or gives the refusal,
// named by the legacy column: a text that is no number of the field's kind ("KOL_VO: 'abc' не
// число"), a date that is none, a number the target's checks or type refuse, a text longer than
// the column, an empty value where the target needs one, a value the source could not give.
// Nothing is converted to make a value fit: "8,5" is no number, 8.5 no whole number.
std::optional<Refusal> TakeLegacyValue(const db::TextValue& read, const LegacyField& field, const QString& column,
                                       LegacyValue& value);

// A value as a refusal shows it: quoted, a long one cut.
QString ShownValue(const QString& text);
