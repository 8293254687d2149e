/*
 * Gives each test its own PostgreSQL database over ODBC. A template named after a hash of the
 * schema files is built once per process under an advisory lock. Each TestDatabase clones it under
 * a name holding the process id and a counter. A static admin connection to postgres creates,
 * renames and drops databases, and a probe connection named after the clone runs the test's
 * statements.
 */
#include "TestDatabase.h"

#include "base/ConnectionString.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>

namespace {

const char* kServer = "localhost";

// Setup errors throw with the statement and driver text, so a test stops instead of running on a
// half-built database.
[[noreturn]] void fail(const QString& what, const QSqlError& e)
{
    throw std::runtime_error((what + QStringLiteral(": ") + e.text()).toStdString());
}

QSqlDatabase openConnection(const QString& name, const QString& database)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
    db.setDatabaseName(ConnectionStringFor(database, QString::fromLatin1(kServer)));
    if (!db.open())
        fail(QStringLiteral("cannot connect to ") + database, db.lastError());
    // Each session reads dates day first and writes them as ISO; '01.03.2024' is then 1 March.
    QSqlQuery(db).exec(QStringLiteral("SET DateStyle TO 'ISO, DMY'"));
    return db;
}

void run(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        fail(sql, q.lastError());
}

QString schemaPath()
{
    return QStringLiteral(TABEL_SOURCE_DIR "/db/schema.sql");
}

// Named after the schema's text, the files it includes with it.
QString templateName()
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (const char* file : {"schema.sql", "history.sql", "notify.sql"}) {
        QFile f(QStringLiteral(TABEL_SOURCE_DIR "/db/") + QLatin1String(file));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(std::string("cannot read db/") + file);
        hash.addData(f.readAll());
    }
    // The first 12 hex digits of the MD5, so any change to schema.sql, history.sql or notify.sql
    // gives a new template name; old templates are left in place.
    return QStringLiteral("tabel_tpl_") + QString::fromLatin1(hash.result().toHex().left(12));
}

// The admin connection to "postgres": creates, clones and drops the test databases.
QSqlDatabase& admin()
{
    static QSqlDatabase db = openConnection(QStringLiteral("tabel_test_admin"), QStringLiteral("postgres"));
    return db;
}

bool databaseExists(const QString& name)
{
    QSqlQuery q(admin());
    q.prepare(QStringLiteral("select 1 from pg_database where datname = ?"));
    q.addBindValue(name);
    if (!q.exec())
        fail(QStringLiteral("pg_database"), q.lastError());
    return q.next();
}

void loadSchema(const QString& database)
{
    QProcess psql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), QString::fromLatin1(kDatabasePassword));
    psql.setProcessEnvironment(env);
    // -X skips the user's psqlrc; ON_ERROR_STOP with --single-transaction makes any failing
    // statement roll back the whole load and exit non-zero.
    psql.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                                        QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
                                        QString::fromLatin1(kServer), QStringLiteral("-U"), QString::fromLatin1(kDatabaseUser),
                                        QStringLiteral("-d"), database, QStringLiteral("--single-transaction"),
                                        QStringLiteral("-f"), schemaPath()});
    // Up to 120 s; a timeout, crash or non-zero exit throws with psql's error output.
    if (!psql.waitForFinished(120000) || psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0)
        throw std::runtime_error(("loading db/schema.sql failed: " + psql.readAllStandardError()).toStdString());
}

// Builds the template once per schema text; copies of the tests racing for it wait on a lock.
QString ensureTemplate()
{
    static QString name;
    if (!name.isEmpty())
        return name;
    const QString wanted = templateName();
    // Blocks while another test process holds the same key, so only one of them builds a given
    // template.
    run(admin(), QStringLiteral("select pg_advisory_lock(74201)"));
    try {
        if (!databaseExists(wanted)) {
            // Built under a second name and renamed only once loaded, so a template under its
            // final name is complete; a half-built one left by a crash is dropped and rebuilt.
            const QString building = wanted + QStringLiteral("_build");
            run(admin(), QStringLiteral("drop database if exists %1 with (force)").arg(building));
            run(admin(), QStringLiteral("create database %1 encoding 'UTF8' locale_provider icu icu_locale 'ru-RU' "
                                        "lc_collate 'C.UTF-8' lc_ctype 'C.UTF-8' template template0")
                             .arg(building));
            loadSchema(building);
            run(admin(), QStringLiteral("alter database %1 rename to %2").arg(building, wanted));
        }
    } catch (...) {
        // The lock is released on failure too, or other processes would wait as long as this admin
        // connection lives.
        run(admin(), QStringLiteral("select pg_advisory_unlock(74201)"));
        throw;
    }
    run(admin(), QStringLiteral("select pg_advisory_unlock(74201)"));
    name = wanted;
    return name;
}

// Databases left by test processes that died before their clean-up.
void dropOrphans()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QSqlQuery q(admin());
    // The underscores are escaped because LIKE takes '_' as any one character; the names matched
    // are tabel_t_<pid>_<counter>.
    if (!q.exec(QStringLiteral("select datname from pg_database where datname like 'tabel\\_t\\_%'")))
        return;
    QStringList orphans;
    while (q.next()) {
        const QString name = q.value(0).toString();
        const QStringList parts = name.split(QLatin1Char('_'));
        // Split on '_', part 2 is the pid: tabel_t_4711_3 gives tabel, t, 4711, 3, and with no
        // /proc/4711 its process has ended.
        if (parts.size() >= 4 && !QDir(QStringLiteral("/proc/") + parts[2]).exists())
            orphans << name;
    }
    for (const QString& name : orphans)
        QSqlQuery(admin()).exec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
}

}  // namespace

TestDatabase::TestDatabase()
{
    static int counter = 0;
    m_name = QStringLiteral("tabel_t_%1_%2").arg(getpid()).arg(++counter);
    const QString tpl = ensureTemplate();
    dropOrphans();
    run(admin(), QStringLiteral("drop database if exists %1 with (force)").arg(m_name));
    run(admin(), QStringLiteral("create database %1 template %2").arg(m_name, tpl));
    // Set on the database itself, so every later session on it, the program's included, reads
    // dates day first.
    run(admin(), QStringLiteral("alter database %1 set datestyle = 'ISO, DMY'").arg(m_name));
    m_probe = m_name + QStringLiteral("_probe");
    openConnection(m_probe, m_name);
}

TestDatabase::~TestDatabase()
{
    closeProbe();
    QSqlQuery(admin()).exec(QStringLiteral("drop database if exists %1 with (force)").arg(m_name));
}

QString TestDatabase::connectionString() const
{
    return ConnectionStringFor(address());
}

DatabaseAddress TestDatabase::address() const
{
    return {m_name, QString::fromLatin1(kServer)};
}

void TestDatabase::endSession(int backendPid)
{
    // pg_terminate_backend only signals the session; the loop polls every 25 ms, at most 200 times
    // (5 s), and returns once the pid is gone or the tries run out.
    exec(QStringLiteral("select pg_terminate_backend(%1)").arg(backendPid));
    const QString alive = QStringLiteral("select count(*) from pg_stat_activity where pid = %1").arg(backendPid);
    for (int i = 0; i < 200 && scalar(alive).toInt() > 0; ++i)
        QThread::msleep(25);
}

void TestDatabase::relaxRecordChecks()
{
    exec(QStringLiteral(
        "alter table accounts_dep.smena alter column data drop not null, alter column smena drop not null, "
        "alter column w_id drop not null, alter column time drop not null, drop constraint smena_shift_check, "
        "drop constraint smena_quantity_check, drop constraint smena_time_check, drop constraint smena_price_check;"
        "alter table accounts_dep.fatigue alter column d_date drop not null, alter column id_p drop not null, "
        "alter column cnt drop not null, drop constraint fatigue_period_check, drop constraint fatigue_hours_check, "
        "drop constraint fatigue_price_check, drop constraint fatigue_flags_check"));
}

void TestDatabase::closeProbe()
{
    if (m_probe.isEmpty())
        return;
    {
        // The handle lives only in this block so that no copy of it is alive when removeDatabase
        // runs; Qt warns about a connection still in use otherwise.
        QSqlDatabase db = QSqlDatabase::database(m_probe, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_probe);
    m_probe.clear();
}

void TestDatabase::exec(const QString& sql)
{
    QSqlDatabase db = QSqlDatabase::database(m_probe, false);
    // Blank pieces, such as what follows a final ';', are skipped; each piece runs on its own, and
    // the first failing one throws with the earlier ones already applied.
    for (const QString& statement : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!statement.trimmed().isEmpty())
            run(db, statement);
}

QList<QVariantList> TestDatabase::rows(const QString& sql)
{
    QSqlDatabase db = QSqlDatabase::database(m_probe, false);
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q.exec(sql))
        fail(sql, q.lastError());
    QList<QVariantList> out;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        out << row;
    }
    return out;
}

QStringList TestDatabase::lines(const QString& sql)
{
    QStringList out;
    for (const QVariantList& row : rows(sql)) {
        QStringList values;
        for (const QVariant& v : row)
            values << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

QVariant TestDatabase::scalar(const QString& sql)
{
    const QList<QVariantList> r = rows(sql);
    // No rows or no columns give a null QVariant, which toInt() turns into 0 and toString() into
    // an empty text.
    return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
}
