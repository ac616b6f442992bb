#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Desktop notifications. Where no notification service is reachable, isAvailable() is false and notify()
// does nothing. No call waits for the desktop, and none reports back whether the desktop showed anything.
class Notifier : public QObject
{
    Q_OBJECT

public:
    // What the application tells the service about itself: its name and its kinds of notification.
    struct Registration
    {
        QString applicationName;
        QStringList allNotifications;
        QStringList defaultNotifications;
    };

    // One notification: its kind (one of the registered names), what it shows, and its priority from -2
    // (very low) over 0 (normal) to 2 (emergency).
    struct Notification
    {
        QString name;
        QString title;
        QString description;
        int priority = 0;

        friend bool operator==(const Notification&, const Notification&) = default;
    };

    ~Notifier() override;

    [[nodiscard]] virtual bool isAvailable() const = 0;
    virtual void registerApplication(const Registration& registration) = 0;
    virtual void notify(const Notification& notification) = 0;

signals:
    // The notification service has started while the program runs.
    void launched();

protected:
    explicit Notifier(QObject* parent = nullptr);
};
