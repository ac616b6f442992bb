// Times the start of the program with BenchKit::contactCount() contacts (50,000, or 1,000,000 at the large size) up
// to its main window shown (exposed and painted) and up to its receiver box filled with every contact, beside a bare
// Qt window with one editable combo box started the same way, which does what the program does before its window
// shows, in its order (BareWindow): the same encrypted database opened with the same key on a thread begun before the
// application object (so both pay its key derivation, beside the rest), the session bus asked about a notification
// service, the font loaded and the window built; it fills its box with the same rows once it shows, each converted to
// the same "name #phone#" text the receiver box shows:
// - cold: a process of its own each time, from its start to the window shown and to the box filled; targets within
//   1.3x of StartBareWindow, a program of Qt Widgets and SQLCipher alone started the same way;
// - cold again while every core of the machine is busy with a loop of the benchmark's (the load equals the number of
//   cores; the loop stops after the last of these starts, and after five minutes at most); the same targets;
// - the peak of resident memory of each process once its box is filled; target within 1.2x of StartBareWindow's.
// The bare window in a child that is this benchmark started again with "--bare-child DATABASE" is reported beside:
// it pays the loading of the program's libraries and of the benchmark's.
// The gateway is a local server that takes the requests and never answers, as a distant one that has not answered
// yet. The program's children are StartProgram, main() linked as the program is; the bare ones StartBareWindow.
#include "BareWindow.h"
#include "BenchKit.h"
#include "ShownWatch.h"

#include "core/App.h"
#include "core/Database.h"
#include "platform/Platform.h"
#include "platform/StandardFolders.h"
#include "platform/SystemClock.h"

#include "testkit/FakeApplicationControl.h"
#include "testkit/FakeDialogs.h"
#include "testkit/FakeFileDialogs.h"
#include "testkit/FakeNotifier.h"
#include "testkit/FakeSystemInformation.h"
#include "testkit/FakeUrlOpener.h"
#include "testkit/Windows.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStringListModel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include "BuildSettings.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// Single starts stray by tens of milliseconds on a loaded machine: the medians of more of them hold still. At the
// large size each start reads a million contacts, and fewer do.
int coldRuns()
{
    return BenchKit::large() ? 9 : 15;
}
constexpr int openRuns = 15;
// Starts beside a load of every core: fewer, since each takes longer, and the load stops after at most this.
int loadedRuns()
{
    return BenchKit::large() ? 5 : 9;
}
constexpr int loadLimitSeconds = 300;
// A million contacts take a few seconds to read on a loaded machine; a start that hangs still ends the run.
constexpr int timeoutMs = 120000;

QString databaseIn(const QString& configFolder)
{
    return QDir(configFolder).filePath(QStringLiteral("net.kvelta.pref"));
}

// A child: the bare window starts, says "shown" and "filled" as they happen, then its memory peak, and ends.
int bareChild(const QString& bareDatabase, int argc, char* argv[])
{
    BareConnecting connecting(bareDatabase);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    bool filled = false;
    const auto onShown = [&] { sayLine("shown"); };
    const auto onFilled = [&] { filled = true; };
    const BareWindow bare(connecting, onShown, onFilled);
    return reportFilled(filled, timeoutMs) ? 0 : 1;
}

struct ColdRun
{
    double shownMs = -1;
    double filledMs = -1;
    double peakMB = -1;
    bool quiet = false;
};

ColdRun coldStart(const QString& program, const QStringList& arguments)
{
    ColdRun run;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    QByteArray out;
    while (process.waitForReadyRead(timeoutMs)) {
        out += process.readAll();
        if (run.shownMs < 0 && out.contains("shown\n"))
            run.shownMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (run.filledMs < 0 && out.contains("filled\n"))
            run.filledMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (out.contains("quiet "))
            break;
    }
    process.waitForFinished(timeoutMs);
    out += process.readAll();
    // The silent gateway lets go of the child's requests.
    QCoreApplication::processEvents();
    for (const QByteArray& line : out.split('\n')) {
        if (line.startsWith("peak "))
            run.peakMB = line.mid(5).toDouble();
        else if (line.startsWith("quiet "))
            run.quiet = line.mid(6) == "1";
    }
    if (process.exitCode() != 0) {
        run.shownMs = -1;
        run.filledMs = -1;
    }
    return run;
}

} // namespace

int main(int argc, char* argv[])
{
    BenchKit::useOffscreenUnlessSet();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--bare-child") == 0 && i + 1 < argc)
            return bareChild(QString::fromLocal8Bit(argv[i + 1]), argc, argv);
    }
    BenchKit::Runner runner(argc, argv);

    // The children and the in-process starts find the database where the program looks for it.
    QTemporaryDir folder;
    const QString config = QDir(folder.path()).filePath(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));

    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QString self = QApplication::applicationFilePath();
    const QString bareWindow = QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("StartBareWindow"));
    const QString programStart = QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("StartProgram"));
    {
        StandardFolders folders;
        FakeDialogs dialogs;
        FakeFileDialogs fileDialogs;
        FakeUrlOpener urlOpener;
        SystemClock clock;
        FakeApplicationControl control;
        FakeNotifier notifier;
        FakeSystemInformation systemInformation;
        Platform platform{dialogs, fileDialogs, urlOpener, folders, clock, control, notifier, systemInformation};
        App app(platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
        // A user's database after the first start: the assistant has run, no update check at the start.
        if (!app.CreateDBprefs() || !BenchKit::fillContacts(app.DBprefs()) ||
            !app.DBprefs().execute(QStringLiteral("UPDATE settings SET show_assistant = ?, search_updates = ?"),
                                   {QStringLiteral("False"), QStringLiteral("False")})) {
            std::fprintf(stderr, "could not make the database\n");
            return 1;
        }
    }
    const QString socket = QDir(config).filePath(QStringLiteral("socket"));
    QTcpServer silentGateway;
    if (!silentGateway.listen(QHostAddress::LocalHost)) {
        std::fprintf(stderr, "could not listen on loopback\n");
        return 1;
    }
    QObject::connect(&silentGateway, &QTcpServer::newConnection, &silentGateway, [&silentGateway] {
        while (QTcpSocket* connection = silentGateway.nextPendingConnection())
            QObject::connect(connection, &QTcpSocket::disconnected, connection, &QObject::deleteLater);
    });
    const QUrl gateway(QStringLiteral("http://127.0.0.1:%1").arg(silentGateway.serverPort()));

    BenchKit::Table table(runner);
    bool quiet = true;
    // The program and the bare window take turns, so that both meet the same load of a shared machine.
    const QStringList programArguments{gateway.toString()};
    const QStringList bareArguments{databaseIn(config)};
    runner.timed("ColdStart", coldRuns(), [&] {
        const ColdRun program = coldStart(programStart, programArguments);
        const ColdRun bare = coldStart(self, {QStringLiteral("--bare-child"), databaseIn(config)});
        const ColdRun alone = coldStart(bareWindow, bareArguments);
        quiet = quiet && program.quiet;
        runner.report("ColdStart", "bare", bare.shownMs);
        runner.report("ColdStart", "filled", program.filledMs);
        runner.report("ColdStart", "bare filled", bare.filledMs);
        runner.report("ColdStart", "peak", program.peakMB);
        runner.report("ColdStart", "bare peak", bare.peakMB);
        runner.report("ColdStart", "alone", alone.shownMs);
        runner.report("ColdStart", "alone filled", alone.filledMs);
        runner.report("ColdStart", "alone peak", alone.peakMB);
        return bare.shownMs < 0 || alone.shownMs < 0 || alone.filledMs < 0 ? -1 : program.shownMs;
    });
    // The same pair while every core turns a loop of another program: the key derivation then finds no core free
    // to run beside the window being built.
    std::unique_ptr<BenchKit::BusyCores> busy;
    int busyThreads = 0;
    runner.timed("LoadedColdStart", loadedRuns(), [&] {
        if (!busy) {
            busy = std::make_unique<BenchKit::BusyCores>(loadLimitSeconds);
            busyThreads = busy->threads();
        }
        const ColdRun program = coldStart(programStart, programArguments);
        const ColdRun alone = coldStart(bareWindow, bareArguments);
        quiet = quiet && program.quiet;
        runner.report("LoadedColdStart", "alone", alone.shownMs);
        runner.report("LoadedColdStart", "filled", program.filledMs);
        runner.report("LoadedColdStart", "alone filled", alone.filledMs);
        return alone.shownMs < 0 || alone.filledMs < 0 ? -1 : program.shownMs;
    });
    runner.timed("OpenDatabase/bare", openRuns, [&busy, config] {
        busy.reset();
        sqlite3* db = nullptr;
        const QByteArray file = databaseIn(config).toUtf8();
        const QByteArray key(BuildSettings::DatabaseKey);
        int rows = 0;
        const double ms = BenchKit::milliseconds([&] {
            sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
            rows = BenchKit::bareRows(db, "SELECT count(*) FROM sqlite_master");
        });
        sqlite3_close_v2(db);
        return rows == 1 ? ms : -1;
    });
    runner.run();
    busy.reset();

    table.check(quiet, "the program started without a message");
    using BenchKit::Unit;
    const BenchKit::Target startTarget{BenchKit::Target::Kind::RatioAtMost, 1.3};
    const BenchKit::Target memoryTarget{BenchKit::Target::Kind::RatioAtMost, 1.2};
    const std::string contacts = BenchKit::count(BenchKit::contactCount()) + " contacts";
    const std::string alone = "program of Qt and SQLCipher alone, same way";
    const std::string aloneFilled = "its box filled with the same rows";
    const std::string inProcess = "bare window in the same process";
    const std::string sameLibraries = "  bare window in a child with our libraries";
    // Before its window shows, the program builds every control of its main window and draws its icon in each size
    // the desktop may ask for, where the bare window builds one box: the most of what it adds.
    const std::string heavierWindow = "the program's main window: every control built, the icon drawn in 8 sizes";
    table.add({"start to main window shown, cold (process)", runner.medianMs("ColdStart"), alone,
               runner.medianCounter("ColdStart", "alone"), Unit::Milliseconds, startTarget},
              heavierWindow);
    table.add({"start to " + contacts + " in the box, cold", runner.medianCounter("ColdStart", "filled"), aloneFilled,
               runner.medianCounter("ColdStart", "alone filled"), Unit::Milliseconds, startTarget});
    const std::string loaded = ", every core busy (" + std::to_string(busyThreads) + " threads)";
    table.add({"start to main window shown, cold" + loaded, runner.medianMs("LoadedColdStart"), alone,
               runner.medianCounter("LoadedColdStart", "alone"), Unit::Milliseconds, startTarget},
              heavierWindow);
    table.add({"start to " + contacts + " in the box, cold" + loaded, runner.medianCounter("LoadedColdStart", "filled"),
               aloneFilled, runner.medianCounter("LoadedColdStart", "alone filled"), Unit::Milliseconds, startTarget});
    table.add({"",
               runner.medianMs("ColdStart"),
               sameLibraries + ", shown",
               runner.medianCounter("ColdStart", "bare"),
               Unit::Milliseconds,
               {}});
    table.add({"",
               runner.medianCounter("ColdStart", "filled"),
               sameLibraries + ", filled",
               runner.medianCounter("ColdStart", "bare filled"),
               Unit::Milliseconds,
               {}});
    table.add({"  in both: the database opened with its key",
               runner.medianMs("OpenDatabase/bare"),
               "-",
               -1,
               Unit::Milliseconds,
               {}});
    table.add({"peak memory, " + contacts + " in the box", runner.medianCounter("ColdStart", "peak"), alone,
               runner.medianCounter("ColdStart", "alone peak"), Unit::Megabytes, memoryTarget});
    table.add({"",
               runner.medianCounter("ColdStart", "peak"),
               sameLibraries,
               runner.medianCounter("ColdStart", "bare peak"),
               Unit::Megabytes,
               {}});
    return table.exitCode();
}
