// Times the address book at BenchKit::contactCount() contacts in 20 groups, as the user waits for it:
// - its first opening in a fresh process, from the window asked for to its contact list painted (the group list
//   with its counts and every contact ordered by name), beside the bare reading of the same rows through
//   SQLCipher's C API, every column touched, sorted by name the same way, in a fresh process as well;
// - each keystroke of "m", "a", Backspace, Backspace (back to the empty text, the whole group listed again), from
//   the key to the list painted, beside the search's statement stepped (for the empty text: the group read).
// Each opening is this benchmark started again with "--child" (the bare work with "--bare-child"), on the database
// the parent made once, found where the program looks for it; as in the program, where the main window has shown
// first, Qt has drawn a window before. A process of its own each: the memory a process touches first costs more
// than memory it takes again.
#include "BenchKit.h"

#include "addressbook/ContactListModel.h"
#include "addressbook/winAddressbook.h"
#include "app/WindowDirectory.h"
#include "controls/DWSearchField.h"
#include "controls/ListBox.h"
#include "core/App.h"
#include "core/ContactRows.h"
#include "core/Database.h"
#include "mainwindow/winMain.h"
#include "platform/Platform.h"
#include "platform/StandardFolders.h"

#include "testkit/FakeApplicationControl.h"
#include "testkit/FakeClock.h"
#include "testkit/FakeDialogs.h"
#include "testkit/FakeFileDialogs.h"
#include "testkit/FakeNotifier.h"
#include "testkit/FakeSystemInformation.h"
#include "testkit/FakeUrlOpener.h"
#include "testkit/MainControls.h"
#include "testkit/Windows.h"

#include "BuildSettings.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int childTimeoutMs = 120000;

// The program's seams as the tests fake them, but with the folders of the user, so that parent and child find
// the same database through XDG_CONFIG_HOME.
struct BenchPlatform
{
    FakeDialogs dialogs;
    FakeFileDialogs fileDialogs;
    FakeUrlOpener urlOpener;
    StandardFolders folders;
    FakeClock clock;
    FakeApplicationControl application;
    FakeNotifier notifier;
    FakeSystemInformation systemInformation;
    Platform platform{dialogs, fileDialogs, urlOpener, folders, clock, application, notifier, systemInformation};
};

const QUrl silentGateway(QStringLiteral("http://127.0.0.1:9"));

ListBox* contactList()
{
    winAddressbook* window = winAddressbook::existing();
    return window != nullptr ? window->findChild<ListBox*>(QStringLiteral("listboxAddress")) : nullptr;
}

const ContactRows* listedRows()
{
    const ListBox* list = contactList();
    const auto* model = list != nullptr ? qobject_cast<const ContactListModel*>(list->model()) : nullptr;
    return model != nullptr ? &model->contacts() : nullptr;
}

// Whether the rows are exactly those of the statement (which selects the id first), in its order.
bool sameRows(sqlite3* db, const char* sql, const std::vector<const char*>& values, const ContactRows* rows)
{
    sqlite3_stmt* stmt = nullptr;
    if (rows == nullptr || sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    for (size_t i = 0; i < values.size(); ++i)
        sqlite3_bind_text(stmt, static_cast<int>(i + 1), values[i], -1, SQLITE_STATIC);
    int row = 0;
    bool same = true;
    while (same && sqlite3_step(stmt) == SQLITE_ROW) {
        same = row < rows->size() && rows->id(row) == sqlite3_column_int64(stmt, 0);
        ++row;
    }
    sqlite3_finalize(stmt);
    return same && row == rows->size();
}

// Reads every contact with every column as text into one buffer, then orders them by name as the database
// orders text (by the bytes, the shorter first, unset names first), equal names in the order read: the least
// that listing the address book by name takes. On a connection of its own, opened as the program opens its
// own (the key derived beforehand, the same page cache), so that it decrypts every page as the program did, after
// the same first reading as the program's start.
double bareReadAndSort(const QString& file, int& rows)
{
    sqlite3* db = nullptr;
    const QByteArray key(BuildSettings::DatabaseKey);
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_key(db, key.constData(), static_cast<int>(key.size())) != SQLITE_OK ||
        BenchKit::bareRows(db, "SELECT count(*) FROM sqlite_master") != 1) {
        sqlite3_close_v2(db);
        return -1;
    }
    // As in the program, every contact's name and phone have been read once at the start and are kept, with the
    // database's small cache; the larger one comes after.
    std::string receivers;
    {
        sqlite3_stmt* first = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name, phone FROM addressbook", -1, &first, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            return -1;
        }
        while (sqlite3_step(first) == SQLITE_ROW) {
            for (int c = 0; c < 2; ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(first, c));
                if (text != nullptr)
                    receivers.append(text, static_cast<size_t>(sqlite3_column_bytes(first, c)));
            }
        }
        sqlite3_finalize(first);
    }
    if (receivers.empty() || BenchKit::bareRows(db, "PRAGMA cache_size = -16384") < 0) {
        sqlite3_close_v2(db);
        return -1;
    }
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT * from addressbook", -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return -1;
    }
    const int columns = sqlite3_column_count(stmt);
    int nameColumn = -1;
    for (int c = 0; c < columns; ++c) {
        if (std::strcmp(sqlite3_column_name(stmt, c), "name") == 0)
            nameColumn = c;
    }
    struct Row
    {
        const char* name;
        std::uint32_t length;
        std::uint32_t position;
        bool unset;
    };
    // The texts go into chunks of a megabyte that stay where they are, so that growing never copies them.
    constexpr size_t chunkBytes = 1 << 20;
    std::vector<std::unique_ptr<char[]>> chunks;
    size_t room = 0;
    char* end = nullptr;
    const auto keep = [&](const char* text, size_t bytes) {
        if (end == nullptr || room < bytes) {
            room = std::max(chunkBytes, bytes);
            chunks.push_back(std::make_unique_for_overwrite<char[]>(room));
            end = chunks.back().get();
        }
        char* kept = end;
        std::memcpy(kept, text, bytes);
        end += bytes;
        room -= bytes;
        return kept;
    };
    std::vector<Row> read;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        Row row{nullptr, 0, static_cast<std::uint32_t>(read.size()), true};
        for (int c = 0; c < columns; ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            const auto bytes = static_cast<size_t>(sqlite3_column_bytes(stmt, c));
            const char* kept = text != nullptr ? keep(text, bytes) : nullptr;
            if (c == nameColumn)
                row = {kept, static_cast<std::uint32_t>(bytes), row.position, text == nullptr};
        }
        read.push_back(row);
    }
    sqlite3_finalize(stmt);
    std::sort(read.begin(), read.end(), [](const Row& a, const Row& b) {
        if (a.unset != b.unset)
            return a.unset;
        if (a.unset)
            return a.position < b.position;
        const int order = std::memcmp(a.name, b.name, std::min(a.length, b.length));
        if (order != 0)
            return order < 0;
        if (a.length != b.length)
            return a.length < b.length;
        return a.position < b.position;
    });
    rows = static_cast<int>(read.size());
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    sqlite3_close_v2(db);
    return ms;
}

double bareStep(sqlite3* db, const char* sql, const std::vector<const char*>& values)
{
    QElapsedTimer timer;
    timer.start();
    const int rows = BenchKit::bareRows(db, sql, values);
    return rows < 0 ? -1 : static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

const char* const searchSql = "SELECT * FROM addressbook WHERE (name LIKE ? OR first_name LIKE ? OR company LIKE ?)";
const char* const searchIdsSql =
    "SELECT id FROM addressbook WHERE (name LIKE ? OR first_name LIKE ? OR company LIKE ?) ORDER BY name, id";
const char* const allIdsSql = "SELECT id FROM addressbook ORDER BY name, id";

// A child: opens the database as the program does, then the address book to its list painted, or (bare) reads
// and sorts the rows; prints the milliseconds and whether the rows were right.
int child(int argc, char* argv[], bool bare)
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    BenchPlatform platform;
    App app(platform.platform, silentGateway);
    if (bare) {
        int rows = 0;
        const double ms = bareReadAndSort(app.DBprefs().path(), rows);
        std::printf("ms %.3f\nok %d\n", ms, rows == BenchKit::contactCount() ? 1 : 0);
        std::fflush(stdout);
        return 0;
    }
    if (!app.DBprefs().connect()) {
        std::fprintf(stderr, "the child could not open the database\n");
        return 1;
    }
    // The address book opens from the main window, which the start has shown with its receiver box filled: Qt has
    // drawn a window, and every contact has been read once (its pages decrypted, then let go).
    WindowDirectory windows(app);
    winMain& main = winMain::instance(app);
    main.show();
    QComboBox* receivers = MainControls(main).cmbReceiver;
    if (!QTest::qWaitFor([&] { return receivers->count() == BenchKit::contactCount(); }, childTimeoutMs))
        return 1;
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    winAddressbook& window = winAddressbook::instance(app);
    const double made = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    ListBox* list = contactList();
    const double shown = list != nullptr ? BenchKit::msUntilPainted(list->viewport(), [&] { window.Show(); }) : -1;
    const double openMs = shown < 0 ? -1 : made + shown;

    sqlite3* db = app.DBprefs().handle();
    const bool ok = listedRows() != nullptr && listedRows()->size() == BenchKit::contactCount() &&
                    sameRows(db, allIdsSql, {}, listedRows());
    closeAllWindows();
    std::printf("ms %.3f\nok %d\n", openMs, ok ? 1 : 0);
    std::fflush(stdout);
    return 0;
}

struct Opening
{
    double ms = -1;
    bool ok = false;
};

Opening openInChild(const QString& self, const QString& option)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(self, {option});
    Opening opening;
    if (!process.waitForFinished(childTimeoutMs) || process.exitCode() != 0)
        return opening;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        if (line.startsWith("ms "))
            opening.ms = line.mid(3).toDouble();
        else if (line.startsWith("ok "))
            opening.ok = line.mid(3) == "1";
    }
    return opening;
}

} // namespace

int main(int argc, char* argv[])
{
    BenchKit::useOffscreenUnlessSet();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--child") == 0 || std::strcmp(argv[i], "--bare-child") == 0)
            return child(argc, argv, std::strcmp(argv[i], "--bare-child") == 0);
    }
    BenchKit::Runner runner(argc, argv);

    // The children find the database where the program looks for it.
    QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir(folder.path()).filePath(QStringLiteral("config"))));

    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QString self = QApplication::applicationFilePath();
    BenchPlatform platform;
    App app(platform.platform, silentGateway);
    if (!app.CreateDBprefs() || !BenchKit::fillContacts(app.DBprefs())) {
        std::fprintf(stderr, "could not fill the address book: %s\n", qPrintable(app.DBprefs().lastErrorMessage()));
        return 1;
    }
    // Start from a fresh connection, as the program does after a start.
    app.DBprefs().close();
    if (!app.DBprefs().connect()) {
        std::fprintf(stderr, "could not open the address book again\n");
        return 1;
    }
    sqlite3* db = app.DBprefs().handle();
    const int contacts = BenchKit::contactCount();
    const bool large = BenchKit::large();
    BenchKit::Table table(runner);

    bool openedRight = true;
    runner.timed("AddressbookOpen", large ? 5 : 9, [&] {
        const Opening opening = openInChild(self, QStringLiteral("--child"));
        const Opening bare = openInChild(self, QStringLiteral("--bare-child"));
        openedRight = openedRight && opening.ok && bare.ok;
        runner.report("AddressbookOpen", "bare", bare.ms);
        return bare.ms < 0 ? -1 : opening.ms;
    });

    // "m", "a", Backspace back to "m", Backspace back to the empty text; each to the list painted.
    struct Stroke
    {
        Qt::Key key;
        const char* pattern;
    };
    const Stroke strokes[] = {
        {Qt::Key_M, "%m%"}, {Qt::Key_A, "%ma%"}, {Qt::Key_Backspace, "%m%"}, {Qt::Key_Backspace, nullptr}};
    int stroke = 0;
    bool searchedRight = true;
    DWSearchField* field = nullptr;
    ListBox* list = nullptr;
    runner.timed("SearchKey", large ? 20 : 40, [&] {
        if (field == nullptr) {
            winAddressbook& window = winAddressbook::instance(app);
            window.Show();
            QApplication::processEvents();
            field = window.findChild<DWSearchField*>(QStringLiteral("SearchAddressbook"));
            list = contactList();
            QApplication::setActiveWindow(&window);
            field->setFocus();
            QApplication::processEvents();
        }
        const Stroke& now = strokes[stroke++ % std::size(strokes)];
        const double ms =
            BenchKit::msUntilPainted(list->viewport(), [&] { QTest::keyClick(field, now.key, Qt::NoModifier); });
        // Checked at the first round only: a check of a million rows would take more than the keystrokes.
        if (stroke <= static_cast<int>(std::size(strokes))) {
            searchedRight = searchedRight &&
                            (now.pattern != nullptr
                                 ? sameRows(db, searchIdsSql, {now.pattern, now.pattern, now.pattern}, listedRows())
                                 : sameRows(db, allIdsSql, {}, listedRows()));
        }
        if (now.pattern != nullptr) {
            runner.report("SearchKey", "bare", bareStep(db, searchSql, {now.pattern, now.pattern, now.pattern}));
        } else {
            const double bare = bareStep(db, "SELECT * from addressbook", {});
            runner.report("SearchKey", "bare", bare);
            runner.report("SearchKey", "empty", ms);
            runner.report("SearchKey", "bare empty", bare);
        }
        return ms;
    });
    runner.run();
    closeAllWindows();

    table.check(openedRight, "each first opening lists every contact, by name as the database orders them");
    table.check(searchedRight, "each keystroke lists exactly the contacts the database's search finds, in order");

    const std::string contactsText = BenchKit::count(contacts);
    const double openMs = runner.medianMs("AddressbookOpen");
    const double bareOpenMs = runner.medianCounter("AddressbookOpen", "bare");
    const std::string bareOpening = "the rows read with every column, sorted by name";
    // At a million contacts against the bare work; at the usual size in milliseconds.
    const BenchKit::Target openTarget = large ? BenchKit::Target{BenchKit::Target::Kind::RatioAtMost, 1.5}
                                              : BenchKit::Target{BenchKit::Target::Kind::Below, 70};
    table.add({"address book, first opening in a fresh process, to the list painted (" + contactsText + " contacts)",
               openMs, bareOpening, bareOpenMs, BenchKit::Unit::Milliseconds, openTarget});
    table.add({"every search keystroke to the list painted, Backspace to the empty text included",
               runner.medianMs("SearchKey"),
               "the search's statement stepped (empty: the group read), every column read",
               runner.medianCounter("SearchKey", "bare"),
               BenchKit::Unit::Milliseconds,
               {BenchKit::Target::Kind::Below, large ? 150.0 : 30.0}});
    table.add({"  of which Backspace to the empty text",
               runner.medianCounter("SearchKey", "empty"),
               "the group read, every column read",
               runner.medianCounter("SearchKey", "bare empty"),
               BenchKit::Unit::Milliseconds,
               {}});
    return table.exitCode();
}
