/*
 * Checks the fake gateway itself by sending it real requests through a GatewaySocket. The tests
 * script answers on the gateway, fetch a path and compare the page that comes back; they then read
 * the gateway's record of what it received. Each fetch waits for its page before the next one
 * starts, so the record has the order of the calls.
 */
#include "gateway/GatewaySocket.h"

#include "testkit/FakeGateway.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The fake gateway that the other tests rely on: its defaults, its script and its record.
class FakeGatewayScript : public ::testing::Test
{
protected:
    // The spy is attached before the request starts, so the page cannot be missed. If none arrives
    // within 5 seconds, the test is marked as failed and an empty page is returned instead of
    // reading from an empty spy.
    GatewayPage fetch(const QString& pathAndQuery)
    {
        GatewaySocket socket(QStringLiteral("HTTPGetGuthaben"), 0, nullptr);
        QSignalSpy pages(&socket, &GatewaySocket::pageReceived);
        socket.get(QUrl(m_gateway.baseUrl().toString() + pathAndQuery));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pages.isEmpty(); }, 5000)) << pathAndQuery.toStdString();
        return pages.isEmpty() ? GatewayPage() : pages.at(0).at(0).value<GatewayPage>();
    }

    FakeGateway m_gateway;
};

TEST_F(FakeGatewayScript, AnswersSensibleDefaults)
{
    ASSERT_TRUE(m_gateway.isListening());
    EXPECT_EQ(fetch(QStringLiteral("/appkey.php?appkey=&aid=2794&type=1&request=price")).content,
              QStringLiteral("790"));
    EXPECT_EQ(fetch(QStringLiteral("/appkey.php?appkey=&aid=2794&request=credits")).content, QStringLiteral("123456"));
    EXPECT_EQ(fetch(QStringLiteral("/appkey.php?to=1&status=1")).content, QStringLiteral("100,1"));
    EXPECT_EQ(fetch(QStringLiteral("/appkey.php?to=1&bulk=1")).content, QStringLiteral("100,2"));
    EXPECT_TRUE(fetch(QStringLiteral("/status.php?id=1")).content.startsWith(QStringLiteral("100,")));
    // A path without an answer still yields a page: the 404 is delivered as its status and not as
    // a failure of the socket.
    const GatewayPage missing = fetch(QStringLiteral("/nothing.txt"));
    EXPECT_EQ(missing.httpStatus, 404);

    const QList<FakeGatewayRequest> requests = m_gateway.requests();
    ASSERT_EQ(requests.size(), 6);
    EXPECT_EQ(requests.at(0).kind, GatewayRequestKind::QueryPrice);
    EXPECT_EQ(requests.at(1).kind, GatewayRequestKind::QueryCredit);
    EXPECT_EQ(requests.at(2).kind, GatewayRequestKind::SendSingle);
    EXPECT_EQ(requests.at(3).kind, GatewayRequestKind::SendBulk);
    EXPECT_EQ(requests.at(4).kind, GatewayRequestKind::QueryStatus);
    // The kind is optional and stays empty for a path that is no gateway request, but the request
    // is recorded all the same.
    EXPECT_FALSE(requests.at(5).kind);
    EXPECT_EQ(requests.at(5).path, QByteArray("/nothing.txt"));
}

TEST_F(FakeGatewayScript, ScriptedAnswersGoFirstInOrder)
{
    m_gateway.setAnswer(GatewayRequestKind::QueryPrice, FakeGatewayAnswer::text("500"));
    m_gateway.setPriceAnswer(QStringLiteral("2"), FakeGatewayAnswer::text("(250)"));
    m_gateway.queueAnswer(GatewayRequestKind::QueryPrice, FakeGatewayAnswer::text("once", 503));
    m_gateway.setPathAnswer("/file.txt", FakeGatewayAnswer::text("inhalt"));

    // The queued answer is used up first, so route 2 gives "once" and then its own price answer
    // "(250)". Route 3 has none of its own and falls back to the "500" set for all price queries.
    const GatewayPage once = fetch(QStringLiteral("/appkey.php?type=2&request=price"));
    EXPECT_EQ(once.content, QStringLiteral("once"));
    EXPECT_EQ(once.httpStatus, 503);
    EXPECT_EQ(fetch(QStringLiteral("/appkey.php?type=2&request=price")).content, QStringLiteral("(250)"));
    EXPECT_EQ(fetch(QStringLiteral("/appkey.php?type=3&request=price")).content, QStringLiteral("500"));
    EXPECT_EQ(fetch(QStringLiteral("/file.txt")).content, QStringLiteral("inhalt"));
}

TEST_F(FakeGatewayScript, RecordsTheQueryDecodedInOrder)
{
    // Decoding works on bytes: %C3%BC becomes two bytes, the plus sign a blank, %2B a plus sign,
    // and %80 stays a single byte that is not valid UTF-8.
    fetch(QStringLiteral("/appkey.php?b=%C3%BC+x&a=&c&a=2&d=%2B%80"));
    // value(0) gives a default request if nothing was recorded, so the comparisons fail instead of
    // reading past the list.
    const FakeGatewayRequest request = m_gateway.requests().value(0);
    const QList<std::pair<QByteArray, QByteArray>> expected = {
        {"b", "\xC3\xBC x"}, {"a", ""}, {"c", ""}, {"a", "2"}, {"d", "+\x80"}};
    EXPECT_EQ(request.query, expected);
    EXPECT_EQ(request.rawQuery, QByteArray("b=%C3%BC+x&a=&c&a=2&d=%2B%80"));
    EXPECT_EQ(request.requestLine, QByteArray("GET /appkey.php?b=%C3%BC+x&a=&c&a=2&d=%2B%80 HTTP/1.1"));
    // The key "a" was sent twice, first empty and then as 2; the first value is the one returned.
    EXPECT_EQ(request.value("a"), QByteArray(""));
    EXPECT_TRUE(request.has("c"));
    EXPECT_FALSE(request.has("e"));
    m_gateway.clearRequests();
    EXPECT_EQ(m_gateway.requestCount(), 0);
}

} // namespace
