// Times the start of the program with BenchKit::contactCount() contacts (50,000, or 1,000,000 at the large size) up
// to its main window shown (exposed and painted) and up to its receiver box filled with every contact, beside a bare
// Qt window with one editable combo box started the same way, which opens the same encrypted database with the same
// key (so both pay its key derivation) and fills its box with the same rows once it shows, each converted to the
// same "name #phone#" text the receiver box shows:
// - cold: a process of its own each time, from its start to the window shown and to the box filled; targets within
//   1.3x of StartBareWindow, a program of Qt Widgets and SQLCipher alone started the same way;
// - warm: in this process, with Qt up already, from the application object to the window shown and the box filled;
//   targets within 1.3x of the bare window made in the same process;
// - the peak of resident memory of each process once its box is filled; target within 1.2x of StartBareWindow's.
// The bare window in a child that is this benchmark started again with "--bare-child DATABASE" is reported beside:
// it pays the loading of the program's libraries and of the benchmark's.
// The program starts as main() starts it: the application object, the window directory, the single-instance
// socket and the notification probe, then the opening; only the dialogs and the quit are the test kit's fakes.
// The gateway is a local server that takes the requests and never answers, as a distant one that has not answered
// yet. The program's children are StartProgram, main() linked as the program is; the bare ones StartBareWindow.
#include "BareWindow.h"
#include "BenchKit.h"
#include "ShownWatch.h"

#include "app/SingleInstance.h"
#include "app/WindowDirectory.h"
#include "core/App.h"
#include "core/Database.h"
#include "platform/FreedesktopNotifier.h"
#include "platform/Platform.h"
#include "platform/ProcSystemInformation.h"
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
#include <QDBusConnection>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontMetrics>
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
constexpr int warmRuns = 15;
// A million contacts take a few seconds to read on a loaded machine; a start that hangs still ends the run.
constexpr int timeoutMs = 120000;

// The program started as main() starts it, on the database in XDG_CONFIG_HOME. filled() comes when the main
// window's receiver box has taken its rows.
class ProgramStart
{
public:
    ProgramStart(const QUrl& gateway, const QString& socket, std::function<void()> shown, std::function<void()> filled)
        : m_instance(socket), m_app(m_platform, gateway),
          m_watch(QStringLiteral("winMain"), [this, shown = std::move(shown), filled = std::move(filled)] {
              shown();
              watchReceiverFill(filled);
          })
    {
        // No later start is running: this one becomes the running instance, as in the program.
        if (m_instance.forward(std::nullopt) != SingleInstance::Forwarding::NoInstance || !m_instance.listen())
            std::fprintf(stderr, "the single-instance socket did not listen\n");
        m_app.DBprefs().takeOver(std::move(m_database));
        m_windows = std::make_unique<WindowDirectory>(m_app);
        static_cast<void>(QFontMetrics(QApplication::font()).height());
        m_windows->prepareMainWindow();
        const auto start = [this] {
            if (!m_started) {
                m_started = true;
                m_app.Event_Open();
            }
        };
        if (m_notifier.isProbed()) {
            QTimer::singleShot(0, &m_app, start);
        } else {
            QObject::connect(&m_notifier, &FreedesktopNotifier::probed, &m_app,
                             [this, start] { QTimer::singleShot(0, &m_app, start); });
            QTimer::singleShot(500, &m_app, start);
        }
    }
    ~ProgramStart() { closeAllWindows(); }

private:
    FakeDialogs m_dialogs;
    FakeFileDialogs m_fileDialogs;
    FakeUrlOpener m_urlOpener;
    StandardFolders m_folders;
    // As main() does first: the key derivation runs while the rest is made.
    Database::Connecting m_database{App::connectAhead(m_folders)};
    SystemClock m_clock;
    FakeApplicationControl m_control;
    FreedesktopNotifier m_notifier{QDBusConnection::sessionBus(), QStringLiteral("Kvelta")};
    ProcSystemInformation m_systemInformation;
    Platform m_platform{m_dialogs, m_fileDialogs, m_urlOpener, m_folders,
                        m_clock,   m_control,     m_notifier,  m_systemInformation};
    SingleInstance m_instance;
    App m_app;
    std::unique_ptr<WindowDirectory> m_windows;
    ShownWatch m_watch;
    bool m_started = false;
};

QString databaseIn(const QString& configFolder)
{
    return QDir(configFolder).filePath(QStringLiteral("net.kvelta.pref"));
}

// A child: the bare window starts, says "shown" and "filled" as they happen, then its memory peak, and ends.
int bareChild(const QString& bareDatabase, int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    bool filled = false;
    const auto onShown = [&] { sayLine("shown"); };
    const auto onFilled = [&] { filled = true; };
    const BareWindow bare(bareDatabase, onShown, onFilled);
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

// One start in this process: the milliseconds to the window shown and to the box filled.
template <typename Start>
std::pair<double, double>
warmStart(const std::function<std::unique_ptr<Start>(std::function<void()>, std::function<void()>)>& make)
{
    QElapsedTimer timer;
    double shownMs = -1;
    double filledMs = -1;
    timer.start();
    {
        const std::unique_ptr<Start> start = make([&] { shownMs = static_cast<double>(timer.nsecsElapsed()) / 1e6; },
                                                  [&] { filledMs = static_cast<double>(timer.nsecsElapsed()) / 1e6; });
        QElapsedTimer limit;
        limit.start();
        while (filledMs < 0 && limit.elapsed() < timeoutMs)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    closeAllWindows();
    return {shownMs, filledMs};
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
    runner.timed("WarmStart", warmRuns, [&] {
        const auto [shown, filled] = warmStart<ProgramStart>([&](auto onShown, auto onFilled) {
            return std::make_unique<ProgramStart>(gateway, socket, std::move(onShown), std::move(onFilled));
        });
        const auto [bareShown, bareFilled] = warmStart<BareWindow>([&](auto onShown, auto onFilled) {
            return std::make_unique<BareWindow>(databaseIn(config), std::move(onShown), std::move(onFilled));
        });
        runner.report("WarmStart", "bare", bareShown);
        runner.report("WarmStart", "filled", filled);
        runner.report("WarmStart", "bare filled", bareFilled);
        return filled < 0 || bareFilled < 0 ? -1 : shown;
    });
    runner.timed("OpenDatabase/bare", warmRuns, [config] {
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

    table.check(quiet, "the program started without a message");
    using BenchKit::Unit;
    const BenchKit::Target startTarget{BenchKit::Target::Kind::RatioAtMost, 1.3};
    const BenchKit::Target memoryTarget{BenchKit::Target::Kind::RatioAtMost, 1.2};
    const std::string contacts = BenchKit::count(BenchKit::contactCount()) + " contacts";
    const std::string alone = "program of Qt and SQLCipher alone, same way";
    const std::string aloneFilled = "its box filled with the same rows";
    const std::string inProcess = "bare window in the same process";
    const std::string sameLibraries = "  bare window in a child with our libraries";
    table.add({"start to main window shown, cold (process)", runner.medianMs("ColdStart"), alone,
               runner.medianCounter("ColdStart", "alone"), Unit::Milliseconds, startTarget});
    table.add({"start to " + contacts + " in the box, cold", runner.medianCounter("ColdStart", "filled"), aloneFilled,
               runner.medianCounter("ColdStart", "alone filled"), Unit::Milliseconds, startTarget});
    table.add({"start to main window shown, warm (in process)", runner.medianMs("WarmStart"), inProcess,
               runner.medianCounter("WarmStart", "bare"), Unit::Milliseconds, startTarget});
    table.add({"start to " + contacts + " in the box, warm", runner.medianCounter("WarmStart", "filled"),
               "bare window's box filled with the same rows", runner.medianCounter("WarmStart", "bare filled"),
               Unit::Milliseconds, startTarget});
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
