// Times, with a log of 10,000 sent messages, the opening of the sent log (its list filled and painted)
// beside the bare database work of reading the same rows, and one stored status answer. Target: the
// window opens in under 100 ms.
#include "core/App.h"
#include "core/Database.h"
#include "core/MainWindowLink.h"
#include "messages/SentListModel.h"
#include "messages/SentMessages.h"
#include "messages/winSent.h"

#include "app/WindowDirectory.h"
#include "testkit/TestPlatform.h"
#include "testkit/Windows.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int messages = 10000;
constexpr int runs = 7;
constexpr double targetMs = 100.0;

bool fill(Database& db)
{
    if (!db.begin())
        return false;
    const char* const statuses[] = {nullptr, "100", "101", "102", "103", "105"};
    for (int i = 0; i < messages; ++i) {
        const char* status = statuses[i % 6];
        if (!db.execute(
                QStringLiteral("INSERT INTO sent (date, time, gateway, receiver, text, status, status_id, "
                               "status_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("%1.03.24").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                 QStringLiteral("%1:%2").arg(i % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')),
                 QStringLiteral("10"), QStringLiteral("Kontakt %1 #0049151%2#").arg(i).arg(1000000 + i),
                 QStringLiteral("Nachricht Nummer %1: Bitte denken Sie an den Termin morgen um zehn Uhr. "
                                "Mit freundlichen Grüßen")
                     .arg(i),
                 status != nullptr ? QVariant(QString::fromLatin1(status)) : QVariant(),
                 QStringLiteral("%1").arg(50000000 + i),
                 status != nullptr ? QVariant(QStringLiteral("05.03.24 12:00")) : QVariant()}))
            return false;
    }
    return db.commit();
}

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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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
    WindowDirectory windows(app);
    if (!app.CreateDBprefs() || !fill(app.DBprefs())) {
        std::fprintf(stderr, "could not fill the log: %s\n", qPrintable(app.DBprefs().lastErrorMessage()));
        return 1;
    }

    // As in the program, the sent log opens from the main window, which is up already.
    static_cast<void>(windows.mainWindow());
    QApplication::processEvents();

    bool ok = true;
    std::vector<double> bare;
    std::vector<double> records;
    std::vector<double> window;
    for (int run = 0; run < runs; ++run) {
        bare.push_back(bareRead(app.DBprefs()));
        QElapsedTimer timer;
        timer.start();
        ok = ok && SentMessages::newestFirst(app.DBprefs()).value_or(std::vector<SentMessage>()).size() == messages;
        records.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        window.push_back(openWindow(app, ok));
    }
    std::printf("%d sent messages, %d runs (first run in brackets)\n", messages, runs);
    std::printf("%-44s %7.1f ms  [%6.1f]\n", "bare SQLCipher read of all rows", median(bare), bare.front());
    std::printf("%-44s %7.1f ms  [%6.1f]\n", "the rows read into the list's records", median(records), records.front());
    std::printf("%-44s %7.1f ms  [%6.1f]%s\n", "opening the sent log (filled and painted)", median(window),
                window.front(), median(window) < targetMs ? "" : "  (over 100 ms)");
    std::printf("%-44s %7.1f\n", "ratio window / bare read", median(window) / median(bare));

    // One status answer: the rows of its message id written, the list's row changed in place.
    SentMessages::indexMessageIds(app.DBprefs());
    SentListModel model;
    model.setRows(SentMessages::newestFirst(app.DBprefs()).value_or(std::vector<SentMessage>()));
    std::vector<double> answers;
    std::vector<double> lists;
    for (int run = 0; run < runs; ++run) {
        const QString messageId = QString::number(50000000 + run * 997);
        QElapsedTimer timer;
        timer.start();
        const std::optional<QString> time =
            SentMessages::storeStatus(app.DBprefs(), messageId, QStringLiteral("101"), std::nullopt);
        answers.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        ok = ok && time.has_value() && model.applyStatus(messageId, QStringLiteral("101"), *time) == 1;
        lists.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("%-44s %7.2f ms\n", "one stored status answer, database (commit)", median(answers));
    std::printf("%-44s %7.2f ms\n", "one stored status answer, list row", median(lists));

    std::printf("%s\n", ok ? "rows as expected" : "UNEXPECTED rows");
    return ok ? 0 : 1;
}
