/*
 * Runs requests from a GatewaySocket against a FakeGateway held by the fixture and checks which of
 * its two signals, pageReceived or failed, ends them. A test queues or sets the gateway's answers
 * first, then calls get(), then turns the event loop with qWaitFor until a signal spy has caught
 * something. Results come in through that loop, so right after get() only the open state can be
 * checked. Several tests also count the requests at the gateway, because a request repeated
 * unasked could send a second SMS.
 */
#include "gateway/GatewaySocket.h"
#include "gateway/GatewayRequests.h"

#include "testkit/FakeGateway.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The spies take the address of m_socket, so they must stay declared after it. GoogleTest builds a
// new fixture for each test, so queued answers, request counts and a changed time-out do not carry
// over.
class GatewaySocketAnswers : public ::testing::Test
{
protected:
    // The default address is the one the tests pair with answers queued for QueryCredit.
    QUrl url(const char* path = "/appkey.php?request=credits") const
    {
        return QUrl(m_gateway.baseUrl().toString() + QLatin1String(path));
    }

    FakeGateway m_gateway;
    // The 3 is the value that Index() must hand back.
    GatewaySocket m_socket{QStringLiteral("HTTPGetPrice"), 3, nullptr};
    QSignalSpy m_pages{&m_socket, &GatewaySocket::pageReceived};
    QSignalSpy m_failures{&m_socket, &GatewaySocket::failed};
};

TEST_F(GatewaySocketAnswers, EveryCompleteAnswerArrivesWhateverItsStatus)
{
    struct Case
    {
        const char* name;
        FakeGatewayAnswer answer;
    };
    // An answer with an error status is still a page: 404, 500 and 503 arrive through pageReceived
    // with status and body, not through failed.
    const Case cases[] = {
        {"plain 200", FakeGatewayAnswer::text("123456")},
        {"empty 200", FakeGatewayAnswer::text("")},
        {"error page 500", FakeGatewayAnswer::html("<html><body>Internal Server Error</body></html>", 500)},
        {"404", FakeGatewayAnswer::text("Not Found", 404)},
        {"403", FakeGatewayAnswer::text("Verboten", 403)},
        {"503", FakeGatewayAnswer::text("Wartung", 503)},
        {"UTF-8 body", FakeGatewayAnswer::text("Grüße")},
    };
    EXPECT_EQ(m_socket.Index(), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that a size of 1 means the page of this round. m_failures is left alone, so
        // the check after the loop covers all rounds.
        m_pages.clear();
        m_gateway.queueAnswer(GatewayRequestKind::QueryCredit, c.answer);
        m_socket.get(url());
        EXPECT_TRUE(m_socket.isOpen());
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_pages.size() == 1; }, 5000));
        const GatewayPage page = m_pages.at(0).at(0).value<GatewayPage>();
        EXPECT_EQ(page.httpStatus, c.answer.status);
        // The body is read as UTF-8: "Grüße" is seven bytes on the wire and five characters here.
        EXPECT_EQ(page.content, QString::fromUtf8(c.answer.body));
        EXPECT_EQ(page.url, url());
        EXPECT_FALSE(m_socket.isOpen());
    }
    EXPECT_TRUE(m_failures.isEmpty());
}

TEST_F(GatewaySocketAnswers, ANewRequestAbandonsTheOpenOneAndItsLateAnswer)
{
    // The abandoned answer is due at 50 and the wanted one at 250, so a leaked "first" would be in
    // the spy before "second" ends the wait.
    m_gateway.queueAnswer(GatewayRequestKind::QueryCredit, FakeGatewayAnswer::delayed("first", 50));
    m_gateway.queueAnswer(GatewayRequestKind::QueryCredit, FakeGatewayAnswer::delayed("second", 250));
    m_socket.get(url());
    // Without this wait the second get() could replace the first before it reached the gateway,
    // and the count of 2 at the end would not hold.
    ASSERT_TRUE(m_gateway.waitForRequests(1));
    m_socket.get(url());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_pages.isEmpty(); }, 5000));
    // Both answers were due by now; one more turn of the loop for any straggler.
    QCoreApplication::processEvents();
    ASSERT_EQ(m_pages.size(), 1);
    EXPECT_EQ(m_pages.at(0).at(0).value<GatewayPage>().content, QStringLiteral("second"));
    EXPECT_TRUE(m_failures.isEmpty());
    EXPECT_EQ(m_gateway.requestCount(), 2);
}

TEST_F(GatewaySocketAnswers, NoAnswerWithinTheTimeOutFailsOnce)
{
    // 200 milliseconds are what the error text below shows as 0.2 seconds.
    m_socket.setTimeoutMs(200);
    m_gateway.queueAnswer(GatewayRequestKind::QueryCredit, FakeGatewayAnswer::hang());
    m_socket.get(url());
    // The wait is a hundred times the time-out, so a slow machine does not fail the test; it ends
    // as soon as the signal comes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_failures.isEmpty(); }, 20000));
    EXPECT_EQ(m_failures.at(0).at(0).toString(), QStringLiteral("Keine Antwort innerhalb von 0.2 Sekunden."));
    EXPECT_FALSE(m_socket.isOpen());
    EXPECT_TRUE(m_pages.isEmpty());
    EXPECT_EQ(m_gateway.requestCount(), 1);
    EXPECT_EQ(GatewaySocket::defaultTimeoutMs, 60000);
}

TEST_F(GatewaySocketAnswers, ADroppedConnectionFailsAndIsNotSentAgain)
{
    m_gateway.queueAnswer(GatewayRequestKind::QueryCredit, FakeGatewayAnswer::close());
    m_socket.get(url());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_failures.isEmpty() || !m_pages.isEmpty(); }, 5000));
    EXPECT_FALSE(m_failures.at(0).at(0).toString().isEmpty());
    EXPECT_TRUE(m_pages.isEmpty());
    // A count of 1 shows that the drop did not lead to a second try.
    EXPECT_EQ(m_gateway.requestCount(), 1);
}

TEST_F(GatewaySocketAnswers, ARequestDroppedOnItsWayIsNeverSentAgain)
{
    // The server offers to keep its connection; a client that took it up again for the next request
    // would, when that connection drops, repeat the request on a new one: a second SMS. Another request
    // stays open meanwhile, as the price requests often are during a send.
    GatewaySocket price(QStringLiteral("HTTPGetPrice"), 1, nullptr);
    // Left without an answer so that this socket is still open when the last line of the test
    // looks at it.
    m_gateway.setAnswer(GatewayRequestKind::QueryPrice, FakeGatewayAnswer::hang());
    price.get(QUrl(m_gateway.baseUrl().toString() + QLatin1String("/appkey.php?type=1&request=price")));
    // Makes the price request the first in the gateway's list; the two credit requests are then at
    // 1 and 2.
    ASSERT_TRUE(m_gateway.waitForRequests(1));

    FakeGatewayAnswer keptOpen = FakeGatewayAnswer::text("123456");
    keptOpen.keepAlive = true;
    m_gateway.queueAnswer(GatewayRequestKind::QueryCredit, keptOpen);
    m_gateway.queueAnswer(GatewayRequestKind::QueryCredit, FakeGatewayAnswer::close());
    m_socket.get(url());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_pages.isEmpty(); }, 5000));
    m_socket.get(url());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_failures.isEmpty() || m_pages.size() > 1; }, 5000));
    // Gives a repeated request time to reach the gateway before signals and requests are counted.
    QTest::qWait(100);
    ASSERT_EQ(m_failures.size(), 1);
    EXPECT_EQ(m_failures.at(0).at(0).toString(),
              QStringLiteral("Die Verbindung wurde vor dem Ende der Antwort getrennt."));
    EXPECT_EQ(m_pages.size(), 1);
    const QList<FakeGatewayRequest> requests = m_gateway.requests();
    // One price request, one answered credit request and one dropped credit request; a fourth
    // would be a repeat.
    ASSERT_EQ(requests.size(), 3);
    // Different connections show that the one the server kept open was not taken up again.
    EXPECT_NE(requests.at(1).connection, requests.at(2).connection);
    EXPECT_TRUE(price.isOpen());
}

TEST_F(GatewaySocketAnswers, TheAddressGoesOnTheWireByteForByte)
{
    SmsSend sms;
    sms.kind = GatewayRequestKind::SendSingle;
    sms.sender = QStringLiteral("Kvelta");
    sms.receiver = QStringLiteral("0049111222333");
    // Each special character pins one escaping rule: the underscore becomes %5F, the tilde stays,
    // the blank becomes %20 and not a plus, and ü is the single Latin-1 byte %FC instead of the
    // two bytes of UTF-8.
    sms.text = QStringLiteral("a_b~c ü");
    sms.route = QStringLiteral("1");
    const QByteArray address = GatewayRequests(m_gateway.baseUrl()).send(QStringLiteral("KEY"), sms);
    ASSERT_TRUE(address.contains("text=a%5Fb~c%20%FC"));
    m_socket.get(address);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_pages.isEmpty(); }, 5000));
    // Cutting off the base address leaves the path and query, which is what the request line
    // carries.
    const QByteArray target = address.mid(m_gateway.baseUrl().toEncoded().size());
    EXPECT_EQ(m_gateway.requests().value(0).requestLine, "GET " + target + " HTTP/1.1");
}

TEST_F(GatewaySocketAnswers, ARefusedConnectionFails)
{
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        // The system has picked a free port; leaving the block destroys the probe, so the address
        // used below has no listener.
        closedPort = probe.serverPort();
    }
    m_socket.get(QUrl(QStringLiteral("http://127.0.0.1:%1/appkey.php").arg(closedPort)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_failures.isEmpty(); }, 20000));
    EXPECT_EQ(m_failures.at(0).at(0).toString(), QStringLiteral("Connection refused"));
    EXPECT_TRUE(m_pages.isEmpty());
}

TEST_F(GatewaySocketAnswers, AnHttpsAddressTakesNoPlainAnswer)
{
    // A server that answers in plain HTTP at once, whatever it is sent.
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    QObject::connect(&plain, &QTcpServer::newConnection, &plain, [&plain] {
        // The socket belongs to the server as its child and goes when the server is destroyed.
        QTcpSocket* connection = plain.nextPendingConnection();
        connection->write("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\n100,4711");
    });
    // The https scheme makes the client expect a TLS handshake. The readable "100,4711" that comes
    // back instead must not be delivered as a page.
    m_socket.get(QUrl(QStringLiteral("https://127.0.0.1:%1/appkey.php").arg(plain.serverPort())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_failures.isEmpty(); }, 20000));
    EXPECT_TRUE(m_failures.at(0).at(0).toString().contains(QStringLiteral("SSL")));
    EXPECT_TRUE(m_pages.isEmpty());
}

TEST_F(GatewaySocketAnswers, AnAddressWithoutHttpFails)
{
    m_socket.get(QUrl(QStringLiteral("ftp://127.0.0.1/appkey.php")));
    // Even an address that can be refused at once is not reported from inside get(); the signal
    // comes later through the event loop, so a caller is not re-entered during its own call.
    EXPECT_TRUE(m_failures.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_failures.isEmpty(); }, 20000));
    EXPECT_EQ(m_failures.at(0).at(0).toString(), QStringLiteral("Ungültige Adresse: ftp://127.0.0.1/appkey.php"));
    EXPECT_EQ(m_gateway.requestCount(), 0);
}

TEST_F(GatewaySocketAnswers, AbandonedRequestsReportNothing)
{
    m_gateway.queueAnswer(GatewayRequestKind::QueryCredit, FakeGatewayAnswer::delayed("late", 50));
    // 300 lies after both the abandoned answer at 50 and the abandoned time-out at 100, so either
    // would show up in a spy before "next" arrives. The time-out is raised before the second
    // get(), as 100 would end that request too early.
    m_gateway.queueAnswer(GatewayRequestKind::QueryCredit, FakeGatewayAnswer::delayed("next", 300));
    m_socket.setTimeoutMs(100);
    m_socket.get(url());
    ASSERT_TRUE(m_gateway.waitForRequests(1));
    m_socket.abandon();
    EXPECT_FALSE(m_socket.isOpen());
    // By the time the next answer is in, the abandoned one's answer and time-out were both due.
    m_socket.setTimeoutMs(5000);
    m_socket.get(url());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_pages.isEmpty(); }, 5000));
    ASSERT_EQ(m_pages.size(), 1);
    EXPECT_EQ(m_pages.at(0).at(0).value<GatewayPage>().content, QStringLiteral("next"));
    EXPECT_TRUE(m_failures.isEmpty());
}

} // namespace
