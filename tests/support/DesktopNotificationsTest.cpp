/*
 * Checks when the program registers for desktop notifications, announces a notification service
 * that starts late, and posts a notification after a send. The first group of tests runs the main
 * window and the preferences on a fake notifier, whose service is switched on and off by hand. The
 * second group runs the real FreedesktopNotifier over the session bus against a test service, with
 * a fake gateway answering the sends. There the program has to be started through startProgram(),
 * and whether the service is started before or after that call decides what the program finds.
 */
#include "app/WindowDirectory.h"
#include "controls/TextArea.h"
#include "core/App.h"
#include "core/MyGrowlMBS.h"
#include "gateway/GatewayType.h"
#include "mainwindow/winMain.h"
#include "platform/FreedesktopNotifier.h"
#include "platform/Platform.h"
#include "settings/winPreferences.h"

#include "testkit/AppFixture.h"
#include "testkit/FakeGateway.h"
#include "testkit/MainControls.h"
#include "testkit/SettingsTexts.h"
#include "testkit/TestNotificationService.h"
#include "testkit/TestPlatform.h"
#include "testkit/Windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Expected both in the status labels of the window and as the body of the notification.
const QString success = QStringLiteral("SMS erfolgreich ans Gateway übermittelt");
const QString launchedText = QStringLiteral("The desktop's notification service was launched as I got an event.");

// The notification object of the main window and the preferences, on the fake notifier.
using NotificationObject = AppFixture;

// The stored text is compared without regard to case, so "tRUE" turns notifications on, while an
// empty text and "False" leave GrowlMac null and register nothing.
TEST_F(NotificationObject, TheMainWindowLoadsAndRegistersWhenNotificationsAreOn)
{
    const struct
    {
        const char* use_growl;
        bool registered;
    } cases[] = {{"True", true}, {"tRUE", true}, {"", false}, {"False", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.use_growl);
        storeSettings({{QStringLiteral("use_growl"), QLatin1String(c.use_growl)}});
        // The notifier keeps its list through all passes, so each pass compares with the count it
        // started from: one more when notifications are on, none when they are off.
        const qsizetype before = m_test.notifier.registrations().size();
        static_cast<void>(m_windows.mainWindow());
        EXPECT_EQ(m_app.GrowlMac != nullptr, c.registered);
        ASSERT_EQ(m_test.notifier.registrations().size(), before + (c.registered ? 1 : 0));
        // back() needs a registration from this pass, which the ASSERT above has made certain.
        if (c.registered) {
            const Notifier::Registration& registration = m_test.notifier.registrations().back();
            EXPECT_EQ(registration.applicationName, QStringLiteral("Kvelta"));
            EXPECT_EQ(registration.allNotifications, QStringList{QStringLiteral("DefaultNotification")});
            EXPECT_EQ(registration.defaultNotifications, QStringList{QStringLiteral("DefaultNotification")});
        }
        // The app lives on through the loop. Closing the windows makes the next pass open the main
        // window anew, and dropping GrowlMac keeps an object of an earlier pass from being taken
        // for a new one by the null check.
        closeAllWindows();
        m_app.GrowlMac.reset();
    }
}

TEST_F(NotificationObject, WithoutTheServiceTheMainWindowStillOpensAndRegisters)
{
    storeSettings({{QStringLiteral("use_growl"), QStringLiteral("true")}});
    // Has to come before the main window opens, since that is when availability is looked up and
    // the registration made. A missing service must neither prevent the registration nor bring up
    // a dialog.
    m_test.notifier.setAvailable(false);
    QWidget& window = mainWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(m_app.GrowlAvailable);
    EXPECT_EQ(m_test.notifier.registrations().size(), 1);
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
}

TEST_F(NotificationObject, AServiceStartingWhileTheProgramRunsIsAnnouncedOnce)
{
    m_test.notifier.setAvailable(false);
    ASSERT_TRUE(m_app.CreateDBprefs());
    storeSettings({{QStringLiteral("use_growl"), QStringLiteral("True")}});
    static_cast<void>(mainWindow());
    // Plays the start of the service while the main window is already open; one launch must give
    // one message.
    m_test.notifier.launch();
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{launchedText});

    // The preferences put an object of their own in place of the main window's; it answers alone.
    winPreferences::instance(m_app).Show();
    // Two messages in all, one for each launch. If the main window's former object still listened,
    // this launch would add two and the list would hold three.
    m_test.notifier.launch();
    EXPECT_EQ(m_test.dialogs.messages(), (QStringList{launchedText, launchedText}));
}

TEST_F(NotificationObject, WithoutAnObjectAStartingServiceIsNotAnnounced)
{
    // No use_growl is stored, so the main window makes no notification object and nothing listens
    // for the launch.
    static_cast<void>(mainWindow());
    EXPECT_EQ(m_app.GrowlMac, nullptr);
    m_test.notifier.launch();
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
}

// The whole program on the private session bus with the tests' notification service, against the fake
// gateway.
class DesktopNotifications : public ::testing::Test
{
protected:
    // Without a session bus the test is skipped rather than failed. GoogleTest then leaves out the
    // test body but still calls TearDown().
    void SetUp() override
    {
        if (!TestNotificationService::busAvailable())
            GTEST_SKIP() << "no session bus: run the tests through scripts/test (dbus-run-session)";
        ASSERT_TRUE(m_gateway.isListening());
    }

    // Takes the program down from the outside in: windows, then their directory, then the app that
    // the directory was built on. After a skipped SetUp() both pointers are still empty, and
    // reset() on them does nothing.
    void TearDown() override
    {
        closeAllWindows();
        m_windows.reset();
        m_app.reset();
    }

    // Starts the program as main() does: the notifier first, then the application with its settings.
    void startProgram(const QString& use_growl)
    {
        // The parts are built in the order they depend on each other: the platform is given the
        // notifier, the app the platform, and the window directory the app. An ASSERT that fails
        // in here returns from this helper but not from the calling test.
        m_notifier = std::make_unique<FreedesktopNotifier>(QDBusConnection::sessionBus(), QStringLiteral("Kvelta"));
        // The probe for the service is answered over the bus, so the event loop has to run until
        // the answer is in. Otherwise the app could start before it is known whether there is a
        // service.
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_notifier->isProbed(); }, 5000));
        m_platform = std::make_unique<Platform>(Platform{m_test.dialogs, m_test.fileDialogs, m_test.urlOpener,
                                                         m_test.folders, m_test.clock, m_test.application, *m_notifier,
                                                         m_test.systemInformation});
        // The address of the fake gateway keeps all requests of the app on this machine.
        m_app = std::make_unique<App>(*m_platform, m_gateway.baseUrl());
        m_windows = std::make_unique<WindowDirectory>(*m_app);
        ASSERT_TRUE(m_app->CreateDBprefs());
        // Settings are stored before continueStartup(), so that the startup already finds the key,
        // the notification choice and each route switched on. The route settings are named
        // use_gateway followed by the route's code.
        SettingsRow::Values settings = {{QStringLiteral("appkey"), QStringLiteral("KEY")},
                                        {QStringLiteral("use_growl"), use_growl}};
        for (const GatewayType& route : GatewayType::inPriceOrder())
            settings.emplace_back(QStringLiteral("use_gateway") + route.code, QStringLiteral("True"));
        ASSERT_TRUE(SettingsTexts::store(m_app->DBprefs(), m_app->settings(), settings));
        m_app->continueStartup();
        // Both waits let the startup's own gateway traffic finish, first the nine requests and
        // then the eight entries of the route list. A test that sends earlier would mix its
        // request with those of the startup.
        ASSERT_TRUE(m_gateway.waitForRequests(9));
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return MainControls(window()).popupGatewayStandard->count() == 8; }, 5000));
    }

    // Fetches the window from the app at each call, so the tests need not hold a pointer to it in
    // the fixture.
    [[nodiscard]] winMain& window() { return winMain::instance(*m_app); }

    // Sends one message from the standard form and returns when the send button is enabled again,
    // which marks the end of the send whether it succeeded or failed. The caller checks the
    // result.
    void sendStandard()
    {
        winMain& w = window();
        MainControls(w).cmbReceiver->setEditText(QStringLiteral("0049111222333"));
        MainControls(w).txtAreaMessageStandard->setText(QStringLiteral("Hallo"));
        QTest::mouseClick(MainControls(w).btnSendStandard, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&w] { return MainControls(w).btnSendStandard->isEnabled(); }, 5000));
    }

    // Members are destroyed from the last to the first, so the platform goes before the notifier
    // it refers to, and the service, the gateway and the test platform outlast the program.
    TestNotificationService m_service;
    FakeGateway m_gateway;
    TestPlatform m_test;
    std::unique_ptr<FreedesktopNotifier> m_notifier;
    std::unique_ptr<Platform> m_platform;
    std::unique_ptr<App> m_app;
    std::unique_ptr<WindowDirectory> m_windows;
};

TEST_F(DesktopNotifications, EachSuccessfulSendPostsExactlyOneNotification)
{
    // The service must be up before the program starts, so that the notifier's probe finds it.
    ASSERT_TRUE(m_service.start());
    startProgram(QStringLiteral("True"));
    EXPECT_TRUE(m_app->GrowlAvailable);

    sendStandard();
    EXPECT_EQ(MainControls(window()).lblStatusStandard->text(), success);
    // The notification travels over the bus, so the service is synchronised before its list is
    // read.
    ASSERT_TRUE(m_service.sync());
    ASSERT_EQ(m_service.notifications().size(), 1);
    EXPECT_EQ(m_service.notifications().front().appName, QStringLiteral("Kvelta"));
    EXPECT_EQ(m_service.notifications().front().summary, QStringLiteral("SMS erfolgreich gesendet"));
    EXPECT_EQ(m_service.notifications().front().body, success);

    // A bulk send to three receivers is one send.
    winMain& w = window();
    MainControls(w).txtAreaReceiverMass->setText(QStringLiteral("0049111,0049222,0049333"));
    MainControls(w).txtAreaMessageMass->setText(QStringLiteral("An alle"));
    // The bulk send asks for confirmation, and the answer has to be ready before the click brings
    // up the question.
    m_test.dialogs.answer(true);
    QTest::mouseClick(MainControls(w).btnSendMass, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&w] { return MainControls(w).lblStatusMass->text() == success; }, 5000));
    ASSERT_TRUE(m_service.sync());
    // One from the standard send and one from the bulk send. A notification for each receiver
    // would bring the count to four.
    ASSERT_EQ(m_service.notifications().size(), 2);
    EXPECT_EQ(m_service.notifications().back().summary, QStringLiteral("SMS erfolgreich gesendet"));
    EXPECT_EQ(m_service.notifications().back().body, success);
}

TEST_F(DesktopNotifications, AnErrorAnswerOrNotificationsOffPostNothing)
{
    ASSERT_TRUE(m_service.start());
    startProgram(QStringLiteral("True"));
    // Applies to the next single send. The gateway answers with the bare text 140, which the
    // program treats as an error and reports in a dialog.
    m_gateway.queueAnswer(GatewayRequestKind::SendSingle, FakeGatewayAnswer::text("140"));
    sendStandard();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_test.dialogs.messages().size() == 1; }, 5000));

    // Switches notifications off while the program runs and its notification object already
    // exists, so the setting has to be honoured at the time of the send.
    ASSERT_TRUE(SettingsTexts::store(m_app->DBprefs(), m_app->settings(),
                                     {{QStringLiteral("use_growl"), QStringLiteral("False")}}));
    sendStandard();
    EXPECT_EQ(MainControls(window()).lblStatusStandard->text(), success);
    ASSERT_TRUE(m_service.sync());
    // Covers both sends: the failed one with notifications on and the successful one with
    // notifications off.
    EXPECT_TRUE(m_service.notifications().isEmpty());
}

TEST_F(DesktopNotifications, WithoutTheServiceThePreferencesOfferNoNotifications)
{
    // The service is deliberately not started yet, so the probe ends without finding one although
    // use_growl is on.
    startProgram(QStringLiteral("True"));
    EXPECT_FALSE(m_app->GrowlAvailable);
    sendStandard();
    EXPECT_EQ(MainControls(window()).lblStatusStandard->text(), success);

    winPreferences::instance(*m_app).Show();
    winPreferences* preferences = winPreferences::existing();
    ASSERT_NE(preferences, nullptr);
    // The box must be greyed out and unchecked even though the stored setting is "True", and the
    // notice beside it must show.
    auto* box = preferences->findChild<QCheckBox*>(QStringLiteral("chkGrowl"));
    auto* notice = preferences->findChild<QLabel*>(QStringLiteral("lblGrowlInfo"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(notice->isHidden());

    // Started now, the service is announced, and the next preferences offer the box.
    ASSERT_TRUE(m_service.start());
    // The start of the service is reported over the bus, so the announcement arrives only once the
    // event loop runs.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_test.dialogs.messages().size() == 1; }, 5000));
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{launchedText});
    preferences->close();
    // A closed window is deleted later, through the event loop. Running the deferred deletions
    // here lets instance() build new preferences, which look at the service again. The old
    // pointers must not be used from here on, which is why box is looked up anew.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    winPreferences::instance(*m_app).Show();
    box = winPreferences::existing()->findChild<QCheckBox*>(QStringLiteral("chkGrowl"));
    EXPECT_TRUE(box->isEnabled());
    // The box shows the stored "True" again, so opening and closing the preferences without the
    // service has not overwritten the setting.
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(m_app->GrowlAvailable);
    // The send made before the service started must not be posted afterwards.
    ASSERT_TRUE(m_service.sync());
    EXPECT_TRUE(m_service.notifications().isEmpty());
}

} // namespace
