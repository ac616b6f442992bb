#include "platform/SessionBus.h"

#include "platform/BusMessage.h"

#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QFile>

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
    // Wakes a thread that waits to try the bus again when the object goes.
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

const QByteArray accessibilityBus = "org.a11y.Bus";
const QByteArray menuRegistrar = "com.canonical.AppMenu.Registrar";

// How a connection's opening went, as libdbus and Qt would take it.
enum class Answer
{
    NotThere,
    // Refused or ended at once: libdbus gives up as soon.
    Refused,
    // Silent, stalled or in another protocol: libdbus would wait.
    Mute,
    Answered,
};

// The client's side of a connection's opening as libdbus and Qt take it: the authentication's lines, then the Hello
// call and the calls with which Qt's own parts ask for their services, each answered.
class Opening
{
public:
    explicit Opening(const QByteArray& nonce)
        : m_out(nonce + QByteArray(1, '\0') + "AUTH EXTERNAL " + QByteArray::number(::geteuid()).toHex() + "\r\n")
    {
    }

    [[nodiscard]] const QByteArray& pending() const { return m_out; }
    void sent(qsizetype bytes) { m_out.remove(0, bytes); }
    [[nodiscard]] bool qtServices() const { return m_qtServices; }

    // Answered once everything asked is answered; none while more is to come.
    std::optional<Answer> received(const QByteArray& bytes)
    {
        m_in += bytes;
        while (!m_begun) {
            const qsizetype end = m_in.indexOf("\r\n");
            if (end < 0)
                return m_in.size() > maximumLine ? std::optional(Answer::Mute) : std::nullopt;
            const QByteArray line = m_in.left(end);
            m_in.remove(0, end + 2);
            if (line.startsWith("OK ")) {
                m_begun = true;
                m_out += "BEGIN\r\n" + BusMessage::busCall(helloSerial, "Hello").encoded() +
                         BusMessage::busCall(helloSerial + 1, "NameHasOwner", {accessibilityBus}).encoded() +
                         BusMessage::busCall(helloSerial + 2, "NameHasOwner", {menuRegistrar}).encoded();
            } else if (line.startsWith("REJECTED")) {
                // A bus that refuses the user's own credentials may take an anonymous one, as libdbus tries next.
                if (m_anonymous || !line.split(' ').contains("ANONYMOUS"))
                    return Answer::Refused;
                m_anonymous = true;
                m_out += "AUTH ANONYMOUS " + QByteArray("kvelta").toHex() + "\r\n";
            } else {
                // libdbus answers any other line with ERROR and waits for one it knows, as long as it takes.
                return Answer::Mute;
            }
        }
        for (;;) {
            BusMessage message;
            switch (BusMessage::take(m_in, message)) {
            case BusMessage::Reading::Incomplete:
                return std::nullopt;
            case BusMessage::Reading::Broken:
                return Answer::Mute;
            case BusMessage::Reading::Taken:
                break;
            }
            const bool error = message.type() == BusMessage::Type::Error;
            if (!error && message.type() != BusMessage::Type::MethodReturn)
                continue;
            if (message.replySerial() == helloSerial) {
                if (error)
                    return Answer::Refused;
                m_registered = true;
            } else if (message.replySerial() > helloSerial && message.replySerial() <= helloSerial + 2) {
                ++m_namesAnswered;
                m_qtServices = m_qtServices || message.firstBool().value_or(false);
            }
            if (m_registered && m_namesAnswered == 2)
                return Answer::Answered;
        }
    }

private:
    static constexpr quint32 helloSerial = 1;
    static constexpr qsizetype maximumLine = 4096;

    QByteArray m_out;
    QByteArray m_in;
    bool m_begun = false;
    bool m_anonymous = false;
    bool m_registered = false;
    int m_namesAnswered = 0;
    bool m_qtServices = false;
};

struct Attempt
{
    Answer answer = Answer::NotThere;
    bool qtServices = false;
};

// How the bus at peer goes through a connection's opening before the deadline.
Attempt tryOpening(const Peer& peer, const QDeadlineTimer& deadline)
{
    const int descriptor = ::socket(peer.family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0)
        return {};
    const auto closed = [descriptor](Answer answer, bool qtServices = false) {
        ::close(descriptor);
        return Attempt{answer, qtServices};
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
            return closed(Answer::Refused);
        if (writing) {
            const QByteArray& out = opening.pending();
            const ssize_t written = ::send(descriptor, out.constData(), static_cast<size_t>(out.size()), MSG_NOSIGNAL);
            if (written < 0 && errno != EAGAIN && errno != EINTR)
                return closed(Answer::Refused);
            opening.sent(written > 0 ? written : 0);
            continue;
        }
        char chunk[512];
        const ssize_t read = ::recv(descriptor, chunk, sizeof chunk, 0);
        if (read < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // The end of the connection or an error: the bus refused, and quickly.
        if (read <= 0)
            return closed(Answer::Refused);
        if (const std::optional<Answer> answer = opening.received(QByteArray(chunk, read)))
            return closed(*answer, opening.qtServices());
    }
    return closed(Answer::Mute);
}

// The address without the entries for which libdbus would launch a bus of its own, which outlives the program.
QByteArray withoutLaunching(const QByteArray& address)
{
    QByteArrayList kept;
    for (const QByteArray& entry : address.split(';')) {
        if (!entry.isEmpty() && !entry.startsWith("autolaunch:"))
            kept.append(entry);
    }
    return kept.join(';');
}

} // namespace

SessionBus::Check SessionBus::check(const QByteArray& address, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // libdbus takes the first entry whose socket takes the connection; one that is not there fails at once.
    for (const QByteArray& entry : address.split(';')) {
        if (entry.isEmpty())
            continue;
        // A kind for which libdbus starts a program or a bus (unixexec:, autolaunch:) is not used at all.
        if (!entry.startsWith("unix:") && !entry.startsWith("tcp:") && !entry.startsWith("nonce-tcp:"))
            return {};
        for (const Peer& peer : peersOf(entry)) {
            const Attempt attempt = tryOpening(peer, deadline);
            switch (attempt.answer) {
            case Answer::NotThere:
                break;
            case Answer::Refused:
                return {};
            case Answer::Mute:
                return {State::Mute, false};
            case Answer::Answered:
                return {State::Answering, attempt.qtServices};
            }
        }
    }
    return {};
}

SessionBus::Choice SessionBus::choose(int timeoutMs)
{
    Choice choice;
    choice.timeoutMs = timeoutMs;
    choice.address = withoutLaunching(qgetenv("DBUS_SESSION_BUS_ADDRESS"));
    if (qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty()) {
        // Without an address libdbus looks for the user's bus in the runtime folder, and where there is none it
        // launches a bus of its own on X11 (dbus-launch): the program takes the runtime folder's bus by its path, or
        // none.
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        struct stat bus
        {
        };
        if (!runtime.isEmpty() && ::stat(runtime + "/bus", &bus) == 0 && S_ISSOCK(bus.st_mode))
            choice.address = "unix:path=" + (runtime + "/bus").toPercentEncoding("/*", "~");
    }
    choice.found = check(choice.address, timeoutMs);
    // An address that names no bus fails at once in the children too; one that stays silent would hold them.
    choice.forChildren =
        choice.address.isEmpty() || choice.found.state == State::Mute ? QByteArray("disabled:") : choice.address;
    // Qt's own parts connect on the window's thread, without a bound: only to a bus that has just answered, and only
    // where a service they use is on it. "disabled:" is an address of no kind, which fails at once.
    const bool forQt = choice.found.state == State::Answering && choice.found.qtServices;
    qputenv("DBUS_SESSION_BUS_ADDRESS", forQt ? choice.address : QByteArray("disabled:"));
    return choice;
}

void SessionBus::settle(const Choice& choice)
{
    // Qt keeps its first session connection for the whole run, and libdbus the address it was made with.
    static_cast<void>(QDBusConnection::sessionBus());
    qputenv("DBUS_SESSION_BUS_ADDRESS", choice.forChildren);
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

void SessionBus::start(const Choice& choice)
{
    if (choice.address.isEmpty())
        return;
    // Not joined: a thread held by a bus that never answers must not hold the program's end either.
    std::thread([relay = m_relay, address = choice.address, timeoutMs = choice.timeoutMs] {
        const QString name = QStringLiteral("kvelta_session_bus");
        for (;;) {
            // Connecting waits without a bound in Qt's connection thread, where every other connection of the
            // process waits too: only a bus that has just answered the whole look is connected.
            if (check(address, timeoutMs).state == State::Answering) {
                const QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(address), name);
                if (bus.isConnected()) {
                    const std::lock_guard lock(relay->mutex);
                    if (relay->target == nullptr)
                        return;
                    // Posted to the object: should it go before the event is handled, the event goes with it.
                    SessionBus* target = relay->target;
                    QMetaObject::invokeMethod(
                        target, [target, bus] { emit target->answered(bus); }, Qt::QueuedConnection);
                    return;
                }
                QDBusConnection::disconnectFromBus(name);
            }
            std::unique_lock lock(relay->mutex);
            if (relay->gone.wait_for(lock, std::chrono::milliseconds(retryMs),
                                     [&relay] { return relay->target == nullptr; }))
                return;
        }
    }).detach();
}
