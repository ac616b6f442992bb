#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// One line: "number " and the number, or "activate".
const QByteArray numberCommand = QByteArrayLiteral("number ");
const QByteArray activateCommand = QByteArrayLiteral("activate");
// A message longer than this is no message of ours.
constexpr qint64 maxMessageBytes = 4096;
constexpr int waitMs = 2000;

} // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), m_serverName(std::move(serverName))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultServerName()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return QDir(runtime).filePath(QStringLiteral("kvelta.socket"));
    return QStringLiteral("kvelta-%1").arg(::getuid());
}

SingleInstance::Forwarding SingleInstance::forward(const std::optional<QString>& number)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(waitMs))
        return Forwarding::NoInstance;
    const QByteArray message = (number ? numberCommand + number->toUtf8() : activateCommand) + '\n';
    if (message.size() > maxMessageBytes || socket.write(message) != message.size())
        return Forwarding::Failed;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(waitMs))
            return Forwarding::Failed;
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(waitMs);
    return Forwarding::Delivered;
}

bool SingleInstance::listen()
{
    if (m_server == nullptr) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    }
    if (m_server->listen(m_serverName))
        return true;
    // No instance answered forward(), so a socket still there was left behind by one that crashed.
    QLocalServer::removeServer(m_serverName);
    return m_server->listen(m_serverName);
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { readMessage(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        readMessage(socket);
    }
}

void SingleInstance::readMessage(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > maxMessageBytes)
            socket->abort();
        return;
    }
    QByteArray line = socket->readLine(maxMessageBytes + 1);
    socket->disconnectFromServer();
    if (line.endsWith('\n'))
        line.chop(1);
    if (line == activateCommand)
        emit activationRequested();
    else if (line.startsWith(numberCommand))
        emit numberReceived(QString::fromUtf8(line.mid(numberCommand.size())));
}
