#include "app/SingleInstance.h"
#include "app/WindowDirectory.h"
#include "controls/QtApplicationControl.h"
#include "controls/QtDialogs.h"
#include "controls/QtFileDialogs.h"
#include "core/App.h"
#include "core/BackupCheck.h"
#include "core/PhoneUri.h"
#include "platform/FreedesktopNotifier.h"
#include "platform/Platform.h"
#include "platform/ProcSystemInformation.h"
#include "platform/QtUrlOpener.h"
#include "platform/StandardFolders.h"
#include "platform/SystemClock.h"

#include <QApplication>
#include <QDBusConnection>
#include <QTimer>

#include <optional>

int main(int argc, char* argv[])
{
    // The check of a backup file runs in a process of its own, without any window.
    if (const std::optional<int> checked = BackupCheck::runIfRequested(argc, argv))
        return *checked;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kvelta"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kvelta"));
    QApplication::setOrganizationDomain(QStringLiteral("kvelta.net"));
    // The program ends when its main window closes or on a quit command, never because the setup
    // assistant or a prompt was the last window to close.
    QApplication::setQuitOnLastWindowClosed(false);

    // A phone number comes as a tel: or sms: address on the command line. When the program runs
    // already, that instance gets it and this start ends here.
    const std::optional<QString> number = PhoneUri::fromArguments(QApplication::arguments().mid(1));
    SingleInstance instance(SingleInstance::defaultServerName());
    switch (instance.forward(number)) {
    case SingleInstance::Forwarding::Delivered:
        return 0;
    case SingleInstance::Forwarding::Failed:
        qWarning("Kvelta is running already but did not take the request.");
        return 1;
    case SingleInstance::Forwarding::NoInstance:
        break;
    }
    if (!instance.listen())
        qWarning("Kvelta cannot take requests of later starts: they will open windows of their own.");

    QtDialogs dialogs;
    QtFileDialogs fileDialogs;
    QtUrlOpener urlOpener;
    StandardFolders folders;
    SystemClock clock;
    QtApplicationControl control;
    FreedesktopNotifier notifier(QDBusConnection::sessionBus(), QStringLiteral("Kvelta"));
    ProcSystemInformation systemInformation;
    Platform platform{dialogs, fileDialogs, urlOpener, folders, clock, control, notifier, systemInformation};

    App app(platform);
    WindowDirectory windows(app);
    QObject::connect(&instance, &SingleInstance::numberReceived, &app, [&app](const QString& received) {
        app.Event_HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("odoc"), received);
    });
    QObject::connect(&instance, &SingleInstance::activationRequested, &app, [&windows] { windows.raiseFront(); });
    bool started = false;
    const auto start = [&app, &started, number] {
        if (started)
            return;
        started = true;
        app.Event_Open();
        if (number)
            app.Event_HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("odoc"), *number);
    };
    // The start waits for the bus's first answer about the notification service, or half a second at most,
    // so that the main window knows whether notifications can be shown.
    if (notifier.isProbed()) {
        QTimer::singleShot(0, &app, start);
    } else {
        QObject::connect(&notifier, &FreedesktopNotifier::probed, &app,
                         [&app, start] { QTimer::singleShot(0, &app, start); });
        QTimer::singleShot(500, &app, start);
    }
    return QApplication::exec();
}
