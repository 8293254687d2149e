/*
 * Sets up the legacy import's two ODBC data sources for tests. A once-per-process step writes the
 * driver and data source files into a temporary folder and points the environment at them. Each
 * LegacySource then registers its own SQLite file as "Tabel" and the test database as
 * "Tabel_PgSQL", connects to "Tabel" and creates the legacy tables. All instances share the one
 * folder and odbc.ini, so a later instance writes both sources over the earlier one's entries.
 */
#include "LegacySource.h"

#include "base/ConnectionString.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <odbcinst.h>
#include <stdexcept>

namespace {

QTemporaryDir& folder()
{
    // One folder serves the whole process and is made on first use; QTemporaryDir deletes it with
    // its files when the static is destroyed at exit.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tabel_odbc_XXXXXX"));
    return dir;
}

void writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(("cannot write " + path).toStdString());
    f.write(text.toUtf8());
}

// The legacy tables with the column types of the legacy database.
const char* const kLegacyTables[] = {
    "create table H_TABEL (id integer primary key autoincrement, w_id integer, month smallint, smena smallint, "
    "year smallint, d1 smallint, d2 smallint, d3 smallint, d4 smallint, d5 smallint, d6 smallint, d7 smallint, "
    "d8 smallint, d9 smallint, d10 smallint, d11 smallint, d12 smallint, d13 smallint, d14 smallint, d15 smallint, "
    "d16 smallint, d17 smallint, d18 smallint, d19 smallint, d20 smallint, d21 smallint, d22 smallint, d23 smallint, "
    "d24 smallint, d25 smallint, d26 smallint, d27 smallint, d28 smallint, d29 smallint, d30 smallint, d31 smallint)",
    "create table IZDEL (MARKA varchar(50), ID integer primary key autoincrement, nom varchar(100), massa decimal(19))",
    "create table NOMENKL (Nom varchar(150), marka varchar(7))",
    "create table OPER (ID integer primary key autoincrement, VID integer, NAIMEN smallint, CENA decimal(19), "
    "I_ID integer)",
    "create table VID_OPER (VID varchar(50), ID integer primary key autoincrement)",
    "create table WORKERS (FIO varchar(50), ID integer primary key autoincrement, ADDR varchar(100))",
    "create table smena (W_ID integer, I_ID integer, O_ID integer, KOL_VO integer, BRAK smallint, SMENA smallint, "
    "DATA datetime, ID integer primary key autoincrement, CENA double, color integer, time integer, ok varchar(255), "
    "vvod datetime)",
};

// Through the installer's own calls: the driver manager keeps what it read of the files for a
// while, and forgets it when they are written so.
void writeEntry(const QString& section, const QString& key, const QString& value)
{
    if (!SQLWritePrivateProfileString(section.toUtf8().constData(), key.toUtf8().constData(),
                                      value.toUtf8().constData(), "odbc.ini"))
        throw std::runtime_error("cannot register the data source " + section.toStdString());
}

}  // namespace

void LegacySource::UseOwnDataSources()
{
    // The flag is set before the folder check, so a failure throws once and later calls return
    // without retrying.
    static bool done = false;
    if (done)
        return;
    done = true;
    if (!folder().isValid())
        throw std::runtime_error("no temporary folder for the ODBC configuration");
    // Names the two drivers that the entries below refer to; odbc.ini starts empty and is filled
    // only through writeEntry.
    writeFile(folder().filePath(QStringLiteral("odbcinst.ini")),
              QStringLiteral("[PostgreSQL Unicode]\nDriver=psqlodbcw.so\n\n[SQLite3]\nDriver=libsqlite3odbc.so\n"));
    writeFile(folder().filePath(QStringLiteral("odbc.ini")), QString());
    qputenv("ODBCSYSINI", folder().path().toLocal8Bit());
    qputenv("ODBCINI", folder().filePath(QStringLiteral("odbc.ini")).toLocal8Bit());
}

LegacySource::LegacySource(const QString& targetDatabase)
{
    UseOwnDataSources();
    // Each instance gets a new file name, and any leftover file of that name is removed, so each
    // test starts from an empty legacy database.
    static int counter = 0;
    m_path = folder().filePath(QStringLiteral("legacy_%1.db").arg(++counter));
    QFile::remove(m_path);
    writeEntry("Tabel", "Driver", "SQLite3");
    writeEntry("Tabel", "Database", m_path);
    writeEntry("Tabel_PgSQL", "Driver", "PostgreSQL Unicode");
    writeEntry("Tabel_PgSQL", "Port", "5432");
    writeEntry("Tabel_PgSQL", "Password", kDatabasePassword);
    // setTarget uses localhost unless a test calls it again with another server.
    setTarget(targetDatabase);
    m_connection.setConnectionString(QStringLiteral("DSN=Tabel"));
    m_connection.open();
    for (const char* table : kLegacyTables)
        m_connection.execute(QString::fromLatin1(table));
}

LegacySource::~LegacySource()
{
    // The connection is closed before its file is removed.
    m_connection.close();
    QFile::remove(m_path);
}

void LegacySource::setTarget(const QString& database, const QString& server)
{
    writeEntry("Tabel_PgSQL", "Servername", server);
    writeEntry("Tabel_PgSQL", "Database", database);
}

void LegacySource::exec(const QString& sql)
{
    // Empty and blank pieces are skipped, so a trailing ';' or whitespace between statements does
    // no harm.
    for (const QString& statement : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!statement.trimmed().isEmpty())
            m_connection.execute(statement);
}
