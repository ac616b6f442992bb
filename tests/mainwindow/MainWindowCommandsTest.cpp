/*
 * Drives the main window's menu entries and toolbar buttons and checks which window, dialog, web
 * page or stored position results. MainWindowCommandFixture prepares the preferences database,
 * reaches the main window and finds commands by name; the menu and toolbar suites are aliases of
 * it. The Shown constants look a window up through its class's existing(), so a test can ask
 * whether it is there without opening it. Messages, file dialogs, opened addresses and the quit
 * call are read back from m_test. Loops that need a window gone again close it and deliver its
 * deferred deletion before going on.
 */
#include "addressbook/winAddressbook.h"
#include "addressbook/winExport.h"
#include "addressbook/winImport.h"
#include "controls/MaskedField.h"
#include "controls/MenuBar1.h"
#include "core/App.h"
#include "core/Database.h"
#include "mainwindow/ToolbarMain.h"
#include "mainwindow/winMain.h"
#include "messages/winSent.h"
#include "messages/winVorlage.h"
#include "settings/winAssisistent.h"
#include "settings/winPreferences.h"
#include "settings/winPreferencesPassword.h"
#include "support/winAbout.h"
#include "support/winReportBug.h"
#include "support/winUpdate.h"

#include "testkit/AppFixture.h"
#include "testkit/MainControls.h"
#include "testkit/TestPlatform.h"
#include "testkit/Windows.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// Keeps no window pointer of its own: menuEntry() and toolbar() go through window(), so a test may
// begin with either and still have a main window.
class MainWindowCommandFixture : public AppFixture
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without the
    // database that storedPositions() reads.
    void SetUp() override { ASSERT_TRUE(m_app.CreateDBprefs()); }

    [[nodiscard]] winMain& window() { return winMain::instance(m_app); }
    // For tests that need the main window to exist but not a reference to it; the cast drops the
    // [[nodiscard]] result without a warning.
    void open() { static_cast<void>(window()); }

    [[nodiscard]] QAction* menuEntry(const char* name)
    {
        // A menu bar of another class makes the cast null, and the caller then gets nullptr
        // instead of a crash. The name is read as UTF-8 because entries such as HilfeÜberKvelta
        // are not plain ASCII.
        auto* bar = qobject_cast<MenuBar1*>(window().menuBar());
        return bar == nullptr ? nullptr : bar->entry(QString::fromUtf8(name));
    }

    [[nodiscard]] ToolbarMain* toolbar() { return window().findChild<ToolbarMain*>(QStringLiteral("Toolbar11")); }

    // A click on the toolbar's button of that item.
    void clickTool(const char* name)
    {
        QAction* item = toolbar()->findChild<QAction*>(QLatin1String(name));
        // An ASSERT leaves only clickTool(), not the test that called it; the test goes on and
        // fails at its own next check.
        ASSERT_NE(item, nullptr);
        // The click goes to the button the toolbar made for the action, so a button that is
        // disabled or not wired up would show, which QAction::trigger() on its own would not
        // prove.
        QWidget* button = toolbar()->widgetForAction(item);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    [[nodiscard]] QStringList storedPositions()
    {
        // Top comes before left, the reverse of QWidget::move(x, y): after move(37, 52) the row
        // reads "52,37". A failed select gives an empty list, which no comparison here expects.
        const std::optional<RecordSet> rows =
            m_app.DBprefs().select(QStringLiteral("SELECT top,left FROM window ORDER BY id"));
        QStringList positions;
        for (int row = 0; rows && row < rows->RecordCount(); ++row)
            positions.append(rows->Field(row, QStringLiteral("top")) + QLatin1Char(',') +
                             rows->Field(row, QStringLiteral("left")));
        return positions;
    }
};

// The window a command shows, found through its class's accessor.
struct Shown
{
    const char* name;
    // Asked anew at each call, since the window comes and goes during a test; null means that
    // there is none at the moment.
    std::function<QWidget*()> window;
};

// The cast gives the lambda a plain QWidget*, so one Shown type serves windows of different
// classes.
const Shown addressbook{"winAddressbook", [] { return static_cast<QWidget*>(winAddressbook::existing()); }};
const Shown vorlage{"winVorlage", [] { return static_cast<QWidget*>(winVorlage::existing()); }};
const Shown sent{"winSent", [] { return static_cast<QWidget*>(winSent::existing()); }};
const Shown preferences{"winPreferences", [] { return static_cast<QWidget*>(winPreferences::existing()); }};
const Shown prompt{"winPreferencesPassword", [] { return static_cast<QWidget*>(winPreferencesPassword::existing()); }};
const Shown importer{"winImport", [] { return static_cast<QWidget*>(winImport::existing()); }};
const Shown exporter{"winExport", [] { return static_cast<QWidget*>(winExport::existing()); }};
const Shown about{"winAbout", [] { return static_cast<QWidget*>(winAbout::existing()); }};
const Shown reportBug{"winReportBug", [] { return static_cast<QWidget*>(winReportBug::existing()); }};
const Shown assistant{"winAssisistent", [] { return static_cast<QWidget*>(winAssisistent::existing()); }};

// ---------------------------------------------------------------------------------------------------------------

using MainWindowMenuCommands = MainWindowCommandFixture;

TEST_F(MainWindowMenuCommands, TheWindowCarriesTheOneMenuBar)
{
    auto* bar = qobject_cast<MenuBar1*>(window().menuBar());
    ASSERT_NE(bar, nullptr);
    // The static accessor and the window must name the same object; a second bar would make them
    // differ.
    EXPECT_EQ(MenuBar1::existing(), bar);
    EXPECT_EQ(bar->actions().size(), 3);
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(MainWindowMenuCommands, EachCommandShowsItsWindowOnce)
{
    // The shown member is a reference to a constant above, so the table copies no std::function.
    // Import and export are expected to block the application, the other three to leave it usable.
    const struct
    {
        const char* entry;
        const Shown& shown;
        Qt::WindowModality modality;
    } cases[] = {
        {"AppkFileImportieren", importer, Qt::ApplicationModal},
        {"AppkFileExportieren", exporter, Qt::ApplicationModal},
        {"HilfeÜberKvelta", about, Qt::NonModal},
        {"HilfeFeedbackabgeben", reportBug, Qt::NonModal},
        {"HilfeAsisstent", assistant, Qt::NonModal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        QAction* entry = menuEntry(c.entry);
        ASSERT_NE(entry, nullptr);
        // Null before the first trigger proves that the window found afterwards came from this
        // command.
        EXPECT_EQ(c.shown.window(), nullptr);
        // Every command returns at once: no window is waited for.
        entry->trigger();
        QWidget* shown = c.shown.window();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->windowModality(), c.modality);
        // The second trigger must find the open window again: the same pointer means that no
        // second one replaced it.
        entry->trigger();
        EXPECT_EQ(c.shown.window(), shown);
        // Closes the modal windows before the next case, while the others stay open. A deletion
        // posted with deleteLater() would otherwise wait for an event loop, so it is delivered by
        // hand.
        if (c.modality != Qt::NonModal) {
            shown->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
    EXPECT_TRUE(m_test.urlOpener.opened().isEmpty());
}

// While the import or the export is open, the main window and the address book take no input from the
// window system; once it has closed, they do again.
TEST_F(MainWindowMenuCommands, ImportAndExportTakeAllInputWhileTheyAreOpen)
{
    winMain& w = window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QWidget* templatesButton =
        toolbar()->widgetForAction(toolbar()->findChild<QAction*>(QStringLiteral("toolVorlage")));
    ASSERT_NE(templatesButton, nullptr);
    // Clicks through the QWindow instead of the widget, because modality is enforced where window
    // input comes in. The button's centre is therefore mapped to coordinates of the main window.
    const auto clickTemplates = [&] {
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {},
                          templatesButton->mapTo(&w, templatesButton->rect().center()));
    };
    // Both pairs deduce to const char* and const Shown*, which the braced list needs to have a
    // single element type.
    for (const auto& [entry, modal] :
         {std::pair{"AppkFileImportieren", &importer}, std::pair{"AppkFileExportieren", &exporter}}) {
        SCOPED_TRACE(entry);
        // The address book is opened first, so that the modal window has to block a window that
        // was already open.
        clickTool("toolAddressbook");
        QWidget* book = addressbook.window();
        ASSERT_NE(book, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(book));
        // The button btnAdd closes the address book when it gets the click, which the end of the
        // round relies on.
        auto* ok = book->findChild<QPushButton*>(QStringLiteral("btnAdd"));
        const auto clickOk = [&] {
            QTest::mouseClick(book->windowHandle(), Qt::LeftButton, {}, ok->mapTo(book, ok->rect().center()));
        };

        menuEntry(entry)->trigger();
        QWidget* shown = modal->window();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        EXPECT_EQ(QApplication::activeModalWidget(), shown);

        // Neither click may have an effect: no templates window appears and the address book
        // stays. The same two clicks are repeated after the modal window has gone, which proves
        // that they hit their targets.
        clickTemplates();
        EXPECT_EQ(vorlage.window(), nullptr);
        clickOk();
        EXPECT_EQ(addressbook.window(), book);
        EXPECT_TRUE(book->isVisible());

        shown->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(modal->window(), nullptr);
        clickOk();
        // Waits with events running, since the address book need not be destroyed by the time the
        // click returns.
        EXPECT_TRUE(QTest::qWaitFor([] { return addressbook.window() == nullptr; }));
        clickTemplates();
        ASSERT_NE(vorlage.window(), nullptr);
        // The next round expects no templates window at the start, so this one has to be gone by
        // then.
        vorlage.window()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MainWindowMenuCommands, HelpAndTopUpOpenTheServicePages)
{
    open();
    // Help is triggered twice around the top-up command to show that it opens the document again
    // each time and that the order is kept.
    menuEntry("HilfeHilfe")->trigger();
    menuEntry("HilfeKontostandaufladen")->trigger();
    menuEntry("HilfeHilfe")->trigger();
    EXPECT_EQ(m_test.urlOpener.opened(),
              (QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:9/download/desktopapp.pdf")),
                           QUrl(QStringLiteral("http://127.0.0.1:9/")),
                           QUrl(QStringLiteral("http://127.0.0.1:9/download/desktopapp.pdf"))}));
}

TEST_F(MainWindowMenuCommands, TheHelpKeyOpensTheHelpDocument)
{
    winMain& w = window();
    const MainControls ui(w);
    QApplication::setActiveWindow(&w);
    // Qt matches window shortcuts only in the active window, so the key is sent after activation
    // has been confirmed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(m_test.urlOpener.opened(),
              QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:9/download/desktopapp.pdf"))});
}

TEST_F(MainWindowMenuCommands, UpdateShowsItsWindowModallyAndReturnsWhenItCloses)
{
    open();
    bool seenModal = false;
    // The trigger below does not return while the update window is open. A zero timer queued
    // beforehand fires in that window's own event loop, notes its state and closes it, which lets
    // the trigger return. seenModal stays false if the timer never runs meanwhile.
    QTimer::singleShot(0, [&seenModal] {
        winUpdate* update = winUpdate::existing();
        seenModal = update != nullptr && update->isVisible() && update->windowModality() == Qt::ApplicationModal;
        if (update != nullptr)
            update->close();
    });
    menuEntry("HilfeUpdate")->trigger();
    EXPECT_TRUE(seenModal);
    EXPECT_EQ(winUpdate::existing(), nullptr);
}

TEST_F(MainWindowMenuCommands, QuitStoresThePositionAndEndsWithCodeZero)
{
    winMain& w = window();
    const MainControls ui(w);
    w.move(37, 52);
    menuEntry("FileQuit")->trigger();
    EXPECT_EQ(m_test.application.exitCode(), 0);
    // Moved to x 37 and y 52, the window is stored as top 52 and left 37, in a single row.
    EXPECT_EQ(storedPositions(), QStringList{QStringLiteral("52,37")});
    // Quitting may either destroy the main window or just hide it; both count.
    EXPECT_EQ(winMain::existing() == nullptr || !winMain::existing()->isVisible(), true);
}

// The menu's and the toolbar's preferences command follow one rule: the password prompt whenever an
// administrator password is set, a single blank included.
TEST_F(MainWindowMenuCommands, PreferencesOpenBehindTheAdministratorPassword)
{
    // Each row names the window that must open and the one that must not. The blank password shows
    // that the stored text is not trimmed before it is tested for being empty.
    const struct
    {
        const char* password;
        bool viaMenu;
        const Shown& opens;
        const Shown& notOpened;
    } cases[] = {
        {"", true, preferences, prompt},
        {"", false, preferences, prompt},
        {" ", true, prompt, preferences},
        {"geheim", false, prompt, preferences},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.password + (c.viaMenu ? "\" menu" : "\" toolbar"));
        storeSettings({{QStringLiteral("admin_password"), QString::fromLatin1(c.password)}});
        if (c.viaMenu)
            menuEntry("AblageEinstellungen")->trigger();
        else
            clickTool("toolPreferences");
        ASSERT_NE(c.opens.window(), nullptr);
        EXPECT_TRUE(c.opens.window()->isVisible());
        EXPECT_EQ(c.notOpened.window(), nullptr);
        // Without closing and deleting, the preferences from the first rounds would still exist
        // when the third expects them to be absent.
        c.opens.window()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MainWindowMenuCommands, TheRightAdministratorPasswordOpensThePreferences)
{
    storeSettings({{QStringLiteral("admin_password"), QStringLiteral("Chef")}});
    clickTool("toolPreferences");
    QWidget* shown = prompt.window();
    ASSERT_NE(shown, nullptr);
    // The password is stored as "Chef" and typed as "chef": case does not matter.
    QTest::keyClicks(shown->findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("chef"));
    QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    ASSERT_NE(preferences.window(), nullptr);
    EXPECT_TRUE(preferences.window()->isVisible());
}

// The assistant rewrites the settings: it is guarded like the preferences.
TEST_F(MainWindowMenuCommands, TheAssistantOpensBehindTheAdministratorPassword)
{
    storeSettings({{QStringLiteral("admin_password"), QStringLiteral("Chef")}});
    menuEntry("HilfeAsisstent")->trigger();
    // Only the prompt may appear at first; the assistant has to wait for the password.
    EXPECT_EQ(assistant.window(), nullptr);
    QWidget* shown = prompt.window();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    QTest::keyClicks(shown->findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("chef"));
    QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    ASSERT_NE(assistant.window(), nullptr);
    EXPECT_TRUE(assistant.window()->isVisible());
    EXPECT_EQ(assistant.window()->windowModality(), Qt::NonModal);
    // The prompt leads on to the command that asked for it: here the assistant opens and the
    // preferences do not.
    EXPECT_EQ(preferences.window(), nullptr);
}

TEST_F(MainWindowMenuCommands, BackupAsksForTheFileAndWritesIt)
{
    open();
    // An empty path is what a cancelled file dialog returns; the backup must then end without a
    // message.
    m_test.fileDialogs.answer(QString());
    menuEntry("AppkFileBackup")->trigger();
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());

    const QString target = QDir(m_test.folders.documents()).filePath(QStringLiteral("backup_kvelta.pref"));
    m_test.fileDialogs.answer(target);
    menuEntry("AppkFileBackup")->trigger();
    // The cancelled request counts too, hence two. Being fatal, the check also keeps back() from
    // running on an empty list.
    ASSERT_EQ(m_test.fileDialogs.requests().size(), 2u);
    EXPECT_EQ(m_test.fileDialogs.requests().back().title, QStringLiteral("Backup"));
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{QStringLiteral("Sicherung erfolgreich.")});
    EXPECT_TRUE(QFile::exists(target));
}

TEST_F(MainWindowMenuCommands, RestoreAsksForTheFileAndFirstForTheAdministratorPassword)
{
    open();
    m_test.fileDialogs.answer(QString());
    menuEntry("AppkFileBackupRestore")->trigger();
    ASSERT_EQ(m_test.fileDialogs.requests().size(), 1u);
    EXPECT_EQ(m_test.fileDialogs.requests().back().title, QStringLiteral("Backup"));
    // A cancelled restore leaves the program running.
    EXPECT_FALSE(m_test.application.quitCalled());

    storeSettings({{QStringLiteral("admin_password"), QStringLiteral("Chef")}});
    menuEntry("AppkFileBackupRestore")->trigger();
    ASSERT_NE(prompt.window(), nullptr);
    EXPECT_TRUE(prompt.window()->isVisible());
    // Still the one request from the cancelled attempt: with a password set, the prompt comes
    // before the file dialog.
    EXPECT_EQ(m_test.fileDialogs.requests().size(), 1u);
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
}

TEST_F(MainWindowMenuCommands, ThePasswordPromptShowsAgainWhileThePreferencesAreOpen)
{
    open();
    // The preferences are opened directly while no password has been stored by the test. Once one
    // is set, the command must ask for it even though the window is already there.
    winPreferences::instance(m_app).Show();
    storeSettings({{QStringLiteral("admin_password"), QStringLiteral("geheim")}});
    menuEntry("AblageEinstellungen")->trigger();
    ASSERT_NE(winPreferencesPassword::existing(), nullptr);
    EXPECT_TRUE(winPreferencesPassword::existing()->isVisible());
}

// ---------------------------------------------------------------------------------------------------------------

using MainWindowToolbar = MainWindowCommandFixture;

TEST_F(MainWindowToolbar, SitsAtTheTopOfTheWindow)
{
    winMain& w = window();
    const MainControls ui(w);
    ToolbarMain* bar = toolbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(w.toolBarArea(bar), Qt::TopToolBarArea);
    // The count includes separators: five buttons clicked in these tests plus ToolItem1 and
    // ToolItem3.
    EXPECT_EQ(bar->actions().size(), 7);
}

TEST_F(MainWindowToolbar, ButtonsShowTheirWindowsOnce)
{
    const struct
    {
        const char* item;
        const Shown& shown;
    } cases[] = {{"toolAddressbook", addressbook}, {"toolVorlage", vorlage}, {"toolSent", sent}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        clickTool(c.item);
        QWidget* shown = c.shown.window();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        clickTool(c.item);
        // A second click must reuse the open window, as with the menu.
        EXPECT_EQ(c.shown.window(), shown);
    }
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
}

TEST_F(MainWindowToolbar, ASeparatorDoesNothing)
{
    open();
    for (const char* name : {"ToolItem1", "ToolItem3"}) {
        QAction* separator = toolbar()->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(separator, nullptr);
        // A separator has no button to click, so the toolbar's signal is emitted directly to reach
        // whatever handles it.
        emit toolbar()->actionTriggered(separator);
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The one visible top-level window is the main window itself; anything the separators had
    // opened would raise the count.
    EXPECT_EQ(std::count_if(windows.cbegin(), windows.cend(), [](const QWidget* w) { return w->isVisible(); }), 1);
    EXPECT_FALSE(m_test.application.quitCalled());
}

TEST_F(MainWindowToolbar, QuitStoresThePositionAndQuitsWithCodeZeroAfterTheTimer)
{
    winMain& w = window();
    const MainControls ui(w);
    auto* timer = w.findChild<QTimer*>(QStringLiteral("timerQuit"));
    ASSERT_NE(timer, nullptr);
    w.move(37, 52);
    clickTool("toolQuit");
    // The position is stored at the click, while quitting waits for the 300 ms timer.
    EXPECT_EQ(storedPositions(), QStringList{QStringLiteral("52,37")});
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 300);
    EXPECT_FALSE(m_test.application.quitCalled());

    // A second click within the 300 ms stores again and starts the timer again.
    w.move(40, 60);
    clickTool("toolQuit");
    // Still one row, now with the new place: the second store replaces the first instead of adding
    // to it.
    EXPECT_EQ(storedPositions(), QStringList{QStringLiteral("60,40")});
    EXPECT_TRUE(timer->isActive());

    // The timer fires only while events are processed, which qWaitFor does until the quit call is
    // seen or its time runs out.
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_test.application.quitCalled(); }));
    EXPECT_EQ(m_test.application.exitCode(), 0);
    // Quitting itself must neither add a row nor change the stored position.
    EXPECT_EQ(storedPositions(), QStringList{QStringLiteral("60,40")});
}

} // namespace
