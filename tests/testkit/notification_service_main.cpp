// A stand-in for the desktop's notification service, to try the program's notifications without a desktop:
//   dbus-run-session -- sh -c 'notification-service & kvelta'
// It takes the name org.freedesktop.Notifications on the session bus and prints every notification.
#include "testkit/TestNotificationService.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("notification-service"));

    TestNotificationService service;
    if (!TestNotificationService::busAvailable() || !service.start()) {
        std::fprintf(stderr, "notification-service: cannot take org.freedesktop.Notifications on the session bus\n");
        return 1;
    }
    QObject::connect(&service, &TestNotificationService::notified, &service, [&service] {
        const TestNotificationService::Call& call = service.notifications().back();
        QStringList hints;
        for (auto it = call.hints.cbegin(); it != call.hints.cend(); ++it)
            hints.append(it.key() + QLatin1Char('=') +
                         (it.value().typeId() == QMetaType::UChar ? QString::number(it.value().toUInt())
                                                                  : it.value().toString()));
        std::printf("Notify app=%s summary=\"%s\" body=\"%s\" hints=%s timeout=%d\n", qPrintable(call.appName),
                    qPrintable(call.summary), qPrintable(call.body), qPrintable(hints.join(QLatin1Char(','))),
                    call.expireTimeout);
        std::fflush(stdout);
    });
    std::printf("notification-service: running\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
