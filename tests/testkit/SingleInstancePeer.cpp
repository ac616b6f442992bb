#include "testkit/SingleInstancePeer.h"

#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace SingleInstancePeer {

std::optional<int> runIfRequested(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], modeArgument) != 0)
        return std::nullopt;
    const bool fewDescriptors = argc == 5 && std::strcmp(argv[4], fewDescriptorsArgument) == 0;
    if (argc != 4 && !fewDescriptors)
        return 2;
    QCoreApplication application(argc, argv);
    SingleInstance instance(QFile::decodeName(argv[2]));
    if (fewDescriptors)
        instance.setConnectionLimits(60000, SingleInstance::defaultMaxConnections);
    switch (instance.forward(QString::fromUtf8(argv[3]))) {
    case SingleInstance::Forwarding::Delivered:
        return 0;
    case SingleInstance::Forwarding::Failed:
    case SingleInstance::Forwarding::TooLong:
    case SingleInstance::Forwarding::LockBlocked:
        return 1;
    case SingleInstance::Forwarding::NoInstance:
        break;
    }
    if (!instance.listen())
        return 3;
    if (fewDescriptors) {
        // The sanitizers check the first call on an object of each class, and need descriptors for it: the classes
        // that the running instance calls when it drops a connection are checked now, while there are some (a
        // hand-over to itself for the connections).
        if (SingleInstance(QFile::decodeName(argv[2])).forward(QStringLiteral("0")) !=
            SingleInstance::Forwarding::Delivered)
            return 4;
        QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
        notifier.setEnabled(false);
        QTimer timer;
        timer.stop();
        // Every free descriptor below the limit is taken but the spare ones.
        int highest = 0;
        for (const QString& entry : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System))
            highest = std::max(highest, entry.toInt());
        const auto bound = static_cast<rlim_t>(highest + 1 + spareDescriptors);
        const rlimit limit{bound, bound};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return 4;
        std::vector<int> taken;
        for (int descriptor = ::dup(STDERR_FILENO); descriptor >= 0; descriptor = ::dup(STDERR_FILENO))
            taken.push_back(descriptor);
        if (static_cast<int>(taken.size()) < spareDescriptors)
            return 4;
        for (int i = 0; i < spareDescriptors; ++i) {
            ::close(taken.back());
            taken.pop_back();
        }
    }
    std::printf("listening\n");
    std::fflush(stdout);
    QObject::connect(&instance, &SingleInstance::numberReceived, &application, [](const QString& number) {
        std::printf("number %s\n", number.toUtf8().constData());
        std::fflush(stdout);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof(buffer)) <= 0)
            QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}

QByteArray outputUntil(QProcess& running, const QByteArray& contained)
{
    QByteArray received;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            received += running.readAllStandardOutput();
            return received.contains(contained);
        },
        30000));
    return received;
}

} // namespace SingleInstancePeer
