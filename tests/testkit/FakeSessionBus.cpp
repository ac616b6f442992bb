/*
 * Plays a D-Bus daemon on a unix socket, with one thread that polls the listener, a stop pipe and
 * the open connections. serve() accepts and calls read(), which passes the bytes first to
 * answerLines() for the text handshake and, after BEGIN, to answerMessages() for binary messages.
 * The calls received go into m_calls, which the test's thread reads, so both sides take m_mutex
 * for it.
 */
#include "testkit/FakeSessionBus.h"

#include "platform/BusMessage.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <list>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

struct FakeSessionBus::Connection
{
    int descriptor = -1;
    // Place in m_calls, which only grows, so it stays valid when earlier connections end; also the
    // number in the name that Hello returns.
    qsizetype index = 0;
    QByteArray in;
    bool sawNul = false;
    bool begun = false;
    // Taken and never answered.
    bool silent = false;
    // Raised before use, so the first answer has serial 1; D-Bus does not allow 0.
    quint32 serial = 0;
};

namespace {

// Loops because send() may take only part of the bytes. MSG_NOSIGNAL turns a vanished peer into an
// error instead of a SIGPIPE that would end the test program; on an error the rest is dropped.
void sendAll(int descriptor, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t written =
            ::send(descriptor, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        sent += written;
    }
}

} // namespace

FakeSessionBus::FakeSessionBus(const QString& path, Manner manner, QByteArrayList ownedNames)
    : m_path(QFile::encodeName(path)), m_manner(manner), m_ownedNames(std::move(ownedNames))
{
    m_listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for a final zero byte, which the zeroed address supplies. One that does
    // not fit returns before the pipe and the thread are made, so isListening() is false.
    if (m_path.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return;
    std::memcpy(address.sun_path, m_path.constData(), static_cast<size_t>(m_path.size()));
    if (m_listening < 0 || ::bind(m_listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listening, 16) != 0) {
        stopListening();
        return;
    }
    if (::pipe2(m_stop.data(), O_CLOEXEC) != 0)
        m_stop = {-1, -1};
    m_thread = std::thread([this] { serve(); });
}

FakeSessionBus::~FakeSessionBus()
{
    if (m_thread.joinable()) {
        // Any event on the pipe ends serve(). The join must come before the descriptors that
        // serve() polls are closed.
        static_cast<void>(::write(m_stop[1], "x", 1));
        m_thread.join();
    }
    stopListening();
    for (const int descriptor : m_stop) {
        if (descriptor >= 0)
            ::close(descriptor);
    }
}

QByteArray FakeSessionBus::address() const
{
    return "unix:path=" + m_path;
}

QList<QByteArrayList> FakeSessionBus::calls() const
{
    const std::lock_guard lock(m_mutex);
    return m_calls;
}

bool FakeSessionBus::qtConnectionCalled(const QByteArray& call) const
{
    const std::lock_guard lock(m_mutex);
    return std::any_of(m_calls.cbegin(), m_calls.cend(), [&call](const QByteArrayList& calls) {
        // AddMatch is recorded with its rule as the argument, hence startsWith; call must equal a
        // whole entry, such as "NameHasOwner org.example.Name".
        return calls.contains(call) && std::any_of(calls.cbegin(), calls.cend(),
                                                   [](const QByteArray& each) { return each.startsWith("AddMatch"); });
    });
}

void FakeSessionBus::stopListening()
{
    if (m_listening < 0)
        return;
    ::close(m_listening);
    m_listening = -1;
    ::unlink(m_path.constData());
}

void FakeSessionBus::serve()
{
    std::list<Connection> connections;
    for (;;) {
        // Rebuilt each round: slots 0 and 1 are the pipe and the listener, and the connections
        // follow in list order. poll() skips a negative descriptor, so the listener may already be
        // gone.
        std::vector<pollfd> watched{{m_stop[0], POLLIN, 0}, {m_listening, POLLIN, 0}};
        for (const Connection& connection : connections)
            watched.push_back({connection.descriptor, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR)
            break;
        if (watched[0].revents != 0)
            break;
        if (m_listening >= 0 && (watched[1].revents & POLLIN) != 0) {
            const int accepted = ::accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC);
            if (accepted >= 0) {
                const std::lock_guard lock(m_mutex);
                Connection& connection = connections.emplace_back();
                connection.descriptor = accepted;
                connection.index = m_calls.size();
                m_calls.append(QByteArrayList());
                connection.silent = (m_manner == Manner::AnsweringOnce && connection.index > 0);
                if (m_manner == Manner::Greeting) {
                    sendAll(accepted, "SSH-2.0-OpenSSH_9.2p1 Debian-2+deb12u3\r\n");
                    connection.silent = true;
                }
            }
        }
        auto each = connections.begin();
        // Bounded by watched, not by connections: one accepted this round is at the list's end and
        // has no slot yet. Ended ones are only marked with -1, since removing them here would put
        // each out of step with i.
        for (size_t i = 2; i < watched.size(); ++i, ++each) {
            if (watched[i].revents == 0 || read(*each))
                continue;
            ::close(each->descriptor);
            if (m_manner == Manner::GoneAfterFirst && each->index == 0)
                stopListening();
            each->descriptor = -1;
        }
        connections.remove_if([](const Connection& connection) { return connection.descriptor < 0; });
    }
    for (const Connection& connection : connections)
        ::close(connection.descriptor);
}

bool FakeSessionBus::read(Connection& connection)
{
    char chunk[4096];
    const ssize_t read = ::recv(connection.descriptor, chunk, sizeof chunk, 0);
    if (read < 0 && errno == EINTR)
        return true;
    if (read <= 0)
        return false;
    // Silent connections are still read, and the bytes dropped, so that their end is noticed.
    if (connection.silent)
        return true;
    connection.in.append(chunk, read);
    // BEGIN and the first message may come in one chunk: once answerLines() sets begun, what is
    // left in the buffer goes straight to answerMessages().
    if (!connection.begun && !answerLines(connection))
        return false;
    return !connection.begun || answerMessages(connection);
}

bool FakeSessionBus::answerLines(Connection& connection)
{
    // The client opens with a single zero byte ahead of its first line, and it may arrive alone;
    // sawNul keeps a later chunk from being checked for it again.
    if (!connection.sawNul && !connection.in.isEmpty()) {
        if (connection.in.at(0) != '\0')
            return false;
        connection.sawNul = true;
        connection.in.remove(0, 1);
    }
    while (!connection.begun) {
        const qsizetype end = connection.in.indexOf("\r\n");
        if (end < 0)
            return true;
        const QByteArray line = connection.in.left(end);
        connection.in.remove(0, end + 2);
        if (line.startsWith("AUTH EXTERNAL ") || line.startsWith("AUTH ANONYMOUS"))
            sendAll(connection.descriptor, "OK 0123456789abcdef0123456789abcdef\r\n");
        else if (line.startsWith("AUTH"))
            sendAll(connection.descriptor, "REJECTED EXTERNAL ANONYMOUS\r\n");
        else if (line == "BEGIN")
            connection.begun = true;
        else
            sendAll(connection.descriptor, "ERROR\r\n");
    }
    return true;
}

bool FakeSessionBus::answerMessages(Connection& connection)
{
    for (;;) {
        BusMessage call;
        switch (BusMessage::take(connection.in, call)) {
        case BusMessage::Reading::Incomplete:
            return true;
        case BusMessage::Reading::Broken:
            return false;
        case BusMessage::Reading::Taken:
            break;
        }
        if (call.type() != BusMessage::Type::MethodCall)
            continue;
        const std::optional<QByteArray> argument = call.firstString();
        {
            // Noted before the answer goes out, so a client that has its answer finds the call in
            // calls(), and before the HelloOnly check, so unanswered calls are listed too.
            const std::lock_guard lock(m_mutex);
            m_calls[connection.index].append(argument ? call.member() + ' ' + *argument : call.member());
        }
        const bool hello = call.member() == "Hello";
        if (m_manner == Manner::HelloOnly && !hello)
            continue;
        // Starts as an empty return, which is all that AddMatch and RemoveMatch get. Hello on the
        // first connection adds the name ":1.0".
        BusMessage answer = BusMessage::returnTo(call, ++connection.serial);
        if (hello)
            answer.addString(":1." + QByteArray::number(connection.index));
        else if (call.member() == "NameHasOwner")
            answer.addBool(argument && m_ownedNames.contains(*argument));
        else if (call.member() != "AddMatch" && call.member() != "RemoveMatch")
            answer = BusMessage::errorTo(call, connection.serial, "org.freedesktop.DBus.Error.UnknownMethod");
        sendAll(connection.descriptor, answer.encoded());
    }
}
