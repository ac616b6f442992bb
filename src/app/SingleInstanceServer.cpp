#include "app/SingleInstanceServer.h"

#include "app/SingleInstanceMessage.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>

#include <sys/socket.h>
#include <unistd.h>

namespace {

void drop(QLocalSocket* socket)
{
    socket->abort();
    socket->deleteLater();
}

} // namespace

bool SingleInstanceServer::isSameUser(qintptr descriptor)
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

SingleInstanceServer::SingleInstanceServer(int idleTimeoutMs, int maxConnections)
    : m_idleTimeoutMs(idleTimeoutMs), m_maxConnections(std::max(maxConnections, 1))
{
}

SingleInstanceServer::~SingleInstanceServer()
{
    // The connections go with the server, and tell this object as they go: while it is still whole.
    delete m_server;
}

bool SingleInstanceServer::listen(const QString& serverName)
{
    if (m_server == nullptr) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceServer::acceptConnections);
    }
    if (m_server->isListening())
        return true;
    // The caller holds the lock, so a socket still there was left behind by one that crashed.
    QLocalServer::removeServer(serverName);
    return m_server->listen(serverName);
}

void SingleInstanceServer::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!isSameUser(socket->socketDescriptor())) {
            drop(socket);
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A later start writes its line right after connecting: mostly it is here already.
        socket->waitForReadyRead(0);
        if (socket->canReadLine()) {
            readMessage(socket);
            continue;
        }
        if (static_cast<int>(m_silent.size()) >= m_maxConnections) {
            QLocalSocket* oldest = m_silent.front();
            m_silent.pop_front();
            drop(oldest);
        }
        m_silent.push_back(socket);
        connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        // A connection that stays silent holds a descriptor and a place.
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, [this, socket] {
            forget(socket);
            drop(socket);
        });
        idle->start(m_idleTimeoutMs);
    }
}

void SingleInstanceServer::forget(QLocalSocket* socket)
{
    const auto found = std::find(m_silent.begin(), m_silent.end(), socket);
    if (found != m_silent.end())
        m_silent.erase(found);
}

void SingleInstanceServer::readMessage(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > SingleInstanceMessage::maxBytes) {
            forget(socket);
            drop(socket);
        }
        return;
    }
    forget(socket);
    // A connection says one line; whatever follows it is not listened to, nor is its idle timer.
    socket->disconnect(this);
    for (QTimer* idle : socket->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        idle->stop();
    // One byte more than a message may hold: a longer line is read only in part and then refused.
    const QByteArray line = socket->readLine(SingleInstanceMessage::maxBytes + 1);
    const std::optional<SingleInstanceMessage::Message> message = SingleInstanceMessage::read(line);
    if (message) {
        // Queued to the windows' thread: from here on the request waits in its queue and is not lost.
        switch (message->kind) {
        case SingleInstanceMessage::Message::Kind::Activate:
            emit activationRequested();
            break;
        case SingleInstanceMessage::Message::Kind::Number:
            emit numberReceived(message->number);
            break;
        }
        socket->write(SingleInstanceMessage::taken);
    }
    // Written out before the connection ends.
    socket->disconnectFromServer();
}
