/*
 * Drives the real main window while the fake gateway returns absurd prices, a huge credit and
 * oversized send answers. The fixture builds the App on a test platform and the gateway's address,
 * and start() runs the startup until the route menu and the credit are filled. The tests script
 * the gateway, then read labels and menu rows or send a message by clicking the button. Price and
 * credit answers must be scripted before start(), because the startup is what asks for them.
 */
#include "app/WindowDirectory.h"
#include "controls/TextArea.h"
#include "core/App.h"
#include "core/Database.h"
#include "gateway/GatewaySocket.h"
#include "gateway/GatewayType.h"
#include "mainwindow/winMain.h"

#include "testkit/FakeGateway.h"
#include "testkit/TestPlatform.h"
#include "testkit/Windows.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Start of the message box text for a failed send; the reason from the socket follows it.
const QString noDelivery = QStringLiteral("Die SMS konnte nicht an das Gateway übermittelt werden.\r\r");

// The real main window against a gateway that answers with hostile sizes and numbers.
class HostileGateway : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gateway.isListening());
        ASSERT_TRUE(m_app.CreateDBprefs());
        m_app.AppKey = QStringLiteral("KEY");
        m_app.Sender = QStringLiteral("Kvelta");
        // The flag is a pointer to a member of App, so the loop switches on each route without
        // naming its field. start() relies on this when it waits for a full menu.
        for (const GatewayType& route : GatewayType::inPriceOrder())
            m_app.*route.flag = QStringLiteral("True");
    }

    // Runs before the members are destroyed, so the windows are closed while the App they use
    // still exists.
    void TearDown() override { closeAllWindows(); }

    [[nodiscard]] winMain& window() { return winMain::instance(m_app); }

    // Starts as the program does and waits until the menu shows a row for every route and the credit.
    void start()
    {
        m_app.continueStartup();
        winMain& w = window();
        // Prices and credit arrive one by one through the event loop, so the menu may have its 8
        // rows before they have text. A time-out ends only start(), and the test goes on after the
        // failure.
        ASSERT_TRUE(QTest::qWaitFor(
            [&w] {
                if (w.popupGatewayStandard->count() != 8 || w.lblGuthabenStandard->text().isEmpty())
                    return false;
                for (int i = 0; i < 8; ++i) {
                    if (w.popupGatewayStandard->itemText(i).isEmpty())
                        return false;
                }
                return true;
            },
            5000));
    }

    // Sends "Hallo" from the standard tab and waits for the message box.
    QString sendAndWaitForMessage()
    {
        winMain& w = window();
        w.cmbReceiver->setEditText(QStringLiteral("0049111222333"));
        w.txtAreaMessageStandard->setPlainText(QStringLiteral("Hallo"));
        QTest::mouseClick(w.btnSendStandard, Qt::LeftButton);
        // The wait ends at any recorded message, including an earlier one. A second call in the
        // same test would therefore return at once.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_test.dialogs.messages().isEmpty(); }, 10000));
        return m_test.dialogs.lastMessage();
    }

    // The order of these members matters: the App is built from the platform and the gateway's
    // address, and the window directory from the App. They are destroyed in reverse.
    TestPlatform m_test;
    FakeGateway m_gateway;
    App m_app{m_test.platform, m_gateway.baseUrl()};
    WindowDirectory m_windows{m_app};
};

TEST_F(HostileGateway, NumbersThatAreNoShortPriceShowAsZeroAndCostNothing)
{
    m_gateway.setPriceAnswer(QStringLiteral("1"), FakeGatewayAnswer::text("1e300"));
    m_gateway.setPriceAnswer(QStringLiteral("2"), FakeGatewayAnswer::text("-790"));
    m_gateway.setPriceAnswer(QStringLiteral("3"), FakeGatewayAnswer::text("1e308"));
    // 921,600 digits stay below the socket's cap of one mebibyte, so this answer arrives as a page
    // and it is the price display that must cope with it.
    m_gateway.setPriceAnswer(QStringLiteral("4"), FakeGatewayAnswer::text(QByteArray(900 * 1024, '9')));
    m_gateway.setAnswer(GatewayRequestKind::QueryCredit, FakeGatewayAnswer::text("1e300"));
    start();
    winMain& w = window();
    QStringList rows;
    for (int i = 0; i < 4; ++i)
        rows.append(w.popupGatewayStandard->itemText(i));
    EXPECT_EQ(rows, (QStringList{"1 - DE mit Absender - 0 ct / SMS", "2 - Int. mit Absender - 0 ct / SMS",
                                 "3 - DE ohne Absender - 0 ct / SMS", "4 - Int. ohne Absender - 0 ct / SMS"}));
    EXPECT_EQ(w.lblGuthabenStandard->text(), QStringLiteral("0,00 Euro"));
    EXPECT_EQ(w.lblSMSStatusStandard->text(), QStringLiteral("SMS 1/7 - Noch 160 Zeichen - Kosten: 0 ct"));

    // The counter reads the stored answer at every keystroke; it looks at its start only.
    w.popupGatewayStandard->setCurrentIndex(3);
    // Index 3 is the fourth row, which belongs to route 4 with the very long answer.
    ASSERT_EQ(w.GatewayStandard, QStringLiteral("4"));
    EXPECT_EQ(w.Gateway4Price.size(), 900 * 1024);
    QTest::keyClicks(w.txtAreaMessageStandard, QStringLiteral("Hallo"));
    // The five letters of "Hallo" leave 155 of 160 characters.
    EXPECT_EQ(w.lblSMSStatusStandard->text(), QStringLiteral("SMS 1/1 - Noch 155 Zeichen - Kosten: 0 ct"));
}

TEST_F(HostileGateway, AnOversizedSendAnswerIsAFailureAndTheButtonWorksAgain)
{
    start();
    // The answer begins with "100," like the gateway's normal reply to a send, so its start alone
    // must not make the message count as sent.
    m_gateway.queueAnswer(GatewayRequestKind::SendSingle, FakeGatewayAnswer::large("100,", 100'000'000, false));
    const int before = m_gateway.requestCount();
    EXPECT_EQ(sendAndWaitForMessage(), noDelivery + QStringLiteral("Die Antwort des Servers ist zu groß."));
    EXPECT_TRUE(window().btnSendStandard->isEnabled());
    EXPECT_EQ(window().txtAreaMessageStandard->toPlainText(), QStringLiteral("Hallo"));
    // Exactly one more request: the failed send is not repeated.
    EXPECT_EQ(m_gateway.requestCount(), before + 1);
    EXPECT_LT(m_gateway.streamedBytes(), 16 * GatewaySocket::maxAnswerBytes);
    const std::optional<RecordSet> rows = m_app.DBprefs().select(QStringLiteral("SELECT id FROM sent"));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->RecordCount(), 0);
}

TEST_F(HostileGateway, ALongSendAnswerShowsAScreenful)
{
    start();
    const QByteArray page = "<html><body>" + QByteArray(600 * 1024, 'x') + "</body></html>";
    m_gateway.queueAnswer(GatewayRequestKind::SendSingle, FakeGatewayAnswer::html(page, 500));
    // The first 160 characters are shown, here the 12 of the opening tags and 148 times "x",
    // followed by an ellipsis.
    EXPECT_EQ(sendAndWaitForMessage(), QString::fromLatin1(page.left(160)) + QStringLiteral("…"));
}

} // namespace
