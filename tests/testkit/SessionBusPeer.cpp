#include "testkit/SessionBusPeer.h"

#include "platform/FreedesktopNotifier.h"
#include "platform/SessionBus.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace SessionBusPeer {

namespace {

void say(bool available)
{
    std::printf(available ? "available\n" : "unavailable\n");
    std::fflush(stdout);
}

} // namespace

std::optional<int> runIfRequested(int argc, char** argv)
{
    if (argc < 2)
        return std::nullopt;
    const bool waiting = std::strcmp(argv[1], waitingModeArgument) == 0;
    const bool children = std::strcmp(argv[1], childrenModeArgument) == 0;
    if (!waiting && !children && std::strcmp(argv[1], modeArgument) != 0)
        return std::nullopt;
    // As the program starts.
    const SessionBus::Choice choice = SessionBus::choose(500);
    QCoreApplication application(argc, argv);
    SessionBus::settle(choice);
    if (children) {
        QProcess child;
        child.start(QStringLiteral("sh"),
                    {QStringLiteral("-c"), QStringLiteral("printf '%s\\n' \"${DBUS_SESSION_BUS_ADDRESS-unset}\"")});
        child.waitForFinished(30000);
        std::printf("%s", child.readAllStandardOutput().constData());
        return 0;
    }
    FreedesktopNotifier notifier(QStringLiteral("Kvelta"));
    SessionBus bus;
    QObject::connect(&bus, &SessionBus::answered, &notifier, &FreedesktopNotifier::useBus);
    bus.start(choice);
    std::printf("started\n");
    std::fflush(stdout);
    QObject::connect(&notifier, &FreedesktopNotifier::probed, &application, &QCoreApplication::quit);
    QTimer::singleShot(1000, &application, &QCoreApplication::quit);
    QCoreApplication::exec();
    say(notifier.isAvailable());
    if (!waiting || notifier.isAvailable())
        return 0;
    QTimer::singleShot(30000, &application, &QCoreApplication::quit);
    QObject::connect(&notifier, &FreedesktopNotifier::probed, &application, &QCoreApplication::quit);
    QCoreApplication::exec();
    if (notifier.isAvailable())
        say(true);
    return 0;
}

} // namespace SessionBusPeer
