#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The program itself on an X server of its own (Xvfb) under a real window manager (Openbox), handed a number by a
// later start while its front window is minimized and the user works in another program, as a user meets it on a
// desktop. A first start shows the setup assistant in front.
class HandOverActivation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop", "xmessage"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is missing: scripts/setup installs it";
        }
        ASSERT_TRUE(m_runtime.isValid());
        ASSERT_TRUE(m_preferences.isValid());
        // The server says which display it took once it is ready.
        QProcess& server =
            process(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.canReadLine(); }, 30000));
        m_display = QStringLiteral(":") + QString::fromLatin1(server.readLine().trimmed());
        process(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return run(QStringLiteral("xprop"),
                           {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains("window id");
            },
            30000));
    }

    void TearDown() override
    {
        // The program last, then the window manager, then the server.
        for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
            (*it)->terminate();
            if (!(*it)->waitForFinished(10000))
                (*it)->kill();
            (*it)->waitForFinished();
        }
    }

    [[nodiscard]] QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_preferences.path());
        return environment;
    }

    // A process that runs for the rest of the test.
    QProcess& process(const QString& program, const QStringList& arguments)
    {
        auto started = std::make_unique<QProcess>();
        started->setProcessEnvironment(environment());
        started->setProgram(program);
        started->setArguments(arguments);
        started->start();
        m_processes.push_back(std::move(started));
        return *m_processes.back();
    }

    // A command's output, once it has ended.
    QByteArray run(const QString& program, const QStringList& arguments) const
    {
        QProcess command;
        command.setProcessEnvironment(environment());
        command.start(program, arguments);
        if (!command.waitForFinished(60000))
            command.kill();
        return command.readAllStandardOutput();
    }

    [[nodiscard]] QByteArray activeWindow() const
    {
        return run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).trimmed();
    }

    [[nodiscard]] bool isMinimized(const QByteArray& window) const
    {
        return run(QStringLiteral("xprop"),
                   {QStringLiteral("-id"), QString::fromLatin1(window), QStringLiteral("WM_STATE")})
            .contains("Iconic");
    }

    QTemporaryDir m_runtime;
    QTemporaryDir m_preferences;
    QString m_display;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

TEST_F(HandOverActivation, AHandOverOrASecondStartBringsTheMinimizedFrontWindowForward)
{
    process(QStringLiteral(KVELTA_PROGRAM), {});
    QByteArray front;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            front = activeWindow();
            return !front.isEmpty();
        },
        60000));
    struct Case
    {
        const char* name;
        QStringList arguments;
    };
    const Case cases[] = {
        {"a hand-over", {QStringLiteral("tel:+49 160 7654321")}},
        {"a second start", {}},
    };
    // Another program, whose window the user works in meanwhile: a window manager that prevents focus stealing
    // keeps the focus there unless the activation comes from the user.
    process(QStringLiteral("xmessage"),
            {QStringLiteral("-geometry"), QStringLiteral("+10+10"), QStringLiteral("Notiz")});
    QByteArray other;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            other = run(QStringLiteral("xdotool"),
                        {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^xmessage$")})
                        .trimmed();
            return !other.isEmpty() && !other.contains('\n');
        },
        30000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::fromLatin1(front)});
        ASSERT_TRUE(QTest::qWaitFor([&] { return isMinimized(front); }, 30000));
        run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::fromLatin1(other)});
        run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::fromLatin1(other), QStringLiteral("5"),
             QStringLiteral("5"), QStringLiteral("click"), QStringLiteral("1")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindow() == other; }, 30000));

        QProcess later;
        later.setProcessEnvironment(environment());
        later.start(QStringLiteral(KVELTA_PROGRAM), c.arguments);
        ASSERT_TRUE(later.waitForFinished(60000));
        EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !isMinimized(front) && activeWindow() == front; }, 30000))
            << "active window: " << activeWindow().toStdString() << ", front window: " << front.toStdString();
    }
}

} // namespace
