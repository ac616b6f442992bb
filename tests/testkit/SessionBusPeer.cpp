#include "testkit/SessionBusPeer.h"

#include "platform/FreedesktopNotifier.h"
#include "platform/SessionBus.h"

#include <QCoreApplication>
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
    if (!waiting && std::strcmp(argv[1], modeArgument) != 0)
        return std::nullopt;
    // As the program starts.
    const QByteArray muteBus = SessionBus::dropIfMute(500);
    QCoreApplication application(argc, argv);
    FreedesktopNotifier notifier(QStringLiteral("Kvelta"));
    SessionBus bus;
    QObject::connect(&bus, &SessionBus::answered, &notifier, &FreedesktopNotifier::useBus);
    bus.start(muteBus);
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
