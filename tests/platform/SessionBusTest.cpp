#include "platform/SessionBus.h"

#include "testkit/EnvironmentScope.h"
#include "testkit/SessionBusPeer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A bus that takes the connection, answers the authentication's first line with OK, and then says nothing more: the
// opening of a connection to it never completes. It listens on a unix path, an abstract name and a loopback port.
class HalfBus
{
public:
    explicit HalfBus(const QString& path)
    {
        m_path = QFile::encodeName(path);
        m_abstract = "kvelta-half-bus-" + QByteArray::number(::getpid());
        listenUnix(m_path, false);
        listenUnix(m_abstract, true);
        const int tcp = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in loopback{};
        loopback.sin_family = AF_INET;
        loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof loopback;
        if (tcp >= 0 && ::bind(tcp, reinterpret_cast<sockaddr*>(&loopback), size) == 0 && ::listen(tcp, 16) == 0 &&
            ::getsockname(tcp, reinterpret_cast<sockaddr*>(&loopback), &size) == 0)
            m_port = ntohs(loopback.sin_port);
        m_listening.push_back(tcp);
        if (::pipe2(m_stop.data(), O_CLOEXEC) != 0)
            m_stop = {-1, -1};
        m_thread = std::thread([this] { serve(); });
    }
    ~HalfBus()
    {
        static_cast<void>(::write(m_stop[1], "x", 1));
        m_thread.join();
        for (const int descriptor : m_listening)
            ::close(descriptor);
        ::close(m_stop[0]);
        ::close(m_stop[1]);
    }
    HalfBus(const HalfBus&) = delete;
    HalfBus& operator=(const HalfBus&) = delete;

    [[nodiscard]] bool isListening() const { return m_port != 0 && m_stop[0] >= 0; }
    [[nodiscard]] QByteArray pathAddress() const { return "unix:path=" + m_path; }
    [[nodiscard]] QByteArray abstractAddress() const { return "unix:abstract=" + m_abstract; }
    [[nodiscard]] QByteArray tcpAddress() const
    {
        return "tcp:host=127.0.0.1,port=" + QByteArray::number(m_port) + ",family=ipv4";
    }

private:
    void listenUnix(const QByteArray& name, bool abstract)
    {
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const size_t offset = abstract ? 1 : 0;
        std::memcpy(address.sun_path + offset, name.constData(), static_cast<size_t>(name.size()));
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + name.size());
        if (::bind(descriptor, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(descriptor, 16) != 0)
            m_port = 0;
        m_listening.push_back(descriptor);
    }

    void serve()
    {
        std::vector<int> connections;
        std::vector<QByteArray> received;
        for (;;) {
            std::vector<pollfd> watched{{m_stop[0], POLLIN, 0}};
            for (const int descriptor : m_listening)
                watched.push_back({descriptor, POLLIN, 0});
            for (const int descriptor : connections)
                watched.push_back({descriptor, POLLIN, 0});
            if (::poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR)
                break;
            if (watched[0].revents != 0)
                break;
            for (size_t i = 1; i < watched.size(); ++i) {
                if ((watched[i].revents & POLLIN) == 0)
                    continue;
                if (i <= m_listening.size()) {
                    const int accepted = ::accept4(watched[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
                    if (accepted >= 0) {
                        connections.push_back(accepted);
                        received.emplace_back();
                    }
                    continue;
                }
                const size_t index = i - 1 - m_listening.size();
                char chunk[256];
                const ssize_t read = ::recv(connections[index], chunk, sizeof chunk, 0);
                if (read <= 0)
                    continue;
                QByteArray& line = received[index];
                const bool answered = line.contains("\r\n");
                line.append(chunk, read);
                if (!answered && line.contains("\r\n")) {
                    const QByteArray ok = "OK 0123456789abcdef0123456789abcdef\r\n";
                    static_cast<void>(::send(connections[index], ok.constData(), ok.size(), MSG_NOSIGNAL));
                }
            }
        }
        for (const int descriptor : connections)
            ::close(descriptor);
    }

    QByteArray m_path;
    QByteArray m_abstract;
    quint16 m_port = 0;
    std::vector<int> m_listening;
    std::array<int, 2> m_stop{-1, -1};
    std::thread m_thread;
};

// A bus counts as answering only once a connection's whole opening has completed, through the answer to Hello: one
// that answers the authentication and then stays silent would hold the start as long as one silent from the first
// byte. Each form of address that libdbus connects to is tried, and a list is tried entry by entry.
TEST(SessionBus, ABusSilentAfterTheAuthenticationIsMuteInEveryFormOfAddress)
{
    QTemporaryDir runtime;
    HalfBus bus(QDir(runtime.path()).filePath(QStringLiteral("bus")));
    ASSERT_TRUE(bus.isListening());
    EnvironmentScope environment;
    environment.set("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QByteArray missing = "unix:path=" + QFile::encodeName(runtime.path()) + "/missing";
    struct Case
    {
        const char* name;
        QByteArray address;
    };
    const Case cases[] = {
        {"unix path", bus.pathAddress()},
        {"unix path with a guid", bus.pathAddress() + ",guid=0123456789abcdef0123456789abcdef"},
        {"abstract name", bus.abstractAddress()},
        {"the runtime folder's bus", "unix:runtime=yes"},
        {"loopback port", bus.tcpAddress()},
        {"after an entry that is not there", missing + ";" + bus.tcpAddress()},
        {"after an entry of a kind that only listens", "unix:tmpdir=/tmp;" + bus.abstractAddress()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(SessionBus::answers(c.address, 500));
    }
}

TEST(SessionBus, ABusThatCompletesTheOpeningOrIsNotThereAnswers)
{
    QTemporaryDir runtime;
    const QByteArray missing = "unix:path=" + QFile::encodeName(runtime.path()) + "/missing";
    EXPECT_TRUE(SessionBus::answers(missing, 500));
    EXPECT_TRUE(SessionBus::answers(missing + ";tcp:host=127.0.0.1,port=1", 500));
    const QByteArray testBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (testBus.isEmpty())
        GTEST_SKIP() << "no session bus: run the tests through scripts/test (dbus-run-session)";
    EXPECT_TRUE(SessionBus::answers(testBus, 5000));
    EXPECT_TRUE(SessionBus::answers(missing + ";" + testBus, 5000));
}

// Without any bus address, libdbus would launch a bus of its own on X11 (dbus-launch), which outlives the program.
// The program's first look at the bus, in a process of its own with a stand-in dbus-launch first in its PATH, must
// never start it.
TEST(SessionBus, WithoutAnAddressNoBusIsLaunched)
{
    QTemporaryDir tools;
    QTemporaryDir runtime;
    const QString launcher = QDir(tools.path()).filePath(QStringLiteral("dbus-launch"));
    const QString ran = launcher + QStringLiteral(".ran");
    QFile script(launcher);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\ntouch \"$0.ran\"\nexit 1\n");
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::ExeOwner));

    QProcess peer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("PATH"),
                       tools.path() + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    peer.setProcessEnvironment(environment);
    peer.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(SessionBusPeer::modeArgument)});
    ASSERT_TRUE(peer.waitForFinished(60000));
    EXPECT_EQ(peer.exitCode(), 0);
    EXPECT_EQ(peer.readAllStandardOutput(), QByteArray("started\nunavailable\n"));
    EXPECT_FALSE(QFile::exists(ran));
}

} // namespace
