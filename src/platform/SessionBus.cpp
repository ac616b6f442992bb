#include "platform/SessionBus.h"

#include <QByteArrayList>
#include <QDeadlineTimer>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>

// What the connecting thread shares with the object: the thread may outlive it.
struct SessionBus::Relay
{
    std::mutex mutex;
    // Wakes a thread that waits for a mute bus when the object goes.
    std::condition_variable gone;
    SessionBus* target = nullptr;
};

bool SessionBus::answers(const QByteArray& address, int timeoutMs)
{
    // The first of the address's ";"-separated entries, as "unix:path=..." or "unix:abstract=...".
    const QByteArray first = address.split(';').value(0);
    if (!first.startsWith("unix:"))
        return true;
    sockaddr_un peer{};
    peer.sun_family = AF_UNIX;
    socklen_t length = 0;
    for (const QByteArray& key : first.mid(5).split(',')) {
        QByteArray name;
        qsizetype offset = 0;
        if (key.startsWith("path=")) {
            name = key.mid(5);
        } else if (key.startsWith("abstract=")) {
            name = key.mid(9);
            offset = 1;
        } else {
            continue;
        }
        if (name.isEmpty() || offset + name.size() >= static_cast<qsizetype>(sizeof(peer.sun_path)))
            return true;
        std::memcpy(peer.sun_path + offset, name.constData(), static_cast<size_t>(name.size()));
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + static_cast<size_t>(offset + name.size()));
    }
    if (length == 0)
        return true;
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0)
        return true;
    const auto closed = [descriptor](bool result) {
        ::close(descriptor);
        return result;
    };
    // A bus that is not there at all is no bus that hangs: the connection fails at once.
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&peer), length) != 0 && errno != EINPROGRESS &&
        errno != EAGAIN)
        return closed(true);
    // The authentication's first line; any answer at all (OK, REJECTED, ERROR) is a bus that talks.
    const QByteArray hello = QByteArray(1, '\0') + "AUTH EXTERNAL " + QByteArray::number(::geteuid()).toHex() + "\r\n";
    QDeadlineTimer deadline(timeoutMs);
    qsizetype sent = 0;
    while (!deadline.hasExpired()) {
        pollfd wait{descriptor, static_cast<short>(sent < hello.size() ? POLLOUT : POLLIN), 0};
        if (::poll(&wait, 1, static_cast<int>(deadline.remainingTime())) <= 0)
            continue;
        if ((wait.revents & (POLLERR | POLLHUP)) != 0)
            return closed(true);
        if (sent < hello.size()) {
            const ssize_t written =
                ::send(descriptor, hello.constData() + sent, static_cast<size_t>(hello.size() - sent), MSG_NOSIGNAL);
            if (written < 0 && errno != EAGAIN)
                return closed(true);
            sent += written > 0 ? written : 0;
            continue;
        }
        char answer = 0;
        // A byte, the end of the connection or an error: any of them is no silence.
        if (::recv(descriptor, &answer, 1, 0) >= 0 || errno != EAGAIN)
            return closed(true);
    }
    return closed(false);
}

QByteArray SessionBus::dropIfMute(int timeoutMs)
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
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
