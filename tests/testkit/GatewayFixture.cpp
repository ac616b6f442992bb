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
    m_app.AppKey = QStringLiteral("KEY");
    m_app.Sender = QStringLiteral("Kvelta");
    for (const GatewayType& route : GatewayType::inPriceOrder())
        m_app.*route.flag = QStringLiteral("True");
}

winMain& GatewayFixture::window()
{
    return winMain::instance(m_app);
}

void GatewayFixture::start()
{
    m_app.continueStartup();
    ASSERT_TRUE(QTest::qWaitFor([this] { return menusComplete(); }, 5000));
}

bool GatewayFixture::menusComplete()
{
    winMain& w = window();
    const MainControls ui(w);
    if (ui.popupGatewayStandard->count() != 8 || ui.lblGuthabenStandard->text().isEmpty())
        return false;
    for (int i = 0; i < ui.popupGatewayStandard->count(); ++i) {
        if (ui.popupGatewayStandard->itemText(i).isEmpty())
            return false;
    }
    return true;
}
