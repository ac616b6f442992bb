#pragma once

#include "testkit/LoopbackServer.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QMutex>
#include <QString>
#include <QTest>

#include <memory>
#include <utility>

class QTcpSocket;

// The half of a loopback HTTP server for tests that lives in its own thread: it reads one request head per
// connection and hands it on, and records what the server says of each request for the test to read.
class RecordingServer : public LoopbackServer
{
public:
    // What the server recorded, shared by the test's thread and the server's.
    class Log
    {
    public:
        void append(const QByteArray& entry);
        [[nodiscard]] QByteArrayList entries() const;

    private:
        mutable QMutex m_mutex;
        QByteArrayList m_entries;
    };

    explicit RecordingServer(std::shared_ptr<Log> log);
    ~RecordingServer() override;

protected:
    // The head of the connection's request: its lines without line ends and spaces around them, the request
    // line first; rest is what came after the empty line. Later bytes are left to the socket's reader.
    virtual void takeHead(QTcpSocket* socket, QByteArrayList lines, const QByteArray& rest) = 0;
    void record(const QByteArray& entry) { m_log->append(entry); }

private:
    void accept(QTcpSocket* socket) final;
    void readHead(QTcpSocket* socket);

    std::shared_ptr<Log> m_log;
};

// The test's half of such a server: it starts it in a thread of its own, on a free port of 127.0.0.1, and
// reads what it recorded.
template <typename Server> class RecordingLoopback
{
public:
    RecordingLoopback(const RecordingLoopback&) = delete;
    RecordingLoopback& operator=(const RecordingLoopback&) = delete;

    [[nodiscard]] bool isListening() const { return m_server.isListening(); }
    [[nodiscard]] quint16 port() const { return m_server.port(); }
    // What the server recorded of each request, in the order the requests arrived.
    [[nodiscard]] QByteArrayList requests() const { return m_log->entries(); }
    [[nodiscard]] int requestCount() const { return static_cast<int>(requests().size()); }
    // Runs the caller's event loop until n requests have come in all, or the time is up.
    [[nodiscard]] bool waitForRequests(int n, int timeoutMs = 5000) const
    {
        return QTest::qWaitFor([this, n] { return requestCount() >= n; }, timeoutMs);
    }

protected:
    template <typename... Arguments>
    RecordingLoopback(const QString& name, Arguments&&... arguments)
        : m_log(std::make_shared<RecordingServer::Log>()),
          m_server(name, std::make_unique<Server>(m_log, std::forward<Arguments>(arguments)...))
    {
    }
    ~RecordingLoopback() = default;

    [[nodiscard]] LoopbackThread<Server>& server() { return m_server; }
    [[nodiscard]] const LoopbackThread<Server>& server() const { return m_server; }

private:
    std::shared_ptr<RecordingServer::Log> m_log;
    LoopbackThread<Server> m_server;
};
