#pragma once

#include <QObject>
#include <QString>

#include <deque>

class QSocketNotifier;

// The running instance's end of the socket. It lives in a thread of its own, so that a later start gets its
// answer even while the windows are busy, and so that a start within this process can wait for it.
//
// Each later start sends one line and waits for the line that says it was taken. Connections that have not
// sent a complete line yet are bounded in number: beyond the bound the oldest silent one makes room, and a
// connection whose line is there already is served at once, so that a flood of silent connections cannot keep
// a hand-over out for longer than a few of its retries.
//
// A Unix socket of the C library's, watched by the thread's event loop: the program does without Qt Network,
// whose library and the ones it brings along cost every start time and memory.
class SingleInstanceServer : public QObject
{
    Q_OBJECT

public:
    SingleInstanceServer(int idleTimeoutMs, int maxConnections);
    ~SingleInstanceServer() override;

    // Replaces a socket left behind and listens; false where that failed.
    [[nodiscard]] bool listen(const QString& serverName);

    // Whether the process at the other end of a local socket runs as this user.
    [[nodiscard]] static bool isSameUser(qintptr descriptor);

signals:
    void numberReceived(const QString& number);
    void activationRequested();

private:
    class Connection;

    void acceptConnections();
    // Reads what has arrived; true once the connection is done with (served or dropped).
    bool receive(Connection* connection);
    void serve(Connection* connection, const QByteArray& line);
    [[nodiscard]] static bool hasWaitingSender(int descriptor);
    void forget(Connection* connection);
    void drop(Connection* connection);

    const int m_idleTimeoutMs;
    const int m_maxConnections;
    int m_listening = -1;
    QByteArray m_path;
    QSocketNotifier* m_accepting = nullptr;
    // Open connections without a complete line yet, the oldest first.
    std::deque<Connection*> m_silent;
};
