#include "testkit/SessionBusPeer.h"

#include "platform/FreedesktopNotifier.h"
#include "platform/SessionBus.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace SessionBusPeer {

std::optional<int> runIfRequested(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], modeArgument) != 0)
        return std::nullopt;
    // As the program starts.
    static_cast<void>(SessionBus::dropIfMute(1000));
    QCoreApplication application(argc, argv);
    FreedesktopNotifier notifier(QStringLiteral("Kvelta"));
    SessionBus bus;
    QObject::connect(&bus, &SessionBus::answered, &notifier, &FreedesktopNotifier::useBus);
    bus.start();
    std::printf("started\n");
    std::fflush(stdout);
    QObject::connect(&notifier, &FreedesktopNotifier::probed, &application, &QCoreApplication::quit);
    QTimer::singleShot(1000, &application, &QCoreApplication::quit);
    QCoreApplication::exec();
    std::printf(notifier.isAvailable() ? "available\n" : "unavailable\n");
    std::fflush(stdout);
    return 0;
}

} // namespace SessionBusPeer
