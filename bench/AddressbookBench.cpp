// Times the address book with 50,000 contacts in 20 groups: opening the window (the group list with its
// counts and every contact ordered by name, shown) under 70 ms, and one keystroke in the search, from the key
// to the list shown, under 30 ms. Beside each it times the bare SQLCipher statements of the same work.
#include "BenchKit.h"

#include "addressbook/winAddressbook.h"
#include "controls/DWSearchField.h"
#include "controls/ListBox.h"
#include "core/App.h"
#include "core/ContactStore.h"
#include "core/Database.h"

#include "testkit/TestPlatform.h"
#include "testkit/Windows.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>

namespace {

double bareOpening(sqlite3* db)
{
    QElapsedTimer timer;
    timer.start();
    BenchKit::bareRows(db, "SELECT * FROM groups WHERE id ='1'", {});
    BenchKit::bareRows(db, "SELECT count(*) FROM addressbook", {});
    BenchKit::bareRows(db, "SELECT * FROM groups WHERE id > '1' ORDER BY group_name ASC", {});
    BenchKit::bareRows(
        db, "SELECT group_id, count(*) FROM addressbook WHERE typeof(group_id) = 'text' GROUP BY group_id", {});
    BenchKit::bareRows(db, "SELECT * from addressbook", {});
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double bareSearch(sqlite3* db, const char* pattern)
{
    QElapsedTimer timer;
    timer.start();
    BenchKit::bareRows(db, "SELECT * FROM addressbook WHERE (name LIKE ? OR first_name LIKE ? OR company LIKE ?)",
                       {pattern, pattern, pattern});
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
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
    BenchKit::Table table(runner);

    // The first opening of a database also makes its index, once: it is not what a user meets each time.
    bool ok = true;
    const auto openWindow = [&] {
        const double ms = BenchKit::milliseconds([&] {
            winAddressbook::instance(app).Show();
            QApplication::processEvents();
        });
        const auto* list = winAddressbook::existing()->findChild<ListBox*>(QStringLiteral("listboxAddress"));
        ok = ok && list != nullptr && list->model()->rowCount() == contacts;
        return ms;
    };
    std::printf("first opening (makes the group index): %.2f ms\n", openWindow());
    {
        // The names come in the order the database gives them.
        const auto* list = winAddressbook::existing()->findChild<ListBox*>(QStringLiteral("listboxAddress"));
        const std::optional<RecordSet> names =
            app.DBprefs().select(QStringLiteral("SELECT name FROM addressbook ORDER BY name ASC"));
        for (int row = 0; ok && names && row < contacts; row += 97)
            ok = list->model()->index(row, 0).data().toString() == names->Field(row, 0);
        table.check(ok, "the address book lists every contact by name");
        closeAllWindows();
    }
    runner.timed("AddressbookOpen", 9, [&] {
        const double ms = openWindow();
        closeAllWindows();
        runner.report("AddressbookOpen", "bare", bareOpening(db));
        return ms;
    });

    // "m", then "a", then a Backspace back to "m"; a second Backspace, untimed, back to the whole book.
    struct Stroke
    {
        Qt::Key key;
        const char* pattern;
    };
    const Stroke strokes[] = {{Qt::Key_M, "%m%"}, {Qt::Key_A, "%ma%"}, {Qt::Key_Backspace, "%m%"}};
    int stroke = 0;
    int shownAfterMa = -1;
    DWSearchField* field = nullptr;
    ListBox* list = nullptr;
    runner.timed("SearchKey", 27, [&] {
        if (field == nullptr) {
            winAddressbook& window = winAddressbook::instance(app);
            window.Show();
            QApplication::processEvents();
            field = window.findChild<DWSearchField*>(QStringLiteral("SearchAddressbook"));
            list = window.findChild<ListBox*>(QStringLiteral("listboxAddress"));
            QApplication::setActiveWindow(&window);
            field->setFocus();
            QApplication::processEvents();
        }
        const Stroke& now = strokes[stroke % 3];
        const double ms = BenchKit::milliseconds([&] {
            QTest::keyClick(field, now.key, Qt::NoModifier);
            QApplication::processEvents();
        });
        if (now.key == Qt::Key_A)
            shownAfterMa = list->model()->rowCount();
        if (++stroke % 3 == 0) {
            QTest::keyClick(field, Qt::Key_Backspace, Qt::NoModifier);
            QApplication::processEvents();
        }
        runner.report("SearchKey", "bare", bareSearch(db, now.pattern));
        return ms;
    });
    runner.timed("SearchReading", 9, [&] {
        ContactStore store(app.DBprefs());
        qsizetype found = 0;
        const double ms =
            BenchKit::milliseconds([&] { found = store.search(QStringLiteral("1"), QStringLiteral("ma")).size(); });
        runner.report("SearchReading", "bare", bareSearch(db, "%ma%"));
        return found > 0 ? ms : -1;
    });
    runner.run();

    const int expectedMa =
        BenchKit::bareRows(db, "SELECT * FROM addressbook WHERE (name LIKE ? OR first_name LIKE ? OR company LIKE ?)",
                           {"%ma%", "%ma%", "%ma%"});
    table.check(ok, "each opening lists every contact");
    table.check(shownAfterMa == expectedMa, "\"ma\" lists the contacts the bare statement finds");
    table.check(list != nullptr && list->model()->rowCount() == contacts, "an empty search lists every contact");
    closeAllWindows();

    table.add({"address book open (50,000 contacts, 20 groups)",
               runner.medianMs("AddressbookOpen"),
               "its five statements stepped, every column read",
               runner.medianCounter("AddressbookOpen", "bare"),
               BenchKit::Unit::Milliseconds,
               {BenchKit::Target::Kind::Below, 70}});
    table.add({"search, one keystroke to the list shown",
               runner.medianMs("SearchKey"),
               "the search's statement stepped, every column read",
               runner.medianCounter("SearchKey", "bare"),
               BenchKit::Unit::Milliseconds,
               {BenchKit::Target::Kind::Below, 30}});
    table.add({"  of which reading \"ma\"",
               runner.medianMs("SearchReading"),
               "the search's statement stepped, every column read",
               runner.medianCounter("SearchReading", "bare"),
               BenchKit::Unit::Milliseconds,
               {}});
    return table.exitCode();
}
