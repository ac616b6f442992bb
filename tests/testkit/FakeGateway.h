#pragma once

#include "gateway/GatewayRequestKind.h"
#include "testkit/LoopbackServer.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// One request as the fake gateway received it.
struct FakeGatewayRequest
{
    // "GET /appkey.php?... HTTP/1.1", byte for byte as it came over the wire.
    QByteArray requestLine;
    // "/appkey.php"
    QByteArray path;
    // The query as it came over the wire.
    QByteArray rawQuery;
    // The query decoded the way the gateway's scripts decode it ("+" a blank, escapes to bytes), in order.
    QList<std::pair<QByteArray, QByteArray>> query;
    // What the request asks for; nothing for another path or an unknown request.
    std::optional<GatewayRequestKind> kind;
    // The connection's place in the order the server accepted them: the order the client opened them.
    int connection = 0;

    [[nodiscard]] QByteArrayList keys() const;
    // The first value of the key, decoded bytes; empty when the key is missing.
    [[nodiscard]] QByteArray value(const QByteArray& key) const;
    [[nodiscard]] bool has(const QByteArray& key) const;
};

// What the fake gateway does with a request.
struct FakeGatewayAnswer
{
    enum class Mode
    {
        // Answer with status and body, after the delay.
        Answer,
        // Keep the connection open and never answer.
        Hang,
        // Drop the connection without a word.
        Close,
        // Send the body's bytes as they are, no HTTP around them, then close.
        Raw,
        // Answer with status and headers, then a body of streamBytes bytes made of the body repeated,
        // written as the connection takes it (or one body every intervalMs), then close.
        Stream
    };

    QByteArray body;
    int status = 200;
    QByteArray contentType = "text/plain; charset=utf-8";
    // Further header lines, such as "Location: /x".
    QByteArrayList headers;
    int delayMs = 0;
    Mode mode = Mode::Answer;
    // Answer without closing, and read the next request on the same connection.
    bool keepAlive = false;
    // For Stream: the body's length in all (-1 for no end), whether the answer announces it, and the
    // pause between two pieces.
    qint64 streamBytes = 0;
    bool announceLength = true;
    int intervalMs = 0;

    [[nodiscard]] static FakeGatewayAnswer text(const QByteArray& body, int status = 200);
    [[nodiscard]] static FakeGatewayAnswer html(const QByteArray& body, int status);
    [[nodiscard]] static FakeGatewayAnswer delayed(const QByteArray& body, int delayMs);
    [[nodiscard]] static FakeGatewayAnswer hang();
    [[nodiscard]] static FakeGatewayAnswer close();
    [[nodiscard]] static FakeGatewayAnswer raw(const QByteArray& bytes);
    // bytes of the piece repeated, as fast as the client reads them.
    [[nodiscard]] static FakeGatewayAnswer large(const QByteArray& piece, qint64 bytes, bool announceLength);
    // One piece every intervalMs for ever, without a length.
    [[nodiscard]] static FakeGatewayAnswer trickle(const QByteArray& piece, int intervalMs);
    [[nodiscard]] static FakeGatewayAnswer redirect(int status, const QByteArray& location);
};

// The gateway service on loopback for tests and for trying the program by hand: a real HTTP server in a
// thread of its own (so it also answers while the caller's thread waits in a synchronous fetch). It
// records every request in order and answers from a script, by what the request asks for. Unscripted
// requests get sensible answers: every price "790", the credit "123456", each send "100,<n>" with a
// running number n, a status query "100,<current Unix time>", any other path 404.
class FakeGateway
{
public:
    // port 0 takes a free port.
    explicit FakeGateway(quint16 port = 0);
    ~FakeGateway();
    FakeGateway(const FakeGateway&) = delete;
    FakeGateway& operator=(const FakeGateway&) = delete;

    [[nodiscard]] bool isListening() const { return m_server.isListening(); }
    [[nodiscard]] quint16 port() const { return m_server.port(); }
    // "http://127.0.0.1:<port>", the service base address for the program.
    [[nodiscard]] QUrl baseUrl() const;

    // The answer to every later request of that kind; for prices, this also drops the answers set per route.
    void setAnswer(GatewayRequestKind kind, const FakeGatewayAnswer& answer);
    // The answer to every later price request of one route, taking precedence over the answer for all.
    void setPriceAnswer(const QString& route, const FakeGatewayAnswer& answer);
    // The answer to every later status query for one message id (decoded), taking precedence over the
    // answer for all.
    void setStatusAnswer(const QByteArray& messageId, const FakeGatewayAnswer& answer);
    // The answer to the next request of that kind only; queued answers go first, in order.
    void queueAnswer(GatewayRequestKind kind, const FakeGatewayAnswer& answer);
    // The answer to every request of another path, e.g. "/download/file.txt".
    void setPathAnswer(const QByteArray& path, const FakeGatewayAnswer& answer);

    // In the order the client opened their connections (one per request), whichever arrived first.
    [[nodiscard]] QList<FakeGatewayRequest> requests() const;
    [[nodiscard]] int requestCount() const;
    void clearRequests();
    // Body bytes written by Stream answers so far.
    [[nodiscard]] qint64 streamedBytes() const;
    // Runs the caller's event loop until n requests have come in all, or the time is up.
    [[nodiscard]] bool waitForRequests(int n, int timeoutMs = 5000) const;

    // Called in the server's thread for each request as it comes.
    void setRequestObserver(std::function<void(const FakeGatewayRequest&)> observer);

    struct State;
    class Server;

private:
    std::shared_ptr<State> m_state;
    LoopbackThread<Server> m_server;
};
