/*
 * Passes requests on to the Notifier and holds just what a registration needs. The name and both
 * lists have to be set before Register, which hands over whatever they contain at that moment.
 */
#include "core/MyGrowlMBS.h"

#include "platform/Dialogs.h"
#include "platform/Notifier.h"

MyGrowlMBS::MyGrowlMBS(Notifier& notifier, Dialogs& dialogs, QObject* parent)
    : QObject(parent), m_notifier(notifier), m_dialogs(dialogs)
{
    // Qt ends this connection when either object is destroyed, so a Notifier that lives longer
    // never calls a deleted receiver.
    connect(&m_notifier, &Notifier::launched, this, &MyGrowlMBS::Launched);
}

MyGrowlMBS::~MyGrowlMBS() = default;

QString MyGrowlMBS::DefaultNotification()
{
    return QStringLiteral("DefaultNotification");
}

bool MyGrowlMBS::LoadFramework()
{
    return m_notifier.isAvailable();
}

void MyGrowlMBS::SetDefaultNotificationArray(const QStringList& names)
{
    m_defaultNotifications = names;
}

void MyGrowlMBS::SetAllNotificationArray(const QStringList& names)
{
    m_allNotifications = names;
}

void MyGrowlMBS::Register()
{
    m_notifier.registerApplication({ApplicationName, m_allNotifications, m_defaultNotifications});
}

void MyGrowlMBS::Launched()
{
    m_dialogs.message(QStringLiteral("The desktop's notification service was launched as I got an event."));
}
