/*
 * Checks the main window as a whole: layout and starting state of its controls, size and title,
 * where it opens and what it stores on closing, the message counter of both composers, and its
 * lifetime. Most suites share a fixture that creates the database and opens the window on demand;
 * the Composers suite builds two composers on bare pages instead, to feed them prices and routes
 * directly. Tests of a second start close the window first, which stores its place, then copy the
 * database file to a new App and open the window there. Quitting goes to a test application that
 * records exit code and count, so a test can go on after it.
 */
#include "controls/DesignLayout.h"
#include "controls/MaskedField.h"
#include "controls/RoundRectangle.h"
#include "controls/TextArea.h"
#include "core/App.h"
#include "core/Database.h"
#include "core/WindowPosition.h"
#include "gateway/GatewaySocket.h"
#include "gateway/GatewayType.h"
#include "gateway/PriceAnswer.h"
#include "gateway/RouteBook.h"
#include "mainwindow/Composer.h"
#include "mainwindow/winMain.h"

#include "testkit/AppFixture.h"
#include "testkit/MainControls.h"
#include "testkit/TestPlatform.h"
#include "testkit/Windows.h"

#include "BuildSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

// Types one character the way a keyboard delivers it, umlauts and emoji included.
void type(QWidget* widget, const QString& character)
{
    // One event carries the whole string. An emoji is two UTF-16 units in a QString and must
    // arrive in one piece, which sending it unit by unit would not do.
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, character, Qt::NoModifier);
}

// Unlike the composers' own fixture further down, this one works on the real window. Each test
// starts with a newly created database, so a stored place or setting is there only if the test
// puts it there.
class MainWindowFixture : public AppFixture
{
protected:
    void SetUp() override { ASSERT_TRUE(m_app.CreateDBprefs()); }

    [[nodiscard]] winMain& window() { return winMain::instance(m_app); }

    // The rows of the table window as "top,left".
    [[nodiscard]] QStringList storedPositions()
    {
        // Reads the table straight from the database, ordered by id, so tests can see surplus rows
        // as well as wrong values. A failed query gives an empty list, the same as a table without
        // rows.
        const std::optional<RecordSet> rows =
            m_app.DBprefs().select(QStringLiteral("SELECT top,left FROM window ORDER BY id"));
        QStringList positions;
        if (rows) {
            for (int row = 0; row < rows->RecordCount(); ++row)
                positions.append(rows->Field(row, QStringLiteral("top")) + QLatin1Char(',') +
                                 rows->Field(row, QStringLiteral("left")));
        }
        return positions;
    }
};

// ---------------------------------------------------------------------------------------------------------------

using MainWindowControls = MainWindowFixture;

// One row of the expected layout. The place is measured in the central widget whatever the
// control's real parent, so controls on a tab page or inside a panel can be compared on the same
// scale.
struct ControlCase
{
    const char* name;
    // Compared with the exact class name of the meta object, so a subclass of the expected kind
    // does not pass.
    const char* kind;
    QRect place; // in the window's content, with the window 427 high
    QString text;
    const char* container; // the send-time panel that holds it, or ""
    bool enabled;
};

// Spells out the layout as a table, one row per named control. The two tabs are not mirror images:
// the date and time fields of the mass tab start enabled, those of the standard tab disabled, and
// the labels beside them are disabled on both.
TEST_F(MainWindowControls, EveryControlHasItsKindPlaceAndCaption)
{
    winMain& w = window();
    const MainControls ui(w);
    const QString notice = QStringLiteral(
        "Hinweis: Terminierte SMS können nach dem Klicken auf \"Senden\" nicht mehr gelöscht oder storniert werden!");
    // Controls fixed to the bottom edge stand 173 higher than designed, since the window opens 173 lower.
    const ControlCase cases[] = {
        {"lblStandardReceiver", "QLabel", {46, 51, 100, 20}, "Receiver", "", true},
        {"cmbReceiver", "QComboBox", {158, 50, 269, 20}, "", "", true},
        {"lblStandardGateway", "QLabel", {46, 83, 100, 20}, "Gateway", "", true},
        {"popupGatewayStandard", "QComboBox", {158, 82, 269, 20}, "", "", true},
        {"lblStandardMessage", "QLabel", {46, 114, 100, 20}, "Message", "", true},
        {"txtAreaMessageStandard", "TextArea", {158, 113, 269, 181}, "", "", true},
        {"lblSMSStatusStandard", "QLabel", {158, 306, 381, 20}, "", "", true},
        {"RoundTimeStandard", "RoundRectangle", {99, 338, 387, 170}, "", "", true},
        {"lblSchedule", "QLabel", {118, 344, 109, 20}, "Terminversand", "RoundTimeStandard", true},
        {"radioSMSNowStandard", "QRadioButton", {147, 374, 320, 20}, "SMS sofort versenden", "RoundTimeStandard", true},
        {"radioSMSScheduleStandard",
         "QRadioButton",
         {147, 406, 320, 20},
         "SMS zeitversetzt senden",
         "RoundTimeStandard",
         true},
        {"lblDate", "QLabel", {147, 438, 70, 20}, "Date", "RoundTimeStandard", false},
        {"txtDateStandard", "MaskedField", {225, 438, 82, 22}, "", "RoundTimeStandard", false},
        {"lblTime", "QLabel", {317, 438, 65, 20}, "Time", "RoundTimeStandard", false},
        {"txtTimeStandard", "MaskedField", {387, 438, 50, 22}, "", "RoundTimeStandard", false},
        {"lblNotice", "QLabel", {118, 470, 349, 31}, notice, "RoundTimeStandard", true},
        {"lblStandardCredit", "QLabel", {46, 369, 100, 20}, "Credit:", "", true},
        {"lblGuthabenStandard", "QLabel", {152, 369, 88, 20}, "", "", true},
        {"btnSendStandard", "QPushButton", {252, 369, 80, 20}, "Send", "", true},
        {"lblStatusStandard", "QLabel", {361, 360, 178, 35}, "", "", true},

        {"lblStandardReceiver1", "QLabel", {46, 51, 100, 20}, "Receiver", "", true},
        {"txtAreaReceiverMass", "TextArea", {158, 50, 269, 110}, "", "", true},
        {"HelpButtonMassSMS", "HelpButton", {461, 51, 25, 25}, "", "", true},
        {"lblStandardGateway1", "QLabel", {46, 173, 100, 20}, "Gateway", "", true},
        {"popupGatewayMass", "QComboBox", {158, 172, 269, 20}, "", "", true},
        {"lblStandardMessage1", "QLabel", {46, 206, 100, 20}, "Message", "", true},
        {"txtAreaMessageMass", "TextArea", {158, 205, 269, 89}, "", "", true},
        {"lblSMSStatusMass", "QLabel", {158, 306, 381, 20}, "", "", true},
        {"RoundTimeMass", "RoundRectangle", {99, 338, 387, 170}, "", "", true},
        {"lblSchedule1", "QLabel", {118, 344, 109, 20}, "Terminversand", "RoundTimeMass", true},
        {"radioSMSNowMass", "QRadioButton", {147, 374, 320, 20}, "Massen-SMS sofort senden", "RoundTimeMass", true},
        {"radioSMSScheduleMass",
         "QRadioButton",
         {147, 406, 320, 20},
         "Massen-SMS zeitversetzt senden",
         "RoundTimeMass",
         true},
        {"lblDate1", "QLabel", {147, 438, 70, 20}, "Date", "RoundTimeMass", false},
        {"txtDateMass", "MaskedField", {225, 438, 82, 22}, "", "RoundTimeMass", true},
        {"lblTime1", "QLabel", {317, 438, 65, 20}, "Time", "RoundTimeMass", false},
        {"txtTimeMass", "MaskedField", {387, 438, 50, 22}, "", "RoundTimeMass", true},
        {"lblNotice1", "QLabel", {118, 470, 349, 31}, notice, "RoundTimeMass", true},
        {"lblStandardCredit1", "QLabel", {46, 369, 100, 20}, "Credit:", "", true},
        {"lblGuthabenMass", "QLabel", {152, 369, 88, 20}, "", "", true},
        {"btnSendMass", "QPushButton", {252, 369, 80, 20}, "Send", "", true},
        {"lblStatusMass", "QLabel", {361, 360, 178, 35}, "", "", true},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* control = w.findChild<QWidget*>(QLatin1String(c.name));
        // A missing control ends the test here, because the checks below dereference the pointer.
        // Differences in place, text or state are collected instead, with the control's name from
        // the trace.
        ASSERT_NE(control, nullptr);
        EXPECT_STREQ(control->metaObject()->className(), c.kind);
        EXPECT_EQ(QRect(control->mapTo(w.centralWidget(), QPoint(0, 0)), control->size()), c.place);
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            EXPECT_EQ(label->text(), c.text);
            // Plain text keeps a caption or a status text with angle brackets from being read as
            // markup by the label.
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            EXPECT_EQ(button->text(), c.text);
        }
        // Looks at the direct parent alone. A control counts as held by a panel if that parent is
        // a RoundRectangle; otherwise its container is the empty string.
        const QWidget* parent = control->parentWidget();
        EXPECT_EQ(parent != nullptr && qobject_cast<const RoundRectangle*>(parent) != nullptr ? parent->objectName()
                                                                                              : QString(),
                  QLatin1String(c.container));
        EXPECT_EQ(control->isEnabled(), c.enabled);
        // Only the two send-time panels start hidden; what they hold shows with them.
        EXPECT_EQ(control->isHidden(), qobject_cast<const RoundRectangle*>(control) != nullptr);
    }
}

TEST_F(MainWindowControls, TabsStartOnTheStandardComposer)
{
    winMain& w = window();
    const MainControls ui(w);
    ASSERT_EQ(ui.TabPanelMain->count(), 2);
    EXPECT_EQ(ui.TabPanelMain->tabText(0), QStringLiteral("Standard"));
    EXPECT_EQ(ui.TabPanelMain->tabText(1), QStringLiteral("Mass-SMS ?"));
    EXPECT_EQ(ui.TabPanelMain->currentIndex(), 0);
    EXPECT_EQ(ui.TabPanelMain->objectName(), QStringLiteral("TabPanelMain"));
    // The tab panel leaves 20 below it: 14 from the top plus 393 in height makes 407 of the 427.
    EXPECT_EQ(QRect(ui.TabPanelMain->mapTo(w.centralWidget(), QPoint(0, 0)), ui.TabPanelMain->size()),
              QRect(20, 14, 545, 393));
    EXPECT_FALSE(ui.RoundTimeStandard->isVisible());
    EXPECT_FALSE(ui.radioSMSNowStandard->isVisible());
}

TEST_F(MainWindowControls, InputsStartWithTheirLimitsAndMasks)
{
    winMain& w = window();
    const MainControls ui(w);
    // 1071 is seven message parts of 153 characters, the longest text the counter lines below can
    // show as 7/7. The receiver area of the mass tab has its limit at 0 instead.
    EXPECT_EQ(ui.txtAreaMessageStandard->limitText(), 1071);
    EXPECT_EQ(ui.txtAreaMessageMass->limitText(), 1071);
    EXPECT_EQ(ui.txtAreaReceiverMass->limitText(), 0);
    for (const TextArea* area : {ui.txtAreaMessageStandard, ui.txtAreaMessageMass, ui.txtAreaReceiverMass}) {
        SCOPED_TRACE(area->objectName().toStdString());
        EXPECT_TRUE(area->plainText().isEmpty());
        EXPECT_FALSE(area->isReadOnly());
        EXPECT_TRUE(area->tabChangesFocus());
        EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
    // Compares just the beginning, since a Qt input mask may be followed by a semicolon and the
    // character shown for blanks.
    EXPECT_TRUE(ui.txtDateStandard->inputMask().startsWith(QStringLiteral("99.99.9999")));
    EXPECT_TRUE(ui.txtDateMass->inputMask().startsWith(QStringLiteral("99.99.9999")));
    EXPECT_TRUE(ui.txtTimeStandard->inputMask().startsWith(QStringLiteral("99:99")));
    EXPECT_TRUE(ui.txtTimeMass->inputMask().startsWith(QStringLiteral("99:99")));
    EXPECT_TRUE(ui.cmbReceiver->isEditable());
    EXPECT_EQ(ui.cmbReceiver->insertPolicy(), QComboBox::NoInsert);
    EXPECT_EQ(ui.cmbReceiver->count(), 0);
    EXPECT_FALSE(ui.popupGatewayStandard->isEditable());
    EXPECT_EQ(ui.popupGatewayStandard->count(), 0);
    EXPECT_EQ(ui.popupGatewayMass->count(), 0);
    EXPECT_TRUE(ui.radioSMSNowStandard->isChecked());
    EXPECT_FALSE(ui.radioSMSScheduleStandard->isChecked());
    EXPECT_TRUE(ui.radioSMSNowMass->isChecked());
    EXPECT_FALSE(ui.radioSMSScheduleMass->isChecked());
    EXPECT_TRUE(ui.btnSendStandard->isDefault());
    EXPECT_TRUE(ui.btnSendMass->isDefault());
    // Read from the palette, so a colour set through a style sheet would not satisfy this check.
    EXPECT_EQ(ui.lblStatusStandard->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(ui.lblStatusMass->palette().color(QPalette::WindowText), QColor(0, 128, 0));
}

// All four radio buttons live in one window, and a shared group would let one tab's choice undo
// the other's. click() works here although both panels are hidden, because it needs an enabled
// button, not a visible one.
TEST_F(MainWindowControls, TheTwoPanelsRadioGroupsAreIndependent)
{
    winMain& w = window();
    const MainControls ui(w);
    ui.radioSMSScheduleStandard->click();
    EXPECT_TRUE(ui.radioSMSScheduleStandard->isChecked());
    EXPECT_FALSE(ui.radioSMSNowStandard->isChecked());
    EXPECT_TRUE(ui.radioSMSNowMass->isChecked());
    ui.radioSMSScheduleMass->click();
    EXPECT_FALSE(ui.radioSMSNowMass->isChecked());
    EXPECT_TRUE(ui.radioSMSScheduleStandard->isChecked());
}

TEST_F(MainWindowControls, FocusMovesThroughEachTabInItsOwnOrder)
{
    winMain& w = window();
    const MainControls ui(w);
    // Walks the window's focus ring once, from the start control back to it, and notes the listed
    // names in the order they come up. Other widgets in the ring are passed over, so the lists fix
    // the relative order of the inputs, not their direct neighbours.
    const auto order = [](QWidget* start, const QStringList& names) {
        QStringList seen;
        QWidget* widget = start;
        do {
            if (names.contains(widget->objectName()) && !seen.contains(widget->objectName()))
                seen.append(widget->objectName());
            widget = widget->nextInFocusChain();
        } while (widget != start);
        return seen;
    };
    const QStringList standard{"cmbReceiver",         "popupGatewayStandard",     "txtAreaMessageStandard",
                               "radioSMSNowStandard", "radioSMSScheduleStandard", "txtDateStandard",
                               "txtTimeStandard",     "btnSendStandard"};
    EXPECT_EQ(order(ui.cmbReceiver, standard), standard);
    // The mass tab starts at the message, not at the receivers: the receiver area stands at the
    // top of the page but comes last in the ring.
    const QStringList mass{"txtAreaMessageMass", "popupGatewayMass", "radioSMSScheduleMass", "txtDateMass",
                           "txtTimeMass",        "radioSMSNowMass",  "btnSendMass",          "txtAreaReceiverMass"};
    EXPECT_EQ(order(ui.txtAreaMessageMass, mass), mass);
}

TEST_F(MainWindowControls, ElevenSocketsAndTheQuitTimer)
{
    winMain& w = window();
    const MainControls ui(w);
    const QList<GatewaySocket*> prices = w.findChildren<GatewaySocket*>(QStringLiteral("HTTPGetPrice"));
    EXPECT_EQ(prices.size(), 8);
    // One socket for each Index from 1 to 8.
    for (int index = 1; index <= 8; ++index) {
        SCOPED_TRACE(index);
        const auto hasIndex = [index](const GatewaySocket* socket) { return socket->Index() == index; };
        // Counting exactly one socket per Index rules out a duplicate, which the total of 8 alone
        // would not. With the credit socket and one sending socket per tab the window owns 11.
        EXPECT_EQ(std::count_if(prices.cbegin(), prices.cend(), hasIndex), 1);
    }
    EXPECT_EQ(ui.HTTPGetGuthaben->objectName(), QStringLiteral("HTTPGetGuthaben"));
    EXPECT_EQ(ui.HTTPSendSMSStandard->objectName(), QStringLiteral("HTTPSendSMSStandard"));
    EXPECT_EQ(ui.HTTPSendSMSMass->objectName(), QStringLiteral("HTTPSendSMSMass"));
    EXPECT_EQ(w.findChildren<GatewaySocket*>().size(), 11);

    const auto* timer = w.findChild<QTimer*>(QStringLiteral("timerQuit"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 300);
    // The timer is set up with the window but must not run yet; starting it is what makes the
    // program quit.
    EXPECT_FALSE(timer->isActive());
}

// ---------------------------------------------------------------------------------------------------------------

using MainWindowGeometry = MainWindowFixture;

// The composers get 427; the menu bar and the toolbar stand above them.
TEST_F(MainWindowGeometry, OpensAt585By427AndCannotBeResizedByTheUser)
{
    winMain& w = window();
    const MainControls ui(w);
    EXPECT_TRUE(w.isVisible());
    EXPECT_GT(w.chromeHeight(), 0);
    // Menu bar and toolbar take their height on top of the 427 for the content, so tests add
    // chromeHeight() instead of a fixed number. Equal minimum and maximum sizes are what stop the
    // user from resizing.
    const QSize size(585, 427 + w.chromeHeight());
    EXPECT_EQ(w.size(), size);
    EXPECT_EQ(w.centralWidget()->size(), QSize(585, 427));
    EXPECT_EQ(w.minimumSize(), size);
    EXPECT_EQ(w.maximumSize(), size);
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(MainWindowGeometry, BottomControlsFollowTheHeight)
{
    winMain& w = window();
    const MainControls ui(w);
    // The height the route menus give the window while a send-time panel shows.
    w.setFixedSize(585, 597 + w.chromeHeight());
    ASSERT_EQ(w.centralWidget()->height(), 597);
    const auto top = [&w](const QWidget* control) { return control->mapTo(w.centralWidget(), QPoint(0, 0)).y(); };
    // Whatever is tied to the bottom edge gains the full 170: the tab panel grows from 393 to 563,
    // the send button moves from 369 to 539 and the status label from 360 to 530. The panel at 338
    // and the message area at 205 are tied to the top and stay.
    EXPECT_EQ(ui.TabPanelMain->height(), 563);
    EXPECT_EQ(top(ui.btnSendStandard), 539);
    EXPECT_EQ(top(ui.lblStatusMass), 530);
    EXPECT_EQ(top(ui.RoundTimeStandard), 338);
    EXPECT_EQ(top(ui.txtAreaMessageMass), 205);
}

TEST_F(MainWindowGeometry, TitleIsKveltaOrTheBetaVersion)
{
    // Stage 2 alone adds the version. Minor and bug number are written without a dot between them,
    // so 1, 2, 3 and 45 give 1.23.45, not 1.2.3.45.
    const struct
    {
        int stage;
        int major, minor, bug, nonRelease;
        const char* title;
    } cases[] = {
        {2, 1, 2, 3, 45, "Kvelta (BETA) - 1.23.45"},
        {2, 2, 0, 0, 7, "Kvelta (BETA) - 2.00.7"},
        {3, 1, 2, 3, 45, "Kvelta"},
        {1, 2, 0, 0, 7, "Kvelta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(winMain::titleFor(c.stage, c.major, c.minor, c.bug, c.nonRelease), QLatin1String(c.title));
    }
    // The expected title comes from the settings of the build under test, so this check holds
    // whichever stage is being built.
    EXPECT_EQ(window().windowTitle(),
              winMain::titleFor(BuildSettings::StageCode, BuildSettings::MajorVersion, BuildSettings::MinorVersion,
                                BuildSettings::BugVersion, BuildSettings::NonReleaseVersion));
}

// ---------------------------------------------------------------------------------------------------------------

using MainWindowPosition = MainWindowFixture;

// The row is written as top, then left, so a window moved to x 37 and y 52 is stored as "52,37".
// Exactly one quit is expected, since closing could reach it by more than one path.
TEST_F(MainWindowPosition, ClosingStoresOneRowAndQuits)
{
    winMain& w = window();
    const MainControls ui(w);
    w.move(37, 52);
    w.close();
    EXPECT_EQ(storedPositions(), QStringList{QStringLiteral("52,37")});
    EXPECT_EQ(m_test.application.exitCode(), 0);
    EXPECT_EQ(m_test.application.quitCount(), 1);
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
}

TEST_F(MainWindowPosition, StoringTwiceStillLeavesOneRow)
{
    winMain& w = window();
    const MainControls ui(w);
    w.move(10, 20);
    w.storeWindowPosition();
    // A negative left edge is an ordinary place on a screen to the left of the main one and must
    // be stored with its sign.
    w.move(-300, 40);
    w.storeWindowPosition();
    EXPECT_EQ(storedPositions(), QStringList{QStringLiteral("40,-300")});
}

// The old window has to be closed first: that writes its place to the database and lets the next
// instance() call build a new window for the other App.
TEST_F(MainWindowPosition, TheNextStartOpensWhereTheWindowWasClosed)
{
    window().move(37, 52);
    closeAllWindows();
    ASSERT_EQ(winMain::existing(), nullptr);

    TestPlatform next;
    App app(next.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
    WindowDirectory appWindows(app);
    // QFile::copy() does not overwrite, so the second App must not have created its own database
    // before this. For the same reason the file is then opened with connect() and not created.
    ASSERT_TRUE(QFile::copy(m_app.databaseFile(), app.databaseFile()));
    ASSERT_TRUE(app.DBprefs().connect());
    EXPECT_EQ(winMain::instance(app).pos(), QPoint(37, 52));
    closeAllWindows();
}

// The start builds the main window while the database is still being opened. Until it opens, nobody finds it as
// the main window and it shows nowhere; it opens in its stored place, with the settings read after it was built.
// One that never opens goes with its start, storing no place and quitting nothing.
TEST_F(MainWindowPosition, AWindowBuiltAheadOpensInItsPlaceWithTheSettingsReadMeanwhile)
{
    window().move(37, 52);
    closeAllWindows();
    // Changed after the first window has closed and before the file is copied, so the second start
    // finds the lock in its database. The window built ahead cannot have known it, as its database
    // is not open yet.
    ASSERT_TRUE(
        m_app.DBprefs().execute(QStringLiteral("UPDATE settings SET disable_text = ?"), {QStringLiteral("True")}));

    TestPlatform next;
    App app(next.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
    WindowDirectory appWindows(app);
    ASSERT_TRUE(QFile::copy(m_app.databaseFile(), app.databaseFile()));
    appWindows.prepareMainWindow();
    // OneWindow finds the window as soon as it is built, whereas winMain::existing() reports it
    // once it has opened. The difference lets the start prepare a window without other code taking
    // it for the main one.
    const winMain* ahead = OneWindow<winMain>::existing();
    ASSERT_NE(ahead, nullptr);
    EXPECT_FALSE(ahead->isVisible());
    EXPECT_EQ(winMain::existing(), nullptr);
    EXPECT_EQ(appWindows.existingMainWindow(), nullptr);

    // The order is that of a real start: open the database, load the settings, then ask for the
    // window. instance() must open the prepared object rather than build a second one, and must
    // apply place and lock at that point.
    ASSERT_TRUE(app.DBprefs().connect());
    ASSERT_TRUE(app.settings().load());
    winMain& w = winMain::instance(app);
    EXPECT_EQ(&w, ahead);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(winMain::existing(), &w);
    EXPECT_EQ(w.pos(), QPoint(37, 52));
    EXPECT_TRUE(MainControls(w).txtAreaMessageStandard->isReadOnly());
    closeAllWindows();
}

TEST_F(MainWindowPosition, AWindowBuiltAheadThatNeverOpensGoesWithItsStart)
{
    window().move(37, 52);
    closeAllWindows();
    TestPlatform next;
    App app(next.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
    ASSERT_TRUE(QFile::copy(m_app.databaseFile(), app.databaseFile()));
    // The database is open this time, so a place could be stored. That the row still reads "52,37"
    // at the end shows that a window which never opened does not write one.
    ASSERT_TRUE(app.DBprefs().connect());
    {
        // The inner scope ends the life of the WindowDirectory before the checks below. Closing
        // all windows does not remove a prepared window; the end of its directory does.
        WindowDirectory appWindows(app);
        appWindows.prepareMainWindow();
        ASSERT_NE(OneWindow<winMain>::existing(), nullptr);
        closeAllWindows();
        EXPECT_NE(OneWindow<winMain>::existing(), nullptr);
    }
    EXPECT_EQ(OneWindow<winMain>::existing(), nullptr);
    const std::optional<RecordSet> rows = app.DBprefs().select(QStringLiteral("SELECT top,left FROM window"));
    ASSERT_TRUE(rows && rows->RecordCount() == 1);
    EXPECT_EQ(rows->Field(0, QStringLiteral("top")) + QLatin1Char(',') + rows->Field(0, QStringLiteral("left")),
              QStringLiteral("52,37"));
    EXPECT_EQ(next.application.quitCount(), 0);
}

TEST_F(MainWindowPosition, APlaceOffEveryScreenOpensCentred)
{
    ASSERT_TRUE(m_app.DBprefs().execute(QStringLiteral("UPDATE window SET top = ?, left = ?"), {-5000, -5000}));
    winMain& w = window();
    const MainControls ui(w);
    EXPECT_NE(w.pos(), QPoint(-5000, -5000));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Centring uses the available area, which leaves out task bars, and the whole window size
    // including menu bar and toolbar.
    EXPECT_EQ(w.pos(), screen.center() - QPoint(w.width() / 2, w.height() / 2));
}

// A new database's row (100,100) is no place the window ever had; once the window has stood there and
// closed, the same place is taken.
TEST_F(MainWindowPosition, AFirstStartOpensCentredWithTheFocusInTheReceiverBox)
{
    winMain& w = window();
    const MainControls ui(w);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(w.pos(), screen.center() - QPoint(w.width() / 2, w.height() / 2));
    // focusWidget() names the control that has the focus within the window, even if the test
    // system has not made the window active.
    EXPECT_EQ(w.focusWidget(), ui.cmbReceiver);

    // The same numbers as in the new database's row, this time stored by closing the window. They
    // must now be used, so comparing a place with 100,100 is not enough to recognise a first
    // start.
    w.move(100, 100);
    closeAllWindows();
    TestPlatform next;
    App app(next.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
    WindowDirectory appWindows(app);
    ASSERT_TRUE(QFile::copy(m_app.databaseFile(), app.databaseFile()));
    ASSERT_TRUE(app.DBprefs().connect());
    EXPECT_EQ(winMain::instance(app).pos(), QPoint(100, 100));
    closeAllWindows();
}

TEST_F(MainWindowPosition, StoredPlacesAtTheEndsOfTheNumbersOpenCentred)
{
    // Pairs are x, then y, at or near the ends of a 32-bit int. Adding the window's width of 585
    // to an x of 2147483600 already leaves that range, so a check that adds before it compares
    // would overflow.
    const qint64 cases[][2] = {{2147483647, 2147483647},
                               {2147483647, 100},
                               {-2147483648LL, -2147483648LL},
                               {2147483600, 0},
                               {100, 2147483647}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c[0]) + "," + std::to_string(c[1]));
        // Needed in each pass, because closing the window at the end of the loop has just
        // overwritten the row with the centred place. The statement takes top first, hence c[1]
        // before c[0].
        ASSERT_TRUE(m_app.DBprefs().execute(QStringLiteral("UPDATE window SET top = ?, left = ?"), {c[1], c[0]}));
        winMain& w = window();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_EQ(w.pos(), screen.center() - QPoint(w.width() / 2, w.height() / 2));
        closeAllWindows();
    }
}

// The function gets the screens as an argument, so the test can describe a desktop of its own: a
// second screen to the right that starts 200 higher than the first. No App or window is involved.
TEST(WindowPlace, OnlyAPlaceWhoseTitleBarLiesOnAScreenIsUsed)
{
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, -200, 1280, 1024)};
    const int most = std::numeric_limits<int>::max();
    const int least = std::numeric_limits<int>::min();
    struct Case
    {
        const char* name;
        std::optional<QPoint> stored;
        bool used;
    };
    const Case cases[] = {
        {"none stored", std::nullopt, false},
        {"first screen", QPoint(100, 100), true},
        {"second screen, above the first", QPoint(2000, -150), true},
        {"left of every screen", QPoint(-5000, 100), false},
        {"corner just off, title bar on", QPoint(-40, -10), true},
        {"title bar just off", QPoint(-41, -10), false},
        {"largest numbers", QPoint(most, most), false},
        {"largest x", QPoint(most, 100), false},
        {"smallest numbers", QPoint(least, least), false},
        {"near the largest", QPoint(most - 39, most - 9), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A usable place comes back unchanged, not moved to fit; anything else comes back as no
        // place at all, which leaves the caller to centre the window.
        EXPECT_EQ(WindowPosition::reachable(c.stored, screens), c.used ? c.stored : std::nullopt);
    }
    EXPECT_EQ(WindowPosition::reachable(QPoint(100, 100), {}), std::nullopt);
}

TEST_F(MainWindowPosition, AClosedDatabaseStillQuitsWithoutAMessage)
{
    winMain& w = window();
    const MainControls ui(w);
    // With the database closed the place cannot be written. Closing the window must go on
    // regardless, with exit code 0 and no dialog in the user's way.
    m_app.DBprefs().close();
    w.close();
    EXPECT_EQ(m_test.application.exitCode(), 0);
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
}

TEST_F(MainWindowPosition, TheQuitTimerQuits)
{
    winMain& w = window();
    const MainControls ui(w);
    auto* timer = w.findChild<QTimer*>(QStringLiteral("timerQuit"));
    ASSERT_NE(timer, nullptr);
    timer->start();
    // The timer fires from the event loop, so the test waits for the quit call. The window may by
    // then be gone altogether or merely hidden; both are accepted.
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_test.application.quitCalled(); }));
    EXPECT_EQ(m_test.application.exitCode(), 0);
    EXPECT_EQ(winMain::existing() == nullptr || !winMain::existing()->isVisible(), true);
}

// ---------------------------------------------------------------------------------------------------------------

using MainWindowComposer = MainWindowFixture;

TEST_F(MainWindowComposer, CounterLabelsStartEmpty)
{
    winMain& w = window();
    const MainControls ui(w);
    // A newly opened window shows no counter line at all. Setting an empty text later does produce
    // one, starting with 160 characters left, so empty labels mean that nothing has been counted
    // yet.
    EXPECT_TRUE(ui.lblSMSStatusStandard->text().isEmpty());
    EXPECT_TRUE(ui.lblSMSStatusMass->text().isEmpty());
}

TEST_F(MainWindowComposer, TextSetByTheProgramIsCountedWhole)
{
    winMain& w = window();
    const MainControls ui(w);
    ui.txtAreaMessageStandard->setReadOnly(true);
    // The limit of 1071 holds for typing, not for text set by the program, so all 1080 characters
    // stay. Seven parts of 153 make 1071, which leaves -9, and the line carries no cost.
    ui.txtAreaMessageStandard->setText(QString(1080, QLatin1Char('t')));
    EXPECT_EQ(ui.txtAreaMessageStandard->text().size(), 1080);
    EXPECT_EQ(ui.lblSMSStatusStandard->text(), QStringLiteral("SMS 7/7 - Noch -9 Zeichen"));
}

TEST_F(MainWindowComposer, AnyChangeOfTheMessageEmptiesTheTabsStatusLabel)
{
    winMain& w = window();
    const MainControls ui(w);
    ui.lblStatusStandard->setText(QStringLiteral("SMS erfolgreich ans Gateway übermittelt"));
    ui.lblStatusMass->setText(QStringLiteral("SMS erfolgreich ans Gateway übermittelt"));
    ui.txtAreaMessageMass->setText(QStringLiteral("Hallo"));
    EXPECT_TRUE(ui.lblStatusMass->text().isEmpty());
    EXPECT_FALSE(ui.lblStatusStandard->text().isEmpty());
    EXPECT_EQ(ui.lblSMSStatusMass->text(), QStringLiteral("SMS 1/1 - Noch 155 Zeichen - Kosten: 0 ct / SMS"));
    // The area is empty already, yet setting an empty text must still run the counter and clear
    // the status. Skipping the work because the text is the same would leave an old success
    // message standing.
    ui.txtAreaMessageStandard->setText(QString());
    EXPECT_TRUE(ui.lblStatusStandard->text().isEmpty());
    EXPECT_EQ(ui.lblSMSStatusStandard->text(), QStringLiteral("SMS 1/7 - Noch 160 Zeichen - Kosten: 0 ct"));
}

// Both composers on their own pages, with prices taken from real price answers.
class Composers : public AppFixture
{
protected:
    // The content has the design size of 585 by 600, so bottom controls stand where they were
    // designed. Each composer gets a page of its own, which is how the tests tell the two sets of
    // controls apart.
    Composers()
    {
        m_content.resize(585, 600);
        m_standardPage = new QWidget(&m_content);
        m_massPage = new QWidget(&m_content);
        m_standard = new Composer(Composer::Kind::Standard, m_app, m_routes, m_layout, m_standardPage, &m_content);
        m_mass = new Composer(Composer::Kind::Mass, m_app, m_routes, m_layout, m_massPage, &m_content);
    }

    // Runs the answer through the real reader before the route book takes it. An answer of "790"
    // becomes 7.9 ct per message and an empty one counts as 0 ct. The code must name a known
    // route, as the lookup is dereferenced unchecked.
    void price(const char* code, const char* answer)
    {
        const GatewayType& route = *GatewayType::byCode(QLatin1String(code));
        m_routes.take(route, PriceAnswer::read(route, QLatin1String(answer)));
    }

    // Puts the route's row alone into the composer's menu and takes it.
    void choose(Composer& composer, const char* code)
    {
        composer.setRouteRows({m_routes.row(*GatewayType::byCode(QLatin1String(code)))});
        composer.takeChosenRoute();
    }

    // Searches one page only, and by type as well as name; a wrong name or type gives a null
    // pointer.
    template <typename T> T* standardControl(const char* name)
    {
        return m_standardPage->findChild<T*>(QLatin1String(name));
    }
    template <typename T> T* massControl(const char* name) { return m_massPage->findChild<T*>(QLatin1String(name)); }

    QWidget m_content;
    // Built from m_content, so it has to be declared after it: members are initialised in the
    // order of their declaration.
    DesignLayout m_layout{m_content, {585, 600}};
    RouteBook m_routes;
    QWidget* m_standardPage = nullptr;
    QWidget* m_massPage = nullptr;
    Composer* m_standard = nullptr;
    Composer* m_mass = nullptr;
};

TEST_F(Composers, EachTabCountsOnItsOwnRoute)
{
    price("10", "790");
    price("4", "800");
    price("1", "");
    choose(*m_standard, "10");
    choose(*m_mass, "4");
    EXPECT_EQ(m_standard->Gateway(), QStringLiteral("10"));
    EXPECT_EQ(m_mass->Gateway(), QStringLiteral("4"));
    // 200 characters need two parts of 153, which leaves 306 - 200 = 106, and cost 2 x 7.9 = 15.8
    // ct. The mass line names the price of a single message instead, and its 20 characters leave
    // 140 of 160.
    standardControl<TextArea>("txtAreaMessageStandard")->setText(QString(200, QLatin1Char('s')));
    massControl<TextArea>("txtAreaMessageMass")->setText(QString(20, QLatin1Char('m')));
    QLabel* standardLine = standardControl<QLabel>("lblSMSStatusStandard");
    QLabel* massLine = massControl<QLabel>("lblSMSStatusMass");
    EXPECT_EQ(standardLine->text(), QStringLiteral("SMS 2/7 - Noch 106 Zeichen - Kosten: 15.8 ct"));
    EXPECT_EQ(massLine->text(), QStringLiteral("SMS 1/1 - Noch 140 Zeichen - Kosten: 8 ct / SMS"));
    // Running one tab's counter leaves the other tab's line alone.
    choose(*m_mass, "1");
    EXPECT_EQ(standardLine->text(), QStringLiteral("SMS 2/7 - Noch 106 Zeichen - Kosten: 15.8 ct"));
    EXPECT_EQ(massLine->text(), QStringLiteral("SMS 1/1 - Noch 140 Zeichen - Kosten: 0 ct / SMS"));
}

TEST_F(Composers, TypingCountsOnEveryKeystroke)
{
    price("1", "790");
    choose(*m_standard, "1");
    m_content.show();
    TextArea* area = standardControl<TextArea>("txtAreaMessageStandard");
    QLabel* line = standardControl<QLabel>("lblSMSStatusStandard");
    area->setFocus();
    area->setText(QString(159, QLatin1Char('x')));
    // Setting the text leaves the cursor at the start; the keys are meant to extend the text at
    // its end.
    area->moveCursor(QTextCursor::End);
    QTest::keyClicks(area, QStringLiteral("a"));
    EXPECT_EQ(line->text(), QStringLiteral("SMS 1/7 - Noch 0 Zeichen - Kosten: 7.9 ct"));
    // The 161st character changes the reckoning. Up to 160 a message is a single part; beyond that
    // each part holds 153, so two parts leave 306 - 161 = 145 and the price doubles.
    QTest::keyClicks(area, QStringLiteral("b"));
    EXPECT_EQ(line->text(), QStringLiteral("SMS 2/7 - Noch 145 Zeichen - Kosten: 15.8 ct"));

    area->setText(QString(1068, QLatin1Char('x')));
    area->moveCursor(QTextCursor::End);
    type(area, QStringLiteral("ö"));
    EXPECT_EQ(line->text(), QStringLiteral("SMS 7/7 - Noch 2 Zeichen - Kosten: 55.3 ct"));
    // Counts as one character, although QString stores it as two units: 1069 becomes 1070 and one
    // is left. The next key fills the 1071, and with that the cost of 7 x 7.9 = 55.3 ct disappears
    // from the line.
    type(area, QStringLiteral("\U0001F600"));
    EXPECT_EQ(line->text(), QStringLiteral("SMS 7/7 - Noch 1 Zeichen - Kosten: 55.3 ct"));
    type(area, QStringLiteral("ß"));
    EXPECT_EQ(line->text(), QStringLiteral("SMS 7/7 - Noch 0 Zeichen"));
    // The route's limit stops typing.
    type(area, QStringLiteral("z"));
    EXPECT_EQ(line->text(), QStringLiteral("SMS 7/7 - Noch 0 Zeichen"));
    EXPECT_FALSE(area->plainText().endsWith(QLatin1Char('z')));
}

// The wheel over a closed route menu leaves the route, its panel and the window alone.
TEST_F(Composers, TheWheelOverAClosedRouteMenuChangesNothing)
{
    price("1", "790");
    price("10", "790");
    m_standard->setRouteRows({m_routes.row(*GatewayType::byCode(QStringLiteral("1"))),
                              m_routes.row(*GatewayType::byCode(QStringLiteral("10")))});
    m_standard->takeChosenRoute();
    // Attached after the first route has been taken, so it records only what the wheel might
    // cause.
    QSignalSpy panel(m_standard, &Composer::sendTimePanelChanged);
    auto* menu = standardControl<QComboBox>("popupGatewayStandard");
    m_content.show();
    // Down, up and down again ends one row further for a menu that reacts, and there is a second
    // row to go to. An equal number of steps both ways could end on the first row and hide the
    // fault.
    for (const int delta : {-120, 120, -120}) {
        QWheelEvent wheel(QPointF(10, 10), menu->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(menu, &wheel);
    }
    EXPECT_EQ(menu->currentIndex(), 0);
    EXPECT_EQ(m_standard->Gateway(), QStringLiteral("1"));
    EXPECT_FALSE(m_standard->sendTimePanelShown());
    EXPECT_EQ(panel.count(), 0);
}

// Route 21 is for the standard tab only: its row in the mass menu changes neither the route nor the line.
TEST_F(Composers, ARouteTheTabDoesNotOfferKeepsTheCounterLine)
{
    price("21", "790");
    auto* message = massControl<TextArea>("txtAreaMessageMass");
    QLabel* line = massControl<QLabel>("lblSMSStatusMass");
    message->setText(QStringLiteral("abc"));
    const QString before = line->text();
    choose(*m_mass, "21");
    // "1" is the route the composer holds before any has been taken, so the refused choice leaves
    // it, the counter line and the limit as they were.
    EXPECT_EQ(m_mass->Gateway(), QStringLiteral("1"));
    EXPECT_EQ(line->text(), before);
    EXPECT_EQ(message->limitText(), 1071);
}

TEST_F(MainWindowComposer, LockedTextsMakeBothAreasReadOnly)
{
    const struct
    {
        const char* flag;
        bool readOnly;
    } cases[] = {{"true", true}, {"True", true}, {"TRUE", true}, {"", false}, {"False", false}, {"yes", false}};
    // The window reads the flag on opening, so each pass stores it first and closes the window at
    // the end. Only the word true locks, in any of the three spellings tried; "yes" does not. The
    // receiver area stays editable throughout.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        storeSettings({{QStringLiteral("disable_text"), QLatin1String(c.flag)}});
        winMain& w = window();
        const MainControls ui(w);
        EXPECT_EQ(ui.txtAreaMessageStandard->isReadOnly(), c.readOnly);
        EXPECT_EQ(ui.txtAreaMessageMass->isReadOnly(), c.readOnly);
        EXPECT_FALSE(ui.txtAreaReceiverMass->isReadOnly());
        closeAllWindows();
    }
}

// ---------------------------------------------------------------------------------------------------------------

using MainWindowLifecycle = MainWindowFixture;

TEST_F(MainWindowLifecycle, OneInstanceUntilItCloses)
{
    winMain& first = window();
    // While the window is open, a further request must return the same object, as other code may
    // hold references to it. Closing gives up the instance, so the next request can build a new
    // one.
    EXPECT_EQ(&window(), &first);
    EXPECT_EQ(winMain::existing(), &first);
    closeAllWindows();
    EXPECT_EQ(winMain::existing(), nullptr);
}

TEST_F(MainWindowLifecycle, NotificationsStartWhenTheSettingsSaySo)
{
    const struct
    {
        const char* flag;
        bool serviceRuns;
        // Two conditions must meet: the setting says true, in whatever case, and the service is
        // running. "True" without the service and "false" with it both leave notifications off.
        bool available;
    } cases[] = {
        {"true", true, true}, {"TRUE", true, true}, {"True", false, false}, {"", true, false}, {"false", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        storeSettings({{QStringLiteral("use_growl"), QLatin1String(c.flag)}});
        // The App outlives the windows of all passes, so the flag is reset; otherwise a true from
        // an earlier pass could be mistaken for a result of this one.
        m_app.GrowlAvailable = false;
        m_test.notifier.setAvailable(c.serviceRuns);
        // Called for the effect of opening alone; the cast discards the [[nodiscard]] result on
        // purpose.
        static_cast<void>(window());
        EXPECT_EQ(m_app.GrowlAvailable, c.available);
        closeAllWindows();
    }
}

} // namespace
