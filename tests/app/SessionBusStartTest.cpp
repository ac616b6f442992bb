#include "testkit/FakeSessionBus.h"
#include "testkit/StandInBusLauncher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// The program itself on an X server of its own (Xvfb), where Qt's accessibility bridge and the window's global menu
// ask for the session bus on the window's thread, started with a stand-in session bus that misbehaves in one way or
// another, and a stand-in bus launcher first in its PATH.
class SessionBusStart : public ::testing::Test
{
protected:
    // A start under the sanitizers on a busy machine takes a few seconds; a start held by the bus takes 25 seconds per
    // call Qt waits for, or for ever.
    static constexpr qint64 windowMs = 15000;

    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is missing: scripts/setup installs it";
        }
        ASSERT_TRUE(m_launcher.isReady());
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.canReadLine(); }, 30000));
        m_display = QStringLiteral(":") + QString::fromLatin1(m_server.readLine().trimmed());
    }

    void TearDown() override
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(10000))
            m_server.kill();
        m_server.waitForFinished();
    }

    struct Start
    {
        // How long the first window took to show; none where it did not within twice the bound.
        std::optional<qint64> windowMs;
        // The bus processes that carry the start's environment, before it and once it has ended.
        QList<qint64> busesBefore;
        QList<qint64> busesAfter;
        // What the program wrote to standard error.
        QByteArray said;
    };

    // Starts the program with this session bus address (none: the variable unset), on a runtime folder of its own,
    // until its first window shows; then ends it. While it runs, during() may look at the bus.
    Start start(const std::optional<QByteArray>& busAddress, const QTemporaryDir& runtime,
                const std::function<void()>& during = {})
    {
        QTemporaryDir preferences;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), preferences.path());
        environment.insert(QStringLiteral("PATH"), m_launcher.pathBefore(environment.value(QStringLiteral("PATH"))));
        environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        if (busAddress)
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLocal8Bit(*busAddress));
        else
            environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        const QByteArray marker = "XDG_RUNTIME_DIR=" + QFile::encodeName(runtime.path());

        Start start;
        start.busesBefore = StandInBusLauncher::busProcesses(marker);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProgram(QStringLiteral(KVELTA_PROGRAM));
        QElapsedTimer clock;
        clock.start();
        program.start();
        if (!program.waitForStarted(30000))
            return start;
        const QString pid = QString::number(program.processId());
        const bool shown = QTest::qWaitFor(
            [&] {
                return program.state() == QProcess::NotRunning ||
                       !run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid})
                            .isEmpty();
            },
            static_cast<int>(2 * windowMs));
        if (shown && program.state() == QProcess::Running)
            start.windowMs = clock.elapsed();
        if (during)
            during();
        program.terminate();
        if (!program.waitForFinished(10000))
            program.kill();
        program.waitForFinished();
        start.said = program.readAllStandardError();
        start.busesAfter = StandInBusLauncher::busProcesses(marker);
        return start;
    }

    // xdotool's output, once it has ended.
    QByteArray run(const QStringList& arguments) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        QProcess command;
        command.setProcessEnvironment(environment);
        command.start(QStringLiteral("xdotool"), arguments);
        if (!command.waitForFinished(30000))
            command.kill();
        return command.readAllStandardOutput().trimmed();
    }

    StandInBusLauncher m_launcher;
    QProcess m_server;
    QString m_display;
};

// Whatever the session bus does, the window shows within a few seconds, and no bus is launched for the program.
TEST_F(SessionBusStart, TheWindowShowsPromptlyWhateverTheBusDoes)
{
    using Manner = FakeSessionBus::Manner;
    struct Case
    {
        const char* name;
        Manner manner;
        // The bus is the runtime folder's, with no address in the environment.
        bool inRuntimeFolder;
    };
    const Case cases[] = {
        {"a line of another protocol after the authentication", Manner::Greeting, false},
        {"stalls every connection after the first", Manner::AnsweringOnce, false},
        {"answers Hello and then no call", Manner::HelloOnly, false},
        {"the runtime folder's bus gone after the look", Manner::GoneAfterFirst, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir runtime;
        FakeSessionBus bus(QDir(runtime.path()).filePath(QStringLiteral("bus")), c.manner);
        ASSERT_TRUE(bus.isListening());
        const Start start = this->start(c.inRuntimeFolder ? std::nullopt : std::optional(bus.address()), runtime);
        EXPECT_LT(start.windowMs.value_or(2 * windowMs), windowMs) << start.said.toStdString();
        EXPECT_FALSE(m_launcher.ran());
        EXPECT_TRUE(start.busesBefore.isEmpty());
        EXPECT_TRUE(start.busesAfter.isEmpty());
    }
}

// On a bus that answers, Qt's own parts on the window's thread use it where a service of theirs is on it (the
// accessibility of the desktop stays), and never otherwise; the notifications connect to it either way.
TEST_F(SessionBusStart, QtsOwnPartsUseABusThatAnswersWhereTheirServiceIsOnIt)
{
    struct Case
    {
        const char* name;
        QByteArrayList owned;
        bool qtAsks;
    };
    const Case cases[] = {
        {"with the accessibility bus", {"org.a11y.Bus"}, true},
        {"with the global menu", {"com.canonical.AppMenu.Registrar"}, true},
        {"without a service of Qt's", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir runtime;
        FakeSessionBus bus(QDir(runtime.path()).filePath(QStringLiteral("bus")), FakeSessionBus::Manner::Answering,
                           c.owned);
        ASSERT_TRUE(bus.isListening());
        bool notifierAsked = false;
        const Start start = this->start(bus.address(), runtime, [&] {
            notifierAsked = QTest::qWaitFor(
                [&] { return bus.qtConnectionCalled("NameHasOwner org.freedesktop.Notifications"); }, 10000);
        });
        EXPECT_LT(start.windowMs.value_or(2 * windowMs), windowMs) << start.said.toStdString();
        EXPECT_TRUE(notifierAsked);
        EXPECT_EQ(bus.qtConnectionCalled("NameHasOwner org.a11y.Bus"), c.qtAsks);
        EXPECT_EQ(bus.qtConnectionCalled("NameHasOwner com.canonical.AppMenu.Registrar"), c.qtAsks);
        EXPECT_FALSE(m_launcher.ran());
        EXPECT_TRUE(start.busesAfter.isEmpty());
    }
}

} // namespace
