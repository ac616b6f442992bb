/*
 * Checks that the main window takes over changed settings as soon as they are stored. The tests
 * write through the settings of the running app and read the controls right afterwards, without
 * running the event loop in between, so the window has to follow within the store call. Routes
 * that are switched on fill the two gateway menus, and the free text setting locks the two message
 * areas. A write that fails must leave the controls alone.
 */
#include "controls/TextArea.h"
#include "core/App.h"
#include "core/Database.h"
#include "core/Settings.h"
#include "mainwindow/winMain.h"

#include "testkit/GatewayFixture.h"
#include "testkit/MainControls.h"
#include "testkit/SettingsTexts.h"

#include <QComboBox>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The code is the part of a row's text before its first blank, so a row "10 ... ct / SMS" gives
// "10". Comparing codes keeps the tests independent of the prices in the rows.
QStringList codesIn(const QComboBox& menu)
{
    QStringList codes;
    for (int i = 0; i < menu.count(); ++i)
        codes.append(menu.itemText(i).section(QLatin1Char(' '), 0, 0));
    return codes;
}

// The main window follows a change of the settings by itself: no other window tells it, and it asks the
// gateway for nothing.
using SettingsFollow = GatewayFixture;

TEST_F(SettingsFollow, ARouteSwitchedOffLeavesBothMenusAndSwitchedOnComesBack)
{
    start();
    const MainControls ui(window());
    // Taken after the start, so the comparison at the end counts requests caused by the settings
    // alone.
    const int requests = m_gateway.requestCount();

    // Of eight routes two are switched off in one change, which leaves six. Gateway21 stays off
    // for the rest of the test, so below only 3 returns, at its old place between 2 and 4 and not
    // at the end.
    SettingsChange off;
    off.setUseGateway(RouteFlag::Gateway3, false);
    off.setUseGateway(RouteFlag::Gateway21, false);
    ASSERT_TRUE(m_app.settings().store(off));
    EXPECT_EQ(codesIn(*ui.popupGatewayStandard), (QStringList{"1", "2", "4", "10", "11", "20"}));
    EXPECT_EQ(codesIn(*ui.popupGatewayMass), (QStringList{"1", "2", "4", "10", "11", "20"}));

    // Read as a start reads it, a text stored in place counts the same.
    ASSERT_TRUE(SettingsTexts::store(m_app.DBprefs(), m_app.settings(),
                                     {{QStringLiteral("use_gateway3"), QStringLiteral("TRUE")}}));
    EXPECT_EQ(codesIn(*ui.popupGatewayStandard), (QStringList{"1", "2", "3", "4", "10", "11", "20"}));
    EXPECT_EQ(codesIn(*ui.popupGatewayMass), (QStringList{"1", "2", "3", "4", "10", "11", "20"}));
    // The rows keep the prices already shown.
    for (int i = 0; i < ui.popupGatewayStandard->count(); ++i)
        EXPECT_TRUE(ui.popupGatewayStandard->itemText(i).endsWith(QLatin1String(" ct / SMS"))) << i;

    // Running the event loop for a moment gives a request that was merely scheduled the time to
    // reach the gateway.
    QTest::qWait(100);
    EXPECT_EQ(m_gateway.requestCount(), requests);
}

// Gateway1 is already on, so storing it again alters no route. The chosen row is not the first
// one, so a menu that was filled anew and reset to its start would be noticed.
TEST_F(SettingsFollow, AChangeThatLeavesTheRoutesKeepsTheChosenRoute)
{
    start();
    const MainControls ui(window());
    ui.popupGatewayStandard->setCurrentIndex(4);
    SettingsChange change;
    change.appKey = QStringLiteral("NEU");
    change.setUseGateway(RouteFlag::Gateway1, true);
    ASSERT_TRUE(m_app.settings().store(change));
    EXPECT_EQ(ui.popupGatewayStandard->currentIndex(), 4);
    EXPECT_EQ(ui.popupGatewayStandard->count(), 8);
}

// The steps go on, off and on again, because the areas have to become writable again and not just
// lock once.
TEST_F(SettingsFollow, FreeTextSwitchedOffMakesBothMessageAreasReadOnly)
{
    const MainControls ui(window());
    ASSERT_FALSE(ui.txtAreaMessageStandard->isReadOnly());
    const struct
    {
        bool disableText;
        bool readOnly;
    } steps[] = {{true, true}, {false, false}, {true, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.disableText);
        SettingsChange change;
        change.disableText = step.disableText;
        ASSERT_TRUE(m_app.settings().store(change));
        EXPECT_EQ(ui.txtAreaMessageStandard->isReadOnly(), step.readOnly);
        EXPECT_EQ(ui.txtAreaMessageMass->isReadOnly(), step.readOnly);
    }
}

TEST_F(SettingsFollow, AFailedWriteLeavesTheWindowAsItWas)
{
    start();
    const MainControls ui(window());
    // The trigger makes inserts into the settings table fail, so store() returns false. The change
    // holds a route and the free text setting, and neither may reach the window before it is
    // written.
    ASSERT_TRUE(m_app.DBprefs().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'voll'); END")));
    SettingsChange change;
    change.disableText = true;
    change.setUseGateway(RouteFlag::Gateway1, false);
    EXPECT_FALSE(m_app.settings().store(change));
    EXPECT_EQ(ui.popupGatewayStandard->count(), 8);
    EXPECT_FALSE(ui.txtAreaMessageStandard->isReadOnly());
}

} // namespace
