/*
 * Runs the main window against a fake gateway whose answers are absurd numbers or far too long.
 * The tests set the answers first, then start the program or send an SMS, and read the labels, the
 * message box and the log table. Absurd numbers must end up as zero, and an answer that is too
 * large must count as a failed send that leaves the composer usable.
 */
#include "app/WindowDirectory.h"
#include "controls/TextArea.h"
#include "core/App.h"
#include "core/Database.h"
#include "gateway/GatewaySocket.h"
#include "mainwindow/Composer.h"
#include "mainwindow/winMain.h"

#include "testkit/FakeGateway.h"
#include "testkit/GatewayFixture.h"
#include "testkit/MainControls.h"
#include "testkit/TestPlatform.h"
#include "testkit/Windows.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Opens the message for a send that got no usable answer; the reason follows directly after the
// two carriage returns.
const QString noDelivery = QStringLiteral("Die SMS konnte nicht an das Gateway übermittelt werden.\r\r");

// The real main window against a gateway that answers with hostile sizes and numbers.
class HostileGateway : public GatewayFixture
{
protected:
    // Sends "Hallo" from the standard tab and waits for the message box.
    QString sendAndWaitForMessage()
    {
        winMain& w = window();
        const MainControls ui(w);
        ui.cmbReceiver->setEditText(QStringLiteral("0049111222333"));
        ui.txtAreaMessageStandard->setText(QStringLiteral("Hallo"));
        QTest::mouseClick(ui.btnSendStandard, Qt::LeftButton);
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns a QString. After a timeout the caller's comparison fails as well.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_test.dialogs.messages().isEmpty(); }, 10000));
        return m_test.dialogs.lastMessage();
    }
};

// Covers a huge number, a negative one, one near the limit of a double and 900 KiB of nines. Each
// has to read as 0 ct in the menu, in the counter and in the route book.
TEST_F(HostileGateway, NumbersThatAreNoShortPriceShowAsZeroAndCostNothing)
{
    // The answers have to be set before start(), because the start itself asks for the prices.
    m_gateway.setPriceAnswer(QStringLiteral("1"), FakeGatewayAnswer::text("1e300"));
    m_gateway.setPriceAnswer(QStringLiteral("2"), FakeGatewayAnswer::text("-790"));
    m_gateway.setPriceAnswer(QStringLiteral("3"), FakeGatewayAnswer::text("1e308"));
    m_gateway.setPriceAnswer(QStringLiteral("4"), FakeGatewayAnswer::text(QByteArray(900 * 1024, '9')));
    m_gateway.setAnswer(GatewayRequestKind::QueryCredit, FakeGatewayAnswer::text("1e300"));
    start();
    winMain& w = window();
    const MainControls ui(w);
    QStringList rows;
    for (int i = 0; i < 4; ++i)
        rows.append(ui.popupGatewayStandard->itemText(i));
    EXPECT_EQ(rows, (QStringList{"1 - DE mit Absender - 0 ct / SMS", "2 - Int. mit Absender - 0 ct / SMS",
                                 "3 - DE ohne Absender - 0 ct / SMS", "4 - Int. ohne Absender - 0 ct / SMS"}));
    EXPECT_EQ(ui.lblGuthabenStandard->text(), QStringLiteral("0,00 Euro"));
    EXPECT_EQ(ui.lblSMSStatusStandard->text(), QStringLiteral("SMS 1/7 - Noch 160 Zeichen - Kosten: 0 ct"));

    // The route book holds the price read once from the answer, not the answer.
    ui.popupGatewayStandard->setCurrentIndex(3);
    // Guards the checks below: on another route the price and the counter would say nothing about
    // the long row of nines.
    ASSERT_EQ(w.standard().Gateway(), QStringLiteral("4"));
    EXPECT_EQ(w.routes().price(QStringLiteral("4")), std::optional<double>(0.0));
    QTest::keyClicks(ui.txtAreaMessageStandard, QStringLiteral("Hallo"));
    // Five typed letters leave 155 of the 160 characters, and the cost is worked out again from
    // the stored price.
    EXPECT_EQ(ui.lblSMSStatusStandard->text(), QStringLiteral("SMS 1/1 - Noch 155 Zeichen - Kosten: 0 ct"));
}

TEST_F(HostileGateway, AnOversizedSendAnswerIsAFailureAndTheButtonWorksAgain)
{
    start();
    // The answer opens with the success code "100,", so reading just its beginning would wrongly
    // count the SMS as sent.
    m_gateway.queueAnswer(GatewayRequestKind::SendSingle, FakeGatewayAnswer::large("100,", 100'000'000, false));
    const int before = m_gateway.requestCount();
    EXPECT_EQ(sendAndWaitForMessage(), noDelivery + QStringLiteral("Die Antwort des Servers ist zu groß."));
    EXPECT_TRUE(MainControls(window()).btnSendStandard->isEnabled());
    EXPECT_EQ(MainControls(window()).txtAreaMessageStandard->plainText(), QStringLiteral("Hallo"));
    EXPECT_EQ(m_gateway.requestCount(), before + 1);
    // Shows that the client stops reading early instead of taking in all 100 million bytes. Some
    // bytes may already be on their way when it stops, hence a multiple of the limit.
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
    // The opening tags take 12 of the 160 characters, so 148 of the x follow before the ellipsis.
    EXPECT_EQ(sendAndWaitForMessage(), QString::fromLatin1(page.left(160)) + QStringLiteral("…"));
}

} // namespace
