/*
 * Keeps a PostgreSQL LISTEN connection alive in a worker object that start() moves onto a thread
 * of its own. The thread's start runs begin(), which makes the retry and check timers in that
 * thread and connects; a failed open retries after a doubling pause, and a periodic "select 1"
 * that fails closes the connection, emits lost() and retries. The worker writes the owner's atomic
 * listening flag and server process id, and reads the owner's pause and check settings. stop()
 * runs end() in the worker's thread and waits for it before the thread is quit and deleted.
 */
#include "Listener.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace db {

namespace {

// A distinct connection name per worker, since Qt registers database connections by name across
// the whole process.
QString nextListenerName()
{
    static QAtomicInt counter;
    return QStringLiteral("tabel_listener_%1").arg(counter.fetchAndAddRelaxed(1));
}

// A value of libpq's connection options, quoted: the session's name may hold blanks.
QString optionValue(const QString& value)
{
    QString quoted = value;
    // Backslashes are doubled first, so the backslash put before each quote is not doubled again:
    // a b's becomes 'a b\'s'.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace

// The listening connection, inside the listener's thread: everything here runs there.
class ListenerWorker : public QObject {
    Q_OBJECT
public:
    ListenerWorker(Listener& owner, ServerAddress address, QStringList channels)
        : m_owner(owner), m_address(std::move(address)), m_channels(std::move(channels)), m_name(nextListenerName())
    {
    }

    void begin()
    {
        // The timers are made here, in the worker's thread, not in the constructor, which runs in
        // the caller's thread.
        m_retry = new QTimer(this);
        m_retry->setSingleShot(true);
        connect(m_retry, &QTimer::timeout, this, &ListenerWorker::connectNow);
        m_check = new QTimer(this);
        // The owner's settings are read here and on each reconnection, not when the setters are
        // called.
        m_check->setInterval(m_owner.m_checkMs);
        connect(m_check, &QTimer::timeout, this, &ListenerWorker::check);
        m_pauseMs = m_owner.m_firstPauseMs;
        connectNow();
    }

    void end()
    {
        delete m_retry;
        m_retry = nullptr;
        delete m_check;
        m_check = nullptr;
        closeConnection();
    }

signals:
    void notified(const QString& channel, const QString& payload);
    void restored();
    void lost();

private:
    void connectNow()
    {
        // Without the driver nothing is retried, so the warning comes once per start().
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
            qWarning("Listener: Qt's PostgreSQL driver (QPSQL) is not installed: other copies' changes are not seen");
            return;
        }
        // A half-made connection (open, but a subscription failed) is closed and removed before
        // the retry, which adds the same name again.
        if (!open()) {
            closeConnection();
            tryAgainLater();
            return;
        }
        m_pauseMs = m_owner.m_firstPauseMs;
        m_owner.m_listening = true;
        m_check->start();
        // restored() comes only on a reconnection, never after the first open; a successful open
        // also resets the pause to the first.
        if (m_listenedBefore)
            emit restored();
        m_listenedBefore = true;
    }

    bool open()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        db.setHostName(m_address.host);
        db.setPort(m_address.port);
        db.setDatabaseName(m_address.database);
        db.setUserName(m_address.user);
        db.setPassword(m_address.password);
        // A server that does not answer is given up after a few seconds, a silent network found
        // dead by the keepalives and a check left unanswered: the connection is then opened anew.
        QString options = QStringLiteral("connect_timeout=5;keepalives=1;keepalives_idle=10;keepalives_interval=5;"
                                         "keepalives_count=3;tcp_user_timeout=10000");
        if (!m_owner.m_sessionName.isEmpty())
            options += QStringLiteral(";application_name=") + optionValue(m_owner.m_sessionName);
        db.setConnectOptions(options);
        if (!db.open())
            return false;
        // Every channel must subscribe; one refusal fails the whole open.
        QSqlDriver* driver = db.driver();
        for (const QString& channel : m_channels)
            if (!driver->subscribeToNotification(channel))
                return false;
        connect(driver, &QSqlDriver::notification, this,
                [this](const QString& channel, QSqlDriver::NotificationSource, const QVariant& payload) {
                    emit notified(channel, payload.toString());
                });
        QSqlQuery q(db);
        // The session's own server process, kept for serverProcessId().
        if (!q.exec(QStringLiteral("select pg_backend_pid()")) || !q.next())
            return false;
        m_owner.m_serverProcessId = q.value(0).toInt();
        return true;
    }

    // A cheap statement: one that fails says the connection is gone.
    void check()
    {
        if (!QSqlDatabase::contains(m_name))
            return;
        // db and q live in the inner block so they are gone before closeConnection() removes the
        // connection by name.
        bool alive = false;
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            QSqlQuery q(db);
            alive = db.isOpen() && q.exec(QStringLiteral("select 1"));
        }
        if (alive)
            return;
        closeConnection();
        emit lost();
        tryAgainLater();
    }

    void tryAgainLater()
    {
        // end() sets m_retry to null, so nothing is scheduled after shutdown.
        if (!m_retry)
            return;
        m_retry->start(m_pauseMs);
        // With the defaults the pauses run 250, 500, 1000 … 8000 ms, then stay at 10000.
        m_pauseMs = std::min(m_pauseMs * 2, m_owner.m_longestPauseMs);
    }

    void closeConnection()
    {
        if (m_check)
            m_check->stop();
        m_owner.m_listening = false;
        m_owner.m_serverProcessId = 0;
        if (!QSqlDatabase::contains(m_name))
            return;
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

    Listener& m_owner;
    const ServerAddress m_address;
    const QStringList m_channels;
    const QString m_name;
    QTimer* m_retry = nullptr;
    QTimer* m_check = nullptr;
    int m_pauseMs = 0;
    bool m_listenedBefore = false;
};

Listener::Listener(QObject* parent) : QObject(parent) {}

Listener::~Listener()
{
    stop();
}

void Listener::setRetryPauses(int firstMs, int longestMs)
{
    // (0, 0) gives a first and a longest pause of 1 ms each.
    m_firstPauseMs = std::max(1, firstMs);
    m_longestPauseMs = std::max(m_firstPauseMs, longestMs);
}

void Listener::setCheckInterval(int ms)
{
    m_checkMs = std::max(1, ms);
}

void Listener::start(const ServerAddress& address, const QStringList& channels)
{
    // A second start() replaces the running worker.
    stop();
    m_thread = new QThread();
    m_thread->setObjectName(QStringLiteral("listener"));
    m_worker = new ListenerWorker(*this, address, channels);
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::started, m_worker, &ListenerWorker::begin);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    // Queued, so the worker's signals reach the listener in the thread the listener lives in.
    connect(m_worker, &ListenerWorker::notified, this, &Listener::notified, Qt::QueuedConnection);
    connect(m_worker, &ListenerWorker::restored, this, &Listener::restored, Qt::QueuedConnection);
    connect(m_worker, &ListenerWorker::lost, this, &Listener::lost, Qt::QueuedConnection);
    m_thread->start();
}

void Listener::stop()
{
    if (!m_thread)
        return;
    // Blocking, so end() closes the connection in the thread that opened it before that thread is
    // told to quit.
    QMetaObject::invokeMethod(m_worker, &ListenerWorker::end, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_worker = nullptr;  // deleted in its thread as it finished
}

}  // namespace db

#include "Listener.moc"
