// Times the receiver box of the main window with 50,000 contacts: its fill (the rows read and put into the box)
// beside the bare SQLCipher read of the same statement, within 1.3x of it; and one key typed with completion.
#include "BenchKit.h"
#include "BenchProgram.h"

#include "core/App.h"
#include "core/ContactStore.h"
#include "core/Database.h"
#include "mainwindow/winMain.h"

#include "testkit/MainControls.h"
#include "testkit/Windows.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <cstdio>
#include <cstring>

namespace {

// The program's statement, its name and phone read as text, row by row: what any reading of them costs.
int bareRead(sqlite3* db)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT * from addressbook", -1, &stmt, nullptr) != SQLITE_OK)
        return -1;
    // SELECT * leaves the column order to the table, so both positions are looked up by name
    // before the first step.
    int name = -1;
    int phone = -1;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        if (std::strcmp(sqlite3_column_name(stmt, c), "name") == 0)
            name = c;
        else if (std::strcmp(sqlite3_column_name(stmt, c), "phone") == 0)
            phone = c;
    }
    int rows = 0;
    // Writes to a volatile cannot be dropped by the compiler, so what is read counts as used.
    volatile size_t sink = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        // Adds the length in bytes, plus 1 if the value is not NULL: "Schmidt1" adds 8 + 1 = 9.
        sink = sink + static_cast<size_t>(sqlite3_column_bytes(stmt, name)) +
               (sqlite3_column_text(stmt, name) != nullptr ? 1 : 0);
        sink = sink + static_cast<size_t>(sqlite3_column_bytes(stmt, phone)) +
               (sqlite3_column_text(stmt, phone) != nullptr ? 1 : 0);
        ++rows;
    }
    // The loop ends on any result but a row, an error included, so a read broken off shows only as
    // a smaller count, which the caller compares.
    sqlite3_finalize(stmt);
    return rows;
}

} // namespace

int main(int argc, char* argv[])
{
    // Qt picks its platform when the application object is constructed, so this has to come first.
    BenchKit::useOffscreenUnlessSet();
    BenchKit::Runner runner(argc, argv);
    BenchProgram program(argc, argv);
    App& app = program.app;
    if (!app.CreateDBprefs() || !BenchKit::fillContacts(app.DBprefs())) {
        std::fprintf(stderr, "could not fill the address book: %s\n", qPrintable(app.DBprefs().lastErrorMessage()));
        return 1;
    }
    // The bare read uses the program's own open connection, so neither side's time includes
    // opening the database.
    sqlite3* db = app.DBprefs().handle();
    const int contacts = BenchKit::contactCount();

    winMain& window = winMain::instance(app);
    QComboBox* receivers = MainControls(window).cmbReceiver;
    BenchKit::Table table(runner);
    // Turns the event loop until the box is full. A timeout is recorded as a failed check, and the
    // run goes on.
    table.check(QTest::qWaitFor([&] { return receivers->count() == contacts; }), "the box holds every contact");
    // Stands for a number the user has begun to type; every timed fill below must leave it in
    // place.
    receivers->setEditText(QStringLiteral("0049151"));

    bool rowsOk = true;
    runner.timed("ReceiverBoxFill/program", 15, [&] {
        const double ms = BenchKit::milliseconds([&] {
            window.ReadAddressbook();
            // Inside the timed part, so that work the fill leaves to the event loop counts too.
            QApplication::processEvents();
        });
        rowsOk = rowsOk && receivers->count() == contacts && receivers->currentText() == QLatin1String("0049151");
        return ms;
    });
    runner.timed("ReceiverBoxFill/bare", 15, [&] {
        int rows = 0;
        const double ms = BenchKit::milliseconds([&] { rows = bareRead(db); });
        // A failed or short read gives -1 instead of its time.
        return rows == contacts ? ms : -1;
    });
    // The program's own reading without the box; what the full fill takes beyond it goes into the
    // widget and its events.
    runner.timed("ReceiverBoxFill/reading", 15, [&] {
        qsizetype rows = 0;
        const double ms = BenchKit::milliseconds([&] { rows = ContactStore(app.DBprefs()).receivers().size(); });
        return rows == contacts ? ms : -1;
    });

    // Completion searches the rows on every key.
    bool completed = true;
    // Registered after the fills because it replaces the edit text they check for.
    runner.timed("ReceiverBoxKey/program", 5, [&] {
        receivers->setEditText(QString());
        // Qt gives keyboard focus only within the active window, so activation precedes setFocus.
        QApplication::setActiveWindow(&window);
        receivers->setFocus();
        QApplication::processEvents();
        const QString typed = QStringLiteral("Schmidt1");
        const double ms = BenchKit::milliseconds([&] { QTest::keyClicks(receivers->lineEdit(), typed); });
        completed = completed && receivers->currentText() == QLatin1String("Schmidt1 #0049151000001#");
        // Eight keys are typed, so 16 ms in all would be reported as 2 ms per key.
        return ms / static_cast<double>(typed.size());
    });
    // The registered works run here; the flags they set by reference and the medians mean
    // something only afterwards.
    runner.run();

    table.check(rowsOk, "each fill keeps every contact and the typed text");
    table.check(completed, "typing completes to the first matching contact");
    // With a bare read of 40 ms, the fill may take up to 52 ms.
    table.add({"receiver box fill (" + BenchKit::count(contacts) + " contacts)",
               runner.medianMs("ReceiverBoxFill/program"),
               "the same SELECT stepped, name and phone read",
               runner.medianMs("ReceiverBoxFill/bare"),
               BenchKit::Unit::Milliseconds,
               {BenchKit::Target::Kind::RatioAtMost, 1.3}});
    table.add({"  of which reading the rows",
               runner.medianMs("ReceiverBoxFill/reading"),
               "the same SELECT stepped, name and phone read",
               runner.medianMs("ReceiverBoxFill/bare"),
               BenchKit::Unit::Milliseconds,
               {}});
    table.add({"receiver box: one key typed, with completion",
               runner.medianMs("ReceiverBoxKey/program"),
               "-",
               -1,
               BenchKit::Unit::Milliseconds,
               {}});
    // Done while app, from which the window was made, still exists.
    closeAllWindows();
    return table.exitCode();
}
