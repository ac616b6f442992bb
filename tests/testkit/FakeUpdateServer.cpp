#include "testkit/FakeUpdateServer.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

FakeUpdateAnswer FakeUpdateAnswer::text(const QByteArray& body, int status)
{
    FakeUpdateAnswer answer;
    answer.status = status;
    answer.body = body;
    answer.contentType = "text/plain";
    return answer;
}

FakeUpdateAnswer FakeUpdateAnswer::file(const QByteArray& body)
{
    FakeUpdateAnswer answer;
    answer.body = body;
    return answer;
}

FakeUpdateAnswer FakeUpdateAnswer::redirect(const QByteArray& location)
{
    FakeUpdateAnswer answer = text("moved", 302);
    answer.headers.append({"Location", location});
    return answer;
}

FakeUpdateAnswer FakeUpdateAnswer::silent()
{
    FakeUpdateAnswer answer;
    answer.mode = Mode::Silent;
    return answer;
}

FakeUpdateAnswer FakeUpdateAnswer::trickle(const QByteArray& body, int chunkBytes, int intervalMs)
{
    FakeUpdateAnswer answer = file(body);
    answer.mode = Mode::Trickle;
    answer.chunkBytes = chunkBytes;
    answer.intervalMs = intervalMs;
    return answer;
}

FakeUpdateAnswer FakeUpdateAnswer::held(const QByteArray& body, qint64 holdAfter)
{
    FakeUpdateAnswer answer = file(body);
    answer.mode = Mode::Hold;
    answer.holdAfter = holdAfter;
    return answer;
}

// Shared by the test's thread and the server's thread; every member under the mutex.
struct FakeUpdateServer::State
{
    mutable QMutex mutex;
    QByteArrayList requests;
    QHash<QByteArray, FakeUpdateAnswer> answers;

    FakeUpdateAnswer take(const QByteArray& target)
    {
        QMutexLocker lock(&mutex);
        requests.append(target);
        const auto found = answers.constFind(target);
        return found != answers.cend() ? *found : FakeUpdateAnswer::text("Not Found", 404);
    }
};

// Lives in the server's thread: reads one request per connection and answers it.
class FakeUpdateServer::Server : public LoopbackServer
{
public:
    explicit Server(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    void release()
    {
        const auto held = std::exchange(m_held, {});
        for (const auto& [socket, answer] : held) {
            if (socket.isNull())
                continue;
            socket->write(answer.body.mid(answer.holdAfter));
            socket->disconnectFromHost();
        }
    }

private:
    void accept(QTcpSocket* socket) override
    {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
    }

    void read(QTcpSocket* socket)
    {
        if (socket->property("taken").toBool()) {
            socket->readAll();
            return;
        }
        const QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
        if (!buffer.contains("\r\n\r\n")) {
            socket->setProperty("buffer", buffer);
            return;
        }
        socket->setProperty("taken", true);
        const QByteArrayList requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        const FakeUpdateAnswer answer = m_state->take(requestLine.size() > 1 ? requestLine.at(1) : QByteArray());
        if (answer.mode == FakeUpdateAnswer::Mode::Silent)
            return;
        socket->write(head(answer));
        switch (answer.mode) {
        case FakeUpdateAnswer::Mode::Answer:
        case FakeUpdateAnswer::Mode::Silent:
            socket->write(answer.body);
            socket->disconnectFromHost();
            break;
        case FakeUpdateAnswer::Mode::Trickle:
            trickle(socket, answer, 0);
            break;
        case FakeUpdateAnswer::Mode::Hold:
            socket->write(answer.body.left(answer.holdAfter));
            m_held.append({socket, answer});
            break;
        }
    }

    static void trickle(QTcpSocket* socket, const FakeUpdateAnswer& answer, qsizetype from)
    {
        socket->write(answer.body.mid(from, answer.chunkBytes));
        const qsizetype next = from + answer.chunkBytes;
        if (next >= answer.body.size()) {
            socket->disconnectFromHost();
            return;
        }
        QTimer::singleShot(answer.intervalMs, socket, [socket, answer, next] { trickle(socket, answer, next); });
    }

    static QByteArray head(const FakeUpdateAnswer& answer)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\n";
        head += "Content-Type: " + answer.contentType + "\r\n";
        if (answer.announcedLength != FakeUpdateAnswer::noLength) {
            const qint64 length = answer.announcedLength >= 0 ? answer.announcedLength : answer.body.size();
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        }
        for (const auto& [name, value] : answer.headers)
            head += name + ": " + value + "\r\n";
        head += "Connection: close\r\n\r\n";
        return head;
    }

    std::shared_ptr<State> m_state;
    QList<std::pair<QPointer<QTcpSocket>, FakeUpdateAnswer>> m_held;
};

FakeUpdateServer::FakeUpdateServer()
    : m_state(std::make_shared<State>()),
      m_server(QStringLiteral("FakeUpdateServer"), std::make_unique<Server>(m_state))
{
}

FakeUpdateServer::~FakeUpdateServer() = default;

QUrl FakeUpdateServer::baseUrl() const
{
    return QUrl(QString::fromLatin1(m_server.httpAddress()));
}

QByteArray FakeUpdateServer::address(const QByteArray& path) const
{
    return m_server.httpAddress() + path;
}

void FakeUpdateServer::setAnswer(const QByteArray& target, const FakeUpdateAnswer& answer)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->answers.insert(target, answer);
}

void FakeUpdateServer::release()
{
    m_server.run([](Server& server) { server.release(); });
}

QByteArrayList FakeUpdateServer::requests() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->requests;
}

int FakeUpdateServer::requestCount() const
{
    return static_cast<int>(requests().size());
}

bool FakeUpdateServer::waitForRequests(int n, int timeoutMs) const
{
    return QTest::qWaitFor([this, n] { return requestCount() >= n; }, timeoutMs);
}
