#include "testkit/FakeProxy.h"

#include <QMutex>
#include <QMutexLocker>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

struct FakeProxy::State
{
    mutable QMutex mutex;
    QList<QByteArray> requestLines;
};

// Lives in the proxy's thread. Each client connection carries one request; then the two sides are joined.
class FakeProxy::Server : public LoopbackServer
{
public:
    explicit Server(std::shared_ptr<State> state) : m_state(std::move(state)) {}

private:
    void accept(QTcpSocket* client) override
    {
        QObject::connect(client, &QTcpSocket::readyRead, client, [this, client] { readHead(client); });
        QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    }

    void readHead(QTcpSocket* client)
    {
        QByteArray buffer = client->property("buffer").toByteArray() + client->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            client->setProperty("buffer", buffer);
            return;
        }
        QObject::disconnect(client, &QTcpSocket::readyRead, client, nullptr);
        QByteArrayList lines = buffer.left(end).split('\n');
        for (QByteArray& line : lines)
            line = line.trimmed();
        const QByteArray rest = buffer.mid(end + 4);
        const QByteArray requestLine = lines.takeFirst();
        {
            QMutexLocker lock(&m_state->mutex);
            m_state->requestLines.append(requestLine);
        }
        const QByteArrayList parts = requestLine.split(' ');
        if (parts.size() != 3) {
            refuse(client);
            return;
        }
        if (parts.at(0) == "CONNECT") {
            const qsizetype colon = parts.at(1).lastIndexOf(':');
            join(client, parts.at(1).left(colon), parts.at(1).mid(colon + 1).toUShort(),
                 "HTTP/1.1 200 Connection established\r\n\r\n", QByteArray(), rest);
            return;
        }
        const QUrl target = QUrl::fromEncoded(parts.at(1));
        if (target.scheme() != QLatin1String("http") || target.host().isEmpty()) {
            refuse(client);
            return;
        }
        // The target as the proxy got it, less scheme and authority: not re-encoded on the way.
        const QByteArray absolute = parts.at(1);
        const qsizetype pathStart = absolute.indexOf('/', absolute.indexOf("//") + 2);
        QByteArray head = parts.at(0) + ' ' + (pathStart < 0 ? QByteArray("/") : absolute.mid(pathStart)) + ' ' +
                          parts.at(2) + "\r\n";
        for (const QByteArray& line : lines) {
            if (!line.toLower().startsWith("proxy-"))
                head += line + "\r\n";
        }
        head += "\r\n";
        join(client, target.host().toLatin1(), static_cast<quint16>(target.port(80)), QByteArray(), head, rest);
    }

    static void refuse(QTcpSocket* client)
    {
        client->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        client->disconnectFromHost();
    }

    // Connects to the target; once connected, answers the client, sends the target what goes first and
    // passes every later byte through. The target connection belongs to the client's.
    static void join(QTcpSocket* client, const QByteArray& host, quint16 port, const QByteArray& toClient,
                     const QByteArray& toTarget, const QByteArray& rest)
    {
        auto* target = new QTcpSocket(client);
        QObject::connect(target, &QTcpSocket::connected, client, [client, target, toClient, toTarget, rest] {
            target->setProperty("joined", true);
            client->write(toClient);
            target->write(toTarget + rest + client->readAll());
            QObject::connect(client, &QTcpSocket::readyRead, target,
                             [client, target] { target->write(client->readAll()); });
            QObject::connect(target, &QTcpSocket::readyRead, client,
                             [client, target] { client->write(target->readAll()); });
        });
        QObject::connect(target, &QTcpSocket::errorOccurred, client, [client, target] {
            if (target->property("joined").toBool())
                return;
            client->write("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            client->disconnectFromHost();
        });
        QObject::connect(target, &QTcpSocket::disconnected, client, [client, target] {
            client->write(target->readAll());
            client->disconnectFromHost();
        });
        QObject::connect(client, &QTcpSocket::disconnected, target, [target] { target->disconnectFromHost(); });
        target->connectToHost(QString::fromLatin1(host), port);
    }

    std::shared_ptr<State> m_state;
};

FakeProxy::FakeProxy()
    : m_state(std::make_shared<State>()), m_server(QStringLiteral("FakeProxy"), std::make_unique<Server>(m_state))
{
}

FakeProxy::~FakeProxy() = default;

QByteArray FakeProxy::address() const
{
    return m_server.httpAddress();
}

QList<QByteArray> FakeProxy::requestLines() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->requestLines;
}

int FakeProxy::requestCount() const
{
    QMutexLocker lock(&m_state->mutex);
    return static_cast<int>(m_state->requestLines.size());
}

bool FakeProxy::waitForRequests(int n, int timeoutMs) const
{
    return QTest::qWaitFor([this, n] { return requestCount() >= n; }, timeoutMs);
}
