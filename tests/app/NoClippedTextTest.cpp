/*
 * Brings the program's windows into one state after another and checks in each that no text is cut
 * off and that no visible button is nameless to a screen reader. A test opens a window, moves it
 * on through its controls or pages, runs its animations to their end where it has some, and hands
 * it to expectFits, which reports findings under the state's name. What fits depends on the font,
 * so the fixtures check the font before a test measures. The main window is tested on the gateway
 * fixture, the others on the plain application fixture, and the update window also needs a fake
 * server that stands before the application does.
 */
#include "addressbook/winAddressbook.h"
#include "addressbook/winExport.h"
#include "addressbook/winImport.h"
#include "app/winMainPassword.h"
#include "controls/AKCore.h"
#include "core/App.h"
#include "core/SentMessages.h"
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

#include "testkit/AppFixture.h"
#include "testkit/FakeUpdateServer.h"
#include "testkit/GatewayFixture.h"
#include "testkit/TextFit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Every finding on its own line, so that a failure names each control at once.
std::string lines(const QStringList& findings)
{
    // An empty list gives an empty string, which is what the callers compare with for a pass.
    return findings.join(QLatin1Char('\n')).toStdString();
}

// The buttons of a window that a screen reader could not name.
QStringList nameless(const QWidget& window, const QString& windowName)
{
    QStringList found;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        // Visibility is asked relative to the window, so buttons on pages that are not in front
        // are skipped until their page is measured. Qt names inner widgets of its own with qt_,
        // and those are not the program's to name.
        if (!button->isVisibleTo(&window) || button->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(button);
        // A button without any accessibility interface counts as nameless, and so does one whose
        // name is only blanks.
        if (reader == nullptr || reader->text(QAccessible::Name).trimmed().isEmpty())
            found << QStringLiteral("%1: the button %2 has no accessible name").arg(windowName, button->objectName());
    }
    return found;
}

// Every window is measured with the font the program runs with on a Debian desktop without a desktop
// environment's own settings: Qt's default "Sans Serif" at 9 points, which fontconfig gives as DejaVu Sans,
// 12 pixels at 96 dots per inch, on xcb as offscreen.
void expectTheProgramsFont()
{
    const QFontInfo font(QApplication::font());
    // Another font has other widths, so a mismatch here explains clipped texts found later in the
    // same test.
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(font.pixelSize(), 12);
}

void settle()
{
    // Handles what is already queued first, then runs the event loop for 20 ms more, so that
    // layouts and repaints these events ask for are done as well.
    QCoreApplication::processEvents();
    QTest::qWait(20);
}

// Ends every running move of a window that grows or shrinks into its next state, on the tests' clock.
void finishAnimations(App& app, FakeClock& clock)
{
    AKCore::Kit& kit = AKCore::Kit::of(app);
    // Each step moves the fake clock by 20 ms and lets the kit act on it, so a move ends without
    // real waiting. The limit of 1000 steps, 20 seconds of the tests' time, turns a move that
    // never ends into a failure instead of an endless loop.
    for (int i = 0; i < 1000 && kit.isRunning(); ++i) {
        clock.advanceMicroseconds(20000);
        kit.tick();
    }
    EXPECT_FALSE(kit.isRunning());
}

// Checks a window as it stands now, under the name of its state.
void expectFits(const QWidget& window, const QString& state)
{
    // A layout still pending would leave controls at their old sizes, and the check would measure
    // those.
    settle();
    EXPECT_EQ(lines(TextFit::clippedTexts(window, state)), std::string());
    EXPECT_EQ(lines(nameless(window, state)), std::string());
}

// Finds a control at any depth below the window by its object name. A reference cannot be null, so
// a missing control is first reported by name and then ends the whole test process.
template <typename T> T& part(const QWidget& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        ADD_FAILURE() << window.objectName().toStdString() << " has no " << name;
        std::abort();
    }
    return *found;
}

class NoClippedText : public AppFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no window is opened
        // without the database.
        ASSERT_TRUE(m_app.CreateDBprefs());
        expectTheProgramsFont();
    }

    // The template argument and the enum value must mean the same window: show() gets only the
    // value, while existing() looks only for the type.
    template <typename Window> Window& open(AppWindows::Window which)
    {
        m_windows.show(which);
        Window* window = Window::existing();
        if (window == nullptr) {
            ADD_FAILURE() << "no " << Window::staticMetaObject.className();
            std::abort();
        }
        return *window;
    }

    // Removed with its contents when the fixture goes; it holds the file for the import.
    QTemporaryDir m_dir;
};

class MainWindowText : public GatewayFixture
{
protected:
    void SetUp() override
    {
        // The override replaces the base's SetUp, so it has to be called here before anything
        // else.
        GatewayFixture::SetUp();
        expectTheProgramsFont();
    }
};

// The main window on both tabs, with and without the send-time panel, with every route's row in its menus.
TEST_F(MainWindowText, EveryTabAndTheSendTimePanelShowTheirTextsWhole)
{
    start();
    winMain& main = window();
    auto& tabs = part<QTabWidget>(main, "TabPanelMain");
    // Each tab goes with its own menu and panel: tab 0 with the Standard pair, tab 1 with the Mass
    // pair.
    const struct
    {
        int tab;
        const char* menu;
        const char* panel;
    } cases[] = {{0, "popupGatewayStandard", "RoundTimeStandard"}, {1, "popupGatewayMass", "RoundTimeMass"}};
    for (const auto& c : cases) {
        tabs.setCurrentIndex(c.tab);
        expectFits(main, QStringLiteral("winMain, tab %1").arg(c.tab));
        auto& menu = part<QComboBox>(main, c.menu);
        // findText gives -1 when no entry starts so, and setting that index would clear the
        // selection instead of choosing a send-time route.
        const int scheduled = menu.findText(QStringLiteral("10 - "), Qt::MatchStartsWith);
        ASSERT_GE(scheduled, 0);
        menu.setCurrentIndex(scheduled);
        QWidget& panel = part<QWidget>(main, c.panel);
        // The panel is awaited in real time, but its growth runs on the fake clock and must be
        // finished before measuring, or the panel would be measured half open.
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isVisible(); }, 5000));
        finishAnimations(m_app, m_test.clock);
        expectFits(main, QStringLiteral("winMain, tab %1 with the send-time panel").arg(c.tab));
    }
}

TEST_F(NoClippedText, TheAddressBookInBothModes)
{
    auto& window = open<winAddressbook>(AppWindows::Window::Addressbook);
    expectFits(window, QStringLiteral("winAddressbook"));
    // The same window is measured again, since edit mode may show other controls than reading
    // does.
    part<QToolButton>(window, "bevelEditAdressbook").click();
    expectFits(window, QStringLiteral("winAddressbook in edit mode"));
}

TEST_F(NoClippedText, EveryPageOfTheImport)
{
    const QString path = QDir(m_dir.path()).filePath(QStringLiteral("import.csv"));
    QFile csv(path);
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("Nachname;Vorname;Telefon;Firma\r\nMustermann;Erika;+49 170 0815 4711 0042;Muster GmbH & Co. KG\r\n");
    // Closing writes out the buffered bytes, so the import finds the complete file.
    csv.close();

    auto& window = open<winImport>(AppWindows::Window::Import);
    auto& pages = part<QStackedWidget>(window, "PagePanel1");
    // The answer has to be in place before the click, which asks for the file at once.
    m_test.fileDialogs.answer(path);
    part<QPushButton>(window, "PushButton3").click();
    for (int page = 0; page < pages.count(); ++page) {
        expectFits(window, QStringLiteral("winImport, page %1").arg(page));
        // The last page has nothing after it: with three pages the button is clicked on pages 0
        // and 1 only. Each click must lead exactly one page on before the next is measured.
        if (page + 1 < pages.count()) {
            part<QPushButton>(window, "btnForward").click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return pages.currentIndex() == page + 1; }, 5000));
        }
    }
}

TEST_F(NoClippedText, TheExport)
{
    expectFits(open<winExport>(AppWindows::Window::Export), QStringLiteral("winExport"));
}

TEST_F(NoClippedText, TheTemplates)
{
    expectFits(open<winVorlage>(AppWindows::Window::Templates), QStringLiteral("winVorlage"));
}

// The date column of the sent log holds a date and time written in the locale of the day they were sent.
TEST_F(NoClippedText, TheSentLogWithADateInEachLocale)
{
    // A default-constructed QLocale is a copy of the current default, kept here to be put back at
    // the end.
    const QLocale before;
    const QLocale locales[] = {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::German, QLocale::Germany)};
    for (const QLocale& locale : locales) {
        // Has to come before the entry is appended, because its date is written in the default
        // locale of that moment.
        QLocale::setDefault(locale);
        // Leaves only this locale's entry in the log.
        ASSERT_TRUE(m_app.DBprefs().execute(QStringLiteral("DELETE FROM sent"), {}));
        // Day, hour, minute and second all take two digits, also on a 12-hour clock, where 23
        // becomes 11 PM, so the text is not a conveniently short one.
        ASSERT_TRUE(SentMessages(m_app.DBprefs())
                        .append(QDateTime(QDate(2026, 9, 28), QTime(23, 58, 58)),
                                {QStringLiteral("10"), QStringLiteral("0049170123456"), QStringLiteral("Hallo"),
                                 QStringLiteral("1")}));
        auto& window = open<winSent>(AppWindows::Window::SentLog);
        const QString state = QStringLiteral("winSent in %1").arg(locale.name());
        expectFits(window, state);
        const auto& list = part<QAbstractItemView>(window, "listboxSent");
        EXPECT_EQ(lines(TextFit::clippedCells(list, 1, state)), std::string());
        window.close();
        // Closing only schedules the deletion. Carrying it out now makes the next round build a
        // new window instead of finding this one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QLocale::setDefault(before);
}

TEST_F(NoClippedText, EveryTabOfThePreferences)
{
    auto& window = open<winPreferences>(AppWindows::Window::Preferences);
    auto& tabs = part<QTabWidget>(window, "TabPanel1");
    // The count comes from the window, so a tab added later is measured too.
    for (int tab = 0; tab < tabs.count(); ++tab) {
        tabs.setCurrentIndex(tab);
        finishAnimations(m_app, m_test.clock);
        expectFits(window, QStringLiteral("winPreferences, tab %1").arg(tab));
    }
}

TEST_F(NoClippedText, EveryPageOfTheAssistant)
{
    winAssisistent& window = winAssisistent::instance(m_app);
    window.show();
    auto& pages = part<QStackedWidget>(window, "PagePanel1");
    for (int page = 0; page < pages.count(); ++page) {
        // The page is set directly on the stack, so no page needs valid input to reach the next.
        pages.setCurrentIndex(page);
        expectFits(window, QStringLiteral("winAssisistent, page %1").arg(page));
    }
}

TEST_F(NoClippedText, ThePasswordPrompts)
{
    // The prompts stay open one beside the other; each check looks only at the window it is given.
    winMainPassword& start = winMainPassword::instance(m_app);
    start.show();
    expectFits(start, QStringLiteral("winMainPassword"));
    winTemplatePassword& templates = winTemplatePassword::instance(m_app);
    templates.show();
    expectFits(templates, QStringLiteral("winTemplatePassword"));
    winPreferencesPassword& preferences = winPreferencesPassword::instance(m_app);
    preferences.show();
    expectFits(preferences, QStringLiteral("winPreferencesPassword"));
}

TEST_F(NoClippedText, TheAboutWindowAndTheBugReport)
{
    expectFits(open<winAbout>(AppWindows::Window::About), QStringLiteral("winAbout"));
    expectFits(open<winReportBug>(AppWindows::Window::ReportBug), QStringLiteral("winReportBug"));
}

// Made before the application object, which takes the server's address as the service's.
struct UpdateServerHolder
{
    FakeUpdateServer m_server;
};

// Bases are constructed in the order written here, so the server is there when the application
// fixture asks for its address, and it outlives the application at the end. The order must not be
// swapped.
class UpdateWindowText : public UpdateServerHolder, public AppFixture
{
protected:
    UpdateWindowText() : AppFixture(m_server.baseUrl()) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_app.CreateDBprefs());
        expectTheProgramsFont();
    }

    winUpdate& open()
    {
        winUpdate& window = winUpdate::instance(m_app);
        window.Show();
        return window;
    }
};

// The update window when nothing newer is published, when an update is offered, while it downloads with the
// log unfolded, and once the download has ended.
TEST_F(UpdateWindowText, EveryStateOfTheUpdateWindow)
{
    const QByteArray info = "/download/app/mac/updateinfo_mac.txt";
    m_server.setAnswer(info, FakeUpdateAnswer::text(""));
    {
        // The block ends the reference's life together with the window, which is deleted at its
        // end; the later states use a new one.
        winUpdate& window = open();
        expectFits(window, QStringLiteral("winUpdate without information"));
        window.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    m_server.setAnswer(info,
                       FakeUpdateAnswer::text("9.99;" + m_server.address("/download/Kvelta.dmg") + ";Kvelta.app"));
    // The answer is held back until release(), so the window stays in its downloading state for as
    // long as the check takes.
    m_server.setAnswer("/download/Kvelta.dmg", FakeUpdateAnswer::held(QByteArray(20000, 'x'), 10000));
    winUpdate& window = open();
    expectFits(window, QStringLiteral("winUpdate offering an update"));
    part<QToolButton>(window, "disclosureTri").click();
    expectFits(window, QStringLiteral("winUpdate with the log unfolded"));
    part<QPushButton>(window, "btnDownload").click();
    expectFits(window, QStringLiteral("winUpdate downloading"));
    m_server.release();
    // The button becoming enabled again is taken as the sign that the download has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return part<QPushButton>(window, "btnDownload").isEnabled(); }, 10000));
    expectFits(window, QStringLiteral("winUpdate after the download"));
}

} // namespace
