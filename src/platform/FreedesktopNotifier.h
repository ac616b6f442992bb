#pragma once

#include "platform/Notifier.h"

#include <QDBusConnection>

#include <optional>

// Desktop notifications through the freedesktop notification service (org.freedesktop.Notifications) on a
// D-Bus connection, the session bus in the program. Every call goes out asynchronously: a blocking call
// waits up to 25 seconds where the service is missing or stuck. The service counts as available while it
// has an owner on the bus or the bus can start it; without a bus nothing is available, and nothing fails.
class FreedesktopNotifier : public Notifier
{
    Q_OBJECT

public:
    // Starts looking at the bus at once; probed() tells when the first answers are in.
    FreedesktopNotifier(const QDBusConnection& bus, const QString& applicationName, QObject* parent = nullptr);
    // Without a bus yet: nothing is available until useBus() gives one.
    explicit FreedesktopNotifier(const QString& applicationName, QObject* parent = nullptr);
    ~FreedesktopNotifier() override;

    [[nodiscard]] bool isAvailable() const override;
    // The service has no registration of its own: the application's name goes with every later notification.
    void registerApplication(const Registration& registration) override;
    void notify(const Notification& notification) override;

    // The bus to look at from now on, once it is there; the first one given counts.
    void useBus(const QDBusConnection& bus);

    // Whether the first look at the bus has been answered; at once where there is no bus.
    [[nodiscard]] bool isProbed() const { return m_bus.has_value() && m_probesOpen == 0; }

    // The service's urgency (0 low, 1 normal, 2 critical) for a priority from -2 (very low) to 2 (emergency).
    [[nodiscard]] static uchar urgency(int priority);

signals:
    void probed();

private:
    void probe();
    void probeAnswered();
    void serviceOwnerChanged(const QString& service, const QString& oldOwner, const QString& newOwner);

    // None until a bus is given.
    std::optional<QDBusConnection> m_bus;
    QString m_applicationName;
    bool m_running = false;
    bool m_activatable = false;
    // An owner change seen on the bus is newer than any answer to the first look.
    bool m_ownerChangeSeen = false;
    int m_probesOpen = 0;
    // Notifications sent and not yet answered: a service that the bus starts for one of them was not
    // started by the user.
    int m_postsOpen = 0;
};
