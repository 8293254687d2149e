#include "LegacyStatements.h"

#include "base/ConnectionString.h"
#include "platform/data/SqlText.h"
#include "platform/data/Values.h"

#include <QLocale>
#include <cmath>
#include <optional>

QString LegacySourceConnectionString()
{
    return QStringLiteral("DSN=Tabel;PWD=lamprevox");
}

QString ImportTargetConnectionString()
{
    return QStringLiteral("DSN=Tabel_PgSQL;UID=") + QLatin1String(kDatabaseUser);
}

LegacyValueError::LegacyValueError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text)
{}

namespace {

bool isWholeNumberType(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

QString shortestFloat(double v)
{
    return QString::number(v, 'f', QLocale::FloatingPointShortest);
}

QString dateTimeText(const QDateTime& dt)
{
    const QString format =
        dt.time().msec() ? QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd hh:mm:ss");
    return dt.toString(format);
}

// A number of the legacy value: the number itself, or a number written as text (with a point or
// a comma); nothing for anything else.
std::optional<double> numberOf(const QVariant& value, int type)
{
    if (type == QMetaType::Double || type == QMetaType::Float || isWholeNumberType(type))
        return value.toDouble();
    if (type == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (type == QMetaType::QString || type == QMetaType::QByteArray) {
        bool ok = false;
        const double d = value.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

}  // namespace

QString LegacyLiteral(const QVariant& value, LegacyConversion conversion, const QString& fieldName)
{
    if (db::isNullValue(value))
        return QStringLiteral("NULL");
    const int type = value.metaType().id();
    const bool emptyText =
        (type == QMetaType::QString || type == QMetaType::QByteArray) && value.toString().trimmed().isEmpty();
    switch (conversion) {
    case LegacyConversion::Integer:
    case LegacyConversion::Float: {
        if (emptyText)
            return QStringLiteral("NULL");
        if (conversion == LegacyConversion::Integer && isWholeNumberType(type))
            return QString::number(value.toLongLong());
        if (conversion == LegacyConversion::Integer && type == QMetaType::QString) {
            bool ok = false;
            const qint64 n = value.toString().trimmed().toLongLong(&ok);
            if (ok)
                return QString::number(n);
        }
        const std::optional<double> number = numberOf(value, type);
        if (!number || !std::isfinite(*number))
            throw LegacyValueError(QStringLiteral("значение «%1» поля %2 — не число").arg(value.toString(), fieldName));
        if (conversion == LegacyConversion::Integer)
            return QString::number(qRound64(*number));
        return shortestFloat(*number);
    }
    case LegacyConversion::Text:
        switch (type) {
        case QMetaType::QDateTime:
            return db::sqlQuote(dateTimeText(value.toDateTime()));
        case QMetaType::QDate:
            return db::sqlQuote(value.toDate().toString(QStringLiteral("yyyy-MM-dd")));
        case QMetaType::Double:
        case QMetaType::Float:
            return db::sqlQuote(shortestFloat(value.toDouble()));
        default:
            return db::sqlQuote(value.toString());
        }
    }
    return QStringLiteral("NULL");
}

QString LegacyCountSql(const LegacyPair& pair)
{
    return QStringLiteral("select count(*) as cnt from ") + pair.source;
}

QString LegacySelectSql(const LegacyPair& pair)
{
    return QStringLiteral("select * from ") + pair.source
        + (pair.sortedById ? QStringLiteral(" order by id") : QString());
}

QString ImportProgressText(const LegacyPair& pair, int done, int total)
{
    return pair.source + QStringLiteral(": %1 из %2 записей").arg(done).arg(total);
}

QString LockTargetsSql()
{
    return QStringLiteral(
        "lock table accounts_dep.smena, accounts_dep.h_tabel, accounts_dep.oper, accounts_dep.norm, "
        "cmn_gds_and_srv.gds_and_srv, accounts_dep.vid_oper, accounts_dep.workers, "
        "accounts_dep.nomenkl, accounts_dep.person in share row exclusive mode");
}

QString DeferKindCheckSql()
{
    return QStringLiteral("set constraints accounts_dep.oper_vid_fkey deferred");
}

QString KindlessOperationSql()
{
    return QStringLiteral(
        "select o.id, o.vid from accounts_dep.oper o where o.vid is not null and not exists "
        "(select 1 from accounts_dep.vid_oper v where v.id=o.vid) order by o.id limit 1");
}

QString CheckKindsNowSql()
{
    return QStringLiteral("set constraints accounts_dep.oper_vid_fkey immediate");
}

QString ClearTargetSql(const QString& target, const QString& keptRows)
{
    QString sql = QStringLiteral("delete from ") + target + QStringLiteral(" where id>0");
    if (!keptRows.isEmpty())
        sql += QStringLiteral(" and (") + keptRows + QStringLiteral(") is not true");
    return sql;
}

QString InsertRowsSql(const LegacyPair& pair, const QList<QStringList>& rows)
{
    QStringList columns;
    for (const LegacyField& f : pair.fields)
        columns << f.name;
    QString sql = QStringLiteral("insert into ") + pair.target + QStringLiteral(" (")
        + columns.join(QStringLiteral(", ")) + QStringLiteral(") values ");
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0)
            sql += QStringLiteral(", ");
        sql += QLatin1Char('(') + rows[i].join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return sql;
}

namespace {

int fieldPosition(const LegacyPair& pair, const char* name)
{
    for (int i = 0; i < pair.fields.size(); ++i)
        if (pair.fields[i].name == QLatin1String(name))
            return i;
    return -1;
}

}  // namespace

QStringList RowStatements(const LegacyPair& pair, const QList<QStringList>& rows)
{
    QStringList statements;
    if (pair.target == QLatin1String("accounts_dep.izdel")) {
        const int nom = fieldPosition(pair, "nom");
        QStringList captions;
        for (const QStringList& row : rows)
            if (row[nom] != QLatin1String("NULL") && !captions.contains(row[nom]))
                captions << row[nom];
        if (!captions.isEmpty())
            statements << ProductGroupsSql(captions);
    }
    statements << InsertRowsSql(pair, rows);
    if (pair.target == QLatin1String("accounts_dep.workers")) {
        const int id = fieldPosition(pair, "id");
        const int fio = fieldPosition(pair, "fio");
        QList<QStringList> persons;
        for (const QStringList& row : rows)
            persons << QStringList{row[id], row[fio]};
        statements << WorkerPersonsSql(persons);
    }
    return statements;
}

QString ProductGroupsSql(const QStringList& captionLiterals)
{
    QStringList values;
    for (const QString& caption : captionLiterals)
        values << QLatin1Char('(') + caption + QLatin1Char(')');
    return QStringLiteral("insert into cmn_classifier.item (s_caption, b_excluded) select v.nom, 0 from (values ")
        + values.join(QStringLiteral(", "))
        + QStringLiteral(
               ") as v(nom) where not exists (select 1 from cmn_classifier.item i where i.id_level=2 and "
               "i.s_caption=v.nom)");
}

QString WorkerPersonsSql(const QList<QStringList>& idAndName)
{
    QStringList values;
    for (const QStringList& person : idAndName)
        values << QLatin1Char('(') + person.join(QStringLiteral(", ")) + QLatin1Char(')');
    return QStringLiteral("insert into accounts_dep.person (id, fio) values ") + values.join(QStringLiteral(", "))
        + QStringLiteral(" on conflict (id) do update set fio=excluded.fio");
}

QString FirstNormsSql()
{
    return QStringLiteral(
        "insert into accounts_dep.norm (o_id, norma, prize, price) select o.id, 0, 0, coalesce(o.cena, 0) "
        "from accounts_dep.oper o where o.id>0 and not exists (select 1 from accounts_dep.norm n "
        "where n.o_id=o.id)");
}

QString MoveSequenceSql(const QString& sequence, const QString& table, bool stepsOverReservedIds)
{
    return QStringLiteral(
               "select setval('%1', greatest(coalesce(max(id), 0), (select case when is_called then "
               "last_value else last_value-1 end from %1))+1, false) from %2")
               .arg(sequence, table)
        + (stepsOverReservedIds ? QStringLiteral(" where id not in (7777, 7778)") : QString());
}

QString MovePersonSequenceSql()
{
    return MoveSequenceSql(QStringLiteral("accounts_dep.person_id_seq"), QStringLiteral("accounts_dep.person"), false);
}

QString BatchSavepointSql()
{
    return QStringLiteral("savepoint legacy_rows");
}

QString ReleaseBatchSql()
{
    return QStringLiteral("release savepoint legacy_rows");
}

QString UndoBatchSql()
{
    return QStringLiteral("rollback to savepoint legacy_rows");
}
