#include "platform/SessionBus.h"

#include <QByteArrayList>
#include <QDeadlineTimer>

#include <mutex>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

// What the connecting thread shares with the object: the thread may outlive it.
struct SessionBus::Relay
{
    std::mutex mutex;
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

bool SessionBus::dropIfMute(int timeoutMs)
{
    if (answers(qgetenv("DBUS_SESSION_BUS_ADDRESS"), timeoutMs))
        return false;
    // An address of no known kind: every connection to it fails at once.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    return true;
}

SessionBus::SessionBus(QObject* parent) : QObject(parent), m_relay(std::make_shared<Relay>())
{
    m_relay->target = this;
}

SessionBus::~SessionBus()
{
    const std::lock_guard lock(m_relay->mutex);
    m_relay->target = nullptr;
}

void SessionBus::start()
{
    // Not joined: a thread held by a bus that never answers must not hold the program's end either.
    std::thread([relay = m_relay] {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        const std::lock_guard lock(relay->mutex);
        if (relay->target == nullptr)
            return;
        // Posted to the object: should it go before the event is handled, the event goes with it.
        SessionBus* target = relay->target;
        QMetaObject::invokeMethod(
            target, [target, bus] { emit target->answered(bus); }, Qt::QueuedConnection);
    }).detach();
}
