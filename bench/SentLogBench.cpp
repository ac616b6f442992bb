// Times, with a log of 10,000 sent messages, the opening of the sent log (its list filled and painted)
// beside the bare database work of reading the same rows, and one stored status answer. Target: the
// window opens in under 100 ms.
#include "BenchKit.h"

#include "core/App.h"
#include "core/Database.h"
#include "core/MainWindowLink.h"
#include "core/SentMessages.h"
#include "messages/SentListModel.h"
#include "messages/winSent.h"

#include "app/WindowDirectory.h"
#include "testkit/TestPlatform.h"
#include "testkit/Windows.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

const int messages = BenchKit::sentCounts().front();

// The rows read straight through SQLite's C API, every column touched as text: what any list of them costs.
double bareRead(Database& db)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db.handle(),
                       "SELECT id, date, time, gateway, receiver, text, status, status_id, status_time FROM sent "
                       "ORDER BY id DESC",
                       -1, &statement, nullptr);
    int rows = 0;
    size_t bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        for (int column = 0; column < 9; ++column) {
            sqlite3_column_text(statement, column);
            bytes += static_cast<size_t>(sqlite3_column_bytes(statement, column));
        }
    }
    sqlite3_finalize(statement);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (rows != messages || bytes == 0)
        std::fprintf(stderr, "bare read saw %d rows\n", rows);
    return ms;
}

double openWindow(App& app, bool& ok)
{
    QElapsedTimer timer;
    timer.start();
    winSent& window = winSent::instance(app);
    window.Show();
    // The first paint of the list belongs to the opening.
    QApplication::processEvents();
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const auto* model = window.findChild<SentListModel*>();
    ok = ok && model != nullptr && model->rowCount() == messages;
    closeAllWindows();
    return ms;
}

} // namespace

int main(int argc, char* argv[])
{
    BenchKit::useOffscreenUnlessSet();
    BenchKit::Runner runner(argc, argv);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    TestPlatform platform;
    App app(platform.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
    WindowDirectory windows(app);
    if (!app.CreateDBprefs() || !BenchKit::fillSent(app.DBprefs(), messages)) {
        std::fprintf(stderr, "could not fill the log: %s\n", qPrintable(app.DBprefs().lastErrorMessage()));
        return 1;
    }

    // As in the program, the sent log opens from the main window, which is up already.
    static_cast<void>(windows.mainWindow());
    QApplication::processEvents();

    bool ok = true;
    runner.timed("SentLogOpen", 7, [&] {
        const double ms = openWindow(app, ok);
        runner.report("SentLogOpen", "bare", bareRead(app.DBprefs()));
        return ms;
    });
    runner.timed("SentLogRecords", 7, [&] {
        size_t rows = 0;
        const double ms = BenchKit::milliseconds(
            [&] { rows = SentMessages::newestFirst(app.DBprefs()).value_or(std::vector<SentMessage>()).size(); });
        runner.report("SentLogRecords", "bare", bareRead(app.DBprefs()));
        return rows == messages ? ms : -1;
    });

    // One status answer: the rows of its message id written, the list's row changed in place.
    SentListModel model;
    model.setRows(SentMessages::newestFirst(app.DBprefs()).value_or(std::vector<SentMessage>()));
    int answer = 0;
    runner.timed("StatusAnswer", 7, [&] {
        const QString messageId = QString::number(50000000 + ++answer * 997);
        std::optional<QString> time;
        const double ms = BenchKit::milliseconds(
            [&] { time = SentMessages::storeStatus(app.DBprefs(), messageId, QStringLiteral("101"), std::nullopt); });
        ok = ok && time.has_value() && model.applyStatus(messageId, QStringLiteral("101"), *time) == 1;
        return ms;
    });
    runner.run();

    BenchKit::Table table(runner);
    table.check(ok, "the log lists every message and takes every status answer");
    table.add({"sent log open (10,000 rows, filled and painted)",
               runner.medianMs("SentLogOpen"),
               "its statement stepped, every column read",
               runner.medianCounter("SentLogOpen", "bare"),
               BenchKit::Unit::Milliseconds,
               {BenchKit::Target::Kind::Below, 100}});
    table.add({"  of which reading the rows",
               runner.medianMs("SentLogRecords"),
               "its statement stepped, every column read",
               runner.medianCounter("SentLogRecords", "bare"),
               BenchKit::Unit::Milliseconds,
               {}});
    table.add({"sent log: one status answer stored (commit)",
               runner.medianMs("StatusAnswer"),
               "-",
               -1,
               BenchKit::Unit::Milliseconds,
               {}});
    return table.exitCode();
}
