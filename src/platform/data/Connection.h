#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace db {

// One database connection through the ODBC driver, opened from a driver connection string.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setConnectionString(const QString& text) { m_connectionString = text; }
    const QString& connectionString() const { return m_connectionString; }

    // Statements run right after every successful open (session settings).
    void setSessionStatements(const QStringList& statements) { m_sessionStatements = statements; }

    void open();   // throws DbError
    void close();
    bool isOpen() const;

    // The server's process of the session, as it was when the connection last opened (0 while it
    // is not open): a session's own notifications name it. A reopened connection has a new one.
    int serverProcessId() const { return m_serverProcessId; }

    // Whether the connection was lost (a server restart, a network drop) and not opened again yet.
    // The next action that needs the server opens it again, with the session statements; the
    // action that met the loss got a ConnectionLost and went no further. Nothing is run again by
    // itself: an action that may have written is the user's to repeat.
    bool isLost() const;

    // Runs one statement without a result; returns the number of rows it touched.
    int execute(const QString& sql);

    // The open connection for a statement. A lost connection is opened again here when no
    // transaction is under way (ConnectionLost when that fails); inside a transaction the loss
    // ends the action with ConnectionLost.
    QSqlDatabase database();

    // A scope that runs its statements in one transaction: committed by commit(), rolled back
    // when the scope ends without it. Scopes nest: an inner scope joins the outer transaction,
    // and a failed inner scope makes the whole transaction roll back.
    class Transaction {
    public:
        explicit Transaction(Connection& connection);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit();

    private:
        Connection& m_connection;
        bool m_done = false;
    };
    Transaction transaction() { return Transaction(*this); }

    bool inTransaction() const { return m_depth > 0; }

    // Serialises writers of one key across every copy of the program until the current
    // transaction ends: a check followed by a write under the same key cannot interleave.
    void lockKey(const QString& key);
    // The same key shared: holders of the shared lock do not wait for each other, only for a
    // holder of the key itself (many small writers of a month against its rebuild).
    void lockKeyShared(const QString& key);

private:
    void takeLock(const QString& statement, const QString& key);
    void begin();
    void finish(bool commit);
    void reconnect();

    QString m_name;
    QString m_connectionString;
    QStringList m_sessionStatements;
    int m_depth = 0;
    bool m_rollbackOnly = false;
    bool m_lost = false;
    int m_serverProcessId = 0;
};

}  // namespace db
