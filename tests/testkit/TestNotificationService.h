#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// A freedesktop notification service for tests, on a connection of its own to the session bus (the private
// bus that the tests run under, see scripts/test): it records every notification and answers as a
// desktop's service does, or holds its answers back like a stuck one.
class TestNotificationService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // One Notify call as it arrived.
    struct Call
    {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
    };

    TestNotificationService();
    ~TestNotificationService() override;

    // Whether the process has a session bus to test against.
    [[nodiscard]] static bool busAvailable();

    // Takes the service's name on the bus; false where that failed.
    [[nodiscard]] bool start();
    // Gives the name up again.
    void stop();

    // From now on Notify calls are taken but not answered, until releaseAnswers().
    void holdAnswers() { m_hold = true; }
    void releaseAnswers();
    [[nodiscard]] int heldAnswers() const { return static_cast<int>(m_held.size()); }

    [[nodiscard]] const QList<Call>& notifications() const { return m_calls; }
    // Waits until every call that the session bus connection of this process sent to the service before
    // has arrived: the bus keeps the order of one connection's messages.
    [[nodiscard]] bool sync();

signals:
    // A notification has arrived; it is the last of notifications().
    void notified();

public slots:
    uint Notify(const QString& app_name, uint replaces_id, const QString& app_icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expire_timeout);
    QStringList GetCapabilities();
    QString GetServerInformation(QString& vendor, QString& version, QString& spec_version);
    void CloseNotification(uint id);

private:
    QString m_connectionName;
    QDBusConnection m_connection;
    bool m_registered = false;
    bool m_hold = false;
    QList<Call> m_calls;
    QList<QDBusMessage> m_held;
};
