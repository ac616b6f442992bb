#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QLockFile;
class QThread;
class SingleInstanceServer;

// Keeps the program to one running instance per user. A later start hands its phone number (or just
// the wish to be seen) to the running one over a local socket and ends once the running one has said
// that it took it.
//
// A lock file beside the socket decides which start is the running instance: it is held for the whole
// run, so that two starts at the same moment cannot both listen, and a socket is only ever removed by
// the start that holds the lock. Both ends check that the other belongs to the same user.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Forwarding
    {
        NoInstance,
        Delivered,
        Failed,
        // A program runs already, and the message is longer than it takes: it was only asked to come forward.
        TooLong,
        // Something that is no lock file of the program's lies at lockPath() (lockBlocker() says what): nothing can
        // be agreed on until it is removed.
        LockBlocked
    };

    // What lies at lockPath() in place of a lock file.
    enum class Blocker
    {
        None,
        Folder,
        Fifo,
        SymbolicLink,
        Socket,
        Device,
    };

    static constexpr int defaultIdleTimeoutMs = 3000;
    static constexpr int defaultMaxConnections = 16;

    // serverName is the socket's full path.
    explicit SingleInstance(QString serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The user's own socket: in the runtime folder when only the user may enter it, else in a folder
    // made for the user alone; empty when there is no such folder.
    [[nodiscard]] static QString defaultServerName();

    // Hands the number (nothing: only bring the program forward) to the running instance. NoInstance
    // means this start is to become it: it holds the lock from now on and listen() follows. Delivered
    // only once the running instance has answered that it took the message; a start retries for a few
    // seconds where the answer does not come, and then fails. A message that failed is never taken later: the
    // running instance passes over a connection whose start has given up on it. A number too long to hand over
    // still brings the running instance forward before TooLong is reported.
    [[nodiscard]] Forwarding forward(const std::optional<QString>& number);

    // Becomes the running instance: takes the lock unless held already, replaces a socket left behind
    // by one that crashed, and listens in a thread of its own. False when another program holds the lock.
    [[nodiscard]] bool listen();

    // A connection that has not sent a complete line after idleTimeoutMs is closed; beyond
    // maxConnections such silent ones the oldest is closed. Set before listen().
    void setConnectionLimits(int idleTimeoutMs, int maxConnections);

    [[nodiscard]] QString lockPath() const;
    // What lies at lockPath() now, looked at without following a link.
    [[nodiscard]] Blocker lockBlocker() const;
    // What a start says when forward() found something in the way of the lock: what it is, and how to remove it.
    [[nodiscard]] QString lockBlockedText() const;

signals:
    void numberReceived(const QString& number);
    void activationRequested();

private:
    enum class Delivery
    {
        NotListening,
        Delivered,
        NotConfirmed,
        Refused
    };

    [[nodiscard]] bool takeLock();
    // Hands the message over, retrying for a few seconds while the holder of the lock does not answer.
    [[nodiscard]] Forwarding handOver(const QByteArray& message);
    [[nodiscard]] Delivery deliver(const QByteArray& message) const;

    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QThread> m_thread;
    // Lives in m_thread.
    SingleInstanceServer* m_server = nullptr;
    int m_idleTimeoutMs = defaultIdleTimeoutMs;
    int m_maxConnections = defaultMaxConnections;
};
