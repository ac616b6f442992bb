/*
 * Sends gateway requests while proxy variables are set in the environment and checks which way
 * they take. The fixture owns a fake gateway and a fake proxy, and each test sets its variables
 * before it creates a socket. Comparing the records of both servers shows whether a request passed
 * through the proxy or went straight to the gateway. The last test uses a self-signed TLS server
 * instead, to show that a tunnel does not weaken the certificate check.
 */
#include "gateway/GatewayRequests.h"
#include "gateway/GatewaySocket.h"

#include "testkit/EnvironmentScope.h"
#include "testkit/FakeGateway.h"
#include "testkit/FakeProxy.h"
#include "testkit/SelfSignedServer.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The gateway reached through a proxy named in the environment, as every other program on the desktop.
class GatewayThroughProxy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gateway.isListening());
        ASSERT_TRUE(m_proxy.isListening());
        // Removes settings of the machine that runs the tests, since a no_proxy or all_proxy from
        // outside could change the route.
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
            m_environment.unset(name);
    }

    // The three kinds of requests the main window sends, each on its own socket; true when all answered.
    bool priceCreditAndSend()
    {
        const GatewayRequests requests(m_gateway.baseUrl());
        SmsSend sms;
        sms.sender = QStringLiteral("Kvelta");
        sms.receiver = QStringLiteral("0049111222333");
        sms.text = QStringLiteral("Grüße_1");
        sms.route = QStringLiteral("1");
        // Kept in a member so that a test can compare the proxy's request lines with the very
        // addresses that were sent.
        m_addresses = {requests.price(QStringLiteral("KEY"), QStringLiteral("1")),
                       requests.credit(QStringLiteral("KEY")), requests.send(QStringLiteral("KEY"), sms)};
        // Declared before the sockets, whose handlers hold a reference to it, so it outlives them.
        int pages = 0;
        GatewaySocket price(QStringLiteral("HTTPGetPrice"), 1, nullptr);
        GatewaySocket credit(QStringLiteral("HTTPGetGuthaben"), 0, nullptr);
        GatewaySocket send(QStringLiteral("HTTPSendSMSStandard"), 0, nullptr);
        GatewaySocket* sockets[] = {&price, &credit, &send};
        for (int i = 0; i < 3; ++i) {
            QObject::connect(sockets[i], &GatewaySocket::pageReceived, sockets[i], [&pages] { ++pages; });
            sockets[i]->get(m_addresses[i]);
        }
        // Only pages are counted. If one request fails, the count stays below 3 and the result is
        // false after 5 seconds.
        return QTest::qWaitFor([&pages] { return pages == 3; }, 5000);
    }

    EnvironmentScope m_environment;
    FakeGateway m_gateway;
    FakeProxy m_proxy;
    QList<QByteArray> m_addresses;
};

TEST_F(GatewayThroughProxy, PlainRequestsGoToTheProxyInAbsoluteForm)
{
    m_environment.set("http_proxy", m_proxy.address());
    ASSERT_TRUE(priceCreditAndSend());

    QList<QByteArray> expected;
    // A proxy gets the whole address in the request line, not just the path, because it has to
    // learn the host from it.
    for (const QByteArray& address : m_addresses)
        expected.append("GET " + address + " HTTP/1.1");
    QList<QByteArray> lines = m_proxy.requests();
    // The three sockets work at the same time, so the order of arrival is not fixed; both lists
    // are sorted before the comparison.
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
    ASSERT_EQ(m_gateway.requestCount(), 3);
    QList<GatewayRequestKind> kinds;
    // An unrecognised request is entered as QueryStatus, which is not among the expected kinds and
    // so fails the comparison.
    for (const FakeGatewayRequest& request : m_gateway.requests())
        kinds.append(request.kind.value_or(GatewayRequestKind::QueryStatus));
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (QList<GatewayRequestKind>{GatewayRequestKind::SendSingle, GatewayRequestKind::QueryCredit,
                                                GatewayRequestKind::QueryPrice}));
}

TEST_F(GatewayThroughProxy, NoProxyNamesHostsReachedDirectly)
{
    m_environment.set("http_proxy", m_proxy.address());
    m_environment.set("no_proxy", "localhost,127.0.0.1");
    ASSERT_TRUE(priceCreditAndSend());
    // Both counts are needed: an unused proxy alone would not show that the requests reached the
    // gateway.
    EXPECT_EQ(m_proxy.requestCount(), 0);
    EXPECT_EQ(m_gateway.requestCount(), 3);
}

TEST_F(GatewayThroughProxy, SecureRequestsAskForATunnelAndStillCheckTheCertificate)
{
    SelfSignedServer server;
    ASSERT_TRUE(server.isListening());
    m_environment.set("https_proxy", m_proxy.address());
    GatewaySocket socket(QStringLiteral("HTTPGetGuthaben"), 0, nullptr);
    QSignalSpy failures(&socket, &GatewaySocket::failed);
    socket.get(server.address() + "/appkey.php?appkey=KEY&aid=2794&request=credits");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.isEmpty(); }, 20000));
    // The proxy sees just the host and port of the tunnel; the path and the key in the query do
    // not appear in its record.
    EXPECT_EQ(m_proxy.requests(),
              QList<QByteArray>{"CONNECT 127.0.0.1:" + QByteArray::number(server.port()) + " HTTP/1.1"});
    // The tunnel reached the server; the certificate no authority signed was refused at its end.
    EXPECT_EQ(server.handshakes(), 1);
    // The handshake was begun but no request followed, so the key was not sent to a server whose
    // certificate failed the check.
    EXPECT_EQ(server.requests(), 0);
    EXPECT_TRUE(failures.at(0).at(0).toString().startsWith(QStringLiteral("SSL certificate problem")));
}

} // namespace
