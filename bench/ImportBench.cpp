// Times the CSV import of a generated Windows-1252 file (100,000 lines, or 1,000,000 at the large size) through
// the real wizard: the column list, the preview and the storing, within 2x (2.5x at the large size) of the
// sqlcipher command-line tool's ".import" of the same file, converted to UTF-8 as the program converts it, into
// an encrypted database, which it runs beside for comparison. It also reports the longest turn of the event loop,
// in all and in each phase (the window must stay responsive: under 50 ms), and how often the record counter
// moved.
#include "BenchKit.h"

#include "addressbook/winImport.h"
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

struct ImportRun
{
    double totalMs = -1;
    double columnsMs = -1;
    double previewMs = -1;
    double storingMs = -1;
    double longestTurnMs = -1;
    double longestIn[3] = {0, 0, 0};
    qsizetype counterTexts = 0;
    bool ok = false;
};

// One import through the wizard into a new database, the file chosen, four columns mapped, the preview shown
// and the rows stored.
ImportRun importOnce(const QString& csv)
{
    ImportRun run;
    TestPlatform platform;
    App app(platform.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
    if (!app.CreateDBprefs())
        return run;

    winImport& window = winImport::instance(app);
    window.Show();
    QApplication::processEvents();
    auto* forward = window.findChild<QPushButton*>(QStringLiteral("btnForward"));
    const QPointer<QLabel> counter = window.findChild<QLabel*>(QStringLiteral("lblDatensatz"));
    auto* columns = window.findChild<QAbstractItemView*>(QStringLiteral("listboxImportColumns"));
    auto* mapping = window.findChild<QAbstractItemView*>(QStringLiteral("listboxColumns"));
    auto* pages = window.findChild<QObject*>(QStringLiteral("PagePanel1"));
    if (forward == nullptr || counter == nullptr || columns == nullptr || mapping == nullptr || pages == nullptr)
        return run;
    platform.fileDialogs.answer(csv);
    window.findChild<QPushButton*>(QStringLiteral("PushButton3"))->click();

    // The longest gap between two passes of the event loop while the wizard works.
    QElapsedTimer sinceTick;
    double longestTurnMs = 0;
    // Per phase: the column list, the preview, the storing.
    int phaseIndex = 0;
    double longestIn[3] = {0, 0, 0};
    QSet<QString> counterTexts;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        const double turn = static_cast<double>(sinceTick.nsecsElapsed()) / 1e6;
        longestTurnMs = std::max(longestTurnMs, turn);
        longestIn[phaseIndex] = std::max(longestIn[phaseIndex], turn);
        sinceTick.restart();
        // The window goes as soon as the rows are stored, before the wait has seen it go.
        if (!counter.isNull())
            counterTexts.insert(counter->text());
    });

    QElapsedTimer total;
    QElapsedTimer phase;
    total.start();
    phase.start();
    sinceTick.start();
    ticker.start();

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
    const double columnsMs = static_cast<double>(phase.nsecsElapsed()) / 1e6;
    for (int column = 0; column < 4 && ok; ++column) {
        QMimeData drop;
        drop.setText(columns->model()->index(column, 0).data().toString() + QLatin1Char('\t') +
                     columns->model()->index(column, 1).data().toString());
        ok = mapping->model()->dropMimeData(&drop, Qt::CopyAction, -1, -1, QModelIndex());
    }
    phase.restart();
    phaseIndex = 1;
    forward->click();
    forward->click();
    ok = ok && waitFor([&] { return forward->isEnabled(); });
    const double previewMs = static_cast<double>(phase.nsecsElapsed()) / 1e6;
    phase.restart();
    phaseIndex = 2;
    forward->click();
    ok = ok && waitFor([] { return winImport::existing() == nullptr || !winImport::existing()->isVisible(); });
    const double importMs = static_cast<double>(phase.nsecsElapsed()) / 1e6;
    const double totalMs = static_cast<double>(total.nsecsElapsed()) / 1e6;
    ticker.stop();

    const std::optional<RecordSet> count = app.DBprefs().select(QStringLiteral("SELECT count(*) FROM addressbook"));
    const int stored = count ? count->Field(0, 0).toInt() : -1;
    run.ok = ok && stored == BenchKit::csvLines() &&
             platform.dialogs.lastMessage() == QStringLiteral("Daten wurden importiert");
    closeAllWindows();
    run.totalMs = totalMs;
    run.columnsMs = columnsMs;
    run.previewMs = previewMs;
    run.storingMs = importMs;
    run.longestTurnMs = longestTurnMs;
    std::copy(std::begin(longestIn), std::end(longestIn), std::begin(run.longestIn));
    run.counterTexts = counterTexts.size();
    return run;
}

} // namespace

int main(int argc, char* argv[])
{
    BenchKit::useOffscreenUnlessSet();
    BenchKit::Runner runner(argc, argv);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QTemporaryDir folder;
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
        std::printf("%d lines: columns %.1f ms, preview %.1f ms, storing %.1f ms; longest turn %.1f ms (columns %.1f, "
                    "preview %.1f, storing %.1f)\n",
                    BenchKit::csvLines(), run.columnsMs, run.previewMs, run.storingMs, run.longestTurnMs,
                    run.longestIn[0], run.longestIn[1], run.longestIn[2]);
        runner.report("CsvImport", "turn", run.longestTurnMs);
        runner.report("CsvImport", "turn in columns", run.longestIn[0]);
        runner.report("CsvImport", "turn in preview", run.longestIn[1]);
        runner.report("CsvImport", "turn in storing", run.longestIn[2]);
        runner.report("CsvImport", "bare", commandLineImport(csv, folder.path()));
        return run.totalMs;
    });
    runner.run();

    BenchKit::Table table(runner);
    table.check(ok, "every line stored, and the wizard said so");
    table.check(counterTexts > 2, "the record counter moved while the rows were stored");
    const std::string lines = BenchKit::count(BenchKit::csvLines());
    table.add({"CSV import (" + lines + " lines, Windows-1252)",
               runner.medianMs("CsvImport"),
               "sqlcipher tool: .import of the file",
               runner.medianCounter("CsvImport", "bare"),
               BenchKit::Unit::Milliseconds,
               {BenchKit::Target::Kind::RatioAtMost, BenchKit::large() ? 2.5 : 2.0}});
    table.add({"  longest event-loop turn during the import",
               runner.medianCounter("CsvImport", "turn"),
               "-",
               -1,
               BenchKit::Unit::Milliseconds,
               {BenchKit::Target::Kind::Below, 50}});
    for (const char* phase : {"columns", "preview", "storing"}) {
        table.add({std::string("    of it in the ") + phase,
                   runner.medianCounter("CsvImport", std::string("turn in ") + phase),
                   "-",
                   -1,
                   BenchKit::Unit::Milliseconds,
                   {BenchKit::Target::Kind::Below, 50}});
    }
    return table.exitCode();
}
