/*
 * Describes the seven legacy tables as data: for each, its target table, the fields taken with
 * their kinds, limits and references, the condition for rows the target keeps, the unique key
 * columns, and the sequence to move afterwards. The list is built once and handed out by
 * reference. Counting, writing and moving sequences follow the order of LegacyPairs(), while
 * CheckingOrder() and ClearingOrder() give the orders that references need.
 */
#include "LegacyPairs.h"

#include "base/TimeSheetKeys.h"

#include <stdexcept>

// A pair keeps legacy ids exactly when it has a field named "id". Among these pairs only NOMENKL
// has none, so its rows are keyed by their number.
bool LegacyPair::keepsIds() const
{
    return fieldIndex(QStringLiteral("id")) >= 0;
}

// A linear search over the few fields, returning -1 when the name is absent.
int LegacyPair::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name == name)
            return i;
    return -1;
}

namespace {

// The required integer id shared by most tables. WORKERS declares its own, with a least value of
// 1.
LegacyField id()
{
    return {.name = "id", .kind = LegacyKind::Integer, .required = true};
}

QList<LegacyPair> makePairs()
{
    using K = LegacyKind;
    // w_id refers to WORKERS but with mustExist false. With d1 to d31 appended, the time sheet has
    // 36 fields: id, w_id, month, year, smena, and 31 days.
    QList<LegacyField> timeSheet{id(),
                                 {.name = "w_id", .kind = K::Integer, .refersTo = "WORKERS", .mustExist = false},
                                 {.name = "month", .kind = K::Integer, .least = 1, .most = 12},
                                 {.name = "year", .kind = K::Integer},
                                 {.name = "smena", .kind = K::Integer}};
    for (int day = 1; day <= 31; ++day)
        timeSheet.append({.name = QStringLiteral("d%1").arg(day), .kind = K::Integer, .least = 0});
    // This condition is the keptRows of IZDEL and VID_OPER. OPER keeps rows whose product and kind
    // are both at or above kHouseholdWorks.
    const QString hourlyIds = QStringLiteral("id in (%1, %2)").arg(kHouseholdWorks).arg(kAveragePiecework);
    return {
        {.source = "H_TABEL",
         .target = "accounts_dep.h_tabel",
         .sortedById = true,
         .fields = timeSheet,
         .keyColumns = "year, month, w_id, smena, i_type, i_night, id_nom",
         .sequence = "accounts_dep.h_tabel_id_seq",
         .numberedTable = "accounts_dep.h_tabel"},
        // The product's view gives its mark and group caption 254 characters; its mass is a
        // numeric(28,6).
        {.source = "IZDEL",
         .target = "accounts_dep.izdel",
         .sortedById = true,
         .fields = {id(),
                    {.name = "marka", .kind = K::Text, .required = true, .maxLength = 254},
                    {.name = "nom", .kind = K::Text, .maxLength = 254},
                    {.name = "massa", .kind = K::Float, .most = 1e22}},
         .keptRows = hourlyIds,
         .keyColumns = "marka",
         .sequence = "cmn_gds_and_srv.gds_and_srv_id_seq",
         .numberedTable = "cmn_gds_and_srv.gds_and_srv",
         .stepsOverReservedIds = true},
        {.source = "NOMENKL",
         .target = "accounts_dep.nomenkl",
         .sortedById = false,
         .fields = {{.name = "marka", .kind = K::Text, .maxLength = 128},
                    {.name = "nom", .kind = K::Text, .maxLength = 512}}},
        // The price becomes the operation's first norm, whose price is never below 0; the
        // operation keeps it as a numeric(19).
        {.source = "OPER",
         .target = "accounts_dep.oper",
         .sortedById = true,
         .fields = {id(),
                    {.name = "vid", .kind = K::Integer, .refersTo = "VID_OPER"},
                    {.name = "naimen", .kind = K::Integer, .smallInteger = true},
                    {.name = "cena", .kind = K::Float, .least = 0, .most = 1e19},
                    {.name = "i_id", .kind = K::Integer, .refersTo = "IZDEL"}},
         .keptRows = QStringLiteral("i_id>=%1 and vid>=%1").arg(kHouseholdWorks),
         .keyColumns = "vid, naimen, i_id",
         .sequence = "accounts_dep.oper_id_seq",
         .numberedTable = "accounts_dep.oper",
         .stepsOverReservedIds = true},
        {.source = "VID_OPER",
         .target = "accounts_dep.vid_oper",
         .sortedById = true,
         .fields = {id(), {.name = "vid", .kind = K::Text, .required = true, .maxLength = 50}},
         .keptRows = hourlyIds,
         .keyColumns = "vid",
         .sequence = "accounts_dep.vid_oper_id_seq",
         .numberedTable = "accounts_dep.vid_oper",
         .stepsOverReservedIds = true},
        // A worker's id is his number as a person of the enterprise.
        {.source = "WORKERS",
         .target = "accounts_dep.workers",
         .sortedById = true,
         .fields = {{.name = "id", .kind = K::Integer, .required = true, .least = 1},
                    {.name = "fio", .kind = K::Text, .maxLength = 128},
                    {.name = "addr", .kind = K::Text, .maxLength = 128}},
         .sequence = "accounts_dep.workers_id_seq",
         .numberedTable = "accounts_dep.workers"},
        {.source = "smena",
         .target = "accounts_dep.smena",
         .sortedById = true,
         .fields =
             {id(),
              {.name = "w_id", .kind = K::Integer, .required = true, .refersTo = "WORKERS"},
              {.name = "i_id", .kind = K::Integer, .refersTo = "IZDEL"},
              {.name = "o_id", .kind = K::Integer, .refersTo = "OPER"},
              {.name = "kol_vo", .kind = K::Integer, .least = 0},
              {.name = "brak", .kind = K::Integer, .smallInteger = true, .least = 0},
              {.name = "smena", .kind = K::Integer, .required = true, .smallInteger = true, .least = 1, .most = 4},
              {.name = "cena", .kind = K::Float, .least = 0},
              {.name = "color", .kind = K::Integer},
              {.name = "ok", .kind = K::Text, .maxLength = 2},
              {.name = "data", .kind = K::Date, .required = true},
              {.name = "time", .kind = K::Integer, .required = true, .least = 0},
              {.name = "vvod", .kind = K::DateTime}},
         .sequence = "accounts_dep.smena_id_seq",
         .numberedTable = "accounts_dep.smena"},
    };
}

}  // namespace

const QList<LegacyPair>& LegacyPairs()
{
    // A function-local static, built on the first call, so references returned by LegacyPairs()
    // and LegacyPairOf() stay valid for the program's life.
    static const QList<LegacyPair> pairs = makePairs();
    return pairs;
}

const LegacyPair& LegacyPairOf(const QString& source)
{
    for (const LegacyPair& pair : LegacyPairs())
        if (pair.source == source)
            return pair;
    // An unknown source throws instead of returning. Every name in CheckingOrder() matches a
    // source here, "smena" included in its lower case.
    throw std::out_of_range("no legacy table " + source.toStdString());
}

QStringList CheckingOrder()
{
    // Referenced tables come first: VID_OPER and IZDEL before OPER, WORKERS before H_TABEL and
    // smena, and OPER before smena. NOMENKL refers to nothing.
    return {"VID_OPER", "IZDEL", "WORKERS", "NOMENKL", "OPER", "H_TABEL", "smena"};
}

QStringList ClearingOrder()
{
    // The reverse dependence order: smena and h_tabel go first, and oper is cleared before izdel
    // and vid_oper. Each pair's target appears once.
    return {"accounts_dep.smena",    "accounts_dep.h_tabel", "accounts_dep.oper",   "accounts_dep.izdel",
            "accounts_dep.vid_oper", "accounts_dep.workers", "accounts_dep.nomenkl"};
}
