// Times the opening of the sent log from the main window's toolbar to its list painted, for logs of 10,000 and
// 100,000 sent messages (1,000,000 at the large size), each in a database of its own. Beside each stands the bare
// SQLCipher work it rests on: the list's statement, with its order, stepped and every column read as text. The
// list shows date and time as stored, so the bare side converts nothing either. Targets: under 50 ms at 10,000
// messages, within 1.3x of the bare read at 1,000,000. One stored status answer is timed as well.
#include "BenchKit.h"
#include "BenchProgram.h"

#include "core/App.h"
#include "core/Database.h"
#include "core/SentMessages.h"
#include "mainwindow/ToolbarMain.h"
#include "mainwindow/winMain.h"
#include "messages/SentListModel.h"
#include "messages/winSent.h"

#include "app/WindowDirectory.h"
#include "controls/ListBox.h"
#include "testkit/Windows.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <string>

namespace {

// The list's own statement: same rows, same order.
const char* const listStatement =
    "SELECT id, date, time, gateway, receiver, text, status, status_id, status_time FROM sent ORDER BY id DESC";

double bareRead(Database& db, int messages)
{
    int rows = 0;
    const double ms = BenchKit::milliseconds([&] { rows = BenchKit::bareRows(db.handle(), listStatement); });
    return rows == messages ? ms : -1;
}

// From the click on the toolbar's sent log item until the list has painted its rows.
double openFromToolbar(ToolbarMain& toolbar, int messages, bool& ok)
{
    QElapsedTimer timer;
    timer.start();
    toolbar.toolSent->trigger();
    winSent* window = winSent::existing();
    auto* list = window != nullptr ? window->findChild<ListBox*>(QStringLiteral("listboxSent")) : nullptr;
    if (list == nullptr) {
        ok = false;
        return -1;
    }
    // The window is made and shown; its list paints once the event loop turns.
    const double made = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const double painted = BenchKit::msUntilPainted(list->viewport(), [] {});
    const auto* model = window->findChild<SentListModel*>();
    ok = ok && model != nullptr && model->rowCount() == messages && list->isVisible();
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ok = ok && winSent::existing() == nullptr;
    return painted < 0 ? -1 : made + painted;
}

// Every message listed, newest first, with the texts the database holds: every 997th row compared.
bool listsEveryMessage(App& app, ToolbarMain& toolbar, int messages)
{
    toolbar.toolSent->trigger();
    winSent* window = winSent::existing();
    const auto* model = window != nullptr ? window->findChild<SentListModel*>() : nullptr;
    bool ok = model != nullptr && model->rowCount() == messages;
    sqlite3_stmt* statement = nullptr;
    ok = ok && sqlite3_prepare_v2(app.DBprefs().handle(), listStatement, -1, &statement, nullptr) == SQLITE_OK;
    int row = 0;
    while (ok && sqlite3_step(statement) == SQLITE_ROW) {
        if (row % 997 == 0) {
            const auto column = [&](int c) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)));
            };
            const auto cell = [&](int c) { return model->index(row, c).data().toString(); };
            const std::optional<SentMessage> message = model->message(row);
            ok = message && cell(SentListModel::Id) == column(0) &&
                 cell(SentListModel::DateTime) == column(1) + QLatin1Char(' ') + column(2) &&
                 cell(SentListModel::Gateway) == column(3) && cell(SentListModel::Receiver) == column(4) &&
                 cell(SentListModel::Text) == column(5) && message->status() == column(6) &&
                 message->status_id() == column(7) && message->status_time() == column(8) &&
                 model->index(row, SentListModel::StatusPicture).data(Qt::DecorationRole).isNull() ==
                     (sqlite3_column_type(statement, 6) == SQLITE_NULL);
        }
        ++row;
    }
    sqlite3_finalize(statement);
    if (window != nullptr)
        window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ok && row == messages;
}

// A database of its own, filled with that many messages.
bool freshLog(App& app, int messages)
{
    const QString file = app.DBprefs().path();
    app.DBprefs().close();
    for (const QString& part :
         {file, file + QStringLiteral("-journal"), file + QStringLiteral("-wal"), file + QStringLiteral("-shm")}) {
        if (QFile::exists(part) && !QFile::remove(part))
            return false;
    }
    return app.CreateDBprefs() && BenchKit::fillSent(app.DBprefs(), messages);
}

} // namespace

int main(int argc, char* argv[])
{
    BenchKit::useOffscreenUnlessSet();
    BenchKit::Runner runner(argc, argv);
    BenchProgram program(argc, argv);
    App& app = program.app;
    WindowDirectory& windows = program.windows;
    if (!app.CreateDBprefs()) {
        std::fprintf(stderr, "could not make the database: %s\n", qPrintable(app.DBprefs().lastErrorMessage()));
        return 1;
    }
    // As in the program, the sent log opens from the main window, which is up already.
    static_cast<void>(windows.mainWindow());
    winMain* main = winMain::existing();
    ToolbarMain* toolbar = main != nullptr ? main->findChild<ToolbarMain*>() : nullptr;
    if (toolbar == nullptr) {
        std::fprintf(stderr, "no main window with its toolbar\n");
        return 1;
    }
    main->show();
    QApplication::processEvents();

    BenchKit::Table table(runner);
    // Google Benchmark runs the works in the order they are registered: the first work of a count makes its log,
    // in a database of its own, and checks what the list shows of it.
    int filled = 0;
    bool ok = true;
    const auto useLog = [&](int messages) {
        if (filled == messages)
            return true;
        filled = 0;
        if (!freshLog(app, messages)) {
            std::fprintf(stderr, "could not fill the log: %s\n", qPrintable(app.DBprefs().lastErrorMessage()));
            return false;
        }
        filled = messages;
        QApplication::processEvents();
        return table.check(listsEveryMessage(app, *toolbar, messages),
                           "the log lists every message (" + BenchKit::count(messages) + ") as stored, newest first");
    };

    for (const int messages : BenchKit::sentCounts()) {
        const std::string open = "SentLogOpen/" + std::to_string(messages);
        const std::string read = "SentLogRows/" + std::to_string(messages);
        const int repetitions = messages >= 1000000 ? 5 : 9;
        runner.timed(open, repetitions, [&, open, messages] {
            if (!useLog(messages))
                return -1.0;
            const double ms = openFromToolbar(*toolbar, messages, ok);
            runner.report(open, "bare", bareRead(app.DBprefs(), messages));
            return ms;
        });
        runner.timed(read, repetitions, [&, read, messages] {
            if (!useLog(messages))
                return -1.0;
            size_t rows = 0;
            const double ms = BenchKit::milliseconds(
                [&] { rows = SentMessages(app.DBprefs()).newestFirst().value_or(SentRows()).size(); });
            runner.report(read, "bare", bareRead(app.DBprefs(), messages));
            return rows == static_cast<size_t>(messages) ? ms : -1;
        });
    }

    // One status answer, on the last log: the rows of its message id written, the list's row changed in place.
    const int last = BenchKit::sentCounts().back();
    SentListModel model;
    int answer = 0;
    bool answered = true;
    runner.timed("StatusAnswer", 7, [&] {
        if (!useLog(last))
            return -1.0;
        if (model.rowCount() != last)
            model.setRows(SentMessages(app.DBprefs()).newestFirst().value_or(SentRows()));
        const int number = ++answer * 997 % last;
        const QString messageId = QString::number(50000000 + number);
        std::optional<QString> time;
        const double ms = BenchKit::milliseconds(
            [&] { time = SentMessages(app.DBprefs()).storeStatus(messageId, QStringLiteral("101"), std::nullopt); });
        // Message number n has the id n + 1, and the newest is row 0.
        const int row = last - 1 - number;
        answered = answered && time.has_value() && model.applyStatus(messageId, QStringLiteral("101"), *time) == 1;
        const std::optional<SentMessage> shown = model.message(row);
        answered = answered && shown && shown->status() == QLatin1String("101") && shown->status_time() == *time &&
                   shown->status_id() == messageId;
        return ms;
    });
    runner.run();

    table.check(ok, "each opening lists every message");
    table.check(answered, "each status answer is stored and shown in its row");
    for (const int messages : BenchKit::sentCounts()) {
        const std::string open = "SentLogOpen/" + std::to_string(messages);
        const std::string read = "SentLogRows/" + std::to_string(messages);
        const std::string n = BenchKit::count(messages);
        BenchKit::Target target;
        if (messages == 10000)
            target = {BenchKit::Target::Kind::Below, 50};
        else if (messages >= 1000000)
            target = {BenchKit::Target::Kind::RatioAtMost, 1.3};
        table.add({"sent log open (" + n + " rows, to painted)", runner.medianMs(open),
                   "its SELECT ... ORDER BY id DESC, columns as text", runner.medianCounter(open, "bare"),
                   BenchKit::Unit::Milliseconds, target});
        table.add({"  of which reading the rows (" + n + ")",
                   runner.medianMs(read),
                   "its SELECT ... ORDER BY id DESC, columns as text",
                   runner.medianCounter(read, "bare"),
                   BenchKit::Unit::Milliseconds,
                   {}});
    }
    table.add({"sent log: one status answer stored (commit)",
               runner.medianMs("StatusAnswer"),
               "-",
               -1,
               BenchKit::Unit::Milliseconds,
               {}});
    closeAllWindows();
    return table.exitCode();
}
