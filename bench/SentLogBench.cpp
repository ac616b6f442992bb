// Times the user's first opening of the sent log, from the main window's toolbar to its list painted, for logs of
// 10,000 and 100,000 sent messages (1,000,000 at the large size), each in a database of its own. Each opening is a
// process of its own (this benchmark started again with "--child"), in which the main window has shown first, as in
// the program: SQLite's page cache holds nothing of the log, and its pages are read and decrypted. Beside each
// stands the bare first read in a process of its own ("--bare-child"): the database opened with its key through
// SQLCipher's C API, then the list's statement, with its order, stepped on the open connection, every column read as
// text, then a bare table of Qt with as many rows shown in a new window and painted. The program derived its key at
// its start, long before the user opens the log: the opening is judged against the statement and the bare window,
// within 1.5x; the statement alone and the bare work with the key derivation are shown beside. A new window costs Qt
// about ten milliseconds whatever it shows, a third of the statement at 10,000 rows. The list shows date and time as
// stored, so the bare side converts nothing either. One more program child runs with huge pages turned off for its
// process: what they earn the opening. One stored status answer is timed as well.
#include "BenchKit.h"
#include "BenchProgram.h"
#include "ShownWatch.h"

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

#include "BuildSettings.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The list's own statement: same rows, same order.
const char* const listStatement =
    "SELECT id, date, time, gateway, receiver, text, status, status_id, status_time FROM sent ORDER BY id DESC";

constexpr int childTimeoutMs = 300000;

// Rows of a bare list: as many as the log holds, each cell the same short text.
class BareLogModel : public QAbstractTableModel
{
public:
    explicit BareLogModel(int rows) : m_rows(rows) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole && index.isValid() ? QVariant(QStringLiteral("2026-12-18")) : QVariant();
    }

private:
    int m_rows;
};

// The bare child: the database opened with its key, then the list's statement stepped, then a bare window of Qt, a
// table of as many rows in the sent log's size, shown and painted. As in the program, where the main window has
// shown first, a window of Qt has been drawn in the process before.
int bareChild(int argc, char* argv[], const QString& file, int messages)
{
    QApplication application(argc, argv);
    QWidget first;
    first.resize(200, 100);
    if (BenchKit::msUntilPainted(&first, [&] { first.show(); }) < 0)
        return 1;
    const QByteArray path = file.toUtf8();
    const QByteArray key(BuildSettings::DatabaseKey);
    sqlite3* db = nullptr;
    int rows = -1;
    double readMs = -1;
    double windowMs = -1;
    BareLogModel model(messages);
    QTableView view;
    view.resize(669, 374);
    const double ms = BenchKit::milliseconds([&] {
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_key(db, key.constData(), static_cast<int>(key.size())) != SQLITE_OK ||
            BenchKit::bareRows(db, "SELECT count(*) FROM sqlite_master") != 1)
            return;
        QElapsedTimer timer;
        timer.start();
        rows = BenchKit::bareRows(db, listStatement);
        readMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        const double painted = BenchKit::msUntilPainted(view.viewport(), [&] {
            view.setModel(&model);
            view.show();
        });
        windowMs = painted < 0 ? -1 : static_cast<double>(timer.nsecsElapsed()) / 1e6;
    });
    sqlite3_close_v2(db);
    std::printf("ms %.3f\nread %.3f\nwindow %.3f\nok %d\n", ms, readMs, windowMs,
                rows == messages && windowMs >= 0 ? 1 : 0);
    return 0;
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

// The child: the program opened on the database in XDG_CONFIG_HOME, its main window shown and painted, then the sent
// log opened from the toolbar once.
int child(int argc, char* argv[], int messages)
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    UserFoldersPlatform platform;
    App app(platform.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
    if (!app.DBprefs().connect()) {
        std::fprintf(stderr, "the child could not open the database\n");
        return 1;
    }
    WindowDirectory windows(app);
    bool shown = false;
    const ShownWatch watch(QStringLiteral("winMain"), [&shown] { shown = true; });
    winMain& main = winMain::instance(app);
    main.show();
    auto* toolbar = main.findChild<ToolbarMain*>();
    if (toolbar == nullptr || !QTest::qWaitFor([&] { return shown; }, childTimeoutMs))
        return 1;
    QApplication::processEvents();
    bool ok = true;
    const double ms = openFromToolbar(*toolbar, messages, ok);
    closeAllWindows();
    std::printf("ms %.3f\nok %d\n", ms, ok ? 1 : 0);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    BenchKit::useOffscreenUnlessSet();
    BenchKit::hugePagesOffIfAsked(argc, argv);
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--child") == 0)
            return child(argc, argv, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--bare-child") == 0 && i + 2 < argc)
            return bareChild(argc, argv, QString::fromLocal8Bit(argv[i + 1]), std::atoi(argv[i + 2]));
    }
    BenchKit::Runner runner(argc, argv);
    // The children find the database where the program looks for it.
    QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir(folder.path()).filePath(QStringLiteral("config"))));

    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QString self = QApplication::applicationFilePath();
    UserFoldersPlatform platform;
    App app(platform.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
    WindowDirectory windows(app);
    if (!app.CreateDBprefs()) {
        std::fprintf(stderr, "could not make the database: %s\n", qPrintable(app.DBprefs().lastErrorMessage()));
        return 1;
    }
    // The check of what the list shows opens the log from the main window, as the program does.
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

    bool opened = true;
    for (const int messages : BenchKit::sentCounts()) {
        const std::string open = "SentLogOpen/" + std::to_string(messages);
        const int repetitions = messages >= 1000000 ? 3 : 9;
        runner.timed(open, repetitions, [&, open, messages] {
            if (!useLog(messages))
                return -1.0;
            const QString count = QString::number(messages);
            // Taking turns, so that both meet the same load of a shared machine.
            std::map<std::string, double> program =
                BenchKit::childValues(self, {QStringLiteral("--child"), count}, childTimeoutMs);
            std::map<std::string, double> bare = BenchKit::childValues(
                self, {QStringLiteral("--bare-child"), app.DBprefs().path(), count}, childTimeoutMs);
            std::map<std::string, double> noHuge = BenchKit::childValues(
                self, {QStringLiteral("--child"), count, QString::fromLatin1(BenchKit::noHugePages)}, childTimeoutMs);
            opened = opened && program["ok"] == 1 && bare["ok"] == 1 && noHuge["ok"] == 1;
            if (program.count("ms") == 0 || bare.count("ms") == 0)
                return -1.0;
            runner.report(open, "bare", bare["ms"]);
            runner.report(open, "bare read", bare.count("read") ? bare["read"] : -1);
            runner.report(open, "bare window", bare.count("window") ? bare["window"] : -1);
            runner.report(open, "no huge pages", noHuge.count("ms") ? noHuge["ms"] : -1);
            return program["ms"];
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

    table.check(opened, "each opening lists every message");
    table.check(answered, "each status answer is stored and shown in its row");
    for (const int messages : BenchKit::sentCounts()) {
        const std::string open = "SentLogOpen/" + std::to_string(messages);
        table.add({"sent log, first opening in a fresh process, to painted (" + BenchKit::count(messages) + " rows)",
                   runner.medianMs(open),
                   "its SELECT stepped on an open connection, a bare Qt table shown",
                   runner.medianCounter(open, "bare window"),
                   BenchKit::Unit::Milliseconds,
                   {BenchKit::Target::Kind::RatioAtMost, 1.5}});
        table.add({"",
                   runner.medianMs(open),
                   "  the SELECT ... ORDER BY id DESC alone, open connection",
                   runner.medianCounter(open, "bare read"),
                   BenchKit::Unit::Milliseconds,
                   {}});
        // The program derived its key at the start; the bare process derives its own first.
        table.add({"",
                   runner.medianMs(open),
                   "  the key derived, then the same SELECT and table",
                   runner.medianCounter(open, "bare"),
                   BenchKit::Unit::Milliseconds,
                   {}});
        table.add({"  the same opening, huge pages off for the process",
                   runner.medianCounter(open, "no huge pages"),
                   "the opening with them (above)",
                   runner.medianMs(open),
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
