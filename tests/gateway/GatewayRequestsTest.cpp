/*
 * Checks the addresses that GatewayRequests builds, first as plain bytes and then as a server
 * reads them. The first group compares complete addresses, with the order of their keys and the
 * escaping of each value. The second group sends the addresses through a GatewaySocket to the fake
 * gateway and inspects the decoded query. Together they show that characters with a meaning in a
 * query stay inside their value, and that message text uses a different encoding from the other
 * values.
 */
#include "gateway/GatewayRequests.h"
#include "gateway/GatewaySocket.h"

#include "testkit/FakeGateway.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QUrl base(QStringLiteral("http://127.0.0.1:8080"));

// A complete single send from which the tests change what they need. receiverField and receiver
// differ on purpose: the expected addresses contain the bare number only.
SmsSend exampleSend()
{
    SmsSend sms;
    sms.kind = GatewayRequestKind::SendSingle;
    sms.sender = QStringLiteral("Kvelta");
    sms.receiverField = QStringLiteral("Muster #0049111222333#");
    sms.receiver = QStringLiteral("0049111222333");
    sms.text = QStringLiteral("Hallo");
    sms.route = QStringLiteral("1");
    return sms;
}

TEST(GatewayRequestFrame, CreditAndPriceAddresses)
{
    const GatewayRequests requests(base);
    EXPECT_EQ(requests.credit(QStringLiteral("KEY123")),
              QByteArray("http://127.0.0.1:8080/appkey.php?appkey=KEY123&aid=2794&request=credits"));
    EXPECT_EQ(requests.price(QStringLiteral("KEY123"), QStringLiteral("20")),
              QByteArray("http://127.0.0.1:8080/appkey.php?appkey=KEY123&aid=2794&type=20&request=price"));
    // An empty key does not drop the parameter; "appkey=" stays in its place.
    EXPECT_EQ(requests.credit(QString()),
              QByteArray("http://127.0.0.1:8080/appkey.php?appkey=&aid=2794&request=credits"));
    // The slash at the end of this base is not doubled in front of the path.
    EXPECT_EQ(GatewayRequests(QUrl(QStringLiteral("https://www.kvelta.net/"))).credit(QStringLiteral("k")),
              QByteArray("https://www.kvelta.net/appkey.php?appkey=k&aid=2794&request=credits"));
}

TEST(GatewayRequestFrame, AKeyCannotAddOrChangeKeys)
{
    const GatewayRequests requests(base);
    // Unescaped, the & would start a second aid and the # would cut off the rest of the address.
    // The ä becomes the two UTF-8 bytes C3 A4, whereas the message text would carry it as the
    // single byte E4.
    EXPECT_EQ(
        requests.credit(QStringLiteral("a b&aid=1#x?ä")),
        QByteArray("http://127.0.0.1:8080/appkey.php?appkey=a%20b%26aid%3D1%23x%3F%C3%A4&aid=2794&request=credits"));
}

TEST(GatewayRequestFrame, SingleAndBulkSendKeysInOrder)
{
    const GatewayRequests requests(base);
    SmsSend sms = exampleSend();
    EXPECT_EQ(requests.send(QStringLiteral("KEY"), sms),
              QByteArray("http://127.0.0.1:8080/appkey.php?appkey=KEY&aid=2794&from=Kvelta&to=0049111222333"
                         "&text=Hallo&type=1&status=1"));
    // A time adds its key between type and status, with the colon escaped as %3A. Without a time
    // the key is left out altogether, as the address above shows.
    sms.route = QStringLiteral("11");
    sms.time = QStringLiteral("31.12.2011-23:59");
    EXPECT_EQ(requests.send(QStringLiteral("KEY"), sms),
              QByteArray("http://127.0.0.1:8080/appkey.php?appkey=KEY&aid=2794&from=Kvelta&to=0049111222333"
                         "&text=Hallo&type=11&time=31.12.2011-23%3A59&status=1"));
    sms.kind = GatewayRequestKind::SendBulk;
    // The semicolons separate receivers and stay unescaped, and the empty entry between two of
    // them is kept. The blank inside an entry is still escaped.
    sms.receiver = QStringLiteral("0049111;0049222;;a b");
    // The time of the send before must be cleared, or the bulk address would contain it too.
    sms.time.reset();
    sms.route = QStringLiteral("1");
    EXPECT_EQ(requests.send(QStringLiteral("KEY"), sms),
              QByteArray("http://127.0.0.1:8080/appkey.php?appkey=KEY&aid=2794&from=Kvelta"
                         "&to=0049111;0049222;;a%20b&text=Hallo&type=1&bulk=1"));
}

TEST(GatewayRequestFrame, ValuesEncoding)
{
    EXPECT_EQ(GatewayRequests::encodeValue(QStringLiteral("Az09-._~")), QByteArray("Az09-._~"));
    // In an ordinary value the semicolon is escaped as %3B. Only the receiver list two lines below
    // leaves it as it is.
    EXPECT_EQ(GatewayRequests::encodeValue(QStringLiteral("+49 (0)&;")), QByteArray("%2B49%20%280%29%26%3B"));
    EXPECT_EQ(GatewayRequests::encodeValue(QStringLiteral("Müller")), QByteArray("M%C3%BCller"));
    EXPECT_EQ(GatewayRequests::encodeReceiverList(QStringLiteral(";a&b;")), QByteArray(";a%26b;"));
}

// What the gateway's script reads, for requests that went over the wire.
class GatewayRequestsOnTheWire : public ::testing::Test
{
protected:
    // The number of requests before the call is also the index of the new one in the gateway's
    // record. If none arrived, value() returns a default request and the caller's comparisons
    // fail.
    FakeGatewayRequest sendAndReceive(const QByteArray& url)
    {
        const int before = m_gateway.requestCount();
        GatewaySocket socket(QStringLiteral("HTTPGetGuthaben"), 0, nullptr);
        QSignalSpy pages(&socket, &GatewaySocket::pageReceived);
        socket.get(url);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pages.size() == 1; }, 5000));
        EXPECT_EQ(m_gateway.requestCount(), before + 1);
        return m_gateway.requests().value(before);
    }

    FakeGateway m_gateway;
};

TEST_F(GatewayRequestsOnTheWire, TheIssuesSingleSendArrivesWithExactlyItsKeys)
{
    SmsSend sms = exampleSend();
    sms.sender = QStringLiteral("Max & Co");
    sms.text = QStringLiteral("Grüße_+€");
    // As plain text this key would end the query at its # and add a parameter x; it must arrive as
    // one value.
    const FakeGatewayRequest request =
        sendAndReceive(GatewayRequests(m_gateway.baseUrl()).send(QStringLiteral("k#1&x=2"), sms));

    EXPECT_EQ(request.path, QByteArray("/appkey.php"));
    EXPECT_EQ(request.kind, GatewayRequestKind::SendSingle);
    // The complete list is compared, so an extra, missing or reordered key fails as well. The text
    // literal is split after \xDF because the following "e" would otherwise be read as part of the
    // hexadecimal escape.
    const QList<std::pair<QByteArray, QByteArray>> expected = {
        {"appkey", "k#1&x=2"},
        {"aid", "2794"},
        {"from", "Max & Co"},
        {"to", "0049111222333"},
        {"text", "Gr\xFC\xDF"
                 "e_+\x80"},
        {"type", "1"},
        {"status", "1"},
    };
    EXPECT_EQ(request.query, expected);
}

TEST_F(GatewayRequestsOnTheWire, ABulkSendKeepsItsSeparatorsAndTime)
{
    SmsSend sms = exampleSend();
    sms.kind = GatewayRequestKind::SendBulk;
    sms.receiver = QStringLiteral("0049111;0049222;0049333");
    // The typed "%C3%A4" must arrive as these six characters and not as an umlaut, which works
    // only if its percent signs are escaped themselves.
    sms.text = QStringLiteral("a\rb%C3%A4");
    sms.route = QStringLiteral("10");
    sms.time = QStringLiteral("01.01.2011-12:12");
    const FakeGatewayRequest request = sendAndReceive(GatewayRequests(m_gateway.baseUrl()).send(QString(), sms));

    EXPECT_EQ(request.kind, GatewayRequestKind::SendBulk);
    // A bulk send ends with "bulk" where a single one has "status", and the time comes directly
    // before it.
    EXPECT_EQ(request.keys(), (QByteArrayList{"appkey", "aid", "from", "to", "text", "type", "time", "bulk"}));
    EXPECT_EQ(request.value("appkey"), QByteArray());
    EXPECT_EQ(request.value("to"), QByteArray("0049111;0049222;0049333"));
    EXPECT_EQ(request.value("text"), QByteArray("a\rb%C3%A4"));
    EXPECT_EQ(request.value("time"), QByteArray("01.01.2011-12:12"));
    EXPECT_EQ(request.value("bulk"), QByteArray("1"));
}

TEST_F(GatewayRequestsOnTheWire, CreditAndPriceQueries)
{
    const GatewayRequests requests(m_gateway.baseUrl());
    FakeGatewayRequest credit = sendAndReceive(requests.credit(QStringLiteral("KEY")));
    EXPECT_EQ(credit.kind, GatewayRequestKind::QueryCredit);
    EXPECT_EQ(credit.keys(), (QByteArrayList{"appkey", "aid", "request"}));
    // The price query differs from the credit query by the route in "type", which stands before
    // "request".
    FakeGatewayRequest price = sendAndReceive(requests.price(QStringLiteral("KEY"), QStringLiteral("21")));
    EXPECT_EQ(price.kind, GatewayRequestKind::QueryPrice);
    EXPECT_EQ(price.keys(), (QByteArrayList{"appkey", "aid", "type", "request"}));
    EXPECT_EQ(price.value("type"), QByteArray("21"));
}

} // namespace
