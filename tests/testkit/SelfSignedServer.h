#pragma once

#include <QByteArray>
#include <QObject>

class QSslServer;

// A TLS server on loopback whose certificate (for 127.0.0.1 and localhost) no authority signed: a client
// that checks certificates must refuse it. Any request that still gets through is answered "ok". Runs on
// the caller's event loop.
class SelfSignedServer : public QObject
{
    Q_OBJECT

public:
    SelfSignedServer();
    ~SelfSignedServer() override;

    [[nodiscard]] bool isListening() const;
    [[nodiscard]] quint16 port() const;
    // "https://127.0.0.1:<port>"
    [[nodiscard]] QByteArray address() const;
    // Connections that began a handshake, and requests that arrived over a finished one.
    [[nodiscard]] int handshakes() const { return m_handshakes; }
    [[nodiscard]] int requests() const { return m_requests; }

private:
    QSslServer* m_server = nullptr;
    int m_handshakes = 0;
    int m_requests = 0;
};
