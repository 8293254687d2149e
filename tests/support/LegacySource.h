#pragma once

#include "platform/data/Connection.h"

#include <QString>

// The two data sources of the legacy import, made by a test: "Tabel", an SQLite file holding the
// seven legacy tables with their legacy column types, and "Tabel_PgSQL", the test's own
// database. The process reads its ODBC configuration (odbc.ini, odbcinst.ini) from a temporary
// folder of its own, so no data source of the machine is used or changed.
class LegacySource {
public:
    // Points the process's ODBC configuration into its folder. Call before the process's first
    // connection of any kind: the driver manager reads where its files are only once.
    static void UseOwnDataSources();

    // A new legacy database with the seven tables, empty, registered beside the target database.
    explicit LegacySource(const QString& targetDatabase);
    ~LegacySource();
    LegacySource(const LegacySource&) = delete;
    LegacySource& operator=(const LegacySource&) = delete;

    // Points "Tabel_PgSQL" at another database or names its server otherwise ("127.0.0.1").
    void setTarget(const QString& database, const QString& server = QStringLiteral("localhost"));

    // Runs statements on the legacy database (';'-separated; no ';' inside literals).
    void exec(const QString& sql);
    db::Connection& connection() { return m_connection; }

private:
    QString m_path;
    db::Connection m_connection;
};
