#include "testkit/SingleInstancePeer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <functional>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The program itself, started as the desktop starts it, beside a running instance that the test runs in a process of
// its own: the user's runtime folder (where the socket and its lock are) and preferences folder are the test's.
class ProgramHandOver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_runtime.isValid());
        ASSERT_TRUE(m_preferences.isValid());
    }

    void TearDown() override
    {
        if (m_running.state() != QProcess::NotRunning) {
            m_running.closeWriteChannel();
            if (!m_running.waitForFinished(10000))
                m_running.kill();
            m_running.waitForFinished();
        }
    }

    [[nodiscard]] QString socketPath() const
    {
        return QDir(m_runtime.path()).filePath(QStringLiteral("kvelta.socket"));
    }
    [[nodiscard]] QString databasePath() const
    {
        return QDir(m_preferences.path()).filePath(QStringLiteral("net.kvelta.pref"));
    }

    // The running instance; what it receives is read from its output.
    void startRunning()
    {
        m_running.setProgram(QCoreApplication::applicationFilePath());
        m_running.setArguments({QString::fromLatin1(SingleInstancePeer::modeArgument), socketPath(), QString()});
        m_running.start();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return m_running.canReadLine() || m_running.state() == QProcess::NotRunning; }, 30000));
        ASSERT_EQ(m_running.readLine(), QByteArray("listening\n"));
    }

    // A start of the program with these arguments, to its end, which must come within limitMs.
    void runProgram(const QStringList& arguments, QProcess& program, int limitMs = 60000)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_preferences.path());
        program.setProcessEnvironment(environment);
        program.setProgram(QStringLiteral(KVELTA_PROGRAM));
        program.setArguments(arguments);
        program.start();
        if (!program.waitForFinished(limitMs)) {
            program.kill();
            program.waitForFinished();
            FAIL() << "the start did not end within " << limitMs << " ms";
        }
    }

    QTemporaryDir m_runtime;
    QTemporaryDir m_preferences;
    QProcess m_running;
};

// The opening of the database (with the derivation of its key) belongs to the start that becomes the running program:
// a start that only hands a number over never opens the database file.
TEST_F(ProgramHandOver, AStartThatHandsANumberOverOpensNoDatabase)
{
    QFile database(databasePath());
    ASSERT_TRUE(database.open(QIODevice::WriteOnly));
    ASSERT_EQ(database.write("a database"), 10);
    database.close();
    startRunning();
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(databasePath()).constData(), IN_OPEN | IN_ACCESS), 0);
    const auto watched = [watch] {
        std::array<char, 4096> events{};
        const ssize_t read = ::read(watch, events.data(), events.size());
        return read > 0;
    };

    QProcess program;
    runProgram({QStringLiteral("tel:+49 160 7654321")}, program);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(SingleInstancePeer::outputUntil(m_running, "\n"), QByteArray("number +49 160 7654321\n"));
    EXPECT_FALSE(watched());

    // The watch itself sees an opening.
    ASSERT_TRUE(database.open(QIODevice::ReadOnly));
    EXPECT_TRUE(watched());
    ::close(watch);
}

// With a program running, a number too long to hand over is refused, and the start says why.
TEST_F(ProgramHandOver, AnOverLongNumberIsRefusedWithAMessageThatSaysSo)
{
    startRunning();
    QProcess program;
    runProgram({QStringLiteral("tel:") + QString(5000, QLatin1Char('1'))}, program);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.readAllStandardError().contains("the number is too long to hand over"));
    EXPECT_EQ(m_running.readAllStandardOutput(), QByteArray());
}

// Whatever is left at the lock file's place that is no lock file keeps the program from starting: the start says at
// once what is in the way and how to remove it, instead of waiting on it or saying that the program runs already, and
// it writes nothing through a link there.
TEST_F(ProgramHandOver, WhatIsInTheWayOfTheLockFileIsNamedWithHowToRemoveIt)
{
    const QString lock = socketPath() + QStringLiteral(".lock");
    const QString target = QDir(m_runtime.path()).filePath(QStringLiteral("target"));
    const auto link = [&](const QString& to) { ASSERT_TRUE(QFile::link(to, lock)); };
    struct Case
    {
        const char* name;
        std::function<void()> make;
        const char* kind;
        QByteArray removal;
    };
    const QByteArray quoted = "'" + QFile::encodeName(lock) + "'";
    const Case cases[] = {
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(lock)); }, "a folder", "rm -r " + quoted},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0); }, "a FIFO",
         "rm " + quoted},
        {"a symbolic link to a file",
         [&] {
             QFile file(target);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             ASSERT_EQ(file.write("someone's file"), 14);
             file.close();
             link(target);
         },
         "a symbolic link", "rm " + quoted},
        {"a symbolic link to nothing", [&] { link(target); }, "a symbolic link", "rm " + quoted},
        {"a symbolic link to a FIFO",
         [&] {
             ASSERT_EQ(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
             link(target);
         },
         "a symbolic link", "rm " + quoted},
    };
    // What the file at target holds; nothing where there is no file.
    const auto contents = [&] {
        QFile file(target);
        return QFileInfo(target).isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const bool wasLink = QFileInfo(lock).isSymLink();
        const bool wasFolder = QFileInfo(lock).isDir();
        const bool targetWasThere = QFileInfo::exists(target);
        const QByteArray before = contents();
        QProcess program;
        runProgram({QStringLiteral("tel:0160 7654321")}, program, 5000);
        EXPECT_EQ(program.exitCode(), 1);
        const QByteArray said = program.readAllStandardError();
        EXPECT_TRUE(said.contains(QFile::encodeName(lock) + " is in the way")) << said.toStdString();
        EXPECT_TRUE(said.contains(QByteArray("It is ") + c.kind + ",")) << said.toStdString();
        EXPECT_TRUE(said.contains("(" + c.removal + ")")) << said.toStdString();
        EXPECT_FALSE(said.contains("running already")) << said.toStdString();
        // What was in the way is there as it was, and nothing was written where a link points.
        EXPECT_EQ(QFileInfo(lock).isSymLink(), wasLink);
        EXPECT_EQ(QFileInfo(lock).isDir(), wasFolder);
        EXPECT_EQ(QFileInfo::exists(target), targetWasThere);
        EXPECT_EQ(contents(), before);
        ASSERT_TRUE(wasFolder && !wasLink ? QDir(lock).removeRecursively() : QFile::remove(lock));
        QFile::remove(target);
    }
}

} // namespace
