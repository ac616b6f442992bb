// Times the CSV import of a generated Windows-1252 file (100,000 lines, or 1,000,000 at the large size) through
// the real wizard: the column list, the preview and the storing, within 1.5x of the sqlcipher command-line tool's
// ".import" of the same file (one commit), converted to UTF-8 as the program converts it, into an encrypted database,
// which it runs beside for comparison; both write to a folder on a real disk, with every wait for the disk that the
// program makes, and the row names the commits the import made. It also reports the longest turn of the event loop
// over the runs, in all and in each phase, the real closing message box included (the window must stay responsive:
// under 50 ms), and how often the record counter moved.
#include "BenchKit.h"

#include "addressbook/CsvImportTask.h"
#include "addressbook/winImport.h"
#include "controls/QtDialogs.h"
#include "core/App.h"
#include "core/Database.h"
#include "core/Statement.h"

#include "testkit/TestPlatform.h"
#include "testkit/Windows.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <linux/magic.h>
#include <sys/vfs.h>

namespace {

// Large files take seconds: a wait that ends only when something hangs.
int waitLimitMs()
{
    return BenchKit::large() ? 600000 : 60000;
}

// Milliseconds of the sqlcipher tool importing the file into a new encrypted database; negative on failure. The
// tool stores bytes as they come: iconv converts them from Windows-1252 on the way, as the program does.
double commandLineImport(const QString& csv, const QString& folder)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    const QString iconv = QStandardPaths::findExecutable(QStringLiteral("iconv"));
    if (tool.isEmpty() || iconv.isEmpty())
        return -1;
    QFile::remove(QDir(folder).filePath(QStringLiteral("tool.db")));
    // A raw key: the tool then spends no time deriving one, as the program had done before it imported.
    const QString script =
        QStringLiteral("PRAGMA key = \"x'2DD29CA851E7B56E4697B0E1F08507293D761A05CE4D1B628663F411A8086D99'\";\n"
                       "CREATE TABLE contacts (name, first_name, company, phone);\n"
                       ".separator \";\"\n"
                       ".import \"|%1 -f WINDOWS-1252 -t UTF-8 %2\" contacts\n"
                       "SELECT count(*) FROM contacts;\n")
            .arg(iconv, csv);
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(tool, {QDir(folder).filePath(QStringLiteral("tool.db"))});
    process.write(script.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(waitLimitMs()) || process.exitCode() != 0)
        return -1;
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const QByteArray out = process.readAllStandardOutput().trimmed();
    if (out != QByteArray::number(BenchKit::csvLines())) {
        std::fprintf(stderr, "the tool imported %s rows\n", out.constData());
        return -1;
    }
    return ms;
}

// Whether the folder lies in memory, where a wait for the disk costs nothing.
bool inMemory(const QString& folder)
{
    struct statfs fs = {};
    return ::statfs(QFile::encodeName(folder).constData(), &fs) == 0 &&
           (fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC);
}

// The phases of an import whose turns are reported one by one.
enum Phase
{
    Columns,
    Preview,
    Storing,
    Closing,
    PhaseCount
};
const char* const phaseNames[PhaseCount] = {"columns", "preview", "storing", "closing message box"};

struct ImportRun
{
    double totalMs = -1;
    double columnsMs = -1;
    double previewMs = -1;
    double storingMs = -1;
    double longestTurnMs = -1;
    double longestIn[PhaseCount] = {0, 0, 0, 0};
    qsizetype counterTexts = 0;
    qint64 commits = -1;
    bool ok = false;
};

// One import through the wizard into a new database, the file chosen, four columns mapped, the preview shown
// and the rows stored.
ImportRun importOnce(const QString& csv)
{
    ImportRun run;
    TestPlatform platform;
    // The message boxes are the program's own, closed by a timer below as soon as one is shown.
    QtDialogs dialogs;
    Platform withBoxes{dialogs,        platform.fileDialogs, platform.urlOpener, platform.folders,
                       platform.clock, platform.application, platform.notifier,  platform.systemInformation};
    App app(withBoxes, QUrl(QStringLiteral("http://127.0.0.1:9")));
    // Made, and then opened as a start of the program opens it.
    if (!app.CreateDBprefs())
        return run;
    app.DBprefs().close();
    if (!app.DBprefs().connect())
        return run;

    winImport& window = winImport::instance(app);
    window.Show();
    QApplication::processEvents();
    auto* forward = window.findChild<QPushButton*>(QStringLiteral("btnForward"));
    const QPointer<QLabel> counter = window.findChild<QLabel*>(QStringLiteral("lblDatensatz"));
    auto* columns = window.findChild<QAbstractItemView*>(QStringLiteral("listboxImportColumns"));
    auto* mapping = window.findChild<QAbstractItemView*>(QStringLiteral("listboxColumns"));
    auto* pages = window.findChild<QObject*>(QStringLiteral("PagePanel1"));
    const QPointer<CsvImportTask> task = window.findChild<CsvImportTask*>(QStringLiteral("ThreadCSVImport2DB1"));
    if (forward == nullptr || counter == nullptr || columns == nullptr || mapping == nullptr || pages == nullptr ||
        task.isNull())
        return run;
    platform.fileDialogs.answer(csv);
    window.findChild<QPushButton*>(QStringLiteral("PushButton3"))->click();

    // The longest gap between two passes of the event loop while the wizard works, the message box's own loop
    // included.
    QElapsedTimer sinceTick;
    double longestTurnMs = 0;
    Phase phase = Columns;
    double longestIn[PhaseCount] = {0, 0, 0, 0};
    QSet<QString> counterTexts;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        const double turn = static_cast<double>(sinceTick.nsecsElapsed()) / 1e6;
        // The turn that showed the box belongs to it.
        if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr)
            phase = Closing;
        longestTurnMs = std::max(longestTurnMs, turn);
        longestIn[phase] = std::max(longestIn[phase], turn);
        sinceTick.restart();
        // The window goes as soon as the rows are stored, before the wait has seen it go.
        if (phase == Storing && !counter.isNull())
            counterTexts.insert(counter->text());
    });
    // Closes the closing message box as soon as it is shown, and notes what it said and the commits made.
    QString closingText;
    qint64 commits = -1;
    QTimer boxCloser;
    boxCloser.setInterval(0);
    QObject::connect(&boxCloser, &QTimer::timeout, &boxCloser, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        // The turn that showed it belongs to it, whichever of the two timers comes first in the box's loop.
        phase = Closing;
        closingText = box->text();
        if (!task.isNull())
            commits = task->commits();
        box->done(QMessageBox::Ok);
    });

    QElapsedTimer total;
    QElapsedTimer phaseTime;
    total.start();
    phaseTime.start();
    sinceTick.start();
    ticker.start();
    boxCloser.start();

    forward->click();
    // The event loop runs as in the program: QTest::qWaitFor would sleep 10 ms between its passes, and each
    // sleep would count as part of a turn and of the time.
    const auto waitFor = [](const std::function<bool()>& done) {
        if (done())
            return true;
        QEventLoop loop;
        QTimer check;
        check.setInterval(0);
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.exit(0);
        });
        QTimer::singleShot(waitLimitMs(), &loop, [&] { loop.exit(1); });
        check.start();
        return loop.exec() == 0;
    };
    bool ok = waitFor([&] { return columns->model()->rowCount() == 4; });
    const double columnsMs = static_cast<double>(phaseTime.nsecsElapsed()) / 1e6;
    for (int column = 0; column < 4 && ok; ++column) {
        QMimeData drop;
        drop.setText(columns->model()->index(column, 0).data().toString() + QLatin1Char('\t') +
                     columns->model()->index(column, 1).data().toString());
        ok = mapping->model()->dropMimeData(&drop, Qt::CopyAction, -1, -1, QModelIndex());
    }
    phaseTime.restart();
    phase = Preview;
    forward->click();
    forward->click();
    ok = ok && waitFor([&] { return forward->isEnabled(); });
    const double previewMs = static_cast<double>(phaseTime.nsecsElapsed()) / 1e6;
    phaseTime.restart();
    phase = Storing;
    forward->click();
    ok = ok && waitFor([] { return winImport::existing() == nullptr || !winImport::existing()->isVisible(); });
    const double importMs = static_cast<double>(phaseTime.nsecsElapsed()) / 1e6;
    const double totalMs = static_cast<double>(total.nsecsElapsed()) / 1e6;
    ticker.stop();
    boxCloser.stop();

    const std::optional<RecordSet> count = app.DBprefs().select(QStringLiteral("SELECT count(*) FROM addressbook"));
    const int stored = count ? count->Field(0, 0).toInt() : -1;
    run.ok = ok && stored == BenchKit::csvLines() && closingText == QStringLiteral("Daten wurden importiert");
    closeAllWindows();
    run.totalMs = totalMs;
    run.columnsMs = columnsMs;
    run.previewMs = previewMs;
    run.storingMs = importMs;
    run.longestTurnMs = longestTurnMs;
    std::copy(std::begin(longestIn), std::end(longestIn), std::begin(run.longestIn));
    run.counterTexts = counterTexts.size();
    run.commits = commits;
    return run;
}

} // namespace

int main(int argc, char* argv[])
{
    BenchKit::useOffscreenUnlessSet();
    BenchKit::Runner runner(argc, argv);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    // The databases go where the temporary folders go, unless that lies in memory: then beside the benchmark.
    if (inMemory(QDir::tempPath()))
        qputenv("TMPDIR", QFile::encodeName(QCoreApplication::applicationDirPath()));
    QTemporaryDir folder;
    if (inMemory(folder.path())) {
        std::fprintf(stderr, "no folder on a disk for the databases\n");
        return 1;
    }
    std::printf("databases and file in %s\n", qPrintable(QDir::tempPath()));
    const QString csv = QDir(folder.path()).filePath(QStringLiteral("kontakte.csv"));
    {
        QFile out(csv);
        if (!out.open(QIODevice::WriteOnly) || out.write(BenchKit::windows1252Csv()) < 0) {
            std::fprintf(stderr, "could not write the file\n");
            return 1;
        }
    }

    bool ok = true;
    qsizetype counterTexts = 0;
    runner.timed("CsvImport", 3, [&] {
        const ImportRun run = importOnce(csv);
        ok = ok && run.ok;
        counterTexts = run.counterTexts;
        std::printf("%d lines: columns %.1f ms, preview %.1f ms, storing %.1f ms in %lld commits; longest turn %.1f ms "
                    "(columns %.1f, preview %.1f, storing %.1f, closing message box %.1f); load %.1f\n",
                    BenchKit::csvLines(), run.columnsMs, run.previewMs, run.storingMs,
                    static_cast<long long>(run.commits), run.longestTurnMs, run.longestIn[Columns],
                    run.longestIn[Preview], run.longestIn[Storing], run.longestIn[Closing], BenchKit::load());
        // Every run's longest turns count, not their median: each run must stay responsive.
        for (int phase = 0; phase < PhaseCount; ++phase)
            runner.report("CsvImport", std::string("turn in ") + phaseNames[phase], run.longestIn[phase]);
        runner.report("CsvImport", "turn", run.longestTurnMs);
        runner.report("CsvImport", "commits", static_cast<double>(run.commits));
        runner.report("CsvImport", "bare", commandLineImport(csv, folder.path()));
        return run.totalMs;
    });
    runner.run();

    BenchKit::Table table(runner);
    table.check(ok, "every line stored, and the wizard said so");
    table.check(counterTexts > 2, "the record counter moved while the rows were stored");
    const std::string lines = BenchKit::count(BenchKit::csvLines());
    const double commits = runner.medianCounter("CsvImport", "commits");
    table.add({"CSV import (" + lines + " lines, Windows-1252), " + BenchKit::count(static_cast<int>(commits)) +
                   (commits == 1 ? " commit" : " commits"),
               runner.medianMs("CsvImport"),
               "sqlcipher tool: .import of the file, 1 commit",
               runner.medianCounter("CsvImport", "bare"),
               BenchKit::Unit::Milliseconds,
               {BenchKit::Target::Kind::RatioAtMost, 1.5}});
    // A turn is timed by the clock, whether or not the window's thread had a core meanwhile.
    const std::string turnUnderLoad = "a turn counts the time the window's thread waited for a core";
    table.add({"  longest event-loop turn during the import",
               runner.slowestCounter("CsvImport", "turn"),
               "-",
               -1,
               BenchKit::Unit::Milliseconds,
               {BenchKit::Target::Kind::Below, 50}},
              turnUnderLoad);
    for (int phase = 0; phase < PhaseCount; ++phase) {
        table.add({std::string("    of it in the ") + phaseNames[phase],
                   runner.slowestCounter("CsvImport", std::string("turn in ") + phaseNames[phase]),
                   "-",
                   -1,
                   BenchKit::Unit::Milliseconds,
                   {BenchKit::Target::Kind::Below, 50}},
                  turnUnderLoad);
    }
    return table.exitCode();
}
