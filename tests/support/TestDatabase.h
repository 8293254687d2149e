#pragma once

#include "base/ConnectionString.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

// A fresh database for one test, cloned from a template built once from db/schema.sql, and
// dropped at the end. Its own probe connection runs setup statements and reads results.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const QString& name() const { return m_name; }
    // The program's own connection string for this database, and what it is made from.
    QString connectionString() const;
    DatabaseAddress address() const;

    // Runs statements on the probe connection (a ';'-separated script is run statement by
    // statement; no ';' inside literals).
    void exec(const QString& sql);
    QVariant scalar(const QString& sql);
    QList<QVariantList> rows(const QString& sql);
    // The rows as texts, their values joined by "|", NULL as "NULL": readable when they differ.
    QStringList lines(const QString& sql);

    // Ends a session of this database from the server's side, as a server restart or a network
    // drop ends it for the program, and waits until it is gone.
    void endSession(int backendPid);

    // Drops the schema's checks of the records' values (smena, fatigue), as in a database
    // written before them: rows the program never writes (no hours, no date or worker, a night
    // flag 2) can then be set up, to show that what reads such rows does not stop on them.
    void relaxRecordChecks();

    // Closes the probe connection (a test that wants the database to itself).
    void closeProbe();

private:
    QString m_name;
    QString m_probe;
};
