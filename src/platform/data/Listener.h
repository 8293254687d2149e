#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>

class QThread;

namespace db {

// Where a PostgreSQL server's database is and whom to connect as.
struct ServerAddress {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
};

class ListenerWorker;

// Listens to a database's notifications (LISTEN/NOTIFY) on a connection of its own through Qt's
// PostgreSQL driver, since an ODBC connection cannot listen. The connection lives in a thread of
// its own, so that connecting, and a server that does not answer, never hold up the windows; what
// arrives is handed on to the thread that made the listener.
//
// A lost connection (a server restart, a network drop, the session ended by the server) is found
// by a cheap statement every second (Qt's driver says nothing of it), and opened again with a
// growing pause between the tries. Notifications sent meanwhile are lost: restored() says that
// whatever is shown may have changed.
class Listener : public QObject {
    Q_OBJECT
public:
    explicit Listener(QObject* parent = nullptr);
    ~Listener() override;
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // The pauses between tries to connect (the first, then doubled up to the longest) and the
    // interval of the check of an idle connection; before start().
    void setRetryPauses(int firstMs, int longestMs);
    void setCheckInterval(int ms);
    // The session's name on the server (application_name); before start().
    void setSessionName(const QString& name) { m_sessionName = name; }

    // Connects and listens on the channels; tries again by itself while the server is away.
    // Without Qt's PostgreSQL driver it says so once (a warning) and listens to nothing.
    void start(const ServerAddress& address, const QStringList& channels);
    void stop();

    // Whether it listens now.
    bool isListening() const { return m_listening.load(); }
    // The server's process of the listening session (0 while there is none).
    int serverProcessId() const { return m_serverProcessId.load(); }

signals:
    // A notification on one of the channels, with its payload.
    void notified(const QString& channel, const QString& payload);
    // Listening again after the connection was lost: notifications of the meantime are lost.
    void restored();
    // The connection was lost; it is being opened again.
    void lost();

private:
    friend class ListenerWorker;

    QThread* m_thread = nullptr;
    ListenerWorker* m_worker = nullptr;
    int m_firstPauseMs = 250;
    int m_longestPauseMs = 10000;
    int m_checkMs = 1000;
    QString m_sessionName;
    std::atomic<bool> m_listening{false};
    std::atomic<int> m_serverProcessId{0};
};

}  // namespace db
