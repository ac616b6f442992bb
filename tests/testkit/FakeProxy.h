#pragma once

#include "testkit/LoopbackServer.h"

#include <QByteArray>
#include <QList>

#include <memory>

// An HTTP proxy on loopback for tests, in a thread of its own: it records the request line of every
// request it is asked to forward and forwards it. A plain http request comes in absolute form
// ("GET http://host:port/path HTTP/1.1") and goes on in origin form; an https request asks for a tunnel
// ("CONNECT host:port HTTP/1.1"), which it opens and then passes bytes both ways unread.
class FakeProxy
{
public:
    FakeProxy();
    ~FakeProxy();
    FakeProxy(const FakeProxy&) = delete;
    FakeProxy& operator=(const FakeProxy&) = delete;

    [[nodiscard]] bool isListening() const { return m_server.isListening(); }
    [[nodiscard]] quint16 port() const { return m_server.port(); }
    // "http://127.0.0.1:<port>", the value for http_proxy or https_proxy.
    [[nodiscard]] QByteArray address() const;

    // In the order they arrived.
    [[nodiscard]] QList<QByteArray> requestLines() const;
    [[nodiscard]] int requestCount() const;
    // Runs the caller's event loop until n requests have come in all, or the time is up.
    [[nodiscard]] bool waitForRequests(int n, int timeoutMs = 5000) const;

    struct State;
    class Server;

private:
    std::shared_ptr<State> m_state;
    LoopbackThread<Server> m_server;
};
