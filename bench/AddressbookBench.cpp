// Times the address book with 50,000 contacts in 20 groups: opening the window (the group list with its
// counts and every contact ordered by name, shown) under 70 ms, and one keystroke in the search, from the key
// to the list shown, under 30 ms. Beside each it times the bare SQLCipher statements of the same work and
// prints the ratio. Run by hand: build/release/bench/AddressbookBench
#include "addressbook/ContactStore.h"
#include "addressbook/winAddressbook.h"
#include "controls/DWSearchField.h"
#include "controls/ListBox.h"
#include "core/App.h"
#include "core/Database.h"

#include "testkit/TestPlatform.h"
#include "testkit/Windows.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int contacts = 50000;
constexpr int groups = 20;
constexpr int runs = 9;
constexpr double openGoalMs = 70.0;
constexpr double keyGoalMs = 30.0;

const char* const surnames[] = {"Maier", "Schmidt", "Müller", "Weber", "Wagner",  "Becker", "Hoffmann", "Schulz",
                                "Koch",  "Richter", "Klein",  "Wolf",  "Neumann", "Marx",   "Braun",    "Zimmermann"};
const char* const firstNames[] = {"Anna", "Ben", "Clara", "David", "Emma", "Felix", "Greta", "Hannah", "Jonas", "Mia"};

bool fill(Database& db)
{
    if (!db.begin())
        return false;
    for (int g = 2; g <= groups; ++g) {
        if (!db.execute(QStringLiteral("INSERT INTO groups (group_name) VALUES (?)"),
                        {QStringLiteral("Gruppe %1").arg(g)}))
            return false;
    }
    for (int i = 0; i < contacts; ++i) {
        const QString name = QString::fromUtf8(surnames[i % std::size(surnames)]) + QString::number(i % 997);
        if (!db.execute(QStringLiteral("INSERT INTO addressbook (first_name, name, company, phone, group_id) "
                                       "VALUES (?,?,?,?,?)"),
                        {QString::fromUtf8(firstNames[i % std::size(firstNames)]), name,
                         QStringLiteral("Betrieb %1 GmbH").arg(i % 311), QStringLiteral("0049%1").arg(151000000 + i),
                         QString::number(1 + i % groups)}))
            return false;
    }
    return db.commit();
}

// Steps a statement to its end reading every column as text, as the program's reading does.
int bareRows(sqlite3* db, const char* sql, const std::vector<const char*>& values)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return -1;
    for (size_t i = 0; i < values.size(); ++i)
        sqlite3_bind_text(stmt, static_cast<int>(i + 1), values[i], -1, SQLITE_STATIC);
    int rows = 0;
    volatile size_t sink = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            sink = sink + static_cast<size_t>(sqlite3_column_bytes(stmt, c)) +
                   (sqlite3_column_text(stmt, c) != nullptr ? 1 : 0);
        ++rows;
    }
    sqlite3_finalize(stmt);
    return rows;
}

double bareOpening(sqlite3* db)
{
    QElapsedTimer timer;
    timer.start();
    bareRows(db, "SELECT * FROM groups WHERE id ='1'", {});
    bareRows(db, "SELECT count(*) FROM addressbook", {});
    bareRows(db, "SELECT * FROM groups WHERE id > '1' ORDER BY group_name ASC", {});
    bareRows(db, "SELECT group_id, count(*) FROM addressbook WHERE typeof(group_id) = 'text' GROUP BY group_id", {});
    bareRows(db, "SELECT * from addressbook", {});
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double bareSearch(sqlite3* db, const char* pattern)
{
    QElapsedTimer timer;
    timer.start();
    bareRows(db, "SELECT * FROM addressbook WHERE (name LIKE ? OR first_name LIKE ? OR company LIKE ?)",
             {pattern, pattern, pattern});
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool report(const char* what, const std::vector<double>& program, const std::vector<double>& bare, double goal)
{
    const double p = median(program);
    const double worst = *std::max_element(program.begin(), program.end());
    const double b = median(bare);
    // The median is judged: on a machine shared with other work single runs stray.
    const bool ok = p < goal;
    std::printf("%-34s median %7.2f ms  worst %7.2f ms  bare SQLCipher %7.2f ms  ratio %5.2f  %s\n", what, p, worst, b,
                p / b, ok ? "ok" : "TOO SLOW");
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    TestPlatform platform;
    App app(platform.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
    if (!app.CreateDBprefs() || !fill(app.DBprefs())) {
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

    bool ok = true;
    QElapsedTimer timer;
    std::vector<double> opening;
    std::vector<double> bareOpenings;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        winAddressbook& window = winAddressbook::instance(app);
        window.Show();
        QApplication::processEvents();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        // The first opening of a database also makes its index, once.
        if (run == 0)
            std::printf("first opening (makes the group index): %.2f ms\n", ms);
        else
            opening.push_back(ms);
        const auto* list = window.findChild<ListBox*>(QStringLiteral("listboxAddress"));
        ok = ok && list != nullptr && list->model()->rowCount() == contacts;
        if (run == 0 && ok) {
            // The names come in the order the database gives them.
            const std::optional<RecordSet> names =
                app.DBprefs().select(QStringLiteral("SELECT name FROM addressbook ORDER BY name ASC"));
            for (int row = 0; ok && names && row < contacts; row += 97)
                ok = list->model()->index(row, 0).data().toString() == names->Field(row, 0);
        }
        window.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (run > 0)
            bareOpenings.push_back(bareOpening(db));
    }
    ok = report("opening the window", opening, bareOpenings, openGoalMs) && ok;

    winAddressbook& window = winAddressbook::instance(app);
    window.Show();
    QApplication::processEvents();
    auto* field = window.findChild<DWSearchField*>(QStringLiteral("SearchAddressbook"));
    auto* list = window.findChild<ListBox*>(QStringLiteral("listboxAddress"));
    QApplication::setActiveWindow(&window);
    field->setFocus();
    QApplication::processEvents();

    std::vector<double> keys;
    std::vector<double> bareKeys;
    int shownAfterMa = -1;
    for (int run = 0; run < runs; ++run) {
        // "m", then "a", then two Backspaces back to the whole book.
        const struct
        {
            Qt::Key key;
            char text;
            const char* pattern;
        } strokes[] = {{Qt::Key_M, 'm', "%m%"}, {Qt::Key_A, 'a', "%ma%"}, {Qt::Key_Backspace, 0, "%m%"}};
        for (const auto& stroke : strokes) {
            timer.start();
            QTest::keyClick(field, stroke.key, Qt::NoModifier);
            QApplication::processEvents();
            keys.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            bareKeys.push_back(bareSearch(db, stroke.pattern));
            if (stroke.key == Qt::Key_A)
                shownAfterMa = list->model()->rowCount();
        }
        QTest::keyClick(field, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::processEvents();
    }
    ok = report("one keystroke in the search", keys, bareKeys, keyGoalMs) && ok;
    {
        ContactStore store(app.DBprefs());
        std::vector<double> storeTimes, bareTimes;
        for (int run = 0; run < runs; ++run) {
            timer.start();
            const auto found = store.search(QStringLiteral("1"), QStringLiteral("ma"));
            storeTimes.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            bareTimes.push_back(bareSearch(db, "%ma%"));
        }
        // The program's reading of the rows alone, without the list and its drawing.
        report("  of which reading \"ma\"", storeTimes, bareTimes, keyGoalMs);
    }
    const int expectedMa =
        bareRows(db, "SELECT * FROM addressbook WHERE (name LIKE ? OR first_name LIKE ? OR company LIKE ?)",
                 {"%ma%", "%ma%", "%ma%"});
    std::printf("\"ma\" lists %d of %d contacts (expected %d)\n", shownAfterMa, contacts, expectedMa);
    ok = ok && shownAfterMa == expectedMa && list->model()->rowCount() == contacts;

    closeAllWindows();
    std::printf("%s\n", ok ? "rows as expected" : "UNEXPECTED rows or TOO SLOW");
    return ok ? 0 : 1;
}
