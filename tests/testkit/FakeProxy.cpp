/*
 * Forwards HTTP requests for tests and notes their request lines. takeHead() gets a request's head
 * and either refuses it or works out the target's host and port and what each side must be sent
 * first; join() then connects and passes bytes both ways by signals. All of it runs on the event
 * loop of the proxy's thread, so no step waits in place.
 */
#include "testkit/FakeProxy.h"

#include <QTcpSocket>
#include <QUrl>

// Lives in the proxy's thread. Each client connection carries one request; then the two sides are joined.
class FakeProxyServer : public RecordingServer
{
public:
    using RecordingServer::RecordingServer;

private:
    void takeHead(QTcpSocket* client, QByteArrayList lines, const QByteArray& rest) override
    {
        const QByteArray requestLine = lines.takeFirst();
        // Recorded before the checks below, so a refused request shows up in the record too.
        record(requestLine);
        const QByteArrayList parts = requestLine.split(' ');
        if (parts.size() != 3) {
            refuse(client);
            return;
        }
        if (parts.at(0) == "CONNECT") {
            // "example.org:443" gives the host "example.org" and the port 443.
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
            // Header lines meant for the proxy itself, such as Proxy-Connection, stop here, in
            // whatever case they are written.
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
            // Bytes the client sent while the target was connecting are picked up here, after
            // rest. readyRead is connected only below, so without this they would lie unsent until
            // more arrived.
            target->write(toTarget + rest + client->readAll());
            QObject::connect(client, &QTcpSocket::readyRead, target,
                             [client, target] { target->write(client->readAll()); });
            QObject::connect(target, &QTcpSocket::readyRead, client,
                             [client, target] { client->write(target->readAll()); });
        });
        // A target that closes normally also raises an error (RemoteHostClosedError). Once joined,
        // a 502 would land in the middle of the answer, so the disconnected handler deals with
        // that end instead.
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
};

FakeProxy::FakeProxy() : RecordingLoopback(QStringLiteral("FakeProxy")) {}

FakeProxy::~FakeProxy() = default;

QByteArray FakeProxy::address() const
{
    return server().httpAddress();
}
