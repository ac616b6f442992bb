#include "app/SingleInstance.h"

#include "testkit/SingleInstancePeer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

class SingleInstanceFlood : public ::testing::Test
{
protected:
    [[nodiscard]] QString name() const { return QDir(m_dir.path()).filePath(QStringLiteral("kvelta.socket")); }

    // Connections that never say a word.
    std::vector<std::unique_ptr<QLocalSocket>> silentConnections(int count) const
    {
        std::vector<std::unique_ptr<QLocalSocket>> sockets;
        for (int i = 0; i < count; ++i) {
            sockets.push_back(std::make_unique<QLocalSocket>());
            sockets.back()->connectToServer(name());
        }
        return sockets;
    }

    QTemporaryDir m_dir;
};

// A program that holds the lock and takes connections on the socket, but never says it took a message: it
// keeps each connection open without a word, or reads the line and closes, as one with too many connections
// does. Plain sockets in a thread of their own, so that the start under test may block this one.
class UnconfirmingProgram
{
public:
    enum class Kind
    {
        Silent,
        ClosesAfterTheLine
    };

    UnconfirmingProgram(const QString& serverName, Kind kind) : m_lock(serverName + QStringLiteral(".lock"))
    {
        m_locked = m_lock.tryLock(0);
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(serverName);
        std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
        m_listening = m_listener >= 0 && path.size() < static_cast<qsizetype>(sizeof(address.sun_path)) &&
                      ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                      ::listen(m_listener, 16) == 0;
        m_thread = std::thread([this, kind] { serve(kind); });
    }

    ~UnconfirmingProgram()
    {
        m_stop = true;
        m_thread.join();
        for (const int connection : m_connections)
            ::close(connection);
        ::close(m_listener);
    }

    [[nodiscard]] bool ready() const { return m_locked && m_listening; }
    [[nodiscard]] int linesRead() const { return m_linesRead; }

private:
    void serve(Kind kind)
    {
        while (!m_stop) {
            pollfd wait{m_listener, POLLIN, 0};
            if (::poll(&wait, 1, 50) <= 0)
                continue;
            const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            if (kind == Kind::Silent) {
                m_connections.push_back(connection);
                continue;
            }
            char byte = 0;
            while (::read(connection, &byte, 1) == 1 && byte != '\n') {
            }
            ++m_linesRead;
            ::close(connection);
        }
    }

    QLockFile m_lock;
    bool m_locked = false;
    int m_listener = -1;
    bool m_listening = false;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_linesRead = 0;
    std::vector<int> m_connections;
    std::thread m_thread;
};

// A start in a process of its own hands its number over while silent connections keep arriving: however many
// there are, the running instance takes the number, and the start ends with 0 only then.
TEST_F(SingleInstanceFlood, AHandOverIsServedBeforeSilentConnections)
{
    SingleInstance running(name());
    running.setConnectionLimits(60000, 4);
    ASSERT_TRUE(running.listen());
    QSignalSpy numbers(&running, &SingleInstance::numberReceived);
    const auto before = silentConnections(40);
    QProcess later;
    later.setProgram(QCoreApplication::applicationFilePath());
    later.setArguments({QString::fromLatin1(SingleInstancePeer::modeArgument), name(), QStringLiteral("0111222")});
    later.start();
    std::vector<std::unique_ptr<QLocalSocket>> flood;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (auto& socket : silentConnections(20))
                flood.push_back(std::move(socket));
            return later.state() == QProcess::NotRunning;
        },
        30000));
    EXPECT_EQ(later.exitCode(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return numbers.count() == 1; }, 5000));
    EXPECT_EQ(numbers.at(0).at(0).toString(), QStringLiteral("0111222"));
}

// The running program's answer is what makes a hand-over count: without it the start tries again for a few
// seconds, and then says it failed instead of ending as if the number had arrived.
TEST_F(SingleInstanceFlood, ANumberThatIsNeverConfirmedFailsTheStart)
{
    const struct
    {
        const char* what;
        UnconfirmingProgram::Kind kind;
    } cases[] = {{"silent", UnconfirmingProgram::Kind::Silent},
                 {"closes after the line", UnconfirmingProgram::Kind::ClosesAfterTheLine}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(name());
        UnconfirmingProgram running(name(), c.kind);
        ASSERT_TRUE(running.ready());
        SingleInstance later(name());
        QElapsedTimer waited;
        waited.start();
        EXPECT_EQ(later.forward(QStringLiteral("0111")), SingleInstance::Forwarding::Failed);
        EXPECT_LT(waited.elapsed(), 20000);
        if (c.kind == UnconfirmingProgram::Kind::ClosesAfterTheLine) {
            // It tried more than once.
            EXPECT_GT(running.linesRead(), 1);
        }
    }
}

} // namespace
