#include "core/App.h"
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

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kvelta"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kvelta"));
    QApplication::setOrganizationDomain(QStringLiteral("kvelta.net"));
    // The program ends when its main window closes or on a quit command, never because the setup
    // assistant or a prompt was the last window to close.
    QApplication::setQuitOnLastWindowClosed(false);

    QtDialogs dialogs;
    QtFileDialogs fileDialogs;
    QtUrlOpener urlOpener;
    StandardFolders folders;
    SystemClock clock;
    QtApplicationControl control;
    NullNotifier notifier;
    Platform platform{dialogs, fileDialogs, urlOpener, folders, clock, control, notifier};

    App app(platform);
    QTimer::singleShot(0, &app, &App::Event_Open);
    return QApplication::exec();
}
