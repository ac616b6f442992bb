#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QThread>

#include <memory>
#include <utility>

class QTcpServer;
class QTcpSocket;

// The half of a test server that lives in the server's own thread: it listens, hands each new connection
// to accept() as a child of its own, and on stop closes the listener and drops every connection still open.
class LoopbackServer : public QObject
{
public:
    LoopbackServer();
    ~LoopbackServer() override;

    // The port it listens on; 0 when it cannot listen.
    [[nodiscard]] quint16 listen(const QHostAddress& address, quint16 port);
    // Closes the listener and every connection, waiting and held ones included; no handler runs for them.
    void stop();

protected:
    // The listener, a child of this server; one whose connections need another socket class makes its own.
    [[nodiscard]] virtual QTcpServer* makeListener();
    // A new connection, already a child of this server.
    virtual void accept(QTcpSocket* socket) = 0;

private:
    QTcpServer* m_listener = nullptr;
};

// Runs a LoopbackServer in a thread of its own, so that it also answers while the test's thread waits in
// a synchronous call. It listens once made; when destroyed it stops the server and ends the thread.
template <typename Server> class LoopbackThread
{
public:
    // port 0 takes a free port.
    LoopbackThread(const QString& name, std::unique_ptr<Server> server, quint16 port = 0,
                   const QHostAddress& address = QHostAddress(QHostAddress::LocalHost))
        : m_server(std::move(server))
    {
        m_thread.setObjectName(name);
        m_server->moveToThread(&m_thread);
        m_thread.start();
        run([this, port, address](Server& s) { m_port = s.listen(address, port); });
    }

    ~LoopbackThread()
    {
        run([](Server& s) { s.stop(); });
        m_thread.quit();
        m_thread.wait();
        // The thread has ended, so nothing runs in the server any more.
        m_server.reset();
    }

    LoopbackThread(const LoopbackThread&) = delete;
    LoopbackThread& operator=(const LoopbackThread&) = delete;

    [[nodiscard]] bool isListening() const { return m_port != 0; }
    [[nodiscard]] quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    [[nodiscard]] QByteArray httpAddress() const { return "http://127.0.0.1:" + QByteArray::number(m_port); }

    // Runs work with the server in the server's thread and returns once it has run.
    template <typename Work> void run(Work work)
    {
        Server* server = m_server.get();
        QMetaObject::invokeMethod(
            server, [server, &work] { work(*server); }, Qt::BlockingQueuedConnection);
    }

private:
    std::unique_ptr<Server> m_server;
    QThread m_thread;
    quint16 m_port = 0;
};
