#include "app/SingleInstance.h"

#include "app/SingleInstanceMessage.h"
#include "app/SingleInstanceServer.h"
#include "platform/PrivateFolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int waitMs = 2000;
// How long a start keeps trying to reach the program that holds the lock: that one may have taken
// it a moment ago and not listen yet, or be flooded with connections.
constexpr int startWaitMs = 10000;
constexpr int retryMs = 50;
const QString socketName = QStringLiteral("kvelta.socket");

// A descriptor that is closed with its owner.
class Descriptor
{
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(Descriptor&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    Descriptor& operator=(Descriptor&&) = delete;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    [[nodiscard]] int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

// A connection to the socket at that path, made within waitMs; an invalid descriptor where nobody listens there.
// A running instance that is slow to take connections keeps a start waiting at most that long.
Descriptor connectTo(const QString& path)
{
    const QByteArray name = path.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || name.contains('\0') || static_cast<size_t>(name.size()) >= sizeof(address.sun_path))
        return Descriptor(-1);
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return Descriptor(-1);
    const timeval limit{waitMs / 1000, (waitMs % 1000) * 1000};
    if (::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) != 0)
        return Descriptor(-1);
    int connected = -1;
    do {
        connected = ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (connected != 0 && errno == EINTR);
    if (connected != 0)
        return Descriptor(-1);
    return socket;
}

// Writes all of it; false where the connection broke or stalled for waitMs.
bool writeAll(int socket, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t sent =
            ::send(socket, bytes.constData() + written, static_cast<size_t>(bytes.size() - written), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        written += sent;
    }
    return true;
}

// The first line that arrives before the deadline, its line end included; what came where none did.
QByteArray readLine(int socket, const QDeadlineTimer& deadline)
{
    QByteArray received;
    while (!received.contains('\n') && received.size() <= SingleInstanceMessage::maxBytes) {
        pollfd watched{socket, POLLIN, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char chunk[256];
        const ssize_t read = ::recv(socket, chunk, sizeof chunk, 0);
        if (read < 0 && errno == EINTR)
            continue;
        // Closed, or broken: nothing more comes.
        if (read <= 0)
            break;
        received.append(chunk, read);
    }
    const qsizetype end = received.indexOf('\n');
    return end >= 0 ? received.left(end + 1) : received;
}

} // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), m_serverName(std::move(serverName))
{
}

SingleInstance::~SingleInstance()
{
    if (!m_thread)
        return;
    // The server and its connections go in their own thread.
    QMetaObject::invokeMethod(
        m_server, [server = m_server] { delete server; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

QString SingleInstance::defaultServerName()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && PrivateFolder::isPrivate(runtime))
        return QDir(runtime).filePath(socketName);
    // Without it, a folder of the user's own: in the shared temporary folder, where another user may
    // have taken the name first, else in the user's cache folder.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    QStringList folders = {QDir::temp().filePath(QStringLiteral("kvelta-%1").arg(::geteuid()))};
    if (!cache.isEmpty() && PrivateFolder::create(cache))
        folders.append(QDir(cache).filePath(QStringLiteral("kvelta")));
    for (const QString& folder : folders) {
        if (PrivateFolder::ensure(folder))
            return QDir(folder).filePath(socketName);
    }
    return {};
}

void SingleInstance::setConnectionLimits(int idleTimeoutMs, int maxConnections)
{
    m_idleTimeoutMs = idleTimeoutMs;
    m_maxConnections = maxConnections;
}

QString SingleInstance::lockPath() const
{
    return m_serverName + QStringLiteral(".lock");
}

SingleInstance::Blocker SingleInstance::lockBlocker() const
{
    struct stat status
    {
    };
    if (m_serverName.isEmpty() || ::lstat(QFile::encodeName(lockPath()).constData(), &status) != 0 ||
        S_ISREG(status.st_mode))
        return Blocker::None;
    if (S_ISDIR(status.st_mode))
        return Blocker::Folder;
    if (S_ISFIFO(status.st_mode))
        return Blocker::Fifo;
    if (S_ISLNK(status.st_mode))
        return Blocker::SymbolicLink;
    if (S_ISSOCK(status.st_mode))
        return Blocker::Socket;
    return Blocker::Device;
}

QString SingleInstance::lockBlockedText() const
{
    const auto [kind, removal] = [this]() -> std::pair<const char*, const char*> {
        switch (lockBlocker()) {
        case Blocker::Folder:
            return {"a folder", "rm -r"};
        case Blocker::Fifo:
            return {"a FIFO", "rm"};
        case Blocker::SymbolicLink:
            return {"a symbolic link", "rm"};
        case Blocker::Socket:
            return {"a socket", "rm"};
        case Blocker::Device:
            return {"a device", "rm"};
        case Blocker::None:
            break;
        }
        // Gone meanwhile, or turned into a file.
        return {"something else", "rm -r"};
    }();
    // Quoted for the shell, a "'" in the path too.
    QString quoted = lockPath();
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QStringLiteral("Kvelta cannot start: %1 is in the way. It is %2, no lock file of Kvelta; Kvelta keeps its "
                          "lock file there. Remove it (%3 '%4') and start again.")
        .arg(lockPath(), QLatin1String(kind), QLatin1String(removal), quoted);
}

bool SingleInstance::takeLock()
{
    if (m_serverName.isEmpty())
        return false;
    if (m_lock && m_lock->isLocked())
        return true;
    // QLockFile opens what lies at its path to read who holds it: it would wait for ever on a FIFO, read through a
    // link, and take a folder for a lock that some program holds.
    if (lockBlocker() != Blocker::None)
        return false;
    if (!m_lock) {
        m_lock = std::make_unique<QLockFile>(lockPath());
        // The lock is held for the whole run: only a holder that no longer runs gives it up.
        m_lock->setStaleLockTime(0);
    }
    return m_lock->tryLock(0);
}

SingleInstance::Forwarding SingleInstance::forward(const std::optional<QString>& number)
{
    if (m_serverName.isEmpty())
        return Forwarding::NoInstance;
    const QByteArray message = SingleInstanceMessage::write(number);
    // Only a running program is bound by the message's size: a first start takes its number as it is. A running one
    // that cannot take the number still comes forward, as for every later start.
    if (message.size() <= SingleInstanceMessage::maxBytes)
        return handOver(message);
    const Forwarding forwarding = handOver(SingleInstanceMessage::write(std::nullopt));
    return forwarding == Forwarding::Delivered || forwarding == Forwarding::Failed ? Forwarding::TooLong : forwarding;
}

SingleInstance::Forwarding SingleInstance::handOver(const QByteArray& message)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (takeLock())
            return Forwarding::NoInstance;
        if (lockBlocker() != Blocker::None)
            return Forwarding::LockBlocked;
        switch (deliver(message)) {
        case Delivery::Delivered:
            return Forwarding::Delivered;
        case Delivery::Refused:
            return Forwarding::Failed;
        case Delivery::NotListening:
        case Delivery::NotConfirmed:
            break;
        }
        // Where no lock can be made at all, nothing can be agreed on: this start runs on its own.
        if (m_lock && m_lock->error() != QLockFile::LockFailedError)
            return Forwarding::NoInstance;
        if (waited.elapsed() > startWaitMs)
            return Forwarding::Failed;
        QThread::msleep(retryMs);
    }
}

SingleInstance::Delivery SingleInstance::deliver(const QByteArray& message) const
{
    const Descriptor socket = connectTo(m_serverName);
    if (socket.get() < 0)
        return Delivery::NotListening;
    // A socket of another user's program gets nothing, not even the wish to be seen.
    if (!SingleInstanceServer::isSameUser(socket.get()))
        return Delivery::Refused;
    if (!writeAll(socket.get(), message))
        return Delivery::NotListening;
    // A connection cut before the answer (the running one had too many) delivered nothing for sure.
    if (readLine(socket.get(), QDeadlineTimer(waitMs)) == SingleInstanceMessage::taken)
        return Delivery::Delivered;
    // Giving up: the running one passes over a line whose sender has hung up, so that a program that was stopped
    // and goes on does not take later what this start reports as not handed over. Its answer may have come
    // while this start was giving up.
    ::shutdown(socket.get(), SHUT_WR);
    return readLine(socket.get(), QDeadlineTimer(0)) == SingleInstanceMessage::taken ? Delivery::Delivered
                                                                                     : Delivery::NotConfirmed;
}

bool SingleInstance::listen()
{
    if (!takeLock())
        return false;
    if (!m_thread) {
        m_thread = std::make_unique<QThread>();
        m_thread->setObjectName(QStringLiteral("single instance"));
        m_server = new SingleInstanceServer(m_idleTimeoutMs, m_maxConnections);
        m_server->moveToThread(m_thread.get());
        // Queued into this object's thread: the windows see the requests in order, from their own loop.
        connect(m_server, &SingleInstanceServer::numberReceived, this, &SingleInstance::numberReceived);
        connect(m_server, &SingleInstanceServer::activationRequested, this, &SingleInstance::activationRequested);
        m_thread->start();
    }
    bool listening = false;
    QMetaObject::invokeMethod(
        m_server, [this, &listening] { listening = m_server->listen(m_serverName); }, Qt::BlockingQueuedConnection);
    return listening;
}
