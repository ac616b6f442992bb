#include "testkit/DesktopSession.h"

#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The program itself on a desktop of its own, handed a number by a later start while its front window is minimized and
// the user works in another program, as a user meets it. A first start shows the setup assistant in front.
class HandOverActivation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const QString missing = DesktopSession::missingTool(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " is missing: scripts/setup installs it";
        ASSERT_TRUE(m_desktop.start());
    }

    DesktopSession m_desktop;
};

TEST_F(HandOverActivation, EverySecondStartBringsTheMinimizedFrontWindowForward)
{
    m_desktop.process(QStringLiteral(KVELTA_PROGRAM), {});
    QByteArray front;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            front = m_desktop.activeWindow();
            return !front.isEmpty();
        },
        60000));
    struct Case
    {
        const char* name;
        QStringList arguments;
        int exitCode;
    };
    const Case cases[] = {
        {"a hand-over", {QStringLiteral("tel:+49 160 7654321")}, 0},
        {"a second start", {}, 0},
        // The start says that the number was not handed over, and the program comes forward all the same.
        {"a number too long to hand over", {QStringLiteral("tel:") + QString(5000, QLatin1Char('1'))}, 1},
    };
    // Another program, whose window the user works in meanwhile: a window manager that prevents focus stealing
    // keeps the focus there unless the activation comes from the user.
    m_desktop.process(QStringLiteral("xmessage"),
                      {QStringLiteral("-geometry"), QStringLiteral("+10+10"), QStringLiteral("Notiz")});
    QByteArray other;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            other = m_desktop
                        .run(QStringLiteral("xdotool"),
                             {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^xmessage$")})
                        .trimmed();
            return !other.isEmpty() && !other.contains('\n');
        },
        30000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_desktop.run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::fromLatin1(front)});
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_desktop.isMinimized(front); }, 30000));
        m_desktop.run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::fromLatin1(other)});
        m_desktop.run(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::fromLatin1(other),
                       QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("click"), QStringLiteral("1")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_desktop.activeWindow() == other; }, 30000));

        QProcess later;
        later.setProcessEnvironment(m_desktop.environment());
        later.start(QStringLiteral(KVELTA_PROGRAM), c.arguments);
        ASSERT_TRUE(later.waitForFinished(60000));
        EXPECT_EQ(later.exitCode(), c.exitCode) << later.readAllStandardError().toStdString();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !m_desktop.isMinimized(front) && m_desktop.activeWindow() == front; }, 30000))
            << "active window: " << m_desktop.activeWindow().toStdString() << ", front window: " << front.toStdString();
    }
}

} // namespace
