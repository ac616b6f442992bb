#include "app/SingleInstance.h"

#include "app/SingleInstanceMessage.h"
#include "app/SingleInstanceServer.h"
#include "platform/PrivateFolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace {

constexpr int waitMs = 2000;
// How long a start keeps trying to reach the program that holds the lock: that one may have taken
// it a moment ago and not listen yet, or be flooded with connections.
constexpr int startWaitMs = 10000;
constexpr int retryMs = 50;
const QString socketName = QStringLiteral("kvelta.socket");

} // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), m_serverName(std::move(serverName))
{
}

SingleInstance::~SingleInstance()
{
    if (!m_thread)
        return;
    // The server and its connections go in their own thread.
    QMetaObject::invokeMethod(
        m_server, [server = m_server] { delete server; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

QString SingleInstance::defaultServerName()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && PrivateFolder::isPrivate(runtime))
        return QDir(runtime).filePath(socketName);
    // Without it, a folder of the user's own: in the shared temporary folder, where another user may
    // have taken the name first, else in the user's cache folder.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    QStringList folders = {QDir::temp().filePath(QStringLiteral("kvelta-%1").arg(::geteuid()))};
    if (!cache.isEmpty() && PrivateFolder::create(cache))
        folders.append(QDir(cache).filePath(QStringLiteral("kvelta")));
    for (const QString& folder : folders) {
        if (PrivateFolder::ensure(folder))
            return QDir(folder).filePath(socketName);
    }
    return {};
}

void SingleInstance::setConnectionLimits(int idleTimeoutMs, int maxConnections)
{
    m_idleTimeoutMs = idleTimeoutMs;
    m_maxConnections = maxConnections;
}

bool SingleInstance::takeLock()
{
    if (m_serverName.isEmpty())
        return false;
    if (!m_lock) {
        m_lock = std::make_unique<QLockFile>(m_serverName + QStringLiteral(".lock"));
        // The lock is held for the whole run: only a holder that no longer runs gives it up.
        m_lock->setStaleLockTime(0);
    }
    return m_lock->isLocked() || m_lock->tryLock(0);
}

SingleInstance::Forwarding SingleInstance::forward(const std::optional<QString>& number)
{
    const QByteArray message = SingleInstanceMessage::write(number);
    if (message.size() > SingleInstanceMessage::maxBytes)
        return Forwarding::Failed;
    if (m_serverName.isEmpty())
        return Forwarding::NoInstance;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (takeLock())
            return Forwarding::NoInstance;
        switch (deliver(message)) {
        case Delivery::Delivered:
            return Forwarding::Delivered;
        case Delivery::Refused:
            return Forwarding::Failed;
        case Delivery::NotListening:
        case Delivery::NotConfirmed:
            break;
        }
        // Where no lock can be made at all, nothing can be agreed on: this start runs on its own.
        if (m_lock->error() != QLockFile::LockFailedError)
            return Forwarding::NoInstance;
        if (waited.elapsed() > startWaitMs)
            return Forwarding::Failed;
        QThread::msleep(retryMs);
    }
}

SingleInstance::Delivery SingleInstance::deliver(const QByteArray& message) const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(waitMs))
        return Delivery::NotListening;
    // A socket of another user's program gets nothing, not even the wish to be seen.
    if (!SingleInstanceServer::isSameUser(socket.socketDescriptor())) {
        socket.abort();
        return Delivery::Refused;
    }
    if (socket.write(message) != message.size())
        return Delivery::NotListening;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(waitMs))
            return Delivery::NotListening;
    }
    // A connection cut before the answer (the running one had too many) delivered nothing for sure.
    const QDeadlineTimer deadline(waitMs);
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState && !deadline.hasExpired())
        socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    const bool taken = socket.canReadLine() && socket.readLine() == SingleInstanceMessage::taken;
    socket.abort();
    return taken ? Delivery::Delivered : Delivery::NotConfirmed;
}

bool SingleInstance::listen()
{
    if (!takeLock())
        return false;
    if (!m_thread) {
        m_thread = std::make_unique<QThread>();
        m_thread->setObjectName(QStringLiteral("single instance"));
        m_server = new SingleInstanceServer(m_idleTimeoutMs, m_maxConnections);
        m_server->moveToThread(m_thread.get());
        // Queued into this object's thread: the windows see the requests in order, from their own loop.
        connect(m_server, &SingleInstanceServer::numberReceived, this, &SingleInstance::numberReceived);
        connect(m_server, &SingleInstanceServer::activationRequested, this, &SingleInstance::activationRequested);
        m_thread->start();
    }
    bool listening = false;
    QMetaObject::invokeMethod(
        m_server, [this, &listening] { listening = m_server->listen(m_serverName); }, Qt::BlockingQueuedConnection);
    return listening;
}
