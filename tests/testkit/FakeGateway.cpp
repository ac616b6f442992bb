/*
 * Answers HTTP requests on loopback from a script that the test sets. In the server's thread,
 * Server reads the head of a request, parseTarget() works out what it asks for, State::take()
 * records it and picks the answer, and respond() or startStream() writes it. The setters and the
 * request getters run in the caller's thread and meet the server only in State, under its mutex.
 * The answer is picked when the request arrives, so a test has to set it before the request is
 * sent.
 */
#include "testkit/FakeGateway.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>

namespace {

// Plus signs are replaced first, while an escaped one is still "%2B": "a+b%2Bc" becomes "a b+c".
// In the other order that plus would turn into a blank too.
QByteArray decodeQueryPart(QByteArray part)
{
    part.replace('+', ' ');
    return QByteArray::fromPercentEncoding(part);
}

// A status without a phrase here still gives a valid status line, such as "HTTP/1.1 418 Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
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

// Splits before it decodes, so an escaped "&" or "=" stays inside its value: "/x?a=1%262&b" gives
// a = "1&2" and b with an empty value.
FakeGatewayRequest parseTarget(const QByteArray& target)
{
    FakeGatewayRequest request;
    const qsizetype mark = target.indexOf('?');
    request.path = mark < 0 ? target : target.left(mark);
    request.rawQuery = mark < 0 ? QByteArray() : target.mid(mark + 1);
    // Splitting an empty query would give one empty part, and so a pair that was never sent.
    if (!request.rawQuery.isEmpty()) {
        for (const QByteArray& pair : request.rawQuery.split('&')) {
            // Only the first "=" separates, so "a=b=c" is the key "a" with the value "b=c".
            const qsizetype equals = pair.indexOf('=');
            const QByteArray key = equals < 0 ? pair : pair.left(equals);
            const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
            request.query.append({decodeQueryPart(key), decodeQueryPart(value)});
        }
    }
    // The order decides: "request" comes before the sending keys, and "bulk" before "status", so a
    // request with both of these counts as SendBulk. With none of them the kind stays empty, and
    // take() looks the path up instead.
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

// A key without a value also gives empty bytes; has() tells that case from a missing key.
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

FakeGatewayAnswer FakeGatewayAnswer::raw(const QByteArray& bytes)
{
    FakeGatewayAnswer answer;
    answer.body = bytes;
    answer.mode = Mode::Raw;
    return answer;
}

// A negative length means no end; it is then not announced, even if announceLength is true.
FakeGatewayAnswer FakeGatewayAnswer::large(const QByteArray& piece, qint64 bytes, bool announceLength)
{
    FakeGatewayAnswer answer;
    answer.body = piece;
    answer.mode = Mode::Stream;
    answer.streamBytes = bytes;
    answer.announceLength = announceLength;
    return answer;
}

// An endless stream whose interval makes startStream() write by timer instead of as fast as the
// connection allows.
FakeGatewayAnswer FakeGatewayAnswer::trickle(const QByteArray& piece, int intervalMs)
{
    FakeGatewayAnswer answer = large(piece, -1, false);
    answer.intervalMs = intervalMs;
    return answer;
}

// The header has no line end of its own, as respond() adds it.
FakeGatewayAnswer FakeGatewayAnswer::redirect(int status, const QByteArray& location)
{
    FakeGatewayAnswer answer = text("moved", status);
    answer.headers.append("Location: " + location);
    return answer;
}

// Shared by the caller's thread and the server's thread; every member under the mutex.
struct FakeGateway::State
{
    mutable QMutex mutex;
    QList<FakeGatewayRequest> requests;
    // These answers stay until replaced, while those in the queue below are used once each.
    std::map<GatewayRequestKind, FakeGatewayAnswer> kindAnswers;
    std::map<GatewayRequestKind, std::deque<FakeGatewayAnswer>> queued;
    QHash<QString, FakeGatewayAnswer> priceAnswers;
    QHash<QByteArray, FakeGatewayAnswer> statusAnswers;
    QHash<QByteArray, FakeGatewayAnswer> pathAnswers;
    std::function<void(const FakeGatewayRequest&)> observer;
    // Counts the default answers to sends only; a scripted answer uses up no number.
    int sends = 0;
    qint64 streamed = 0;

    // Records the request and picks its answer.
    FakeGatewayAnswer take(const FakeGatewayRequest& request)
    {
        // Held to the end, also while the observer runs. The observer must therefore not call a
        // FakeGateway method that takes this mutex, since it is not recursive and the thread would
        // wait for itself.
        QMutexLocker lock(&mutex);
        // Requests can arrive in another order than their connections were accepted. With 1 and 3
        // recorded, a request on 2 goes in before 3; a second one on the same connection goes
        // after the first.
        auto place = std::find_if(requests.begin(), requests.end(), [&request](const FakeGatewayRequest& r) {
            return r.connection > request.connection;
        });
        requests.insert(place, request);
        if (observer)
            observer(request);
        // Path answers count only here: a request of a known kind never reaches them.
        if (!request.kind) {
            const auto path = pathAnswers.constFind(request.path);
            return path != pathAnswers.cend() ? *path : FakeGatewayAnswer::text("Not Found", 404);
        }
        const GatewayRequestKind kind = *request.kind;
        std::deque<FakeGatewayAnswer>& queue = queued[kind];
        // From here on the most specific answer wins: the queue, then the route or message id,
        // then the kind, then the default.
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
        if (kind == GatewayRequestKind::QueryStatus) {
            const auto status = statusAnswers.constFind(request.value("id"));
            if (status != statusAnswers.cend())
                return *status;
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
class FakeGateway::Server : public LoopbackServer
{
public:
    explicit Server(std::shared_ptr<State> state) : m_state(std::move(state)) {}

private:
    void accept(QTcpSocket* socket) override
    {
        // Numbered from 1 on acceptance, before anything is read, so the number doesn't depend on
        // which request arrives first.
        socket->setProperty("connection", ++m_connections);
        // Deleting the socket also ends the timers and connections tied to it, so no delayed
        // answer or stream outlives its connection.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
    }

    // Takes every complete request in the buffer; a connection kept alive may carry several.
    void read(QTcpSocket* socket)
    {
        // A head may arrive in several parts; what is incomplete waits in the socket's property
        // for the next call.
        QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
        // One request at a time: "busy" is set before the answer and cleared only after a complete
        // answer that keeps the connection, so a delayed answer can't be overtaken by a later one.
        while (!socket->property("busy").toBool()) {
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                break;
            const QByteArray head = buffer.left(end);
            // The four bytes are the blank line that ends the head.
            buffer.remove(0, end + 4);
            socket->setProperty("busy", true);
            take(socket, head);
        }
        socket->setProperty("buffer", buffer);
    }

    // Runs with "busy" set. Only the request line is used; the header lines after it are dropped.
    void take(QTcpSocket* socket, const QByteArray& head)
    {
        const QByteArray requestLine = head.left(head.indexOf("\r\n"));
        const QByteArrayList parts = requestLine.split(' ');
        // A request line without a target gives an empty path, which ends as a 404 unless an
        // answer is set for it.
        FakeGatewayRequest request = parseTarget(parts.size() > 1 ? parts.at(1) : QByteArray());
        request.requestLine = requestLine;
        request.connection = socket->property("connection").toInt();
        const FakeGatewayAnswer answer = m_state->take(request);
        switch (answer.mode) {
        case FakeGatewayAnswer::Mode::Hang:
            // "busy" stays set, so nothing more is answered on this connection.
            return;
        case FakeGatewayAnswer::Mode::Close:
            // abort() drops the connection at once, without sending what is pending. The deletion
            // has to be deferred, because read() still uses the socket after this returns.
            socket->abort();
            socket->deleteLater();
            return;
        case FakeGatewayAnswer::Mode::Raw:
            socket->write(answer.body);
            // Unlike abort(), this closes only after the pending bytes are written.
            socket->disconnectFromHost();
            return;
        case FakeGatewayAnswer::Mode::Answer:
        case FakeGatewayAnswer::Mode::Stream:
            break;
        }
        // The socket is the timer's context: if the client leaves during the delay, the socket is
        // deleted and the answer is never written.
        if (answer.delayMs > 0)
            QTimer::singleShot(answer.delayMs, socket, [this, socket, answer] { respond(socket, answer); });
        else
            respond(socket, answer);
    }

    void respond(QTcpSocket* socket, const FakeGatewayAnswer& answer)
    {
        const bool stream = answer.mode == FakeGatewayAnswer::Mode::Stream;
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
        reply += "Content-Type: " + answer.contentType + "\r\n";
        for (const QByteArray& header : answer.headers)
            reply += header + "\r\n";
        // The length tells the client where the body ends, which a connection kept open needs:
        // "790" is announced as 3. A stream without a length ends with its connection.
        if (!stream)
            reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        else if (answer.announceLength && answer.streamBytes >= 0)
            reply += "Content-Length: " + QByteArray::number(answer.streamBytes) + "\r\n";
        reply += answer.keepAlive ? QByteArray() : QByteArray("Connection: close\r\n");
        reply += "\r\n";
        if (stream) {
            socket->write(reply);
            startStream(socket, answer);
            return;
        }
        socket->write(reply + answer.body);
        if (!answer.keepAlive) {
            socket->disconnectFromHost();
            return;
        }
        // The connection is free again. Requests that came in meanwhile raise no new signal, so
        // they are looked for here.
        socket->setProperty("busy", false);
        read(socket);
    }

    // Writes the body piece by piece as the connection takes it, so that no answer of any size is held
    // in memory; ends with the connection.
    void startStream(QTcpSocket* socket, const FakeGatewayAnswer& answer)
    {
        // An empty piece would never grow in the loop below, so one byte takes its place.
        QByteArray piece = answer.body.isEmpty() ? QByteArray("0") : answer.body;
        // Without a pause, larger pieces mean fewer writes: 100 bytes double ten times to 102400.
        // With a pause the piece keeps its size, as each one is meant to arrive alone.
        if (answer.intervalMs == 0) {
            while (piece.size() < 64 * 1024)
                piece += piece;
        }
        // Shared, because the lambdas are copied into the connections and have to count down the
        // same number. Below zero it is never changed, so the stream has no end.
        auto left = std::make_shared<qint64>(answer.streamBytes);
        const auto writePiece = [this, socket, piece, left] {
            // The last piece is cut to fit: 150000 bytes in pieces of 102400 go out as 102400 and
            // 47600, and the connection then closes.
            const qint64 size = *left < 0 ? piece.size() : std::min<qint64>(*left, piece.size());
            socket->write(piece.constData(), size);
            if (*left > 0)
                *left -= size;
            {
                // Locked for the counter alone, so that the caller's thread can read the total
                // while the stream runs.
                QMutexLocker lock(&m_state->mutex);
                m_state->streamed += size;
            }
            if (*left == 0)
                socket->disconnectFromHost();
        };
        if (answer.intervalMs > 0) {
            // The socket owns the timer, so the pieces stop when the connection is gone.
            auto* timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [writePiece, left] {
                if (*left != 0)
                    writePiece();
            });
            timer->start(answer.intervalMs);
            return;
        }
        // Fills the socket's buffer only up to the limit: with pieces of 102400 bytes it stops
        // after the third. A client that reads slowly thus holds the stream back.
        const auto pump = [socket, writePiece, left] {
            while (socket->bytesToWrite() < 256 * 1024 && *left != 0)
                writePiece();
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
        // The first pieces start here; after that, each bytesWritten signal tops the buffer up.
        pump();
    }

    std::shared_ptr<State> m_state;
    int m_connections = 0;
};

// The server gets its own share of the state, so m_state has to be declared, and thus built,
// before m_server.
FakeGateway::FakeGateway(quint16 port)
    : m_state(std::make_shared<State>()),
      m_server(QStringLiteral("FakeGateway"), std::make_unique<Server>(m_state), port)
{
}

FakeGateway::~FakeGateway() = default;

QUrl FakeGateway::baseUrl() const
{
    return QUrl(QString::fromLatin1(m_server.httpAddress()));
}

// A price for one route therefore has to be set after the price for all, or it is lost. Queued
// answers stay and still go first.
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

void FakeGateway::setStatusAnswer(const QByteArray& messageId, const FakeGatewayAnswer& answer)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->statusAnswers.insert(messageId, answer);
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

// Returns a copy, which later requests don't change.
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

// Forgets the records only: the answers, the number of sends and the streamed bytes stay.
void FakeGateway::clearRequests()
{
    QMutexLocker lock(&m_state->mutex);
    m_state->requests.clear();
}

qint64 FakeGateway::streamedBytes() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->streamed;
}

// Counts what is recorded now, so after clearRequests() n starts again from zero. Each check takes
// the mutex only briefly, so the server can go on recording in between.
bool FakeGateway::waitForRequests(int n, int timeoutMs) const
{
    return QTest::qWaitFor([this, n] { return requestCount() >= n; }, timeoutMs);
}

void FakeGateway::setRequestObserver(std::function<void(const FakeGatewayRequest&)> observer)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->observer = std::move(observer);
}
