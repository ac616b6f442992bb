/*
 * Checks what the app's start does about updates, against a fake server on loopback that records
 * the paths it is asked for. The fixture first runs one start to get the assistant out of the way;
 * a test then stores its settings and the server's answer, both before it calls Event_Open. A
 * timer finds the update window while Event_Open is still busy, writes its state into the
 * fixture's members and closes it. The assertions read those members once Event_Open, or the click
 * that confirms the password, has returned.
 */
#include "app/winMainPassword.h"
#include "core/App.h"
#include "core/Database.h"
#include "core/PasswordHash.h"
#include "core/VersionText.h"
#include "mainwindow/winMain.h"
#include "settings/winAssisistent.h"
#include "support/winUpdate.h"

#include "testkit/AppFixture.h"
#include "testkit/FakeUpdateServer.h"
#include "testkit/Windows.h"

#include "BuildSettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QByteArray infoPath = "/download/app/mac/updateinfo_mac.txt";

// Made before the application object, which takes the server's address as the service's.
struct UpdateServerHolder
{
    FakeUpdateServer m_server;
};

// A later start (no assistant) on a database whose settings the test prepares, with the service's
// download area on loopback.
class UpdateAtStart : public UpdateServerHolder, public AppFixture
{
protected:
    // UpdateServerHolder comes first in the base list, so m_server is already built when its
    // address is passed on; with the bases swapped, baseUrl() would be called on an object not yet
    // constructed.
    UpdateAtStart() : AppFixture(m_server.baseUrl()) {}

    void SetUp() override
    {
        // Shares the platform with the later starts but points away from m_server, so nothing it
        // requests enters the counts the tests make.
        App first(m_test.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
        WindowDirectory firstWindows(first);
        closeAssistantWhenShown();
        first.Event_Open();
        closeAllWindows();
        setStoredSetting("show_assistant", QString());
        // Whatever opens as the update window is noted and closed, so that no modal loop waits for ever.
        QObject::connect(&m_watch, &QTimer::timeout, &m_watch, [this] {
            winUpdate* window = winUpdate::existing();
            // Ticks without a visible window are ignored. Once close() has hidden the window,
            // later ticks do not count it again.
            if (window == nullptr || !window->isVisible())
                return;
            ++m_windowsSeen;
            m_modal = window->windowModality() == Qt::ApplicationModal;
            const winMain* main = winMain::existing();
            m_mainWindowBehind = main != nullptr && main->isVisible();
            m_shownVersion = window->findChild<QLabel*>(QStringLiteral("txtInternetVersionWert"))->text();
            // Copied before close(), so that requests made after the closing cannot slip in.
            m_requestsWhileShown = m_server.requests();
            window->close();
        });
        m_watch.start(10);
    }

    void TearDown() override
    {
        m_watch.stop();
        AppFixture::TearDown();
    }

    [[nodiscard]] int infoRequests() const { return static_cast<int>(m_server.requests().count(infoPath)); }

    QTimer m_watch;
    int m_windowsSeen = 0;
    bool m_modal = false;
    // The main window was open and shown while the update window was.
    bool m_mainWindowBehind = false;
    QString m_shownVersion;
    QByteArrayList m_requestsWhileShown;
};

TEST_F(UpdateAtStart, APublishedOtherVersionOpensTheWindowModallyOverTheMainWindowBeforePricesAndCredit)
{
    setStoredSetting("search_updates", QStringLiteral("True"));
    m_server.setAnswer(infoPath, FakeUpdateAnswer::text("9.99;https://www.kvelta.net/Kvelta.dmg;Kvelta.app"));
    m_app.Event_Open();

    EXPECT_EQ(m_windowsSeen, 1);
    EXPECT_TRUE(m_modal);
    EXPECT_TRUE(m_mainWindowBehind);
    EXPECT_EQ(m_shownVersion, QStringLiteral("9.99"));
    // The check's fetch and the window's own, and nothing else until the window closed.
    EXPECT_EQ(m_requestsWhileShown, (QByteArrayList{infoPath, infoPath}));
    EXPECT_EQ(winUpdate::existing(), nullptr);
    ASSERT_NE(winMain::existing(), nullptr);
    // Then the eight route prices and the credit.
    EXPECT_TRUE(m_server.waitForRequests(2 + 9));
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
}

// Only another version opens the window; no information is no reason to show anything.
TEST_F(UpdateAtStart, NoWindowWithoutAnotherVersion)
{
    struct Case
    {
        const char* name;
        const char* searchUpdates;
        FakeUpdateAnswer answer;
        int requests;
    };
    // The 500 answer carries a well-formed other version, so only its status can rule it out. One
    // request is the check alone; an opened window would add its own fetch and make it two. "true"
    // and "True" both switch the check on.
    const Case cases[] = {
        {"the same version", "true", FakeUpdateAnswer::text(VersionText().toUtf8() + ";https://h/x.dmg;y"), 1},
        {"an error page", "True", FakeUpdateAnswer::text("9.99;https://h/x.dmg;y", 500), 1},
        {"not found", "True", FakeUpdateAnswer::text("<html>Not Found</html>", 404), 1},
        {"an empty answer", "True", FakeUpdateAnswer::text(""), 1},
        {"checks switched off", "False", FakeUpdateAnswer::text("9.99;https://h/x.dmg;y"), 0},
        {"checks never set", "", FakeUpdateAnswer::text("9.99;https://h/x.dmg;y"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setStoredSetting("search_updates", QString::fromUtf8(c.searchUpdates));
        m_server.setAnswer(infoPath, c.answer);
        const int before = infoRequests();
        // Each case a start of its own.
        App app(m_test.platform, m_server.baseUrl());
        // Declared after app and therefore destroyed before it.
        WindowDirectory appWindows(app);
        app.Event_Open();
        // The counter is not reset between cases, so a window opened in one case fails the later
        // ones too.
        EXPECT_EQ(m_windowsSeen, 0);
        EXPECT_EQ(infoRequests() - before, c.requests);
        EXPECT_NE(winMain::existing(), nullptr);
        closeAllWindows();
    }
}

TEST_F(UpdateAtStart, AServerThatIsDownOpensNoWindow)
{
    setStoredSetting("search_updates", QStringLiteral("True"));
    quint16 port = 0;
    {
        // Lives only for this block: its port is kept, and after its destruction the start finds
        // no server there.
        FakeUpdateServer gone;
        port = gone.port();
    }
    App app(m_test.platform, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    WindowDirectory appWindows(app);
    app.Event_Open();
    EXPECT_EQ(m_windowsSeen, 0);
    EXPECT_NE(winMain::existing(), nullptr);
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
    closeAllWindows();
}

TEST_F(UpdateAtStart, WithAStartPasswordTheCheckRunsAfterTheRightPassword)
{
    setStoredSetting("search_updates", QStringLiteral("True"));
    setStoredSetting("user_password", PasswordHash::make(QStringLiteral("geheim")));
    m_server.setAnswer(infoPath, FakeUpdateAnswer::text("9.99;https://www.kvelta.net/Kvelta.dmg;Kvelta.app"));
    // Returns with the password window still open, which is why no information has been requested
    // yet.
    m_app.Event_Open();
    EXPECT_EQ(infoRequests(), 0);
    ASSERT_NE(winMainPassword::existing(), nullptr);

    auto* field = winMainPassword::existing()->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    QTest::keyClicks(field, QStringLiteral("geheim"));
    QTest::mouseClick(winMainPassword::existing()->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    // The click is handled synchronously, so the check, the update window and its closing are all
    // over here.
    EXPECT_EQ(m_windowsSeen, 1);
    EXPECT_TRUE(m_mainWindowBehind);
    EXPECT_EQ(infoRequests(), 2);
    // The password window goes away only once events are processed, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([] { return winMainPassword::existing() == nullptr; }));
}

} // namespace
