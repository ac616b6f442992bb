#include "testkit/SingleInstancePeer.h"

#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace SingleInstancePeer {

std::optional<int> runIfRequested(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], modeArgument) != 0)
        return std::nullopt;
    if (argc != 4)
        return 2;
    QCoreApplication application(argc, argv);
    SingleInstance instance(QFile::decodeName(argv[2]));
    switch (instance.forward(QString::fromUtf8(argv[3]))) {
    case SingleInstance::Forwarding::Delivered:
        return 0;
    case SingleInstance::Forwarding::Failed:
        return 1;
    case SingleInstance::Forwarding::NoInstance:
        break;
    }
    if (!instance.listen())
        return 3;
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

} // namespace SingleInstancePeer
