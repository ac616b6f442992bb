#include "platform/SessionBus.h"

#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QFile>
#include <QtEndian>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

// What the connecting thread shares with the object: the thread may outlive it.
struct SessionBus::Relay
{
    std::mutex mutex;
    // Wakes a thread that waits for a mute bus when the object goes.
    std::condition_variable gone;
    SessionBus* target = nullptr;
};

namespace {

// A socket address to try, as libdbus reads one entry of a bus address.
struct Peer
{
    sockaddr_storage address{};
    socklen_t length = 0;
    int family = AF_UNIX;
    // What a nonce-tcp server wants before anything else.
    QByteArray nonce;
};

// The value of key in an entry's "key=value" list, its %-escapes decoded; none where it is not there.
std::optional<QByteArray> valueOf(const QByteArray& entry, const QByteArray& key)
{
    const qsizetype colon = entry.indexOf(':');
    for (const QByteArray& pair : entry.mid(colon + 1).split(',')) {
        if (pair.startsWith(key + '='))
            return QByteArray::fromPercentEncoding(pair.mid(key.size() + 1));
    }
    return std::nullopt;
}

std::optional<Peer> unixPeer(const QByteArray& name, bool abstract)
{
    Peer peer;
    auto* address = reinterpret_cast<sockaddr_un*>(&peer.address);
    address->sun_family = AF_UNIX;
    const qsizetype offset = abstract ? 1 : 0;
    if (name.isEmpty() || offset + name.size() >= static_cast<qsizetype>(sizeof(address->sun_path)))
        return std::nullopt;
    std::memcpy(address->sun_path + offset, name.constData(), static_cast<size_t>(name.size()));
    peer.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + static_cast<size_t>(offset + name.size()));
    return peer;
}

// The sockets that one entry of a bus address stands for, in the order libdbus tries them; none for a kind of
// address that this cannot try.
std::vector<Peer> peersOf(const QByteArray& entry)
{
    std::vector<Peer> peers;
    if (entry.startsWith("unix:")) {
        std::optional<Peer> peer;
        if (const std::optional<QByteArray> path = valueOf(entry, "path"))
            peer = unixPeer(*path, false);
        else if (const std::optional<QByteArray> name = valueOf(entry, "abstract"))
            peer = unixPeer(*name, true);
        else if (valueOf(entry, "runtime") == QByteArray("yes"))
            peer = unixPeer(qgetenv("XDG_RUNTIME_DIR") + "/bus", false);
        if (peer)
            peers.push_back(*peer);
        return peers;
    }
    const bool nonce = entry.startsWith("nonce-tcp:");
    if (!nonce && !entry.startsWith("tcp:"))
        return peers;
    QByteArray nonceBytes;
    if (nonce) {
        QFile file(QFile::decodeName(valueOf(entry, "noncefile").value_or(QByteArray())));
        if (!file.open(QIODevice::ReadOnly))
            return peers;
        nonceBytes = file.read(16);
    }
    addrinfo hints{};
    const QByteArray family = valueOf(entry, "family").value_or(QByteArray());
    hints.ai_family = family == "ipv4" ? AF_INET : family == "ipv6" ? AF_INET6 : AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG;
    const QByteArray host = valueOf(entry, "host").value_or("localhost");
    const QByteArray port = valueOf(entry, "port").value_or("0");
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0)
        return peers;
    for (const addrinfo* each = found; each != nullptr; each = each->ai_next) {
        if (each->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        Peer peer;
        std::memcpy(&peer.address, each->ai_addr, each->ai_addrlen);
        peer.length = each->ai_addrlen;
        peer.family = each->ai_family;
        peer.nonce = nonceBytes;
        peers.push_back(peer);
    }
    ::freeaddrinfo(found);
    return peers;
}

void appendUint32(QByteArray& bytes, quint32 value)
{
    const quint32 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

// The bus's Hello call, the first message of every connection, in the wire format (little-endian, serial 1).
QByteArray helloMessage()
{
    // The header's fields: an array of (code, variant) structures, each aligned to 8 counted from the message's
    // start, where the array begins at 16.
    QByteArray fields;
    const auto field = [&fields](char code, char type, QByteArrayView value) {
        while ((16 + fields.size()) % 8 != 0)
            fields.append('\0');
        fields.append(code);
        fields.append('\1');
        fields.append(type);
        fields.append('\0');
        appendUint32(fields, static_cast<quint32>(value.size()));
        fields.append(value.data(), value.size());
        fields.append('\0');
    };
    field(1, 'o', "/org/freedesktop/DBus");
    field(6, 's', "org.freedesktop.DBus");
    field(2, 's', "org.freedesktop.DBus");
    field(3, 's', "Hello");
    QByteArray message("l\1\0\1", 4);
    appendUint32(message, 0);
    appendUint32(message, 1);
    appendUint32(message, static_cast<quint32>(fields.size()));
    message += fields;
    while (message.size() % 8 != 0)
        message.append('\0');
    return message;
}

// Whether bytes begin with one whole message in the wire format.
bool holdsMessage(const QByteArray& bytes)
{
    if (bytes.size() < 16)
        return false;
    const auto number = [&bytes](qsizetype at) {
        quint32 value = 0;
        std::memcpy(&value, bytes.constData() + at, sizeof value);
        return bytes.at(0) == 'B' ? qFromBigEndian(value) : qFromLittleEndian(value);
    };
    const qint64 header = (16 + qint64(number(12)) + 7) / 8 * 8;
    return bytes.size() >= header + qint64(number(4));
}

// The steps of a connection's opening, as libdbus takes them: the authentication's lines, then the Hello call
// and its answer.
class Opening
{
public:
    enum class Outcome
    {
        Going,
        // The bus answered Hello, or ended the connection: either way, nothing waits.
        Done,
    };

    explicit Opening(const QByteArray& nonce)
        : m_out(nonce + QByteArray(1, '\0') + "AUTH EXTERNAL " + QByteArray::number(::geteuid()).toHex() + "\r\n")
    {
    }

    [[nodiscard]] const QByteArray& pending() const { return m_out; }
    void sent(qsizetype bytes) { m_out.remove(0, bytes); }

    Outcome received(const QByteArray& bytes)
    {
        m_in += bytes;
        if (m_begun)
            return holdsMessage(m_in) ? Outcome::Done : Outcome::Going;
        const qsizetype end = m_in.indexOf("\r\n");
        if (end < 0)
            return Outcome::Going;
        const QByteArray line = m_in.left(end);
        m_in.remove(0, end + 2);
        if (line.startsWith("OK ")) {
            m_begun = true;
            m_out += "BEGIN\r\n" + helloMessage();
            return Outcome::Going;
        }
        // A bus that refuses the user's own credentials may take an anonymous one.
        if (line.startsWith("REJECTED") && line.split(' ').contains("ANONYMOUS") && !m_anonymous) {
            m_anonymous = true;
            m_out += "AUTH ANONYMOUS " + QByteArray("kvelta").toHex() + "\r\n";
            return Outcome::Going;
        }
        // Refused or an error: libdbus gives up as soon.
        return Outcome::Done;
    }

private:
    QByteArray m_out;
    QByteArray m_in;
    bool m_begun = false;
    bool m_anonymous = false;
};

enum class Answer
{
    NotThere,
    Answered,
    Silent
};

// How the bus at peer takes a connection before the deadline.
Answer tryOpening(const Peer& peer, const QDeadlineTimer& deadline)
{
    const int descriptor = ::socket(peer.family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0)
        return Answer::NotThere;
    const auto closed = [descriptor](Answer answer) {
        ::close(descriptor);
        return answer;
    };
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&peer.address), peer.length) != 0 &&
        errno != EINPROGRESS && errno != EAGAIN)
        return closed(Answer::NotThere);
    bool connected = false;
    Opening opening(peer.nonce);
    while (!deadline.hasExpired()) {
        const bool writing = !connected || !opening.pending().isEmpty();
        pollfd wait{descriptor, static_cast<short>(writing ? POLLOUT : POLLIN), 0};
        if (::poll(&wait, 1, static_cast<int>(deadline.remainingTime())) <= 0)
            continue;
        if (!connected) {
            int error = 0;
            socklen_t size = sizeof error;
            if (::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
                return closed(Answer::NotThere);
            connected = true;
            continue;
        }
        if ((wait.revents & (POLLERR | POLLHUP)) != 0 && (wait.revents & POLLIN) == 0)
            return closed(Answer::Answered);
        if (writing) {
            const QByteArray& out = opening.pending();
            const ssize_t written = ::send(descriptor, out.constData(), static_cast<size_t>(out.size()), MSG_NOSIGNAL);
            if (written < 0 && errno != EAGAIN && errno != EINTR)
                return closed(Answer::Answered);
            opening.sent(written > 0 ? written : 0);
            continue;
        }
        char chunk[512];
        const ssize_t read = ::recv(descriptor, chunk, sizeof chunk, 0);
        if (read < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // The end of the connection or an error: the bus refused, and quickly.
        if (read <= 0 || opening.received(QByteArray(chunk, read)) == Opening::Outcome::Done)
            return closed(Answer::Answered);
    }
    return closed(Answer::Silent);
}

} // namespace

bool SessionBus::answers(const QByteArray& address, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // libdbus takes the first entry whose socket takes the connection; one that is not there fails at once.
    for (const QByteArray& entry : address.split(';')) {
        if (entry.isEmpty())
            continue;
        const std::vector<Peer> peers = peersOf(entry);
        // An address of a kind this cannot try.
        if (peers.empty() && !entry.startsWith("unix:") && !entry.startsWith("tcp:") && !entry.startsWith("nonce-tcp:"))
            return true;
        for (const Peer& peer : peers) {
            switch (tryOpening(peer, deadline)) {
            case Answer::NotThere:
                break;
            case Answer::Answered:
                return true;
            case Answer::Silent:
                return false;
            }
        }
    }
    return true;
}

QByteArray SessionBus::dropIfMute(int timeoutMs)
{
    QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty()) {
        // Without an address libdbus looks for the user's bus in the runtime folder, and where there is none it
        // launches a bus of its own on X11 (dbus-launch), which outlives the program: the program uses the user's
        // bus or none.
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        struct stat bus
        {
        };
        if (runtime.isEmpty() || ::stat(runtime + "/bus", &bus) != 0 || !S_ISSOCK(bus.st_mode)) {
            qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
            return {};
        }
        address = "unix:path=" + runtime + "/bus";
    }
    if (answers(address, timeoutMs))
        return {};
    // An address of no known kind: every connection to it fails at once.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    return address;
}

SessionBus::SessionBus(QObject* parent) : QObject(parent), m_relay(std::make_shared<Relay>())
{
    m_relay->target = this;
}

SessionBus::~SessionBus()
{
    const std::lock_guard lock(m_relay->mutex);
    m_relay->target = nullptr;
    m_relay->gone.notify_all();
}

void SessionBus::start(const QByteArray& muteAddress)
{
    // Not joined: a thread held by a bus that never answers must not hold the program's end either.
    std::thread([relay = m_relay, muteAddress] {
        std::optional<QDBusConnection> bus;
        if (muteAddress.isEmpty()) {
            bus = QDBusConnection::sessionBus();
        } else {
            // Connecting to a bus that does not answer would hold Qt's connection thread, and every other
            // connection with it: only a bus that answers now is connected.
            while (!answers(muteAddress, 1000)) {
                std::unique_lock lock(relay->mutex);
                if (relay->gone.wait_for(lock, std::chrono::milliseconds(retryMs),
                                         [&relay] { return relay->target == nullptr; }))
                    return;
            }
            bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(muteAddress),
                                                QStringLiteral("kvelta_session_bus"));
        }
        const std::lock_guard lock(relay->mutex);
        if (relay->target == nullptr)
            return;
        // Posted to the object: should it go before the event is handled, the event goes with it.
        SessionBus* target = relay->target;
        QMetaObject::invokeMethod(
            target, [target, answered = *bus] { emit target->answered(answered); }, Qt::QueuedConnection);
    }).detach();
}
