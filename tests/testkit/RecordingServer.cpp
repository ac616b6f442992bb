#include "testkit/RecordingServer.h"

#include <QMutexLocker>
#include <QTcpSocket>

void RecordingServer::Log::append(const QByteArray& entry)
{
    QMutexLocker lock(&m_mutex);
    m_entries.append(entry);
}

QByteArrayList RecordingServer::Log::entries() const
{
    QMutexLocker lock(&m_mutex);
    return m_entries;
}

RecordingServer::RecordingServer(std::shared_ptr<Log> log) : m_log(std::move(log)) {}

RecordingServer::~RecordingServer() = default;

void RecordingServer::accept(QTcpSocket* socket)
{
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { readHead(socket); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void RecordingServer::readHead(QTcpSocket* socket)
{
    const QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    QObject::disconnect(socket, &QTcpSocket::readyRead, socket, nullptr);
    QByteArrayList lines = buffer.left(end).split('\n');
    for (QByteArray& line : lines)
        line = line.trimmed();
    takeHead(socket, std::move(lines), buffer.mid(end + 4));
}
