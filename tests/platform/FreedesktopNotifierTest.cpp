/*
 * Tests desktop notifications over D-Bus in three settings: without a connection, on the private
 * session bus with a test service, and on buses that accept a connection but stay silent. For the
 * silent buses the test program starts itself again as a child process with a different bus
 * address and compares what the child prints. The probe and the deliveries need a running event
 * loop, so the tests wait with QTest::qWaitFor rather than by sleeping.
 */
#include "platform/FreedesktopNotifier.h"

#include "platform/SessionBus.h"
#include "testkit/SessionBusPeer.h"
#include "testkit/TestNotificationService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The test service is expected to receive the first string as a hint, the second as the summary
// and the third as the body; the 0 comes out as urgency 1.
const Notifier::Notification sent{QStringLiteral("DefaultNotification"), QStringLiteral("SMS erfolgreich gesendet"),
                                  QStringLiteral("SMS erfolgreich ans Gateway übermittelt"), 0};

// The notifier on the private session bus that the tests run under, with the tests' own service.
class FreedesktopNotifierOnTheBus : public ::testing::Test
{
protected:
    // A skip in SetUp() also keeps the test body from running. The service is not started here,
    // because some tests need the time before it exists.
    void SetUp() override
    {
        if (!TestNotificationService::busAvailable())
            GTEST_SKIP() << "no session bus: run the tests through scripts/test (dbus-run-session)";
    }

    // Returns only after the probe has finished or 5 seconds have passed, so isAvailable() can be
    // asked right away. The check is an EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    [[nodiscard]] std::unique_ptr<FreedesktopNotifier> makeNotifier()
    {
        auto notifier = std::make_unique<FreedesktopNotifier>(QDBusConnection::sessionBus(), QStringLiteral("Kvelta"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return notifier->isProbed(); }, 5000));
        return notifier;
    }

    TestNotificationService m_service;
};

// A session bus address that takes connections and stays silent until told to answer; from then on it passes
// every new connection on to the bus the tests run under.
class LateBus : public QObject
{
public:
    LateBus(const QString& path, QString busPath) : m_busPath(std::move(busPath))
    {
        // A constructor cannot report the failure, so the result is kept for isListening().
        // Connecting the signal after listen() loses no client, since newConnection is emitted
        // from the event loop.
        m_listening = m_server.listen(path);
        connect(&m_server, &QLocalServer::newConnection, this, &LateBus::accept);
    }

    [[nodiscard]] bool isListening() const { return m_listening; }
    [[nodiscard]] QString address() const { return QStringLiteral("unix:path=") + m_server.fullServerName(); }
    // Affects only connections accepted from now on. A client that was taken in silence stays
    // unanswered and has to connect again to reach the bus.
    void answerFromNowOn() { m_answering = true; }

    // The path of the tests' own bus, where its address names one.
    [[nodiscard]] static QString testBusPath()
    {
        // An address is a list of entries separated by semicolons, each a transport with
        // comma-separated keys. From "unix:path=/tmp/bus,guid=12" the first mid(5) leaves
        // "path=/tmp/bus,guid=12" and the second gives "/tmp/bus". A bus named by another key,
        // such as abstract=, yields an empty string.
        for (const QString& entry : qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").split(QLatin1Char(';'))) {
            if (!entry.startsWith(QStringLiteral("unix:")))
                continue;
            for (const QString& key : entry.mid(5).split(QLatin1Char(','))) {
                if (key.startsWith(QStringLiteral("path=")))
                    return key.mid(5);
            }
        }
        return {};
    }

private:
    void accept()
    {
        // One signal may stand for several waiting clients, so the queue is emptied. The sockets
        // belong to m_server, which keeps the silent ones open without a pointer to them here.
        while (QLocalSocket* client = m_server.nextPendingConnection()) {
            // Held open without a word, as a stopped bus daemon's socket does.
            if (!m_answering)
                continue;
            // The client owns its bus socket, so both go together when the client is deleted.
            auto* bus = new QLocalSocket(client);
            bus->connectToServer(m_busPath);
            if (!bus->waitForConnected(5000)) {
                // Closing the client lets it see that the bus is out of reach instead of waiting
                // on a connection that leads nowhere.
                client->abort();
                continue;
            }
            // Each side copies what it receives to the other, and the end of one ends the other.
            // The second socket is the context object of each lambda, so no lambda runs after its
            // target is gone.
            connect(client, &QLocalSocket::readyRead, bus, [client, bus] { bus->write(client->readAll()); });
            connect(bus, &QLocalSocket::readyRead, client, [client, bus] { client->write(bus->readAll()); });
            connect(client, &QLocalSocket::disconnected, bus, &QLocalSocket::abort);
            connect(bus, &QLocalSocket::disconnected, client, &QLocalSocket::abort);
            // The client may have sent its first bytes before readyRead was connected. They are
            // passed on here, as no later signal is certain to come for them.
            bus->write(client->readAll());
        }
    }

    QLocalServer m_server;
    QString m_busPath;
    bool m_listening = false;
    bool m_answering = false;
};

TEST(FreedesktopNotifier, WithoutABusNothingIsAvailableAndNothingFails)
{
    // A connection name that was never opened gives a disconnected QDBusConnection. There is
    // nothing to ask, so the probe counts as done without an event loop having run.
    FreedesktopNotifier notifier(QDBusConnection(QStringLiteral("kvelta-no-such-connection")),
                                 QStringLiteral("Kvelta"));
    EXPECT_TRUE(notifier.isProbed());
    EXPECT_FALSE(notifier.isAvailable());
    notifier.registerApplication({QStringLiteral("Kvelta"), {}, {}});
    notifier.notify(sent);
}

// The program's first look at a session bus that takes the connection and never answers (a stopped bus daemon):
// the look is under way at once, notifications are simply unavailable, and the process still ends promptly.
TEST(FreedesktopNotifier, ABusThatNeverAnswersHoldsNothingUp)
{
    QTemporaryDir dir;
    QLocalServer mute;
    ASSERT_TRUE(mute.listen(QDir(dir.path()).filePath(QStringLiteral("bus"))));
    QProcess peer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the child's environment is changed; this process keeps its own bus address.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + mute.fullServerName());
    peer.setProcessEnvironment(environment);
    peer.setProgram(QCoreApplication::applicationFilePath());
    peer.setArguments({QString::fromLatin1(SessionBusPeer::modeArgument)});
    QElapsedTimer clock;
    clock.start();
    peer.start();
    // The wait allows 30 seconds but the limit checked below is 20, so a child that ends too late
    // is still reported with its measured time. Waiting this way also runs the event loop that
    // updates the process state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.state() == QProcess::NotRunning; }, 30000));
    // Starting a process under the sanitizers takes a few seconds on a busy machine; connecting takes minutes.
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(peer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(peer.exitCode(), 0);
    EXPECT_EQ(peer.readAllStandardOutput(), QByteArray("started\nunavailable\n"));
}

// Only a bus that takes the connection and stays silent counts as mute; a missing one fails at once anyway.
TEST(FreedesktopNotifier, ABusThatNeverAnswersIsFoundBeforeTheStart)
{
    QTemporaryDir dir;
    QLocalServer mute;
    ASSERT_TRUE(mute.listen(QDir(dir.path()).filePath(QStringLiteral("bus"))));
    const QByteArray muteAddress = "unix:path=" + QFile::encodeName(mute.fullServerName());
    // A mute bus can only be recognised by letting the time run out, which is why those checks get
    // just 300 ms, while the real bus has up to 5 seconds to answer.
    const auto state = [](const QByteArray& address, int timeoutMs) {
        return SessionBus::check(address, timeoutMs).state;
    };
    EXPECT_EQ(state(muteAddress, 300), SessionBus::State::Mute);
    // In a list of addresses, a mute first entry decides the result even though the second one
    // leads nowhere.
    EXPECT_EQ(state(muteAddress + ",guid=0123;unix:path=/nowhere", 300), SessionBus::State::Mute);
    EXPECT_EQ(state("unix:path=" + QFile::encodeName(dir.path()) + "/missing", 300), SessionBus::State::None);
    EXPECT_EQ(state("tcp:host=127.0.0.1,port=1", 300), SessionBus::State::None);
    EXPECT_EQ(state(QByteArray(), 300), SessionBus::State::None);
    if (TestNotificationService::busAvailable()) {
        EXPECT_EQ(state(qgetenv("DBUS_SESSION_BUS_ADDRESS"), 5000), SessionBus::State::Answering);
    }
}

// A bus that is mute at the start and answers later: the start does not wait for it, and the notifications come
// once it answers.
TEST_F(FreedesktopNotifierOnTheBus, ABusThatAnswersLaterBringsTheNotificationsThen)
{
    const QString busPath = LateBus::testBusPath();
    if (busPath.isEmpty())
        GTEST_SKIP() << "the tests' bus has no path to pass connections on to";
    // The service is on the real bus before the child starts, so it can be found as soon as
    // LateBus passes a connection on.
    ASSERT_TRUE(m_service.start());
    QTemporaryDir dir;
    LateBus late(QDir(dir.path()).filePath(QStringLiteral("bus")), busPath);
    ASSERT_TRUE(late.isListening());
    QProcess peer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), late.address());
    peer.setProcessEnvironment(environment);
    peer.setProgram(QCoreApplication::applicationFilePath());
    peer.setArguments({QString::fromLatin1(SessionBusPeer::waitingModeArgument)});
    peer.start();
    QByteArray said;
    // Reading removes the output from the process, so the pieces are collected in said and the
    // line count covers everything printed so far.
    const auto lines = [&] {
        said += peer.readAllStandardOutput();
        return said.count('\n');
    };
    // Also stops waiting when the child has ended, so a crash shows in the comparison below at
    // once instead of after 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines() >= 2 || peer.state() == QProcess::NotRunning; }, 30000));
    ASSERT_EQ(said, QByteArray("started\nunavailable\n"));

    // Switched only after the child has said "unavailable", which proves that its start did not
    // wait for the bus. The waits below also run the event loop in which LateBus forwards the
    // bytes.
    late.answerFromNowOn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.state() == QProcess::NotRunning; }, 40000));
    // Collects what the child printed between the last read and its end.
    lines();
    EXPECT_EQ(peer.exitCode(), 0);
    EXPECT_EQ(said, QByteArray("started\nunavailable\navailable\n"));
}

TEST(FreedesktopNotifier, PrioritiesBecomeTheServicesUrgency)
{
    // The service knows 0 as low, 1 as normal and 2 as critical. Negative priorities share the low
    // level, 0 and 1 the normal one, and only 2 becomes critical.
    const struct
    {
        int priority;
        uchar urgency;
    } cases[] = {{-2, 0}, {-1, 0}, {0, 1}, {1, 1}, {2, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(FreedesktopNotifier::urgency(c.priority), c.urgency) << c.priority;
}

TEST_F(FreedesktopNotifierOnTheBus, AServiceOnTheBusTakesEachNotificationWithTheApplicationsName)
{
    ASSERT_TRUE(m_service.start());
    std::unique_ptr<FreedesktopNotifier> notifier = makeNotifier();
    EXPECT_TRUE(notifier->isAvailable());
    notifier->registerApplication(
        {QStringLiteral("Kvelta"), {QStringLiteral("DefaultNotification")}, {QStringLiteral("DefaultNotification")}});
    notifier->notify(sent);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_service.notifications().size() == 1; }, 5000));
    // The count is taken again after sync(), so that a duplicate arriving shortly after the first
    // call is noticed.
    ASSERT_TRUE(m_service.sync());
    ASSERT_EQ(m_service.notifications().size(), 1);

    const TestNotificationService::Call& call = m_service.notifications().front();
    EXPECT_EQ(call.appName, QStringLiteral("Kvelta"));
    // In the notification protocol a replaced ID of 0 means a new notification, and a timeout of
    // -1 leaves the display time to the service.
    EXPECT_EQ(call.replacesId, 0u);
    EXPECT_EQ(call.appIcon, QString());
    EXPECT_EQ(call.summary, QStringLiteral("SMS erfolgreich gesendet"));
    EXPECT_EQ(call.body, QStringLiteral("SMS erfolgreich ans Gateway übermittelt"));
    EXPECT_TRUE(call.actions.isEmpty());
    EXPECT_EQ(call.expireTimeout, -1);
    EXPECT_EQ(call.hints.value(QStringLiteral("urgency")), QVariant::fromValue(uchar(1)));
    EXPECT_EQ(call.hints.value(QStringLiteral("x-kvelta-notification")),
              QVariant(QStringLiteral("DefaultNotification")));
    EXPECT_EQ(call.hints.value(QStringLiteral("desktop-entry")), QVariant(QStringLiteral("kvelta")));
}

TEST_F(FreedesktopNotifierOnTheBus, WithoutTheServiceNothingIsAvailableOrSent)
{
    std::unique_ptr<FreedesktopNotifier> notifier = makeNotifier();
    EXPECT_FALSE(notifier->isAvailable());
    // Sent while no service exists. The empty list after the service has started shows that the
    // notification was dropped and not kept for later delivery.
    notifier->notify(sent);
    ASSERT_TRUE(m_service.start());
    ASSERT_TRUE(m_service.sync());
    EXPECT_TRUE(m_service.notifications().isEmpty());
}

TEST_F(FreedesktopNotifierOnTheBus, AServiceThatStartsLaterIsAnnouncedAndOneThatStopsIsGone)
{
    std::unique_ptr<FreedesktopNotifier> notifier = makeNotifier();
    // Created after the probe, so it counts only the start that follows.
    QSignalSpy launched(notifier.get(), &Notifier::launched);
    ASSERT_TRUE(m_service.start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return launched.count() == 1; }, 5000));
    EXPECT_TRUE(notifier->isAvailable());

    m_service.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notifier->isAvailable(); }, 5000));
    // The service's end changes isAvailable() but does not emit launched() again.
    EXPECT_EQ(launched.count(), 1);
}

TEST_F(FreedesktopNotifierOnTheBus, AServiceThatDoesNotAnswerHoldsNothingUp)
{
    ASSERT_TRUE(m_service.start());
    std::unique_ptr<FreedesktopNotifier> notifier = makeNotifier();
    // Held back only after the probe, so that the notifier already counts as available when it
    // sends.
    m_service.holdAnswers();
    notifier->notify(sent);
    notifier->notify(sent);
    // Both went out while the first still waits for its answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_service.heldAnswers() == 2; }, 5000));
    EXPECT_EQ(m_service.notifications().size(), 2);
    m_service.releaseAnswers();
}

} // namespace
