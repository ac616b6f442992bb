/*
 * Serves prepared HTTP answers by request target. The test's thread stores them with setAnswer()
 * in Answers, which it shares with the responder; takeHead() in the server's thread records the
 * target, takes a copy of its answer and sends it whole, in timed chunks, in part or not at all.
 * An answer sent in part waits in m_held until release().
 */
#include "testkit/FakeUpdateServer.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpSocket>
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

// The answers, set by the test's thread and read by the server's; every member under the mutex.
struct FakeUpdateServer::Answers
{
    mutable QMutex mutex;
    QHash<QByteArray, FakeUpdateAnswer> byTarget;

    // Returns a copy made under the lock, so a later setAnswer() does not touch an answer already
    // being sent. The entry stays and serves repeated requests.
    FakeUpdateAnswer take(const QByteArray& target) const
    {
        QMutexLocker lock(&mutex);
        const auto found = byTarget.constFind(target);
        return found != byTarget.cend() ? *found : FakeUpdateAnswer::text("Not Found", 404);
    }
};

// Lives in the server's thread: reads one request per connection and answers it.
class FakeUpdateResponder : public RecordingServer
{
public:
    FakeUpdateResponder(std::shared_ptr<Log> log, std::shared_ptr<const FakeUpdateServer::Answers> answers)
        : RecordingServer(std::move(log)), m_answers(std::move(answers))
    {
    }

    void release()
    {
        // The list is emptied first, so a second release() sends nothing twice. The QPointer is
        // null once its socket has been deleted.
        const auto held = std::exchange(m_held, {});
        for (const auto& [socket, answer] : held) {
            if (socket.isNull())
                continue;
            socket->write(answer.body.mid(answer.holdAfter));
            socket->disconnectFromHost();
        }
    }

private:
    void takeHead(QTcpSocket* socket, QByteArrayList lines, const QByteArray&) override
    {
        const QByteArrayList requestLine = lines.first().split(' ');
        const QByteArray target = requestLine.size() > 1 ? requestLine.at(1) : QByteArray();
        record(target);
        const FakeUpdateAnswer answer = m_answers->take(target);
        // Returns before anything is written and leaves the socket open, so the client gets not
        // even a status line.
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
            // For the body "abcdef" with holdAfter 2, "ab" goes now and release() sends "cdef"; by
            // default the head has already announced all 6 bytes.
            socket->write(answer.body.left(answer.holdAfter));
            m_held.append({socket, answer});
            break;
        }
    }

    // Sends one chunk and books the next. Ten bytes in chunks of 4 go out as 4, 4 and 2; then next
    // is 12 and the connection closes. chunkBytes must be above 0, or from would not advance.
    static void trickle(QTcpSocket* socket, const FakeUpdateAnswer& answer, qsizetype from)
    {
        socket->write(answer.body.mid(from, answer.chunkBytes));
        const qsizetype next = from + answer.chunkBytes;
        if (next >= answer.body.size()) {
            socket->disconnectFromHost();
            return;
        }
        // With the socket as context, the call is dropped if the socket is deleted first. The
        // answer is captured by value, as the caller's own is gone by then.
        QTimer::singleShot(answer.intervalMs, socket, [socket, answer, next] { trickle(socket, answer, next); });
    }

    static QByteArray head(const FakeUpdateAnswer& answer)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\n";
        head += "Content-Type: " + answer.contentType + "\r\n";
        if (answer.announcedLength != FakeUpdateAnswer::noLength) {
            // A length of 0 or more is sent as set, even where the body's size differs, so a test
            // can announce more or less than it sends.
            const qint64 length = answer.announcedLength >= 0 ? answer.announcedLength : answer.body.size();
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        }
        for (const auto& [name, value] : answer.headers)
            head += name + ": " + value + "\r\n";
        head += "Connection: close\r\n\r\n";
        return head;
    }

    std::shared_ptr<const FakeUpdateServer::Answers> m_answers;
    QList<std::pair<QPointer<QTcpSocket>, FakeUpdateAnswer>> m_held;
};

FakeUpdateServer::FakeUpdateServer() : FakeUpdateServer(std::make_shared<Answers>()) {}

// The base is initialised before m_answers, so it gets a copy of the pointer first and the move
// comes after; both then share one Answers.
FakeUpdateServer::FakeUpdateServer(std::shared_ptr<Answers> answers)
    : RecordingLoopback(QStringLiteral("FakeUpdateServer"), answers), m_answers(std::move(answers))
{
}

FakeUpdateServer::~FakeUpdateServer() = default;

QUrl FakeUpdateServer::baseUrl() const
{
    return QUrl(QString::fromLatin1(server().httpAddress()));
}

QByteArray FakeUpdateServer::address(const QByteArray& path) const
{
    return server().httpAddress() + path;
}

void FakeUpdateServer::setAnswer(const QByteArray& target, const FakeUpdateAnswer& answer)
{
    QMutexLocker lock(&m_answers->mutex);
    m_answers->byTarget.insert(target, answer);
}

// Done in the server's thread, to which m_held and the sockets belong; m_held has no lock.
void FakeUpdateServer::release()
{
    server().run([](FakeUpdateResponder& responder) { responder.release(); });
}
