#pragma once

#include "testkit/RecordingServer.h"

#include <QByteArray>

class FakeProxyServer;

// An HTTP proxy on loopback for tests, in a thread of its own: it records the request line of every
// request it is asked to forward and forwards it. A plain http request comes in absolute form
// ("GET http://host:port/path HTTP/1.1") and goes on in origin form; an https request asks for a tunnel
// ("CONNECT host:port HTTP/1.1"), which it opens and then passes bytes both ways unread.
// requests() are the request lines.
class FakeProxy : public RecordingLoopback<FakeProxyServer>
{
public:
    FakeProxy();
    ~FakeProxy();

    // "http://127.0.0.1:<port>", the value for http_proxy or https_proxy.
    [[nodiscard]] QByteArray address() const;
};
