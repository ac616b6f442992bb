// Times, with an address book of 50,000 contacts, the opening of the main window (which fills the
// receiver box) and each later refill of the receiver box. Target: under 200 ms each.
#include "app/WindowDirectory.h"
#include "core/App.h"
#include "core/Database.h"
#include "mainwindow/winMain.h"

#include "testkit/MainControls.h"
#include "testkit/TestPlatform.h"
#include "testkit/Windows.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <cstdio>

namespace {

constexpr int contacts = 50000;
constexpr int runs = 5;

bool fill(Database& db)
{
    if (!db.begin())
        return false;
    for (int i = 0; i < contacts; ++i) {
        if (!db.execute(QStringLiteral("INSERT INTO addressbook (first_name, name, company, phone, group_id) "
                                       "VALUES (?,?,?,?,?)"),
                        {QStringLiteral("Vorname %1").arg(i), QStringLiteral("Nachname %1").arg(i % 7919),
                         QStringLiteral("Firma"), QStringLiteral("0049%1").arg(151000000 + i), QStringLiteral("1")}))
            return false;
    }
    return db.commit();
}

void report(const char* what, qint64 ms)
{
    std::printf("%-40s %4lld ms%s\n", what, static_cast<long long>(ms), ms < 200 ? "" : "  (over 200 ms)");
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
        std::fprintf(stderr, "could not fill the address book: %s\n", qPrintable(app.DBprefs().lastErrorMessage()));
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    winMain& window = winMain::instance(app);
    QApplication::processEvents();
    report("opening the main window", timer.elapsed());
    QComboBox* receivers = MainControls(window).cmbReceiver;
    bool ok = receivers->count() == contacts;

    receivers->setEditText(QStringLiteral("0049151"));
    for (int run = 0; run < runs; ++run) {
        timer.restart();
        window.ReadAddressbook();
        QApplication::processEvents();
        report("ReadAddressbook", timer.elapsed());
        ok = ok && receivers->count() == contacts && receivers->currentText() == QLatin1String("0049151");
    }

    timer.restart();
    receivers->showPopup();
    QApplication::processEvents();
    report("opening the receiver list", timer.elapsed());
    receivers->hidePopup();

    // Completion searches the rows on every key.
    receivers->setEditText(QString());
    QApplication::setActiveWindow(&window);
    receivers->setFocus();
    QApplication::processEvents();
    timer.restart();
    QTest::keyClicks(receivers->lineEdit(), QStringLiteral("Nachname 79"));
    report("typing 11 keys with completion", timer.elapsed());
    ok = ok && receivers->currentText() == QLatin1String("Nachname 79 #0049151000079#");

    closeAllWindows();
    std::printf("%s\n", ok ? "rows and texts as expected" : "UNEXPECTED rows or texts");
    return ok ? 0 : 1;
}
