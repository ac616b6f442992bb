/*
 * Exports the object's slots on a bus connection of its own and takes the notification service's
 * name there. Calls then reach Notify() through the event loop, which records them and either
 * answers at once or keeps the message for releaseAnswers(). A test calls start() first, and
 * sync() when it needs to know that earlier calls have arrived.
 */
#include "testkit/TestNotificationService.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QTest>

namespace {

const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
const QString servicePath = QStringLiteral("/org/freedesktop/Notifications");

QString nextConnectionName()
{
    // connectToBus() hands back the existing connection for a name already in use, so every
    // instance needs a new one.
    static int counter = 0;
    return QStringLiteral("kvelta-test-notifications-%1").arg(++counter);
}

} // namespace

TestNotificationService::TestNotificationService()
    : m_connectionName(nextConnectionName()),
      m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName))
{
}

TestNotificationService::~TestNotificationService()
{
    // Held calls are answered while the connection still exists, so that no caller is left waiting
    // for its timeout.
    releaseAnswers();
    stop();
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool TestNotificationService::busAvailable()
{
    return QDBusConnection::sessionBus().isConnected();
}

bool TestNotificationService::start()
{
    if (!m_connection.isConnected())
        return false;
    // The object stays registered if only taking the name failed; a second start() must not
    // register the path again, as Qt refuses an occupied path.
    if (!m_registered && !m_connection.registerObject(servicePath, this, QDBusConnection::ExportAllSlots))
        return false;
    m_registered = true;
    return m_connection.registerService(serviceName);
}

void TestNotificationService::stop()
{
    if (!m_connection.isConnected())
        return;
    m_connection.unregisterService(serviceName);
    if (m_registered)
        m_connection.unregisterObject(servicePath);
    m_registered = false;
}

void TestNotificationService::releaseAnswers()
{
    m_hold = false;
    for (const QDBusMessage& call : m_held)
        m_connection.send(call.createReply(QVariant::fromValue(uint(0))));
    m_held.clear();
}

bool TestNotificationService::sync()
{
    const QDBusMessage call =
        QDBusMessage::createMethodCall(serviceName, servicePath, serviceName, QStringLiteral("GetCapabilities"));
    QDBusPendingCallWatcher answer(QDBusConnection::sessionBus().asyncCall(call));
    // The service answers from this same process, so the wait has to run the event loop; a
    // blocking call would keep the answer from being made.
    return QTest::qWaitFor([&answer] { return answer.isFinished(); }, 5000) && !answer.isError();
}

uint TestNotificationService::Notify(const QString& app_name, uint replaces_id, const QString& app_icon,
                                     const QString& summary, const QString& body, const QStringList& actions,
                                     const QVariantMap& hints, int expire_timeout)
{
    m_calls.append({app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout});
    emit notified();
    if (m_hold) {
        // Without this Qt would send the returned 0 as the answer right away.
        setDelayedReply(true);
        m_held.append(message());
        return 0;
    }
    // The id is the number of calls so far, held ones included: if the second call is held, the
    // third still gets 3.
    return static_cast<uint>(m_calls.size());
}

QStringList TestNotificationService::GetCapabilities()
{
    return {QStringLiteral("body")};
}

QString TestNotificationService::GetServerInformation(QString& vendor, QString& version, QString& spec_version)
{
    vendor = QStringLiteral("Kvelta tests");
    version = QStringLiteral("1");
    spec_version = QStringLiteral("1.2");
    return QStringLiteral("kvelta-test-notifications");
}

void TestNotificationService::CloseNotification(uint id)
{
    Q_UNUSED(id);
}
