#include "testkit/LoopbackServer.h"

#include <QTcpServer>
#include <QTcpSocket>

LoopbackServer::LoopbackServer() = default;

LoopbackServer::~LoopbackServer() = default;

quint16 LoopbackServer::listen(const QHostAddress& address, quint16 port)
{
    m_listener = makeListener();
    QObject::connect(m_listener, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_listener->nextPendingConnection()) {
            socket->setParent(this);
            accept(socket);
        }
    });
    return m_listener->listen(address, port) ? m_listener->serverPort() : 0;
}

void LoopbackServer::stop()
{
    delete m_listener;
    m_listener = nullptr;
    // Direct children only: a connection may own a socket of its own (a TLS socket its plain one, a proxy's
    // client the connection to its target), which goes with it.
    const QList<QTcpSocket*> sockets = findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly);
    for (QTcpSocket* socket : sockets) {
        socket->disconnect();
        socket->abort();
        delete socket;
    }
}

QTcpServer* LoopbackServer::makeListener()
{
    return new QTcpServer(this);
}
