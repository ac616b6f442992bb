#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QLocalServer;
class QLocalSocket;

// Keeps the program to one running instance per user. A later start hands its phone number (or just
// the wish to be seen) to the running one over a local socket and ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Forwarding
    {
        NoInstance,
        Delivered,
        Failed
    };

    explicit SingleInstance(QString serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The user's own socket: in the per-user runtime folder, or named after the user id.
    [[nodiscard]] static QString defaultServerName();

    // Hands the number (nothing: only bring the program forward) to a running instance.
    [[nodiscard]] Forwarding forward(const std::optional<QString>& number);

    // Becomes the running instance: takes over a socket left behind by a crashed one and listens.
    [[nodiscard]] bool listen();

signals:
    void numberReceived(const QString& number);
    void activationRequested();

private:
    void acceptConnections();
    void readMessage(QLocalSocket* socket);

    QString m_serverName;
    QLocalServer* m_server = nullptr;
};
