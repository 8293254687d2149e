/*
 * Checks how the program's arguments become an ODBC connection string for the PostgreSQL driver: a
 * non-empty third (server) argument puts the given database and server into the string, otherwise
 * a fixed database on localhost is used. Names that could add driver keys are refused with
 * db::DbError.
 */
#include "base/ConnectionString.h"
#include "platform/data/DbError.h"

#include <gtest/gtest.h>

namespace {

// The keys after SERVER are the same in every form, so each expected string differs only in
// DATABASE and SERVER.
const QString kRest =
    "PORT=5432;UID=sys;PWD=qwpzmxl;SSLmode=allow;"
    "ReadOnly=0;Protocol=7.4;FakeOidIndex=0;ShowOidColumn=0;RowVersioning=0;ShowSystemTables=0;Fetch=100;UnknownSizes=0;"
    "MaxVarcharSize=255;MaxLongVarcharSize=8190;"
    "Debug=0;CommLog=0;UseDeclareFetch=0;TextAsLongVarchar=1;UnknownsAsLongVarchar=0;BoolsAsChar=1;Parse=0;"
    "ExtraSysTablePrefixes=;LFConversion=1;UpdatableCursors=1;"
    "TrueIsMinus1=0;BI=0;ByteaAsLongVarBinary=1;UseServerSidePrepare=1;LowerCaseIdentifier=0;D6=-101;OptionalErrors=0;XaOpt=1";

}  // namespace

TEST(ConnectionString, OnlyTheServerArgumentDecidesTheForm)
{
    struct Case {
        QStringList args;
        QString expected;
    };
    const QString fixed = "DRIVER={PostgreSQL UNICODE};DATABASE=torvek_erp;SERVER=localhost;" + kRest;
    // An empty server argument counts as absent, while an empty database given with a server stays
    // empty.
    const Case cases[] = {
        {{"tabel"}, fixed},
        {{"tabel", "base1"}, fixed},
        {{"tabel", "base1", ""}, fixed},
        {{"tabel", "base1", "srv1"}, "DRIVER={PostgreSQL UNICODE};DATABASE=base1;SERVER=srv1;" + kRest},
        {{"tabel", "", "srv1"}, "DRIVER={PostgreSQL UNICODE};DATABASE=;SERVER=srv1;" + kRest},
        {{"tabel", "b a se", "10.0.0.5"}, "DRIVER={PostgreSQL UNICODE};DATABASE=b a se;SERVER=10.0.0.5;" + kRest},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildConnectionString(c.args), c.expected) << c.args.join(' ').toStdString();
}

TEST(ConnectionString, NamesThatWouldAddDriverKeysAreRefused)
{
    // Semicolons, braces and line breaks in either name are refused; spaces and dots pass.
    const QStringList cases[] = {
        {"tabel", "b a;se", "10.0.0.5"},
        {"tabel", "base;UID=postgres", "srv1"},
        {"tabel", "base1", "srv1;PORT=6543"},
        {"tabel", "{base1}", "srv1"},
        {"tabel", "base1", "srv}1"},
        {"tabel", "base\n1", "srv1"},
    };
    for (const QStringList& args : cases)
        EXPECT_THROW(BuildConnectionString(args), db::DbError) << args.join(' ').toStdString();
    // Without a server argument the fixed string is used, whatever the database argument holds.
    EXPECT_NO_THROW(BuildConnectionString({"tabel", "b;ase"}));
}
