#include "app/SingleInstance.h"

#include "testkit/SingleInstancePeer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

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

// A running instance that takes the connection and the line but never says it took them: the start does not
// count the number as handed over, and gives up within a bound.
TEST_F(SingleInstanceFlood, ANumberThatIsNeverConfirmedFailsTheStart)
{
    QLockFile held(name() + QStringLiteral(".lock"));
    ASSERT_TRUE(held.tryLock(0));
    QLocalServer mute;
    ASSERT_TRUE(mute.listen(name()));
    SingleInstance later(name());
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(later.forward(QStringLiteral("0111")), SingleInstance::Forwarding::Failed);
    EXPECT_LT(waited.elapsed(), 20000);
}

} // namespace
