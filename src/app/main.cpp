#include "app/ApplicationIdentity.h"
#include "app/ProgramStart.h"
#include "app/SingleInstance.h"
#include "core/BackupCheck.h"
#include "core/Database.h"
#include "core/PhoneUri.h"
#include "platform/SessionBus.h"
#include "platform/StandardFolders.h"

#include "BuildSettings.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <optional>

int main(int argc, char* argv[])
{
    // The check of a backup file runs in a process of its own, without any window.
    if (const std::optional<int> checked = BackupCheck::runIfRequested(argc, argv))
        return *checked;

    // A phone number comes as a tel: or sms: address on the command line. When the program runs already, that
    // instance gets it and this start ends here, before any work of its own: no key derivation, no database, no
    // session bus and no window system.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const std::optional<QString> number = PhoneUri::fromArguments(arguments);
    SingleInstance instance(SingleInstance::defaultServerName());
    switch (instance.forward(number)) {
    case SingleInstance::Forwarding::Delivered:
        return 0;
    case SingleInstance::Forwarding::Failed:
        if (number)
            qWarning("Kvelta is running already but did not confirm that it took the number %s: it was not handed "
                     "over.",
                     qUtf8Printable(*number));
        else
            qWarning("Kvelta is running already but did not take the request.");
        return 1;
    case SingleInstance::Forwarding::TooLong:
        qWarning("Kvelta is running already; the number is too long to hand over (%lld characters): it was not "
                 "handed over.",
                 static_cast<long long>(number ? number->size() : 0));
        return 1;
    case SingleInstance::Forwarding::LockBlocked:
        qWarning("%s", qUtf8Printable(instance.lockBlockedText()));
        return 1;
    case SingleInstance::Forwarding::NoInstance:
        break;
    }

    // Deriving the database's key takes longer than anything else of the start: it runs on a thread of its own from
    // here on, while the session bus is tried and the application object and the seams are made.
    StandardFolders folders;
    Database::Connecting database = App::connectAhead(folders);

    // A session bus that takes connections and does not answer would hold the start: Qt's accessibility bridge and
    // the window's global menu wait for it on the window's thread. Qt's own parts get exactly the bus looked at here
    // or none; the notifications wait for it to answer.
    const SessionBus::Choice bus = SessionBus::choose(500);
    if (bus.found.state == SessionBus::State::Mute)
        std::fputs("Kvelta: the session bus does not answer; desktop notifications wait until it does.\n", stderr);

    QApplication application(argc, argv);
    SessionBus::settle(bus);
    ApplicationIdentity::apply();
    if (!instance.listen())
        qWarning("Kvelta cannot take requests of later starts: they will open windows of their own.");

    const ProgramStart program(folders, std::move(database), bus, instance,
                               QUrl(QString::fromUtf8(BuildSettings::ServiceBaseUrl)), number);
    return QApplication::exec();
}
