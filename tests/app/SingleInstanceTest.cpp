#include "app/SingleInstance.h"
#include "app/SingleInstanceMessage.h"

#include "testkit/SingleInstancePeer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The address of the Unix socket at path.
sockaddr_un socketAddress(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    EXPECT_LT(static_cast<size_t>(name.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, name.constData(),
                std::min(static_cast<size_t>(name.size()), sizeof(address.sun_path) - 1));
    return address;
}

// A connection to the Unix socket at path, made as a later start makes it; -1 where none could be made.
int connectTo(const QString& path)
{
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = socketAddress(path);
    if (connection >= 0 && ::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(connection);
        return -1;
    }
    return connection;
}

// What arrives on the connection until the other end closes it (10 seconds at most); closes it then.
QByteArray readToEnd(int connection)
{
    QByteArray received;
    for (;;) {
        pollfd watched{connection, POLLIN, 0};
        if (::poll(&watched, 1, 10000) <= 0)
            break;
        char chunk[64];
        const ssize_t read = ::recv(connection, chunk, sizeof(chunk), 0);
        if (read <= 0)
            break;
        received.append(chunk, read);
    }
    ::close(connection);
    return received;
}

class SingleInstanceSocket : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (const std::unique_ptr<QProcess>& start : m_starts) {
            start->closeWriteChannel();
            if (!start->waitForFinished(10000))
                start->kill();
            start->waitForFinished();
        }
    }

    [[nodiscard]] QString name() const { return QDir(m_dir.path()).filePath(QStringLiteral("kvelta.socket")); }

    // Another start of the program, in a process of its own; not yet started.
    QProcess& start(const QString& serverName, const QString& number)
    {
        auto process = std::make_unique<QProcess>();
        process->setProgram(QCoreApplication::applicationFilePath());
        process->setArguments({QString::fromLatin1(SingleInstancePeer::modeArgument), serverName, number});
        m_starts.push_back(std::move(process));
        return *m_starts.back();
    }

    static bool waitForListening(QProcess& process)
    {
        return QTest::qWaitFor([&] { return process.canReadLine() || process.state() == QProcess::NotRunning; },
                               30000) &&
               process.readLine() == "listening\n";
    }

    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<QProcess>> m_starts;
};

TEST_F(SingleInstanceSocket, ALaterStartHandsItsNumberToTheRunningOne)
{
    SingleInstance running(name());
    ASSERT_TRUE(running.listen());
    QSignalSpy numbers(&running, &SingleInstance::numberReceived);
    QSignalSpy activations(&running, &SingleInstance::activationRequested);

    const QStringList sent = {QStringLiteral("+49 111 222-333"), QStringLiteral("0111 Ärger"), QString()};
    for (const QString& number : sent) {
        SingleInstance later(name());
        EXPECT_EQ(later.forward(number), SingleInstance::Forwarding::Delivered);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return numbers.count() == sent.size(); }));
    for (int i = 0; i < sent.size(); ++i)
        EXPECT_EQ(numbers.at(i).at(0).toString(), sent[i]);
    EXPECT_EQ(activations.count(), 0);

    SingleInstance plain(name());
    EXPECT_EQ(plain.forward(std::nullopt), SingleInstance::Forwarding::Delivered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return activations.count() == 1; }));
    EXPECT_EQ(numbers.count(), sent.size());
}

TEST_F(SingleInstanceSocket, WithoutARunningInstanceTheStartGoesOnAndListens)
{
    SingleInstance first(name());
    EXPECT_EQ(first.forward(QStringLiteral("0111")), SingleInstance::Forwarding::NoInstance);
    ASSERT_TRUE(first.listen());
    SingleInstance second(name());
    EXPECT_EQ(second.forward(QStringLiteral("0111")), SingleInstance::Forwarding::Delivered);
}

TEST_F(SingleInstanceSocket, TakesOverTheSocketOfAnInstanceThatCrashed)
{
    // A socket file that nobody listens on any more.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    const sockaddr_un address = socketAddress(name());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(name()));

    SingleInstance restarted(name());
    EXPECT_EQ(restarted.forward(QStringLiteral("0111")), SingleInstance::Forwarding::NoInstance);
    ASSERT_TRUE(restarted.listen());
    QSignalSpy numbers(&restarted, &SingleInstance::numberReceived);
    SingleInstance later(name());
    EXPECT_EQ(later.forward(QStringLiteral("0222")), SingleInstance::Forwarding::Delivered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return numbers.count() == 1; }));
    EXPECT_EQ(numbers.at(0).at(0).toString(), QStringLiteral("0222"));
}

TEST_F(SingleInstanceSocket, TenStartsAtOnceLeaveExactlyOneThatGetsEveryOtherNumber)
{
    QStringList numbers;
    for (int i = 0; i < 10; ++i)
        numbers.append(QStringLiteral("011100%1").arg(i));
    for (const QString& number : numbers)
        start(name(), number);
    for (const std::unique_ptr<QProcess>& process : m_starts)
        process->start();

    const auto stopped = [this] {
        return std::count_if(m_starts.cbegin(), m_starts.cend(),
                             [](const auto& p) { return p->state() == QProcess::NotRunning; });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopped() == 9; }, 60000)) << stopped() << " ended";
    QProcess* running = nullptr;
    QString own;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        QProcess& process = *m_starts[static_cast<size_t>(i)];
        if (process.state() != QProcess::NotRunning) {
            running = &process;
            own = numbers[i];
            continue;
        }
        SCOPED_TRACE(numbers[i].toStdString());
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }
    ASSERT_NE(running, nullptr);
    ASSERT_TRUE(waitForListening(*running));
    QStringList expected = numbers;
    expected.removeOne(own);
    QStringList received;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            while (running->canReadLine())
                received.append(QString::fromUtf8(running->readLine()).trimmed().remove(QStringLiteral("number ")));
            return received.size() >= expected.size();
        },
        30000));
    received.sort();
    EXPECT_EQ(received, expected);
    EXPECT_EQ(stopped(), 9);
    running->closeWriteChannel();
    ASSERT_TRUE(running->waitForFinished(10000));
    EXPECT_EQ(running->exitCode(), 0);
}

TEST_F(SingleInstanceSocket, ALaterStartWaitsWhileTheOneHoldingTheLockIsNotListeningYet)
{
    SingleInstance first(name());
    ASSERT_EQ(first.forward(QStringLiteral("0111")), SingleInstance::Forwarding::NoInstance);
    QProcess& later = start(name(), QStringLiteral("0222"));
    later.start();
    // It neither takes the socket nor ends while the first start has not listened yet.
    EXPECT_FALSE(QTest::qWaitFor([&] { return later.state() == QProcess::NotRunning || later.canReadLine(); }, 1500));
    QSignalSpy numbers(&first, &SingleInstance::numberReceived);
    ASSERT_TRUE(first.listen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return numbers.count() == 1 && later.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(numbers.at(0).at(0).toString(), QStringLiteral("0222"));
    EXPECT_EQ(later.exitCode(), 0);
}

TEST_F(SingleInstanceSocket, TheSocketOfAProgramThatHoldsTheLockIsNeverRemoved)
{
    SingleInstance running(name());
    ASSERT_TRUE(running.listen());
    QSignalSpy numbers(&running, &SingleInstance::numberReceived);
    SingleInstance second(name());
    EXPECT_FALSE(second.listen());
    SingleInstance third(name());
    EXPECT_EQ(third.forward(QStringLiteral("0333")), SingleInstance::Forwarding::Delivered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return numbers.count() == 1; }));
}

TEST_F(SingleInstanceSocket, AStartAfterAKilledInstanceTakesOverItsLockAndSocket)
{
    QProcess& killed = start(name(), QStringLiteral("0111"));
    killed.start();
    ASSERT_TRUE(waitForListening(killed));
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished());
    ASSERT_TRUE(QFile::exists(name()));
    ASSERT_TRUE(QFile::exists(name() + QStringLiteral(".lock")));

    SingleInstance next(name());
    EXPECT_EQ(next.forward(QStringLiteral("0222")), SingleInstance::Forwarding::NoInstance);
    ASSERT_TRUE(next.listen());
    QSignalSpy numbers(&next, &SingleInstance::numberReceived);
    SingleInstance later(name());
    EXPECT_EQ(later.forward(QStringLiteral("0333")), SingleInstance::Forwarding::Delivered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return numbers.count() == 1; }));
}

TEST_F(SingleInstanceSocket, IdleConnectionsAreClosedAndTheirNumberIsBounded)
{
    const auto connectMany = [this](int count) {
        std::vector<std::unique_ptr<QLocalSocket>> sockets;
        for (int i = 0; i < count; ++i) {
            sockets.push_back(std::make_unique<QLocalSocket>());
            sockets.back()->connectToServer(name());
            EXPECT_TRUE(sockets.back()->waitForConnected(2000));
        }
        return sockets;
    };
    const auto closed = [](const std::vector<std::unique_ptr<QLocalSocket>>& sockets) {
        return std::count_if(sockets.cbegin(), sockets.cend(),
                             [](const auto& s) { return s->state() == QLocalSocket::UnconnectedState; });
    };
    {
        SingleInstance running(name());
        running.setConnectionLimits(60000, 4);
        ASSERT_TRUE(running.listen());
        const auto sockets = connectMany(12);
        ASSERT_TRUE(QTest::qWaitFor([&] { return closed(sockets) == 8; }, 10000)) << closed(sockets);
        EXPECT_FALSE(QTest::qWaitFor([&] { return closed(sockets) > 8; }, 300));
    }
    SingleInstance running(name());
    running.setConnectionLimits(300, 16);
    ASSERT_TRUE(running.listen());
    QSignalSpy numbers(&running, &SingleInstance::numberReceived);
    const auto sockets = connectMany(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed(sockets) == 10; }, 10000)) << closed(sockets);
    SingleInstance later(name());
    EXPECT_EQ(later.forward(QStringLiteral("0444")), SingleInstance::Forwarding::Delivered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return numbers.count() == 1; }));
}

// A start that gives up on its answer shuts down its writing side and may stay connected a moment longer: the running
// one counts it as gone and passes over its line, even where it sees that line only now.
TEST_F(SingleInstanceSocket, ALineWhoseSenderShutDownItsWritingIsPassedOver)
{
    QProcess& running = start(name(), QStringLiteral("0100"));
    running.start();
    ASSERT_TRUE(waitForListening(running));
    const pid_t pid = static_cast<pid_t>(running.processId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    const int connection = connectTo(name());
    EXPECT_GE(connection, 0);
    const QByteArray line = "number 0111\n";
    EXPECT_EQ(::send(connection, line.constData(), static_cast<size_t>(line.size()), MSG_NOSIGNAL), line.size());
    EXPECT_EQ(::shutdown(connection, SHUT_WR), 0);
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    // The running one closes the connection without an answer.
    EXPECT_EQ(readToEnd(connection), QByteArray());
    SingleInstance later(name());
    EXPECT_EQ(later.forward(QStringLiteral("0222")), SingleInstance::Forwarding::Delivered);
    EXPECT_EQ(SingleInstancePeer::outputUntil(running, "0222\n"), QByteArray("number 0222\n"));
}

// The longest message goes from a later start to the running one whole; one byte more is refused by the start and not
// sent.
TEST_F(SingleInstanceSocket, AMessageOfTheLargestSizeIsHandedOver)
{
    SingleInstance running(name());
    ASSERT_TRUE(running.listen());
    QSignalSpy numbers(&running, &SingleInstance::numberReceived);
    // "number ", the number, "\n".
    const qsizetype room = SingleInstanceMessage::maxBytes - 8;
    struct Case
    {
        const char* name;
        QString number;
        SingleInstance::Forwarding forwarding;
    };
    const Case cases[] = {
        {"digits", QString(room, QLatin1Char('1')), SingleInstance::Forwarding::Delivered},
        {"characters of two bytes", QString(room / 2, QChar(0x00C4)), SingleInstance::Forwarding::Delivered},
        {"one byte more", QString(room + 1, QLatin1Char('1')), SingleInstance::Forwarding::TooLong},
    };
    int delivered = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool fits = c.forwarding == SingleInstance::Forwarding::Delivered;
        EXPECT_EQ(SingleInstanceMessage::write(c.number).size(), SingleInstanceMessage::maxBytes + (fits ? 0 : 1));
        SingleInstance later(name());
        EXPECT_EQ(later.forward(c.number), c.forwarding);
        if (!fits)
            continue;
        ++delivered;
        ASSERT_TRUE(QTest::qWaitFor([&] { return numbers.count() == delivered; }));
        EXPECT_EQ(numbers.last().at(0).toString(), c.number);
    }
    EXPECT_FALSE(QTest::qWaitFor([&] { return numbers.count() > delivered; }, 300));
}

// Whether a user other than the owner may pass through every folder on the way to path.
bool othersMayEnter(const QString& path)
{
    for (QDir dir(QFileInfo(path).absoluteFilePath());;) {
        struct stat status
        {
        };
        if (::stat(QFile::encodeName(dir.path()).constData(), &status) != 0 || (status.st_mode & S_IXOTH) == 0)
            return false;
        if (dir.isRoot())
            return true;
        dir.setPath(QFileInfo(dir.path()).path());
    }
}

// A temporary folder that another user can reach: the temporary folder of this run may be a private one.
std::unique_ptr<QTemporaryDir> folderOthersMayEnter()
{
    for (const QString& base :
         {QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp"), QStringLiteral("/dev/shm")}) {
        if (!othersMayEnter(base))
            continue;
        auto folder = std::make_unique<QTemporaryDir>(QDir(base).filePath(QStringLiteral("kvelta-shared-XXXXXX")));
        if (folder->isValid())
            return folder;
    }
    return nullptr;
}

// The running instance in a process of another user (nobody), on a socket in a folder that user may enter; the test
// runs as the superuser, who alone can start it so.
class SingleInstanceOfAnotherUser : public SingleInstanceSocket
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only the superuser can run a program as another user here";
        m_shared = folderOthersMayEnter();
        ASSERT_NE(m_shared, nullptr) << "no temporary folder that another user may enter";
        ASSERT_TRUE(QFile::setPermissions(m_shared->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                                QFile::ReadOther | QFile::WriteOther |
                                                                QFile::ExeOther));
        QProcess& other = start(socket(), QStringLiteral("0999"));
        // The other user may not enter the folder this test program was built in (a checkout in a private folder),
        // so it runs its own copy from the shared folder.
        const QString program = QDir(m_shared->path()).filePath(QStringLiteral("other-user-start"));
        ASSERT_TRUE(QFile::copy(other.program(), program));
        ASSERT_TRUE(
            QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        other.setProgram(program);
        other.setWorkingDirectory(m_shared->path());
        other.setChildProcessModifier([] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(99);
        });
        other.start();
        ASSERT_TRUE(waitForListening(other)) << other.exitCode();
        m_other = &other;
    }

    [[nodiscard]] QString socket() const { return QDir(m_shared->path()).filePath(QStringLiteral("kvelta.socket")); }

    // What the other user's instance has received, once it has ended.
    QByteArray receivedByOther()
    {
        m_other->closeWriteChannel();
        EXPECT_TRUE(m_other->waitForFinished(10000));
        return m_other->readAll();
    }

    std::unique_ptr<QTemporaryDir> m_shared;
    QProcess* m_other = nullptr;
};

TEST_F(SingleInstanceOfAnotherUser, NothingIsHandedToIt)
{
    SingleInstance mine(socket());
    EXPECT_EQ(mine.forward(QStringLiteral("0111")), SingleInstance::Forwarding::Failed);
    EXPECT_FALSE(mine.listen());
    EXPECT_EQ(receivedByOther(), QByteArray());
}

// The superuser reaches any socket, and so stands here for a user who may connect to another's: the running instance
// takes nothing from them, though their line is a message of its own kind.
TEST_F(SingleInstanceOfAnotherUser, ItTakesNothingFromThisUser)
{
    const int connection = connectTo(socket());
    ASSERT_GE(connection, 0);
    // The line goes out unless the running one has closed the connection already.
    const QByteArray line = "number 0111\n";
    static_cast<void>(::send(connection, line.constData(), static_cast<size_t>(line.size()), MSG_NOSIGNAL));
    EXPECT_EQ(readToEnd(connection), QByteArray());
    EXPECT_EQ(receivedByOther(), QByteArray());
}

// Restores one environment variable when it goes.
class Environment
{
public:
    Environment(const char* name, const QByteArray& value)
        : m_name(name), m_old(qgetenv(name)), m_was(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~Environment()
    {
        if (m_was)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    const char* m_name;
    QByteArray m_old;
    bool m_was;
};

mode_t modeOf(const QString& path)
{
    struct stat status
    {
    };
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 07777;
}

TEST(SingleInstanceName, TheSocketLiesInAFolderOnlyTheUserMayEnter)
{
    QTemporaryDir root;
    const QDir folders(root.path());
    for (const char* name : {"runtime", "tmp", "cache", "open-runtime"})
        ASSERT_TRUE(folders.mkdir(QString::fromLatin1(name)));
    ASSERT_TRUE(QFile::setPermissions(folders.filePath(QStringLiteral("runtime")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const Environment tmp("TMPDIR", QFile::encodeName(folders.filePath(QStringLiteral("tmp"))));
    const Environment cache("XDG_CACHE_HOME", QFile::encodeName(folders.filePath(QStringLiteral("cache"))));
    const QString own = folders.filePath(QStringLiteral("tmp/kvelta-%1").arg(::geteuid()));
    const QString socket = QStringLiteral("/kvelta.socket");
    {
        const Environment runtime("XDG_RUNTIME_DIR", QFile::encodeName(folders.filePath(QStringLiteral("runtime"))));
        EXPECT_EQ(SingleInstance::defaultServerName(), folders.filePath(QStringLiteral("runtime")) + socket);
    }
    const QByteArray unsetValue;
    const QByteArray empty("");
    const QByteArray open = QFile::encodeName(folders.filePath(QStringLiteral("open-runtime")));
    for (const QByteArray& runtime : {unsetValue, empty, open}) {
        SCOPED_TRACE(runtime.isNull() ? "unset" : runtime.constData());
        const Environment variable("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(SingleInstance::defaultServerName(), own + socket);
        EXPECT_EQ(modeOf(own), 0700u);
    }
    const Environment unset("XDG_RUNTIME_DIR", QByteArray());
    // A folder of the user's own that others may enter is narrowed.
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0755), 0);
    EXPECT_EQ(SingleInstance::defaultServerName(), own + socket);
    EXPECT_EQ(modeOf(own), 0700u);

    // A name taken by a link, or by another user, is passed over for the user's cache folder.
    const QString inCache = folders.filePath(QStringLiteral("cache/kvelta"));
    ASSERT_TRUE(QDir(own).removeRecursively());
    ASSERT_TRUE(QFile::link(folders.filePath(QStringLiteral("runtime")), own));
    EXPECT_EQ(SingleInstance::defaultServerName(), inCache + socket);
    EXPECT_EQ(modeOf(inCache), 0700u);
    if (::geteuid() == 0) {
        ASSERT_TRUE(QFile::remove(own));
        ASSERT_TRUE(QDir().mkdir(own));
        ASSERT_EQ(::chown(QFile::encodeName(own).constData(), 65534, 65534), 0);
        EXPECT_EQ(SingleInstance::defaultServerName(), inCache + socket);
    }
}

} // namespace

// A start that gives up on a program that was stopped reports the number as not handed over; when the program goes
// on, it takes none of that start's tries, and the next start's number arrives once.
TEST_F(SingleInstanceSocket, ANumberReportedAsNotHandedOverNeverArrives)
{
    QProcess& running = start(name(), QStringLiteral("0100"));
    running.start();
    ASSERT_TRUE(waitForListening(running));
    ASSERT_EQ(::kill(static_cast<pid_t>(running.processId()), SIGSTOP), 0);
    SingleInstance stopped(name());
    EXPECT_EQ(stopped.forward(QStringLiteral("0111 while stopped")), SingleInstance::Forwarding::Failed);
    ASSERT_EQ(::kill(static_cast<pid_t>(running.processId()), SIGCONT), 0);

    SingleInstance later(name());
    EXPECT_EQ(later.forward(QStringLiteral("0222")), SingleInstance::Forwarding::Delivered);
    // The connections of the start that gave up came first: by the time the later number is out, they are done with.
    EXPECT_EQ(SingleInstancePeer::outputUntil(running, "0222\n"), QByteArray("number 0222\n"));
}

// The size of a message binds only a program that runs already: a first start goes on with its number, and a later
// one is told that the number is too long, without handing anything over.
TEST_F(SingleInstanceSocket, AnOverLongNumberStartsTheFirstInstanceAndIsRefusedByARunningOne)
{
    const QString longNumber = QStringLiteral("+49") + QString(5000, QLatin1Char('1'));
    SingleInstance first(name());
    ASSERT_EQ(first.forward(longNumber), SingleInstance::Forwarding::NoInstance);
    ASSERT_TRUE(first.listen());
    QSignalSpy numbers(&first, &SingleInstance::numberReceived);

    SingleInstance later(name());
    EXPECT_EQ(later.forward(longNumber), SingleInstance::Forwarding::TooLong);
    SingleInstance next(name());
    EXPECT_EQ(next.forward(QStringLiteral("0222")), SingleInstance::Forwarding::Delivered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return numbers.count() == 1; }));
    EXPECT_EQ(numbers.at(0).at(0).toString(), QStringLiteral("0222"));
}

// A folder left where the lock file goes is no program that runs: a start says what is in the way.
TEST_F(SingleInstanceSocket, AFolderAtTheLockPathIsReportedAsInTheWay)
{
    SingleInstance blocked(name());
    ASSERT_TRUE(QDir().mkpath(blocked.lockPath()));
    EXPECT_EQ(blocked.forward(QStringLiteral("0111")), SingleInstance::Forwarding::LockBlocked);
    EXPECT_EQ(blocked.forward(std::nullopt), SingleInstance::Forwarding::LockBlocked);
    ASSERT_TRUE(QDir(blocked.lockPath()).removeRecursively());
    EXPECT_EQ(blocked.forward(QStringLiteral("0111")), SingleInstance::Forwarding::NoInstance);
}

// Where the running instance has no descriptor left for a new connection, the oldest silent one makes room, so that a
// hand-over gets through while silent connections would still be kept for a long time.
TEST_F(SingleInstanceSocket, AHandOverGetsThroughWhenTheRunningOneIsOutOfDescriptors)
{
    QProcess& running = start(name(), QStringLiteral("0100"));
    running.setArguments(running.arguments() << QString::fromLatin1(SingleInstancePeer::fewDescriptorsArgument));
    running.start();
    ASSERT_TRUE(waitForListening(running));
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < 2 * SingleInstancePeer::spareDescriptors; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(name());
        ASSERT_TRUE(silent.back()->waitForConnected(5000));
    }
    SingleInstance later(name());
    EXPECT_EQ(later.forward(QStringLiteral("0222")), SingleInstance::Forwarding::Delivered);
    EXPECT_EQ(SingleInstancePeer::outputUntil(running, "0222\n"), QByteArray("number 0\nnumber 0222\n"));
}
