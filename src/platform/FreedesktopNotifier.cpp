/*
 * Sends desktop notifications over D-Bus without ever waiting for an answer. useBus() watches the
 * service's owner and asks the bus two questions, whose answers set m_running and m_activatable;
 * notify() sends only while one of them is true. Answers arrive later through the event loop, and
 * m_probesOpen and m_postsOpen count those still due.
 */
#include "platform/FreedesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QVariantMap>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString servicePath = QStringLiteral("/org/freedesktop/Notifications");
const QString serviceInterface = QStringLiteral("org.freedesktop.Notifications");

// Addresses the bus itself and not the notification service, so that asking does not start the
// service.
QDBusMessage busCall(const QString& method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                          QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), method);
}

} // namespace

FreedesktopNotifier::FreedesktopNotifier(const QDBusConnection& bus, const QString& applicationName, QObject* parent)
    : FreedesktopNotifier(applicationName, parent)
{
    useBus(bus);
}

FreedesktopNotifier::FreedesktopNotifier(const QString& applicationName, QObject* parent)
    : Notifier(parent), m_applicationName(applicationName)
{
}

void FreedesktopNotifier::useBus(const QDBusConnection& bus)
{
    if (m_bus)
        return;
    m_bus = bus;
    // The unconnected bus is kept, so isProbed() turns true and a later bus is ignored. A caller
    // of the constructor cannot have connected to probed() yet and has to ask isProbed().
    if (!m_bus->isConnected()) {
        emit probed();
        return;
    }
    // The watch is set up before the questions go out, so that an owner change in between is not
    // missed.
    auto* watcher = new QDBusServiceWatcher(service, *m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &FreedesktopNotifier::serviceOwnerChanged);
    probe();
}

FreedesktopNotifier::~FreedesktopNotifier() = default;

bool FreedesktopNotifier::isAvailable() const
{
    return m_running || m_activatable;
}

void FreedesktopNotifier::probe()
{
    QDBusMessage hasOwner = busCall(QStringLiteral("NameHasOwner"));
    hasOwner << service;
    ++m_probesOpen;
    auto* ownerAnswer = new QDBusPendingCallWatcher(m_bus->asyncCall(hasOwner), this);
    connect(ownerAnswer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answer) {
        const QDBusPendingReply<bool> reply = *answer;
        // An error leaves the flag as it was but still counts as an answer below.
        if (!reply.isError() && !m_ownerChangeSeen)
            m_running = reply.value();
        answer->deleteLater();
        probeAnswered();
    });

    ++m_probesOpen;
    auto* startable =
        new QDBusPendingCallWatcher(m_bus->asyncCall(busCall(QStringLiteral("ListActivatableNames"))), this);
    connect(startable, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answer) {
        const QDBusPendingReply<QStringList> reply = *answer;
        if (!reply.isError())
            m_activatable = reply.value().contains(service);
        answer->deleteLater();
        probeAnswered();
    });
}

// The two answers may come in either order: the count goes from 2 to 1 to 0, and only the last
// step emits the signal.
void FreedesktopNotifier::probeAnswered()
{
    if (--m_probesOpen == 0)
        emit probed();
}

void FreedesktopNotifier::serviceOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner)
{
    Q_UNUSED(name);
    m_ownerChangeSeen = true;
    m_running = !newOwner.isEmpty();
    // Only a step from no owner to an owner is a launch; one owner replacing another is not.
    if (m_running && oldOwner.isEmpty() && m_postsOpen == 0)
        emit launched();
}

void FreedesktopNotifier::registerApplication(const Registration& registration)
{
    // An empty name keeps the one given earlier.
    if (!registration.applicationName.isEmpty())
        m_applicationName = registration.applicationName;
}

void FreedesktopNotifier::notify(const Notification& notification)
{
    if (!isAvailable() || !m_bus)
        return;
    // The bus derives the call's signature from the argument types, so the explicit quint32,
    // qint32 and uchar must stay as they are.
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, servicePath, serviceInterface, QStringLiteral("Notify"));
    const QVariantMap hints = {
        {QStringLiteral("urgency"), QVariant::fromValue(urgency(notification.priority))},
        {QStringLiteral("desktop-entry"), QStringLiteral("kvelta")},
        {QStringLiteral("x-kvelta-notification"), notification.name},
    };
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the service's own).
    call << m_applicationName << quint32(0) << QString() << notification.title << notification.description
         << QStringList() << hints << qint32(-1);
    ++m_postsOpen;
    auto* answer = new QDBusPendingCallWatcher(m_bus->asyncCall(call), this);
    // The answer's content is not looked at; an error lowers the count too, or launched() would
    // stay silent from then on.
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        --m_postsOpen;
        finished->deleteLater();
    });
}

// -2 and -1 give 0, 0 and 1 give 1, and 2 or more gives 2.
uchar FreedesktopNotifier::urgency(int priority)
{
    if (priority < 0)
        return 0;
    return priority >= 2 ? 2 : 1;
}
