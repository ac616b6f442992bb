#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class Dialogs;
class Notifier;

// The application's link to the desktop's notification service: finds out whether the service can be
// reached, registers the application's name with its one kind of notification, and tells the user when
// the service starts while the program runs. The application keeps the current one (App::GrowlMac); the
// main window makes it when notifications are on, the preferences make a fresh one at each opening.
class MyGrowlMBS : public QObject
{
    Q_OBJECT

public:
    MyGrowlMBS(Notifier& notifier, Dialogs& dialogs, QObject* parent = nullptr);
    ~MyGrowlMBS() override;

    // The application's one kind of notification, registered and posted under this name.
    [[nodiscard]] static QString DefaultNotification();

    // Whether the notification service can be reached now.
    [[nodiscard]] bool LoadFramework();
    void SetDefaultNotificationArray(const QStringList& names);
    void SetAllNotificationArray(const QStringList& names);
    // Registers ApplicationName with the lists set before.
    void Register();

    QString ApplicationName;

private:
    void Launched();

    Notifier& m_notifier;
    Dialogs& m_dialogs;
    QStringList m_defaultNotifications;
    QStringList m_allNotifications;
};
