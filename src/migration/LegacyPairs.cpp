#include "LegacyPairs.h"

#include <stdexcept>

bool LegacyPair::keepsIds() const
{
    for (const LegacyField& f : fields)
        if (f.name == QLatin1String("id"))
            return true;
    return false;
}

namespace {

QList<LegacyField> fieldsOf(LegacyConversion conversion, const QStringList& names)
{
    QList<LegacyField> fields;
    for (const QString& name : names)
        fields.append({name, conversion});
    return fields;
}

QList<LegacyPair> makePairs()
{
    using C = LegacyConversion;
    QStringList timeSheetColumns{"id", "w_id", "month", "year", "smena"};
    for (int day = 1; day <= 31; ++day)
        timeSheetColumns << QStringLiteral("d%1").arg(day);
    const QString hourlyIds = QStringLiteral("id in (7777, 7778)");
    return {
        {.source = "H_TABEL",
         .target = "accounts_dep.h_tabel",
         .sortedById = true,
         .fields = fieldsOf(C::Integer, timeSheetColumns),
         .sequence = "accounts_dep.h_tabel_id_seq",
         .numberedTable = "accounts_dep.h_tabel"},
        {.source = "IZDEL",
         .target = "accounts_dep.izdel",
         .sortedById = true,
         .fields = {{"id", C::Integer}, {"marka", C::Text}, {"nom", C::Text}, {"massa", C::Float}},
         .keptRows = hourlyIds,
         .sequence = "cmn_gds_and_srv.gds_and_srv_id_seq",
         .numberedTable = "cmn_gds_and_srv.gds_and_srv",
         .stepsOverReservedIds = true},
        {.source = "NOMENKL",
         .target = "accounts_dep.nomenkl",
         .sortedById = false,
         .fields = {{"marka", C::Text}, {"nom", C::Text}}},
        {.source = "OPER",
         .target = "accounts_dep.oper",
         .sortedById = true,
         .fields = {{"id", C::Integer},
                    {"vid", C::Integer},
                    {"naimen", C::Integer},
                    {"cena", C::Float},
                    {"i_id", C::Integer}},
         .keptRows = "i_id>=7777 and vid>=7777",
         .sequence = "accounts_dep.oper_id_seq",
         .numberedTable = "accounts_dep.oper",
         .stepsOverReservedIds = true},
        {.source = "VID_OPER",
         .target = "accounts_dep.vid_oper",
         .sortedById = true,
         .fields = {{"id", C::Integer}, {"vid", C::Text}},
         .keptRows = hourlyIds,
         .sequence = "accounts_dep.vid_oper_id_seq",
         .numberedTable = "accounts_dep.vid_oper",
         .stepsOverReservedIds = true},
        {.source = "WORKERS",
         .target = "accounts_dep.workers",
         .sortedById = true,
         .fields = {{"id", C::Integer}, {"fio", C::Text}, {"addr", C::Text}},
         .sequence = "accounts_dep.workers_id_seq",
         .numberedTable = "accounts_dep.workers"},
        {.source = "smena",
         .target = "accounts_dep.smena",
         .sortedById = true,
         .fields = {{"id", C::Integer},
                    {"w_id", C::Integer},
                    {"i_id", C::Integer},
                    {"o_id", C::Integer},
                    {"kol_vo", C::Integer},
                    {"brak", C::Integer},
                    {"smena", C::Integer},
                    {"cena", C::Float},
                    {"color", C::Integer},
                    {"ok", C::Text},
                    {"data", C::Text},
                    {"time", C::Text},
                    {"vvod", C::Text}},
         .sequence = "accounts_dep.smena_id_seq",
         .numberedTable = "accounts_dep.smena"},
    };
}

}  // namespace

const QList<LegacyPair>& LegacyPairs()
{
    static const QList<LegacyPair> pairs = makePairs();
    return pairs;
}

const LegacyPair& LegacyPairOf(const QString& source)
{
    for (const LegacyPair& pair : LegacyPairs())
        if (pair.source == source)
            return pair;
    throw std::out_of_range("no legacy table " + source.toStdString());
}

QStringList ClearingOrder()
{
    return {"accounts_dep.smena",    "accounts_dep.h_tabel", "accounts_dep.oper",   "accounts_dep.izdel",
            "accounts_dep.vid_oper", "accounts_dep.workers", "accounts_dep.nomenkl"};
}
