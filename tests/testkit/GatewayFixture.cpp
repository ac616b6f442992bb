/*
 * Prepares the program for tests against the fake gateway: SetUp() stores the settings, then
 * start() runs the rest of the startup and waits for the main window to fill.
 */
#include "testkit/GatewayFixture.h"

#include "core/App.h"
#include "gateway/GatewayType.h"
#include "mainwindow/winMain.h"
#include "testkit/MainControls.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

GatewayFixture::GatewayFixture() : AppFixture(m_gateway.baseUrl()) {}

void GatewayFixture::SetUp()
{
    ASSERT_TRUE(m_gateway.isListening());
    ASSERT_TRUE(m_app.CreateDBprefs());
    SettingsChange settings;
    settings.appKey = QStringLiteral("KEY");
    settings.sender = QStringLiteral("Kvelta");
    for (const GatewayType& route : GatewayType::inPriceOrder())
        settings.setUseGateway(route.flag, true);
    ASSERT_TRUE(m_app.settings().store(settings));
}

winMain& GatewayFixture::window()
{
    return winMain::instance(m_app);
}

void GatewayFixture::start()
{
    m_app.continueStartup();
    // qWaitFor() keeps the event loop running, so the gateway's answers can arrive meanwhile;
    // after 5 seconds the test fails.
    ASSERT_TRUE(QTest::qWaitFor([this] { return menusComplete(); }, 5000));
}

bool GatewayFixture::menusComplete()
{
    winMain& w = window();
    const MainControls ui(w);
    // The count is fixed here, so it must change along with the number of routes.
    if (ui.popupGatewayStandard->count() != 8 || ui.lblGuthabenStandard->text().isEmpty())
        return false;
    for (int i = 0; i < ui.popupGatewayStandard->count(); ++i) {
        if (ui.popupGatewayStandard->itemText(i).isEmpty())
            return false;
    }
    return true;
}
