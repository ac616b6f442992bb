#pragma once

#include <QObject>
#include <QString>

#include <deque>

class QLocalServer;
class QLocalSocket;

// The running instance's end of the socket. It lives in a thread of its own, so that a later start gets its
// answer even while the windows are busy, and so that a start within this process can wait for it.
//
// Each later start sends one line and waits for the line that says it was taken. Connections that have not
// sent a complete line yet are bounded in number: beyond the bound the oldest silent one makes room, and a
// connection whose line is there already is served at once, so that a flood of silent connections cannot keep
// a hand-over out for longer than a few of its retries.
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
    void acceptConnections();
    void forget(QLocalSocket* socket);
    void readMessage(QLocalSocket* socket);

    const int m_idleTimeoutMs;
    const int m_maxConnections;
    QLocalServer* m_server = nullptr;
    // Open connections without a complete line yet, the oldest first.
    std::deque<QLocalSocket*> m_silent;
};
