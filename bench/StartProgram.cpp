// The program's start as a process of StartBench's: main() as the program has it, with its own dialogs, folders and
// quit, linked like the program (nothing of the test or benchmark kits). Started with the gateway's address, on the
// database in XDG_CONFIG_HOME, it says "shown" once the main window has drawn its first frame and "filled" once the
// receiver box has taken its rows, then "peak <MB>" and "quiet 1", and ends. A message box at the start (which the
// database the benchmark makes never causes) ends it with "quiet 0".
#include "ShownWatch.h"

#include "app/ApplicationIdentity.h"
#include "app/ProgramStart.h"
#include "app/SingleInstance.h"
#include "core/App.h"
#include "core/Database.h"
#include "platform/SessionBus.h"
#include "platform/StandardFolders.h"

#include <QApplication>
#include <QDir>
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
    const SessionBus::Choice bus = SessionBus::choose(500);

    QApplication application(argc, argv);
    SessionBus::settle(bus);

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
    const ProgramStart program(folders, std::move(database), bus, instance, gateway, std::nullopt);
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
