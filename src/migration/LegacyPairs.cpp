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

    LegacyPair timeSheet{"H_TABEL", "accounts_dep.h_tabel", true, fieldsOf(C::Integer, timeSheetColumns), {},
                         "accounts_dep.h_tabel_id_seq", "accounts_dep.h_tabel", false};
    LegacyPair products{"IZDEL",
                        "accounts_dep.izdel",
                        true,
                        {{"id", C::Integer}, {"marka", C::Text}, {"nom", C::Text}, {"massa", C::Float}},
                        hourlyIds,
                        "cmn_gds_and_srv.gds_and_srv_id_seq",
                        "cmn_gds_and_srv.gds_and_srv",
                        true};
    LegacyPair nomenclature{"NOMENKL", "accounts_dep.nomenkl", false, {{"marka", C::Text}, {"nom", C::Text}},
                            {}, {}, {}, false};
    LegacyPair operations{"OPER",
                          "accounts_dep.oper",
                          true,
                          {{"id", C::Integer}, {"vid", C::Integer}, {"naimen", C::Integer}, {"cena", C::Float},
                           {"i_id", C::Integer}},
                          QStringLiteral("i_id>=7777 and vid>=7777"),
                          "accounts_dep.oper_id_seq",
                          "accounts_dep.oper",
                          true};
    LegacyPair kinds{"VID_OPER", "accounts_dep.vid_oper", true, {{"id", C::Integer}, {"vid", C::Text}},
                     hourlyIds, "accounts_dep.vid_oper_id_seq", "accounts_dep.vid_oper", true};
    LegacyPair workers{"WORKERS", "accounts_dep.workers", true,
                       {{"id", C::Integer}, {"fio", C::Text}, {"addr", C::Text}},
                       {}, "accounts_dep.workers_id_seq", "accounts_dep.workers", false};
    LegacyPair records{"smena",
                       "accounts_dep.smena",
                       true,
                       {{"id", C::Integer}, {"w_id", C::Integer}, {"i_id", C::Integer}, {"o_id", C::Integer},
                        {"kol_vo", C::Integer}, {"brak", C::Integer}, {"smena", C::Integer}, {"cena", C::Float},
                        {"color", C::Integer}, {"ok", C::Text}, {"data", C::Text}, {"time", C::Text},
                        {"vvod", C::Text}},
                       {},
                       "accounts_dep.smena_id_seq",
                       "accounts_dep.smena",
                       false};
    return {timeSheet, products, nomenclature, operations, kinds, workers, records};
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
    return {"accounts_dep.smena", "accounts_dep.h_tabel", "accounts_dep.oper", "accounts_dep.izdel",
            "accounts_dep.vid_oper", "accounts_dep.workers", "accounts_dep.nomenkl"};
}
