#include "core/App.h"
#include "core/BackupCheck.h"
#include "core/PhoneUri.h"
#include "core/SingleInstance.h"
#include "mainwindow/winMain.h"
#include "platform/NullNotifier.h"
#include "platform/Platform.h"
#include "platform/QtApplicationControl.h"
#include "platform/QtDialogs.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtUrlOpener.h"
#include "platform/StandardFolders.h"
#include "platform/SystemClock.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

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
    NullNotifier notifier;
    Platform platform{dialogs, fileDialogs, urlOpener, folders, clock, control, notifier};

    App app(platform);
    QObject::connect(&instance, &SingleInstance::numberReceived, &app, [&app](const QString& received) {
        app.Event_HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("odoc"), received);
    });
    QObject::connect(&instance, &SingleInstance::activationRequested, &app, [] {
        QWidget* front = QApplication::activeModalWidget();
        if (front == nullptr)
            front = winMain::existing();
        if (front != nullptr) {
            front->raise();
            front->activateWindow();
        }
    });
    QTimer::singleShot(0, &app, [&app, number] {
        app.Event_Open();
        if (number)
            app.Event_HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("odoc"), *number);
    });
    return QApplication::exec();
}
