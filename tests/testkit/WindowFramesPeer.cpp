/*
 * Shows the windows together, then asks an external xprop process about each one and prints the
 * answers on stdout. runIfRequested prepares the application, the App and its database, then sends
 * every shown window through report, which gets its text from windowSystemView. A message box
 * needs another path, because its call is modal: a timer set beforehand reports and closes it.
 * Exit code 3 stands for a database that could not be created, 4 for a window that was not exposed
 * in time.
 */
#include "testkit/WindowFramesPeer.h"

#include "addressbook/winAddressbook.h"
#include "addressbook/winExport.h"
#include "addressbook/winImport.h"
#include "app/ApplicationIdentity.h"
#include "app/WindowDirectory.h"
#include "app/winMainPassword.h"
#include "controls/QtDialogs.h"
#include "core/App.h"
#include "mainwindow/winMain.h"
#include "messages/winSent.h"
#include "messages/winTemplatePassword.h"
#include "messages/winVorlage.h"
#include "settings/winAssisistent.h"
#include "settings/winPreferences.h"
#include "settings/winPreferencesPassword.h"
#include "support/winAbout.h"
#include "support/winReportBug.h"
#include "support/winUpdate.h"
#include "testkit/TestPlatform.h"
#include "testkit/Windows.h"

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace WindowFramesPeer {

namespace {

// What xprop reads of the window's title and frame hints, on one line.
QString windowSystemView(const QWidget& window)
{
    QProcess xprop;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // xprop prints text in the encoding of its locale; a UTF-8 one lets non-ASCII titles survive
    // the fromUtf8 below.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    xprop.setProcessEnvironment(environment);
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("-notype"),
                 QStringLiteral("_NET_WM_NAME"), QStringLiteral("_MOTIF_WM_HINTS")});
    // Also false when xprop cannot be started, so a machine without it yields this text in the
    // report line.
    if (!xprop.waitForFinished(30000))
        return QStringLiteral("xprop failed");
    // Each property comes on its own line, so "A\nB\n" is trimmed and becomes "A\tB", which keeps
    // the report to one line per window.
    return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed().replace(QLatin1Char('\n'), QLatin1Char('\t'));
}

void report(const QWidget& window)
{
    std::printf("%s\t%s\n", window.objectName().toUtf8().constData(), windowSystemView(window).toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

std::optional<int> runIfRequested(int argc, char** argv)
{
    // Decided before a QApplication exists, since a process may hold only one at a time and a
    // normal start makes its own.
    if (argc < 2 || std::strcmp(argv[1], modeArgument) != 0)
        return std::nullopt;
    QApplication application(argc, argv);
    ApplicationIdentity::apply();
    TestPlatform test;
    // Nothing answers here: the update window finds no information at once.
    App app(test.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
    WindowDirectory windows(app);
    if (!app.CreateDBprefs())
        return 3;

    const QList<QWidget*> shown = {
        &winMain::instance(app),
        &winAddressbook::instance(app),
        &winVorlage::instance(app),
        &winSent::instance(app),
        &winPreferences::instance(app),
        &winAssisistent::instance(app),
        &winUpdate::instance(app),
        &winAbout::instance(app),
        &winReportBug::instance(app),
        &winImport::instance(app),
        &winExport::instance(app),
        &winMainPassword::instance(app),
        &winTemplatePassword::instance(app),
        &winPreferencesPassword::instance(app),
    };
    for (QWidget* window : shown) {
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return 4;
    }
    for (QWidget* window : shown)
        report(*window);

    // A message box of the program, which has no title of its own.
    QtDialogs dialogs;
    // Queued before the modal call, whose own event loop then runs it while the box is open.
    QTimer::singleShot(0, &application, [] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr)
            return;
        box->setObjectName(QStringLiteral("message box"));
        if (QTest::qWaitForWindowExposed(box))
            report(*box);
        // Ends the modal call below, which would otherwise wait for a user.
        box->close();
    });
    dialogs.message(QStringLiteral("Sicherung erfolgreich."));

    // The windows refer to app, a local destroyed on return, so they have to go first.
    closeAllWindows();
    return 0;
}

} // namespace WindowFramesPeer
