#include "app/SingleInstance.h"

#include "app/SingleInstanceMessage.h"
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int waitMs = 2000;
// How long a start keeps trying to reach the program that holds the lock: that one may have taken
// it a moment ago and not listen yet.
constexpr int startWaitMs = 10000;
constexpr int retryMs = 50;
const QString socketName = QStringLiteral("kvelta.socket");

// Whether the process at the other end of a local socket runs as this user.
bool isSameUser(qintptr descriptor)
{
    if (descriptor < 0)
        return false;
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof(credentials))
        return false;
    return credentials.uid == ::geteuid();
}

} // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), m_serverName(std::move(serverName))
{
}

SingleInstance::~SingleInstance() = default;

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
    if (!isSameUser(socket.socketDescriptor())) {
        socket.abort();
        return Delivery::Refused;
    }
    if (socket.write(message) != message.size())
        return Delivery::NotListening;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(waitMs))
            return Delivery::NotListening;
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(waitMs);
    return Delivery::Delivered;
}

bool SingleInstance::listen()
{
    if (!takeLock())
        return false;
    if (m_server == nullptr) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    }
    if (m_server->isListening())
        return true;
    // This program holds the lock, so a socket still there was left behind by one that crashed.
    QLocalServer::removeServer(m_serverName);
    return m_server->listen(m_serverName);
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (m_openConnections >= m_maxConnections || !isSameUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_openConnections;
        connect(socket, &QObject::destroyed, this, [this] { --m_openConnections; });
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { readMessage(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A later start writes its line at once; a connection that stays silent holds a descriptor.
        QTimer::singleShot(m_idleTimeoutMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        readMessage(socket);
    }
}

void SingleInstance::readMessage(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > SingleInstanceMessage::maxBytes) {
            socket->abort();
            socket->deleteLater();
        }
        return;
    }
    // One byte more than a message may hold: a longer line is read only in part and then refused.
    const QByteArray line = socket->readLine(SingleInstanceMessage::maxBytes + 1);
    socket->disconnectFromServer();
    const std::optional<SingleInstanceMessage::Message> message = SingleInstanceMessage::read(line);
    if (!message)
        return;
    switch (message->kind) {
    case SingleInstanceMessage::Message::Kind::Activate:
        emit activationRequested();
        break;
    case SingleInstanceMessage::Message::Kind::Number:
        emit numberReceived(message->number);
        break;
    }
}
