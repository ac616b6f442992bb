#include "platform/SessionBus.h"

#include "testkit/EnvironmentScope.h"
#include "testkit/FakeSessionBus.h"
#include "testkit/SessionBusPeer.h"
#include "testkit/StandInBusLauncher.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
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
        EXPECT_EQ(SessionBus::check(c.address, 500).state, SessionBus::State::Mute);
    }
}

TEST(SessionBus, ABusThatCompletesTheOpeningOrIsNotThereAnswers)
{
    QTemporaryDir runtime;
    const QByteArray missing = "unix:path=" + QFile::encodeName(runtime.path()) + "/missing";
    EXPECT_EQ(SessionBus::check(missing, 500).state, SessionBus::State::None);
    EXPECT_EQ(SessionBus::check(missing + ";tcp:host=127.0.0.1,port=1", 500).state, SessionBus::State::None);
    const QByteArray testBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (testBus.isEmpty())
        GTEST_SKIP() << "no session bus: run the tests through scripts/test (dbus-run-session)";
    EXPECT_EQ(SessionBus::check(testBus, 5000).state, SessionBus::State::Answering);
    EXPECT_EQ(SessionBus::check(missing + ";" + testBus, 5000).state, SessionBus::State::Answering);
}

// Without any bus address, libdbus would launch a bus of its own on X11 (dbus-launch), which outlives the program.
// The program's first look at the bus, in a process of its own with a stand-in dbus-launch first in its PATH, must
// never start it: not where the runtime folder holds no bus, nor where the bus there answers the look and is gone a
// moment later.
TEST(SessionBus, WithoutAnAddressNoBusIsLaunched)
{
    struct Case
    {
        const char* name;
        std::optional<FakeSessionBus::Manner> runtimeBus;
    };
    const Case cases[] = {
        {"no bus in the runtime folder", std::nullopt},
        {"the runtime folder's bus gone after the look", FakeSessionBus::Manner::GoneAfterFirst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInBusLauncher launcher;
        ASSERT_TRUE(launcher.isReady());
        QTemporaryDir runtime;
        std::optional<FakeSessionBus> bus;
        if (c.runtimeBus) {
            bus.emplace(QDir(runtime.path()).filePath(QStringLiteral("bus")), *c.runtimeBus);
            ASSERT_TRUE(bus->isListening());
        }

        QProcess peer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("PATH"), launcher.pathBefore(environment.value(QStringLiteral("PATH"))));
        peer.setProcessEnvironment(environment);
        peer.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(SessionBusPeer::modeArgument)});
        ASSERT_TRUE(peer.waitForFinished(60000));
        EXPECT_EQ(peer.exitCode(), 0);
        EXPECT_EQ(peer.readAllStandardOutput(), QByteArray("started\nunavailable\n"));
        EXPECT_FALSE(launcher.ran());
        EXPECT_TRUE(StandInBusLauncher::busProcesses("XDG_RUNTIME_DIR=" + QFile::encodeName(runtime.path())).isEmpty());
    }
}

// The look at the bus counts a bus as answering only once it has answered everything libdbus and Qt would ask at the
// start: the authentication, Hello, and whether the services of Qt's own parts are there. Any other answer, or none
// within the bound, is a bus that does not answer.
TEST(SessionBus, ABusAnswersOnlyWhereItAnswersEverythingTheLookAsks)
{
    using Manner = FakeSessionBus::Manner;
    using State = SessionBus::State;
    struct Case
    {
        const char* name;
        Manner manner;
        QByteArrayList owned;
        State first;
        bool qtServices;
        State second;
    };
    const Case cases[] = {
        {"a line of another protocol", Manner::Greeting, {}, State::Mute, false, State::Mute},
        {"Hello and then no call", Manner::HelloOnly, {}, State::Mute, false, State::Mute},
        {"only the first connection", Manner::AnsweringOnce, {}, State::Answering, false, State::Mute},
        {"gone after the first connection", Manner::GoneAfterFirst, {}, State::Answering, false, State::None},
        {"without a service of Qt's",
         Manner::Answering,
         {"org.freedesktop.Notifications"},
         State::Answering,
         false,
         State::Answering},
        {"with the accessibility bus", Manner::Answering, {"org.a11y.Bus"}, State::Answering, true, State::Answering},
        {"with the global menu",
         Manner::Answering,
         {"com.canonical.AppMenu.Registrar"},
         State::Answering,
         true,
         State::Answering},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        FakeSessionBus bus(QDir(dir.path()).filePath(QStringLiteral("bus")), c.manner, c.owned);
        ASSERT_TRUE(bus.isListening());
        QElapsedTimer clock;
        clock.start();
        const SessionBus::Check first = SessionBus::check(bus.address(), 500);
        EXPECT_EQ(first.state, c.first);
        EXPECT_EQ(first.qtServices, c.qtServices);
        // The second look: a bus that goes away does so once the first connection has ended.
        EXPECT_TRUE(QTest::qWaitFor([&] { return SessionBus::check(bus.address(), 500).state == c.second; }, 2000));
        EXPECT_LT(clock.elapsed(), 3000);
    }
}

// Qt's own parts get exactly the bus looked at, and only where it answered and a service they use is on it. The
// programs that the program starts (the browser, through the URL opener) get the address looked at, and never none at
// all, on which libdbus would launch a bus for them; a bus found silent they do not get either.
TEST(SessionBus, QtsOwnPartsAndChildrenGetTheBusLookedAtOrNone)
{
    using Manner = FakeSessionBus::Manner;
    QTemporaryDir runtime;
    const QByteArray runtimeBus = "unix:path=" + QFile::encodeName(runtime.path()) + "/bus";
    struct Case
    {
        const char* name;
        std::optional<QByteArray> environment;
        std::optional<Manner> manner;
        QByteArrayList owned;
        QByteArray address;
        QByteArray forQt;
        QByteArray forChildren;
    };
    const Case cases[] = {
        {"the runtime folder's bus with the accessibility bus",
         std::nullopt,
         Manner::Answering,
         {"org.a11y.Bus"},
         runtimeBus,
         runtimeBus,
         runtimeBus},
        {"the runtime folder's bus without a service of Qt's",
         std::nullopt,
         Manner::Answering,
         {},
         runtimeBus,
         "disabled:",
         runtimeBus},
        {"the runtime folder's bus gone after the look",
         std::nullopt,
         Manner::GoneAfterFirst,
         {},
         runtimeBus,
         "disabled:",
         runtimeBus},
        {"no bus at all", std::nullopt, std::nullopt, {}, "", "disabled:", "disabled:"},
        {"a bus that does not answer",
         runtimeBus,
         Manner::HelloOnly,
         {"org.a11y.Bus"},
         runtimeBus,
         "disabled:",
         "disabled:"},
        {"a bus that is not there", runtimeBus, std::nullopt, {}, runtimeBus, "disabled:", runtimeBus},
        {"only a bus to launch", "autolaunch:", Manner::Answering, {"org.a11y.Bus"}, "", "disabled:", "disabled:"},
        {"a bus to launch after one that answers",
         runtimeBus + ";autolaunch:",
         Manner::Answering,
         {"org.a11y.Bus"},
         runtimeBus,
         runtimeBus,
         runtimeBus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<FakeSessionBus> bus;
        const auto startBus = [&] {
            bus.reset();
            if (c.manner)
                bus.emplace(QDir(runtime.path()).filePath(QStringLiteral("bus")), *c.manner, c.owned);
            return !c.manner || bus->isListening();
        };
        ASSERT_TRUE(startBus());
        {
            EnvironmentScope environment;
            environment.set("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
            if (c.environment)
                environment.set("DBUS_SESSION_BUS_ADDRESS", *c.environment);
            else
                environment.unset("DBUS_SESSION_BUS_ADDRESS");
            const SessionBus::Choice choice = SessionBus::choose(500);
            EXPECT_EQ(choice.address, c.address);
            EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), c.forQt);
        }

        // A process of its own, since a process makes its session connection once.
        ASSERT_TRUE(startBus());
        QProcess peer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        if (c.environment)
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLocal8Bit(*c.environment));
        else
            environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        peer.setProcessEnvironment(environment);
        peer.start(QCoreApplication::applicationFilePath(),
                   {QString::fromLatin1(SessionBusPeer::childrenModeArgument)});
        ASSERT_TRUE(peer.waitForFinished(60000));
        EXPECT_EQ(peer.readAllStandardOutput(), c.forChildren + "\n");
    }
}

} // namespace
