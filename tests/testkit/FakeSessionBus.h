#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>

#include <array>
#include <mutex>
#include <thread>

// A stand-in session bus on a unix socket, speaking as much of the D-Bus protocol as libdbus, Qt and the program's
// own look at the bus need: the authentication, Hello, NameHasOwner (true for the names it is given), AddMatch and
// RemoveMatch; any other call is answered with an error. How it treats each connection is the test's choice.
class FakeSessionBus
{
public:
    enum class Manner
    {
        // Answers every connection.
        Answering,
        // Greets every connection with a line of another protocol, as an SSH server does, and says nothing more.
        Greeting,
        // Answers the first connection; every later one is taken and never answered.
        AnsweringOnce,
        // Answers the authentication and Hello, and then no call.
        HelloOnly,
        // Answers the first connection; once that one ends, the socket goes away.
        GoneAfterFirst,
    };

    FakeSessionBus(const QString& path, Manner manner, QByteArrayList ownedNames = {});
    ~FakeSessionBus();
    FakeSessionBus(const FakeSessionBus&) = delete;
    FakeSessionBus& operator=(const FakeSessionBus&) = delete;

    [[nodiscard]] bool isListening() const { return m_listening >= 0 && m_stop[0] >= 0; }
    [[nodiscard]] QByteArray address() const;
    // The calls of each connection taken so far, in order, as "Member" or "Member argument".
    [[nodiscard]] QList<QByteArrayList> calls() const;
    // Whether a connection of Qt's own (one that asked for signals with AddMatch) made this call.
    [[nodiscard]] bool qtConnectionCalled(const QByteArray& call) const;

private:
    struct Connection;

    void serve();
    void accept();
    // False once the connection is to be closed.
    [[nodiscard]] bool read(Connection& connection);
    [[nodiscard]] bool answerLines(Connection& connection);
    [[nodiscard]] bool answerMessages(Connection& connection);
    void stopListening();

    QByteArray m_path;
    Manner m_manner;
    QByteArrayList m_ownedNames;
    int m_listening = -1;
    std::array<int, 2> m_stop{-1, -1};
    mutable std::mutex m_mutex;
    QList<QByteArrayList> m_calls;
    std::thread m_thread;
};
