// Times the CSV import of a generated 100,000-line Windows-1252 file through the real wizard: the column list,
// the preview and the storing, in all under 1 s and within 3x of the sqlcipher command-line tool's ".import" of
// the same file into an encrypted database, which it runs beside for comparison. It also reports the longest
// turn of the event loop (the window must stay responsive: under 50 ms) and how often the record counter moved.
// Run by hand: build/release/bench/ImportBench
#include "addressbook/ContactStore.h"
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
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int lines = 100000;
constexpr double totalGoalMs = 1000.0;
constexpr double ratioGoal = 3.0;
constexpr double turnGoalMs = 50.0;

QByteArray generate()
{
    const char* const surnames[] = {"M\xfcller",
                                    "Schmidt",
                                    "Wei\xdf",
                                    "B\xe4"
                                    "cker",
                                    "Koch",
                                    "Schr\xf6"
                                    "der"};
    const char* const firstNames[] = {"J\xfcrgen", "Anna", "G\xfcnther", "Lea", "Bj\xf6rn"};
    QByteArray bytes = "Nachname;Vorname;Firma;Handy\r\n";
    bytes.reserve(lines * 48);
    for (int i = 1; i < lines; ++i) {
        bytes += surnames[i % 6];
        bytes += QByteArray::number(i);
        bytes += ';';
        bytes += firstNames[i % 5];
        bytes += ";Firma \x80 ";
        bytes += QByteArray::number(i % 977);
        bytes += ";0049";
        bytes += QByteArray::number(151000000 + i);
        bytes += "\r\n";
    }
    return bytes;
}

// Milliseconds of the sqlcipher tool importing the file into a new encrypted database; negative on failure.
double commandLineImport(const QString& csv, const QString& folder)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (tool.isEmpty())
        return -1;
    // A raw key: the tool then spends no time deriving one, as the program had done before it imported.
    const QString script =
        QStringLiteral("PRAGMA key = \"x'2DD29CA851E7B56E4697B0E1F08507293D761A05CE4D1B628663F411A8086D99'\";\n"
                       "CREATE TABLE contacts (name, first_name, company, phone);\n"
                       ".separator \";\"\n"
                       ".import %1 contacts\n"
                       "SELECT count(*) FROM contacts;\n")
            .arg(csv);
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(tool, {QDir(folder).filePath(QStringLiteral("tool.db"))});
    process.write(script.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const QByteArray out = process.readAllStandardOutput().trimmed();
    if (out != QByteArray::number(lines)) {
        std::fprintf(stderr, "the tool imported %s rows\n", out.constData());
        return -1;
    }
    return ms;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QTemporaryDir folder;
    const QString csv = QDir(folder.path()).filePath(QStringLiteral("kontakte.csv"));
    {
        QFile out(csv);
        if (!out.open(QIODevice::WriteOnly) || out.write(generate()) < 0) {
            std::fprintf(stderr, "could not write the file\n");
            return 1;
        }
    }

    TestPlatform platform;
    App app(platform.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
    if (!app.CreateDBprefs()) {
        std::fprintf(stderr, "could not create the database\n");
        return 1;
    }
    // As once the address book has been opened: its indexes make every insert dearer.
    ContactStore(app.DBprefs()).prepareIndexes();

    winImport& window = winImport::instance(app);
    window.Show();
    QApplication::processEvents();
    auto* forward = window.findChild<QPushButton*>(QStringLiteral("btnForward"));
    auto* counter = window.findChild<QLabel*>(QStringLiteral("lblDatensatz"));
    auto* columns = window.findChild<QAbstractItemView*>(QStringLiteral("listboxImportColumns"));
    auto* mapping = window.findChild<QAbstractItemView*>(QStringLiteral("listboxColumns"));
    auto* pages = window.findChild<QObject*>(QStringLiteral("PagePanel1"));
    if (forward == nullptr || counter == nullptr || columns == nullptr || mapping == nullptr || pages == nullptr)
        return 1;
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
        counterTexts.insert(counter->text());
    });

    QElapsedTimer total;
    QElapsedTimer phase;
    total.start();
    phase.start();
    sinceTick.start();
    ticker.start();

    forward->click();
    const auto waitFor = [](const auto& done) { return QTest::qWaitFor(done, 60000); };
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
    ok = ok && stored == lines && platform.dialogs.lastMessage() == QStringLiteral("Daten wurden importiert");
    closeAllWindows();

    const double toolMs = commandLineImport(csv, folder.path());
    const double ratio = toolMs > 0 ? totalMs / toolMs : 0;
    std::printf("%d lines: columns %.1f ms, preview %.1f ms, storing %.1f ms\n", lines, columnsMs, previewMs, importMs);
    std::printf("%-36s %8.1f ms  %s\n", "whole import", totalMs, totalMs < totalGoalMs ? "ok" : "TOO SLOW");
    std::printf("%-36s %8.1f ms  ratio %.2f  %s\n", "sqlcipher tool .import", toolMs, ratio,
                toolMs > 0 && ratio < ratioGoal ? "ok" : "TOO SLOW or no tool");
    std::printf("%-36s %8.1f ms  %s  (columns %.1f, preview %.1f, storing %.1f)\n", "longest event-loop turn",
                longestTurnMs, longestTurnMs < turnGoalMs ? "ok" : "TOO LONG", longestIn[0], longestIn[1],
                longestIn[2]);
    std::printf("record counter showed %lld different texts\n", static_cast<long long>(counterTexts.size()));
    std::printf("%s (%d contacts stored)\n", ok ? "rows as expected" : "UNEXPECTED result", stored);
    ok = ok && totalMs < totalGoalMs && toolMs > 0 && ratio < ratioGoal && longestTurnMs < turnGoalMs &&
         counterTexts.size() > 2;
    return ok ? 0 : 1;
}
