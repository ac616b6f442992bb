#include "app/ApplicationIdentity.h"
#include "app/SingleInstance.h"
#include "app/WindowDirectory.h"
#include "controls/QtApplicationControl.h"
#include "controls/QtDialogs.h"
#include "controls/QtFileDialogs.h"
#include "core/App.h"
#include "core/BackupCheck.h"
#include "core/Database.h"
#include "core/PhoneUri.h"
#include "platform/FreedesktopNotifier.h"
#include "platform/Platform.h"
#include "platform/ProcSystemInformation.h"
#include "platform/QtTranslation.h"
#include "platform/QtUrlOpener.h"
#include "platform/SessionBus.h"
#include "platform/StandardFolders.h"
#include "platform/SystemClock.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTimer>

#include <cstdio>
#include <optional>

int main(int argc, char* argv[])
{
    // The check of a backup file runs in a process of its own, without any window.
    if (const std::optional<int> checked = BackupCheck::runIfRequested(argc, argv))
        return *checked;

    // Deriving the database's key takes longer than anything else of the start: it runs on a thread of its own from
    // here on, while the session bus is tried and the application object and the seams are made.
    StandardFolders folders;
    Database::Connecting database = App::connectAhead(folders);

    // A session bus that takes connections and never answers would hold the start for ever: Qt's accessibility
    // bridge connects to it before the first window shows. Qt's own parts take such a bus for none for this run;
    // the notifications wait for it to answer.
    const QByteArray muteBus = SessionBus::dropIfMute(500);
    if (!muteBus.isEmpty())
        std::fputs("Kvelta: the session bus does not answer; desktop notifications wait until it does.\n", stderr);

    QApplication application(argc, argv);
    ApplicationIdentity::apply();

    // A phone number comes as a tel: or sms: address on the command line. When the program runs
    // already, that instance gets it and this start ends here.
    const std::optional<QString> number = PhoneUri::fromArguments(QApplication::arguments().mid(1));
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
    case SingleInstance::Forwarding::NoInstance:
        break;
    }
    if (!instance.listen())
        qWarning("Kvelta cannot take requests of later starts: they will open windows of their own.");

    // Qt's own dialogs and buttons speak the desktop's language, as the system's do.
    const QtTranslation qtTexts;

    QtDialogs dialogs;
    QtFileDialogs fileDialogs(folders);
    QtUrlOpener urlOpener;
    SystemClock clock;
    QtApplicationControl control;
    // Notifications are unavailable until the session bus has answered, which it may never do.
    FreedesktopNotifier notifier(QStringLiteral("Kvelta"));
    SessionBus sessionBus;
    QObject::connect(&sessionBus, &SessionBus::answered, &notifier, &FreedesktopNotifier::useBus);
    sessionBus.start(muteBus);
    ProcSystemInformation systemInformation;
    Platform platform{dialogs, fileDialogs, urlOpener, folders, clock, control, notifier, systemInformation};

    App app(platform);
    app.DBprefs().takeOver(std::move(database));
    WindowDirectory windows(app);
    // The first text measured loads the font configuration, which takes about as long as building the main window:
    // loaded now, it overlaps the key derivation, which is still running on its thread.
    static_cast<void>(QFontMetrics(QApplication::font()).height());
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
    // so that the main window knows whether notifications can be shown; a bus found mute gives none so soon.
    if (notifier.isProbed() || !muteBus.isEmpty()) {
        QTimer::singleShot(0, &app, start);
    } else {
        QObject::connect(&notifier, &FreedesktopNotifier::probed, &app,
                         [&app, start] { QTimer::singleShot(0, &app, start); });
        QTimer::singleShot(500, &app, start);
    }
    return QApplication::exec();
}
