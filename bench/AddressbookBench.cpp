// Times the address book at BenchKit::contactCount() contacts in 20 groups, as the user waits for it, each in a
// fresh process:
// - its first opening, from the window asked for to its contact list painted (the group list with its counts and
//   every contact ordered by name), beside the bare reading of the same rows through SQLCipher's C API, every column
//   touched, sorted by name the same way;
// - then, in the same process, one key of each kind, from the key to the list painted: the first letter after the
//   opening ("m"), a second letter ("ma"), Backspace to one letter ("m"), Backspace to the empty text (the whole group
//   listed again) and a letter that matches few ("v", a tenth of the contacts). Beside each stands the bare scan of
//   the same rows held in memory (read and sorted by name beforehand, in a process of its own), the rows found shown
//   in a bare Qt table and painted. Each key reports its slowest cycle over the processes.
// Each process is this benchmark started again with "--child" (the bare ones with "--bare-child" and
// "--bare-keys-child"), on the database the parent made once, found where the program looks for it; as in the
// program, where the main window has shown first, Qt has drawn a window before. A process of its own each: the memory
// a process touches first costs more than memory it takes again. One more program child runs with huge pages turned
// off for its process, beside the others: what they earn the opening and the keys.
// Every row is judged against its bare work in the same run, within 1.5x.
#include "BenchKit.h"
#include "BenchProgram.h"

#include "addressbook/ContactListModel.h"
#include "addressbook/winAddressbook.h"
#include "app/WindowDirectory.h"
#include "controls/DWSearchField.h"
#include "controls/ListBox.h"
#include "core/App.h"
#include "core/ContactRows.h"
#include "core/Database.h"
#include "mainwindow/winMain.h"

#include "testkit/MainControls.h"
#include "testkit/Windows.h"

#include "BuildSettings.h"

#include <sqlcipher/sqlite3.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int childTimeoutMs = 120000;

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

// Every contact with every column as text in one buffer, ordered by name as the database orders text (by the bytes,
// the shorter first, unset names first), equal names in the order read: the least that listing the address book by
// name takes. The name, first name and company of each row are kept at hand for a search.
class BareContacts
{
public:
    static constexpr int searchedFields = 3;
    struct Row
    {
        std::array<const char*, searchedFields> texts{};
        std::array<std::uint32_t, searchedFields> lengths{};
        std::uint32_t position = 0;
    };

    // Steps "SELECT * from addressbook" and sorts; false when the statement fails.
    bool read(sqlite3* db)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT * from addressbook", -1, &stmt, nullptr) != SQLITE_OK)
            return false;
        const int columns = sqlite3_column_count(stmt);
        const char* const names[searchedFields] = {"name", "first_name", "company"};
        std::vector<int> fieldOf(static_cast<size_t>(columns), -1);
        for (int c = 0; c < columns; ++c) {
            for (int f = 0; f < searchedFields; ++f) {
                if (std::strcmp(sqlite3_column_name(stmt, c), names[f]) == 0)
                    fieldOf[static_cast<size_t>(c)] = f;
            }
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            Row row;
            row.position = static_cast<std::uint32_t>(m_rows.size());
            for (int c = 0; c < columns; ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                const auto bytes = static_cast<size_t>(sqlite3_column_bytes(stmt, c));
                const char* kept = text != nullptr ? keep(text, bytes) : nullptr;
                if (const int f = fieldOf[static_cast<size_t>(c)]; f >= 0) {
                    row.texts[static_cast<size_t>(f)] = kept;
                    row.lengths[static_cast<size_t>(f)] = static_cast<std::uint32_t>(bytes);
                }
            }
            m_rows.push_back(row);
        }
        sqlite3_finalize(stmt);
        std::sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) {
            const bool aUnset = a.texts[0] == nullptr;
            const bool bUnset = b.texts[0] == nullptr;
            if (aUnset != bUnset)
                return aUnset;
            if (aUnset)
                return a.position < b.position;
            const int order = std::memcmp(a.texts[0], b.texts[0], std::min(a.lengths[0], b.lengths[0]));
            if (order != 0)
                return order < 0;
            if (a.lengths[0] != b.lengths[0])
                return a.lengths[0] < b.lengths[0];
            return a.position < b.position;
        });
        return true;
    }

    [[nodiscard]] const std::vector<Row>& rows() const { return m_rows; }

    // The rows, in their order, with a set name, first name or company that contains the needle (in small
    // letters), A to Z matching a to z, as LIKE '%needle%' finds them.
    [[nodiscard]] std::vector<std::uint32_t> search(const std::string& needle) const
    {
        const auto same = [](char c, char small) { return (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) == small; };
        std::vector<std::uint32_t> found;
        for (std::uint32_t i = 0; i < m_rows.size(); ++i) {
            const Row& row = m_rows[i];
            for (int f = 0; f < searchedFields; ++f) {
                const char* text = row.texts[static_cast<size_t>(f)];
                if (text != nullptr && std::search(text, text + row.lengths[static_cast<size_t>(f)], needle.begin(),
                                                   needle.end(), same) != text + row.lengths[static_cast<size_t>(f)]) {
                    found.push_back(i);
                    break;
                }
            }
        }
        return found;
    }

private:
    // The texts go into chunks of a megabyte that stay where they are, so that growing never copies them.
    const char* keep(const char* text, size_t bytes)
    {
        constexpr size_t chunkBytes = 1 << 20;
        if (m_end == nullptr || m_room < bytes) {
            m_room = std::max(chunkBytes, bytes);
            m_chunks.push_back(std::make_unique_for_overwrite<char[]>(m_room));
            m_end = m_chunks.back().get();
        }
        char* kept = m_end;
        std::memcpy(kept, text, bytes);
        m_end += bytes;
        m_room -= bytes;
        return kept;
    }

    std::vector<std::unique_ptr<char[]>> m_chunks;
    size_t m_room = 0;
    char* m_end = nullptr;
    std::vector<Row> m_rows;
};

// The database opened on a connection of its own as the program opens its own (the key derived beforehand, the same
// page cache), after the same first reading as the program's start: every contact's name and phone read once and
// kept, with the database's small cache; the larger one comes after. Nothing when it cannot be opened.
sqlite3* openAsTheProgram(const QString& file)
{
    sqlite3* db = nullptr;
    const QByteArray key(BuildSettings::DatabaseKey);
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_key(db, key.constData(), static_cast<int>(key.size())) != SQLITE_OK ||
        BenchKit::bareRows(db, "SELECT count(*) FROM sqlite_master") != 1) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    std::string receivers;
    sqlite3_stmt* first = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, phone FROM addressbook", -1, &first, nullptr) == SQLITE_OK) {
        while (sqlite3_step(first) == SQLITE_ROW) {
            for (int c = 0; c < 2; ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(first, c));
                if (text != nullptr)
                    receivers.append(text, static_cast<size_t>(sqlite3_column_bytes(first, c)));
            }
        }
    }
    sqlite3_finalize(first);
    if (receivers.empty() || BenchKit::bareRows(db, "PRAGMA cache_size = -16384") < 0) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// The found rows of BareContacts in a table of four columns, as a bare list shows them.
class BareListModel : public QAbstractTableModel
{
public:
    explicit BareListModel(const BareContacts& contacts) : m_contacts(contacts) {}

    void show(std::vector<std::uint32_t> found)
    {
        beginResetModel();
        m_found = std::move(found);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_found.size());
    }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : BareContacts::searchedFields;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const BareContacts::Row& row = m_contacts.rows()[m_found[static_cast<size_t>(index.row())]];
        const auto f = static_cast<size_t>(index.column());
        return QString::fromUtf8(row.texts[f], row.texts[f] != nullptr ? row.lengths[f] : 0);
    }

private:
    const BareContacts& m_contacts;
    std::vector<std::uint32_t> m_found;
};

const char* const searchIdsSql =
    "SELECT id FROM addressbook WHERE (name LIKE ? OR first_name LIKE ? OR company LIKE ?) ORDER BY name, id";
const char* const allIdsSql = "SELECT id FROM addressbook ORDER BY name, id";

// The keys of a cycle, one of each kind, in the order typed after the opening.
struct Stroke
{
    const char* name;
    const char* work;
    Qt::Key key;
    // The needle the text then is, as the search looks for it; "" for the empty text.
    const char* needle;
};
const Stroke strokes[] = {{"first", "first letter after the opening (\"m\")", Qt::Key_M, "m"},
                          {"second", "a second letter (\"ma\")", Qt::Key_A, "ma"},
                          {"backOne", "Backspace to one letter (\"m\")", Qt::Key_Backspace, "m"},
                          {"backEmpty", "Backspace to the empty text (every contact)", Qt::Key_Backspace, ""},
                          {"few", "a letter that matches few (\"v\", a tenth)", Qt::Key_V, "v"}};

// The program's child: opens the database as the program does, then the address book to its list painted, then
// types one key of each kind, each to the list painted; prints the milliseconds of each. With check, it also
// compares the rows listed with those of the database's own statements, after the times were taken.
int child(int argc, char* argv[], bool check)
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    UserFoldersPlatform platform;
    App app(platform.platform, silentGateway);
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
    std::printf("open %.3f\n", shown < 0 ? -1 : made + shown);
    sqlite3* db = app.DBprefs().handle();
    bool ok = list != nullptr && listedRows() != nullptr && listedRows()->size() == BenchKit::contactCount();
    if (ok && check)
        ok = sameRows(db, allIdsSql, {}, listedRows());

    auto* field = window.findChild<DWSearchField*>(QStringLiteral("SearchAddressbook"));
    if (field == nullptr)
        return 1;
    QApplication::setActiveWindow(&window);
    field->setFocus();
    QApplication::processEvents();
    std::vector<std::vector<qint64>> listed;
    double cycleMs = 0;
    for (const Stroke& stroke : strokes) {
        const double ms =
            BenchKit::msUntilPainted(list->viewport(), [&] { QTest::keyClick(field, stroke.key, Qt::NoModifier); });
        std::printf("%s %.3f\n", stroke.name, ms);
        cycleMs += ms;
        if (check) {
            const ContactRows* rows = listedRows();
            listed.emplace_back();
            for (int row = 0; rows != nullptr && row < rows->size(); ++row)
                listed.back().push_back(rows->id(row));
        }
    }
    // The same cycle again, from the empty text, in this process that has run it once: what the process's first
    // use of its memory and code adds to the first cycle.
    QTest::keyClick(field, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::processEvents();
    double againMs = 0;
    for (const Stroke& stroke : strokes) {
        againMs +=
            BenchKit::msUntilPainted(list->viewport(), [&] { QTest::keyClick(field, stroke.key, Qt::NoModifier); });
    }
    std::printf("cycle %.3f\nagain %.3f\n", cycleMs, againMs);
    // The ids of each key's rows, against the database's own search.
    for (size_t i = 0; check && i < listed.size(); ++i) {
        const std::string pattern = std::string("%") + strokes[i].needle + "%";
        sqlite3_stmt* stmt = nullptr;
        const bool all = *strokes[i].needle == 0;
        ok = ok && sqlite3_prepare_v2(db, all ? allIdsSql : searchIdsSql, -1, &stmt, nullptr) == SQLITE_OK;
        for (int v = 1; ok && !all && v <= 3; ++v)
            sqlite3_bind_text(stmt, v, pattern.c_str(), -1, SQLITE_TRANSIENT);
        size_t row = 0;
        while (ok && sqlite3_step(stmt) == SQLITE_ROW) {
            ok = row < listed[i].size() && listed[i][row] == sqlite3_column_int64(stmt, 0);
            ++row;
        }
        sqlite3_finalize(stmt);
        ok = ok && row == listed[i].size();
    }
    closeAllWindows();
    std::printf("ok %d\n", ok ? 1 : 0);
    std::fflush(stdout);
    return 0;
}

// The bare opening's child: reads and sorts the rows on a connection opened as the program opens its own.
int bareChild(const QString& file)
{
    sqlite3* db = openAsTheProgram(file);
    if (db == nullptr)
        return 1;
    BareContacts contacts;
    bool read = false;
    const double ms = BenchKit::milliseconds([&] { read = contacts.read(db); });
    sqlite3_close_v2(db);
    std::printf("open %.3f\nok %d\n", ms,
                read && contacts.rows().size() == static_cast<size_t>(BenchKit::contactCount()));
    std::fflush(stdout);
    return 0;
}

// The bare keys' child: the rows read and sorted into memory, a bare table of Qt shown and painted with all of them,
// then the scan of each key's text, its rows shown in the table, to the table painted.
int bareKeysChild(int argc, char* argv[], const QString& file)
{
    QApplication application(argc, argv);
    sqlite3* db = openAsTheProgram(file);
    BareContacts contacts;
    const bool read = db != nullptr && contacts.read(db);
    sqlite3_close_v2(db);
    if (!read)
        return 1;
    BareListModel model(contacts);
    QTableView view;
    view.resize(585, 480);
    view.setModel(&model);
    const double first = BenchKit::msUntilPainted(view.viewport(), [&] {
        model.show(contacts.search(""));
        view.show();
    });
    if (first < 0)
        return 1;
    for (const Stroke& stroke : strokes) {
        const double ms =
            BenchKit::msUntilPainted(view.viewport(), [&] { model.show(contacts.search(stroke.needle)); });
        std::printf("%s %.3f\n", stroke.name, ms);
    }
    std::printf("ok 1\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    BenchKit::useOffscreenUnlessSet();
    BenchKit::hugePagesOffIfAsked(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--child") == 0 || std::strcmp(argv[i], "--checking-child") == 0)
            return child(argc, argv, std::strcmp(argv[i], "--checking-child") == 0);
        if (std::strcmp(argv[i], "--bare-child") == 0 && i + 1 < argc)
            return bareChild(QString::fromLocal8Bit(argv[i + 1]));
        if (std::strcmp(argv[i], "--bare-keys-child") == 0 && i + 1 < argc)
            return bareKeysChild(argc, argv, QString::fromLocal8Bit(argv[i + 1]));
    }
    BenchKit::Runner runner(argc, argv);

    // The children find the database where the program looks for it.
    QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir(folder.path()).filePath(QStringLiteral("config"))));

    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QString self = QApplication::applicationFilePath();
    QString file;
    {
        UserFoldersPlatform platform;
        App app(platform.platform, silentGateway);
        if (!app.CreateDBprefs() || !BenchKit::fillContacts(app.DBprefs())) {
            std::fprintf(stderr, "could not fill the address book: %s\n", qPrintable(app.DBprefs().lastErrorMessage()));
            return 1;
        }
        file = app.DBprefs().path();
    }
    const int contacts = BenchKit::contactCount();
    const bool large = BenchKit::large();
    BenchKit::Table table(runner);

    // The program's process and the bare ones take turns, so that both meet the same load of a shared machine.
    bool openedRight = true;
    bool searchedRight = true;
    int cycle = 0;
    runner.timed("AddressbookOpen", large ? 3 : 9, [&] {
        std::map<std::string, double> program = BenchKit::childValues(
            self, {QString::fromLatin1(cycle++ == 0 ? "--checking-child" : "--child")}, childTimeoutMs);
        std::map<std::string, double> bare =
            BenchKit::childValues(self, {QStringLiteral("--bare-child"), file}, childTimeoutMs);
        std::map<std::string, double> bareKeys =
            BenchKit::childValues(self, {QStringLiteral("--bare-keys-child"), file}, childTimeoutMs);
        std::map<std::string, double> noHuge = BenchKit::childValues(
            self, {QStringLiteral("--child"), QString::fromLatin1(BenchKit::noHugePages)}, childTimeoutMs);
        openedRight = openedRight && program["ok"] == 1 && bare["ok"] == 1;
        searchedRight = searchedRight && program["ok"] == 1 && bareKeys["ok"] == 1;
        for (const Stroke& stroke : strokes) {
            runner.report("AddressbookOpen", stroke.name, program.count(stroke.name) ? program[stroke.name] : -1);
            runner.report("AddressbookOpen", std::string("bare ") + stroke.name,
                          bareKeys.count(stroke.name) ? bareKeys[stroke.name] : -1);
        }
        runner.report("AddressbookOpen", "bare", bare.count("open") ? bare["open"] : -1);
        runner.report("AddressbookOpen", "cycle", program.count("cycle") ? program["cycle"] : -1);
        runner.report("AddressbookOpen", "again", program.count("again") ? program["again"] : -1);
        runner.report("AddressbookOpen", "open, no huge pages", noHuge.count("open") ? noHuge["open"] : -1);
        runner.report("AddressbookOpen", "cycle, no huge pages", noHuge.count("cycle") ? noHuge["cycle"] : -1);
        return program.count("open") && bare.count("open") ? program["open"] : -1.0;
    });
    runner.run();

    table.check(openedRight, "each first opening lists every contact, by name as the database orders them");
    table.check(searchedRight, "each key lists exactly the contacts the database's search finds, in order");

    const std::string contactsText = BenchKit::count(contacts);
    table.add({"address book, first opening in a fresh process, to the list painted (" + contactsText + " contacts)",
               runner.medianMs("AddressbookOpen"),
               "the rows read with every column, sorted by name",
               runner.medianCounter("AddressbookOpen", "bare"),
               BenchKit::Unit::Milliseconds,
               {BenchKit::Target::Kind::RatioAtMost, 1.5}});
    for (const Stroke& stroke : strokes) {
        table.add({std::string("  then ") + stroke.work + ", slowest, to painted",
                   runner.slowestCounter("AddressbookOpen", stroke.name),
                   "the rows in memory scanned, a bare Qt table painted",
                   runner.slowestCounter("AddressbookOpen", std::string("bare ") + stroke.name),
                   BenchKit::Unit::Milliseconds,
                   {BenchKit::Target::Kind::RatioAtMost, 1.5}});
    }
    table.add({"  the five keys, the first cycle in the process",
               runner.medianCounter("AddressbookOpen", "cycle"),
               "the same keys again in the same process",
               runner.medianCounter("AddressbookOpen", "again"),
               BenchKit::Unit::Milliseconds,
               {}});
    // What huge pages earn: the same child with them turned off for its process.
    table.add({"  the first opening, huge pages off for the process",
               runner.medianCounter("AddressbookOpen", "open, no huge pages"),
               "the first opening with them (above)",
               runner.medianMs("AddressbookOpen"),
               BenchKit::Unit::Milliseconds,
               {}});
    table.add({"  the five keys, the first cycle, huge pages off",
               runner.medianCounter("AddressbookOpen", "cycle, no huge pages"),
               "the first cycle with them (above)",
               runner.medianCounter("AddressbookOpen", "cycle"),
               BenchKit::Unit::Milliseconds,
               {}});
    return table.exitCode();
}
