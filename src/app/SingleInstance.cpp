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

#include <algorithm>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int waitMs = 2000;
// How long a start keeps trying to reach the program that holds the lock: that one may have taken
// it a moment ago and not listen yet.
constexpr int startWaitMs = 10000;
constexpr int retryMs = 50;
const QString socketName = QStringLiteral("kvelta.socket");
// The running instance's answer once it has taken a message: only then has the request arrived.
constexpr char taken[] = "ok\n";
constexpr qsizetype takenBytes = sizeof(taken) - 1;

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
        case Delivery::Unconfirmed:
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
            return Delivery::Unconfirmed;
    }
    // Written is not taken: the running instance may close a connection it has no room for, after the line
    // went out. Only its answer tells that the request arrived.
    while (!socket.canReadLine() && socket.bytesAvailable() < takenBytes) {
        if (!socket.waitForReadyRead(waitMs))
            return Delivery::Unconfirmed;
    }
    if (socket.readLine(takenBytes + 1) != taken)
        return Delivery::Unconfirmed;
    socket.disconnectFromServer();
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
        if (!isSameUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A connection that stays silent holds a descriptor; one that was served goes sooner.
        QTimer::singleShot(m_idleTimeoutMs, socket, [this, socket] { close(socket); });
        // A later start writes its line right after connecting: most arrive complete and are served at once.
        if (readMessage(socket))
            continue;
        // Beyond the limit the connection that has waited longest without a word makes room, so that a flood of
        // silent connections never shuts out a start that has something to hand over.
        if (!m_waiting.empty() && static_cast<int>(m_waiting.size()) >= m_maxConnections) {
            auto oldest = std::find_if(m_waiting.begin(), m_waiting.end(), [](const QPointer<QLocalSocket>& s) {
                return s.isNull() || s->bytesAvailable() == 0;
            });
            close(oldest == m_waiting.end() ? m_waiting.front() : *oldest);
        }
        m_waiting.push_back(socket);
        connect(socket, &QObject::destroyed, this,
                [this] { std::erase_if(m_waiting, [](const QPointer<QLocalSocket>& s) { return s.isNull(); }); });
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { static_cast<void>(readMessage(socket)); });
    }
}

void SingleInstance::close(QLocalSocket* socket)
{
    std::erase(m_waiting, socket);
    if (socket == nullptr)
        return;
    socket->abort();
    socket->deleteLater();
}

bool SingleInstance::readMessage(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > SingleInstanceMessage::maxBytes) {
            close(socket);
            return true;
        }
        return false;
    }
    // One byte more than a message may hold: a longer line is read only in part and then refused.
    const QByteArray line = socket->readLine(SingleInstanceMessage::maxBytes + 1);
    const std::optional<SingleInstanceMessage::Message> message = SingleInstanceMessage::read(line);
    std::erase(m_waiting, socket);
    if (message)
        socket->write(taken, takenBytes);
    // Closes once the answer is written.
    socket->disconnectFromServer();
    if (!message)
        return true;
    switch (message->kind) {
    case SingleInstanceMessage::Message::Kind::Activate:
        emit activationRequested();
        break;
    case SingleInstanceMessage::Message::Kind::Number:
        emit numberReceived(message->number);
        break;
    }
    return true;
}
