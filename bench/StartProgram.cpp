// The program's start as a process of StartBench's: main() as the program has it, with its own dialogs, folders and
// quit, linked like the program (nothing of the test or benchmark kits). Started with the gateway's address, on the
// database in XDG_CONFIG_HOME, it says "shown" once the main window has drawn its first frame and "filled" once the
// receiver box has taken its rows, then "peak <MB>" and "quiet 1", and ends. A message box at the start (which the
// database the benchmark makes never causes) ends it with "quiet 0".
#include "ShownWatch.h"

#include "app/ApplicationIdentity.h"
#include "app/SingleInstance.h"
#include "app/WindowDirectory.h"
#include "controls/QtApplicationControl.h"
#include "controls/QtDialogs.h"
#include "controls/QtFileDialogs.h"
#include "core/App.h"
#include "core/Database.h"
#include "platform/FreedesktopNotifier.h"
#include "platform/Platform.h"
#include "platform/ProcSystemInformation.h"
#include "platform/QtTranslation.h"
#include "platform/QtUrlOpener.h"
#include "platform/SessionBus.h"
#include "platform/StandardFolders.h"
#include "platform/SystemClock.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFontMetrics>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int timeoutMs = 120000;

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 2)
        return 2;
    const QUrl gateway(QString::fromUtf8(argv[1]));

    StandardFolders folders;
    Database::Connecting database = App::connectAhead(folders);
    const QByteArray muteBus = SessionBus::dropIfMute(500);

    QApplication application(argc, argv);

    ApplicationIdentity::apply();
    bool filled = false;
    const ShownWatch watch(QStringLiteral("winMain"), [&filled] {
        sayLine("shown");
        watchReceiverFill([&filled] { filled = true; });
    });

    // A socket of its own: no other start of the program on this machine takes this one's place.
    SingleInstance instance(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("socket")));
    if (instance.forward(std::nullopt) != SingleInstance::Forwarding::NoInstance || !instance.listen())
        std::fprintf(stderr, "the single-instance socket did not listen\n");
    const QtTranslation qtTexts;
    QtDialogs dialogs;
    QtFileDialogs fileDialogs(folders);
    QtUrlOpener urlOpener;
    SystemClock clock;
    QtApplicationControl control;
    FreedesktopNotifier notifier(QStringLiteral("Kvelta"));
    SessionBus sessionBus;
    QObject::connect(&sessionBus, &SessionBus::answered, &notifier, &FreedesktopNotifier::useBus);
    sessionBus.start(muteBus);
    ProcSystemInformation systemInformation;
    Platform platform{dialogs, fileDialogs, urlOpener, folders, clock, control, notifier, systemInformation};

    App app(platform, gateway);
    app.DBprefs().takeOver(std::move(database));

    WindowDirectory windows(app);
    static_cast<void>(QFontMetrics(QApplication::font()).height());
    bool started = false;
    const auto start = [&app, &started] {
        if (started)
            return;
        started = true;

        app.Event_Open();
    };
    if (notifier.isProbed() || !muteBus.isEmpty()) {
        QTimer::singleShot(0, &app, start);
    } else {
        QObject::connect(&notifier, &FreedesktopNotifier::probed, &app,
                         [&app, start] { QTimer::singleShot(0, &app, start); });
        QTimer::singleShot(500, &app, start);
    }
    // A message at the start waits for a click that never comes.
    QTimer modal;
    QObject::connect(&modal, &QTimer::timeout, &modal, [] {
        if (QApplication::activeModalWidget() != nullptr) {
            sayLine("quiet 0");
            std::_Exit(1);
        }
    });
    modal.start(100);

    return reportFilled(filled, timeoutMs) ? 0 : 1;
}
