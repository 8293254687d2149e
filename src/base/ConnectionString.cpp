#include "ConnectionString.h"

#include "platform/data/DbError.h"

namespace {

// A value joined into the driver's string as it stands: a ";" would end it and start keys of its
// own, braces would open a quoted value, and control characters are no part of any name.
bool IsPlainValue(const QString& value)
{
    for (const QChar c : value) {
        if (c == QLatin1Char(';') || c == QLatin1Char('{') || c == QLatin1Char('}') || c.unicode() < 0x20)
            return false;
    }
    return true;
}

}  // namespace

QString ConnectionStringFor(const DatabaseAddress& address)
{
    return QStringLiteral("DRIVER={PostgreSQL UNICODE};DATABASE=") + address.database + QStringLiteral(";SERVER=")
           + address.server + QStringLiteral(";PORT=%1;UID=" TABEL_DB_USER ";PWD=" TABEL_DB_PASSWORD ";SSLmode=allow;").arg(kDatabasePort)
           + QStringLiteral("ReadOnly=0;Protocol=7.4;FakeOidIndex=0;ShowOidColumn=0;RowVersioning=0;ShowSystemTables=0;"
                            "Fetch=100;UnknownSizes=0;MaxVarcharSize=255;MaxLongVarcharSize=8190;")
           + QStringLiteral("Debug=0;CommLog=0;UseDeclareFetch=0;TextAsLongVarchar=1;UnknownsAsLongVarchar=0;"
                            "BoolsAsChar=1;Parse=0;ExtraSysTablePrefixes=;LFConversion=1;UpdatableCursors=1;")
           + QStringLiteral("TrueIsMinus1=0;BI=0;ByteaAsLongVarBinary=1;UseServerSidePrepare=1;LowerCaseIdentifier=0;"
                            "D6=-101;OptionalErrors=0;XaOpt=1");
}

QString ConnectionStringFor(const QString& database, const QString& server)
{
    return ConnectionStringFor(DatabaseAddress{database, server});
}

db::ServerAddress ListeningAddressFor(const DatabaseAddress& address)
{
    return {address.server, kDatabasePort, address.database, QString::fromUtf8(kDatabaseUser),
            QString::fromUtf8(kDatabasePassword)};
}

DatabaseAddress DatabaseAddressFrom(const QStringList& arguments)
{
    const QString database = arguments.value(1);
    const QString server = arguments.value(2);
    // Only the server argument decides: without it the fixed string is used, whatever the
    // database argument holds.
    if (server.isEmpty())
        return {QString::fromLatin1(kDefaultDatabase), QString::fromLatin1(kDefaultServer)};
    if (!IsPlainValue(database) || !IsPlainValue(server))
        throw db::DbError(QStringLiteral("Недопустимое имя базы данных или сервера в командной строке"));
    return {database, server};
}

QString BuildConnectionString(const QStringList& arguments)
{
    return ConnectionStringFor(DatabaseAddressFrom(arguments));
}
