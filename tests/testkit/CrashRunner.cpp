#include "testkit/CrashRunner.h"

#include "core/Database.h"
#include "testkit/CrashHelper.h"

#include <QElapsedTimer>
#include <QProcess>

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace CrashRunner {

namespace {

// Starting the sanitized test executable takes a while on a busy machine.
constexpr int startMs = 60000;
constexpr int roundMs = 60000;

bool waitForLine(QProcess& helper, const QByteArray& line, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!helper.canReadLine()) {
        if (helper.state() == QProcess::NotRunning || waited.elapsed() > timeoutMs)
            return false;
        helper.waitForReadyRead(100);
    }
    return helper.readLine() == line + '\n';
}

void killGroup(QProcess& helper)
{
    ::kill(-static_cast<pid_t>(helper.processId()), SIGKILL);
    helper.waitForFinished(startMs);
}

} // namespace

void run(const char* work, const QString& folder, int kills, const std::function<void(int)>& check)
{
    std::chrono::nanoseconds round{0};
    for (int i = 0; i <= kills; ++i) {
        SCOPED_TRACE(testing::Message() << "run " << i << " of the " << work << " helper");
        QProcess helper;
        helper.setProgram(CrashHelper::program());
        helper.setArguments({QString::fromLatin1(work), folder});
        helper.setProcessChannelMode(QProcess::SeparateChannels);
        // Its own process group, so that one kill takes the helper and whatever it started.
        helper.setChildProcessModifier([] { ::setpgid(0, 0); });
        helper.start();
        ASSERT_TRUE(waitForLine(helper, "ready", startMs)) << helper.readAllStandardError().toStdString();
        if (i == 0) {
            QElapsedTimer timer;
            timer.start();
            ASSERT_TRUE(waitForLine(helper, "done", roundMs)) << helper.readAllStandardError().toStdString();
            round = std::chrono::nanoseconds(timer.nsecsElapsed());
        } else {
            // The point of the kill: a fixed fraction of the way through the first round (the sleep is the
            // point, not a wait for something to happen).
            std::this_thread::sleep_for(round * i / (kills + 1));
        }
        ASSERT_EQ(helper.state(), QProcess::Running)
            << "the helper ended before it was killed: " << helper.readAllStandardError().toStdString();
        killGroup(helper);
        ASSERT_EQ(helper.exitStatus(), QProcess::CrashExit);
        check(i);
        if (testing::Test::HasFailure())
            return;
    }
}

void expectSoundDatabase(Database& db)
{
    ASSERT_TRUE(db.connect()) << db.lastErrorCode() << " " << db.lastErrorMessage().toStdString();
    const std::optional<RecordSet> intact = db.select(QStringLiteral("PRAGMA integrity_check"));
    ASSERT_TRUE(intact.has_value());
    ASSERT_EQ(intact->RecordCount(), 1);
    EXPECT_EQ(intact->Field(0, 0), QStringLiteral("ok"));
    const std::optional<RecordSet> settings = db.select(QStringLiteral("SELECT count(*) FROM settings"));
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->Field(0, 0), QStringLiteral("1"));
}

} // namespace CrashRunner
