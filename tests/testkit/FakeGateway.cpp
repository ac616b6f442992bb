#include "testkit/FakeGateway.h"

#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <map>

namespace {

QByteArray decodeQueryPart(QByteArray part)
{
    part.replace('+', ' ');
    return QByteArray::fromPercentEncoding(part);
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

FakeGatewayRequest parseTarget(const QByteArray& target)
{
    FakeGatewayRequest request;
    const qsizetype mark = target.indexOf('?');
    request.path = mark < 0 ? target : target.left(mark);
    request.rawQuery = mark < 0 ? QByteArray() : target.mid(mark + 1);
    if (!request.rawQuery.isEmpty()) {
        for (const QByteArray& pair : request.rawQuery.split('&')) {
            const qsizetype equals = pair.indexOf('=');
            const QByteArray key = equals < 0 ? pair : pair.left(equals);
            const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
            request.query.append({decodeQueryPart(key), decodeQueryPart(value)});
        }
    }
    if (request.path == "/appkey.php") {
        const QByteArray asked = request.value("request");
        if (asked == "credits")
            request.kind = GatewayRequestKind::QueryCredit;
        else if (asked == "price")
            request.kind = GatewayRequestKind::QueryPrice;
        else if (request.has("bulk"))
            request.kind = GatewayRequestKind::SendBulk;
        else if (request.has("status"))
            request.kind = GatewayRequestKind::SendSingle;
    } else if (request.path == "/status.php") {
        request.kind = GatewayRequestKind::QueryStatus;
    }
    return request;
}

} // namespace

QByteArrayList FakeGatewayRequest::keys() const
{
    QByteArrayList list;
    for (const auto& [key, value] : query)
        list.append(key);
    return list;
}

QByteArray FakeGatewayRequest::value(const QByteArray& key) const
{
    for (const auto& [k, v] : query) {
        if (k == key)
            return v;
    }
    return {};
}

bool FakeGatewayRequest::has(const QByteArray& key) const
{
    return keys().contains(key);
}

FakeGatewayAnswer FakeGatewayAnswer::text(const QByteArray& body, int status)
{
    FakeGatewayAnswer answer;
    answer.body = body;
    answer.status = status;
    return answer;
}

FakeGatewayAnswer FakeGatewayAnswer::html(const QByteArray& body, int status)
{
    FakeGatewayAnswer answer = text(body, status);
    answer.contentType = "text/html; charset=utf-8";
    return answer;
}

FakeGatewayAnswer FakeGatewayAnswer::delayed(const QByteArray& body, int delayMs)
{
    FakeGatewayAnswer answer = text(body);
    answer.delayMs = delayMs;
    return answer;
}

FakeGatewayAnswer FakeGatewayAnswer::hang()
{
    FakeGatewayAnswer answer;
    answer.mode = Mode::Hang;
    return answer;
}

FakeGatewayAnswer FakeGatewayAnswer::close()
{
    FakeGatewayAnswer answer;
    answer.mode = Mode::Close;
    return answer;
}

// Shared by the caller's thread and the server's thread; every member under the mutex.
struct FakeGateway::State
{
    mutable QMutex mutex;
    QList<FakeGatewayRequest> requests;
    std::map<GatewayRequestKind, FakeGatewayAnswer> kindAnswers;
    std::map<GatewayRequestKind, std::deque<FakeGatewayAnswer>> queued;
    QHash<QString, FakeGatewayAnswer> priceAnswers;
    QHash<QByteArray, FakeGatewayAnswer> pathAnswers;
    std::function<void(const FakeGatewayRequest&)> observer;
    int sends = 0;

    // Records the request and picks its answer.
    FakeGatewayAnswer take(const FakeGatewayRequest& request)
    {
        QMutexLocker lock(&mutex);
        auto place = std::find_if(requests.begin(), requests.end(), [&request](const FakeGatewayRequest& r) {
            return r.connection > request.connection;
        });
        requests.insert(place, request);
        if (observer)
            observer(request);
        if (!request.kind) {
            const auto path = pathAnswers.constFind(request.path);
            return path != pathAnswers.cend() ? *path : FakeGatewayAnswer::text("Not Found", 404);
        }
        const GatewayRequestKind kind = *request.kind;
        std::deque<FakeGatewayAnswer>& queue = queued[kind];
        if (!queue.empty()) {
            FakeGatewayAnswer answer = queue.front();
            queue.pop_front();
            return answer;
        }
        if (kind == GatewayRequestKind::QueryPrice) {
            const auto price = priceAnswers.constFind(QString::fromUtf8(request.value("type")));
            if (price != priceAnswers.cend())
                return *price;
        }
        if (const auto set = kindAnswers.find(kind); set != kindAnswers.end())
            return set->second;
        switch (kind) {
        case GatewayRequestKind::QueryPrice:
            return FakeGatewayAnswer::text("790");
        case GatewayRequestKind::QueryCredit:
            return FakeGatewayAnswer::text("123456");
        case GatewayRequestKind::SendSingle:
        case GatewayRequestKind::SendBulk:
            return FakeGatewayAnswer::text("100," + QByteArray::number(++sends));
        case GatewayRequestKind::QueryStatus:
            return FakeGatewayAnswer::text("100," + QByteArray::number(QDateTime::currentSecsSinceEpoch()));
        }
        return FakeGatewayAnswer::text("Not Found", 404);
    }
};

// Lives in the server's thread: accepts connections, reads one request from each, answers and closes.
class FakeGateway::Server : public QObject
{
public:
    explicit Server(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    quint16 listen(quint16 port)
    {
        m_server = new QTcpServer(this);
        QObject::connect(m_server, &QTcpServer::newConnection, this, [this] { accept(); });
        if (!m_server->listen(QHostAddress::LocalHost, port))
            return 0;
        return m_server->serverPort();
    }

    // Closes the listener and every open connection, hanging ones included.
    void stop()
    {
        delete m_server;
        m_server = nullptr;
        const QList<QTcpSocket*> sockets = findChildren<QTcpSocket*>();
        for (QTcpSocket* socket : sockets) {
            socket->abort();
            delete socket;
        }
    }

private:
    void accept()
    {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            socket->setProperty("connection", ++m_connections);
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        }
    }

    void read(QTcpSocket* socket)
    {
        if (socket->property("taken").toBool()) {
            socket->readAll();
            return;
        }
        QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            socket->setProperty("buffer", buffer);
            return;
        }
        socket->setProperty("taken", true);
        const QByteArrayList requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        FakeGatewayRequest request = parseTarget(requestLine.size() > 1 ? requestLine.at(1) : QByteArray());
        request.connection = socket->property("connection").toInt();
        const FakeGatewayAnswer answer = m_state->take(request);
        switch (answer.mode) {
        case FakeGatewayAnswer::Mode::Hang:
            return;
        case FakeGatewayAnswer::Mode::Close:
            socket->abort();
            socket->deleteLater();
            return;
        case FakeGatewayAnswer::Mode::Answer:
            break;
        }
        if (answer.delayMs > 0)
            QTimer::singleShot(answer.delayMs, socket, [socket, answer] { respond(socket, answer); });
        else
            respond(socket, answer);
    }

    static void respond(QTcpSocket* socket, const FakeGatewayAnswer& answer)
    {
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
        reply += "Content-Type: " + answer.contentType + "\r\n";
        reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        reply += "Connection: close\r\n\r\n";
        reply += answer.body;
        socket->write(reply);
        socket->disconnectFromHost();
    }

    std::shared_ptr<State> m_state;
    QTcpServer* m_server = nullptr;
    int m_connections = 0;
};

FakeGateway::FakeGateway(quint16 port) : m_state(std::make_shared<State>()), m_server(std::make_unique<Server>(m_state))
{
    m_thread.setObjectName(QStringLiteral("FakeGateway"));
    m_server->moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(
        m_server.get(), [this, port] { m_port = m_server->listen(port); }, Qt::BlockingQueuedConnection);
}

FakeGateway::~FakeGateway()
{
    QMetaObject::invokeMethod(
        m_server.get(), [this] { m_server->stop(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    // The thread has ended, so nothing runs in the server any more.
    m_server.reset();
}

QUrl FakeGateway::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

void FakeGateway::setAnswer(GatewayRequestKind kind, const FakeGatewayAnswer& answer)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->kindAnswers[kind] = answer;
    if (kind == GatewayRequestKind::QueryPrice)
        m_state->priceAnswers.clear();
}

void FakeGateway::setPriceAnswer(const QString& route, const FakeGatewayAnswer& answer)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->priceAnswers.insert(route, answer);
}

void FakeGateway::queueAnswer(GatewayRequestKind kind, const FakeGatewayAnswer& answer)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->queued[kind].push_back(answer);
}

void FakeGateway::setPathAnswer(const QByteArray& path, const FakeGatewayAnswer& answer)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->pathAnswers.insert(path, answer);
}

QList<FakeGatewayRequest> FakeGateway::requests() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->requests;
}

int FakeGateway::requestCount() const
{
    QMutexLocker lock(&m_state->mutex);
    return static_cast<int>(m_state->requests.size());
}

void FakeGateway::clearRequests()
{
    QMutexLocker lock(&m_state->mutex);
    m_state->requests.clear();
}

bool FakeGateway::waitForRequests(int n, int timeoutMs) const
{
    return QTest::qWaitFor([this, n] { return requestCount() >= n; }, timeoutMs);
}

void FakeGateway::setRequestObserver(std::function<void(const FakeGatewayRequest&)> observer)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->observer = std::move(observer);
}
