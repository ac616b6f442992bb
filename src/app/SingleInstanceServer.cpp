#include "app/SingleInstanceServer.h"

#include "app/SingleInstanceMessage.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Connections the system holds for the running instance until it takes them.
constexpr int backlog = 128;
// After the system refused a descriptor for a new connection, so long before taking connections again.
constexpr int pauseAfterRefusalMs = 50;

} // namespace

// One later start's connection: its descriptor, what it sent so far, and the watch over both.
class SingleInstanceServer::Connection : public QObject
{
public:
    Connection(int descriptor, QObject* parent) : QObject(parent), m_descriptor(descriptor) {}
    ~Connection() override { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    [[nodiscard]] int descriptor() const { return m_descriptor; }
    QByteArray received;
    QSocketNotifier* readable = nullptr;
    QTimer* idle = nullptr;

    // Ends the connection; what was written before stays readable for the other end.
    void close()
    {
        if (readable != nullptr)
            readable->setEnabled(false);
        if (idle != nullptr)
            idle->stop();
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = -1;
    }

private:
    int m_descriptor;
};

bool SingleInstanceServer::isSameUser(qintptr descriptor)
{
    if (descriptor < 0)
        return false;
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof(credentials))
        return false;
    return credentials.uid == ::geteuid();
}

SingleInstanceServer::SingleInstanceServer(int idleTimeoutMs, int maxConnections)
    : m_idleTimeoutMs(idleTimeoutMs), m_maxConnections(std::max(maxConnections, 1))
{
}

SingleInstanceServer::~SingleInstanceServer()
{
    if (m_listening < 0)
        return;
    // Only the running instance made the socket, and it goes with it.
    ::close(m_listening);
    ::unlink(m_path.constData());
}

bool SingleInstanceServer::listen(const QString& serverName)
{
    if (m_listening >= 0)
        return true;
    const QByteArray path = serverName.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || path.contains('\0') || static_cast<size_t>(path.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return false;
    // The caller holds the lock, so a socket still there was left behind by one that crashed. Nobody can connect
    // between the bind and the listen, so the socket is the user's alone before anyone can.
    ::unlink(path.constData());
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(descriptor, backlog) != 0) {
        ::close(descriptor);
        ::unlink(path.constData());
        return false;
    }
    m_listening = descriptor;
    m_path = path;
    m_accepting = new QSocketNotifier(m_listening, QSocketNotifier::Read, this);
    connect(m_accepting, &QSocketNotifier::activated, this, &SingleInstanceServer::acceptConnections);
    return true;
}

void SingleInstanceServer::acceptConnections()
{
    for (;;) {
        const int descriptor = ::accept4(m_listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor < 0) {
            if (errno == EINTR)
                continue;
            // Out of descriptors: the oldest silent connection makes room for the waiting ones. Without one, they
            // wait in the backlog meanwhile, rather than this thread spinning on a socket that stays readable.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                if (!m_silent.empty()) {
                    drop(m_silent.front());
                    continue;
                }
                m_accepting->setEnabled(false);
                QTimer::singleShot(pauseAfterRefusalMs, this, [this] { m_accepting->setEnabled(true); });
            }
            return;
        }
        if (!isSameUser(descriptor)) {
            ::close(descriptor);
            continue;
        }
        auto* connection = new Connection(descriptor, this);
        // A later start writes its line right after connecting: mostly it is here already.
        if (receive(connection))
            continue;
        if (static_cast<int>(m_silent.size()) >= m_maxConnections) {
            Connection* oldest = m_silent.front();
            drop(oldest);
        }
        m_silent.push_back(connection);
        connection->readable = new QSocketNotifier(descriptor, QSocketNotifier::Read, connection);
        connect(connection->readable, &QSocketNotifier::activated, this, [this, connection] { receive(connection); });
        // A connection that stays silent holds a descriptor and a place.
        connection->idle = new QTimer(connection);
        connection->idle->setSingleShot(true);
        connect(connection->idle, &QTimer::timeout, this, [this, connection] { drop(connection); });
        connection->idle->start(m_idleTimeoutMs);
    }
}

bool SingleInstanceServer::receive(Connection* connection)
{
    if (connection->descriptor() < 0)
        return true;
    for (;;) {
        char chunk[1024];
        const ssize_t read = ::recv(connection->descriptor(), chunk, sizeof chunk, 0);
        if (read > 0) {
            connection->received.append(chunk, read);
            const qsizetype end = connection->received.indexOf('\n');
            if (end >= 0) {
                // A connection says one line; whatever follows it is not listened to.
                serve(connection, connection->received.left(end + 1));
                return true;
            }
            if (connection->received.size() > SingleInstanceMessage::maxBytes) {
                drop(connection);
                return true;
            }
            continue;
        }
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return false;
        // Ended, or broken, before a whole line.
        drop(connection);
        return true;
    }
}

void SingleInstanceServer::serve(Connection* connection, const QByteArray& line)
{
    forget(connection);
    const std::optional<SingleInstanceMessage::Message> message = SingleInstanceMessage::read(line);
    if (message && hasWaitingSender(connection->descriptor())) {
        // Queued to the windows' thread: from here on the request waits in its queue and is not lost.
        switch (message->kind) {
        case SingleInstanceMessage::Message::Kind::Activate:
            emit activationRequested();
            break;
        case SingleInstanceMessage::Message::Kind::Number:
            emit numberReceived(message->number);
            break;
        }
        // Six bytes into a connection that has sent its line and waits: the system takes them at once, and they
        // stay readable after the connection is closed.
        static_cast<void>(::send(connection->descriptor(), SingleInstanceMessage::taken,
                                 std::strlen(SingleInstanceMessage::taken), MSG_NOSIGNAL));
    }
    connection->close();
    connection->deleteLater();
}

bool SingleInstanceServer::hasWaitingSender(int descriptor)
{
    // A start that gave up on its answer (this program was stopped, or too slow) has hung up; it has reported the
    // message as not handed over, and so it is not taken.
    pollfd watched{descriptor, POLLRDHUP, 0};
    if (::poll(&watched, 1, 0) < 0)
        return false;
    return (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) == 0;
}

void SingleInstanceServer::forget(Connection* connection)
{
    const auto found = std::find(m_silent.begin(), m_silent.end(), connection);
    if (found != m_silent.end())
        m_silent.erase(found);
}

void SingleInstanceServer::drop(Connection* connection)
{
    forget(connection);
    connection->close();
    // Not at once: it may be its own watch that called.
    connection->deleteLater();
}
