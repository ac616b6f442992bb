/*
 * Sends mails through SMTPSocket to an SmtpSink, a server within the test that records commands,
 * connections and mails and can be told to refuse, stall or drop. A mail is queued with
 * appendMessage and started with SendMail; the outcome comes later through the event loop as
 * MailSent, ServerError or Error, so the tests wait with qWaitFor before they look at the counts.
 * The MailSending tests talk to loopback, where plain text is accepted. The MailEncryption tests
 * use a network address of the machine, where a mail must not go out without verified encryption.
 */
#include "platform/SMTPSocket.h"

#include "testkit/FakeClock.h"
#include "testkit/SmtpSink.h"

#include <QElapsedTimer>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Sender and receiver are the same address, so the envelope and header checks expect it in both
// places.
EmailMessage mail(const QString& body, const QString& subject = QStringLiteral("BugReport aus Kvelta - 2.00.5"))
{
    EmailMessage message;
    message.fromAddress = QStringLiteral("reports@example.net");
    message.addRecipient(QStringLiteral("reports@example.net"));
    message.subject = subject;
    message.bodyPlainText = body;
    message.appendHeader("X-Mailer", QStringLiteral("Halvorn IT - Bug Reporting Utility"));
    return message;
}

class MailSending : public ::testing::Test
{
protected:
    MailSending()
    {
        // A fixed time with an offset of 3600 seconds makes the Date header predictable: 14:05:09
        // +0100.
        m_clock.setNow(QDateTime(QDate(2026, 12, 17), QTime(14, 5, 9), QTimeZone(3600)));
        m_socket = std::make_unique<SMTPSocket>(m_clock, nullptr);
        m_socket->setAddress(QStringLiteral("127.0.0.1"));
        m_socket->setPort(m_sink.port());
    }

    // Sends the mails and waits until each has ended one way or the other.
    void send(const QList<EmailMessage>& mails)
    {
        for (const EmailMessage& m : mails)
            m_socket->appendMessage(m);
        // This only starts the work. The wait below runs the event loop, and the queue also
        // empties when a mail is refused or fails, so callers must check the signals to learn how
        // it ended.
        m_socket->SendMail();
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_socket->queued() == 0; }, 20000));
    }

    // Members are destroyed in reverse order: the socket goes first, before the sink it may still
    // be connected to and the clock it was given.
    FakeClock m_clock;
    SmtpSink m_sink;
    std::unique_ptr<SMTPSocket> m_socket;
};

// Counts the three outcomes from its construction on, so it must be made before SendMail. It lives
// apart from the socket, and its counts can still be read after the socket is destroyed.
struct Signals
{
    explicit Signals(SMTPSocket& socket)
        : sent(&socket, &SMTPSocket::MailSent), refused(&socket, &SMTPSocket::ServerError),
          failed(&socket, &SMTPSocket::Error)
    {
    }
    QSignalSpy sent;
    QSignalSpy refused;
    QSignalSpy failed;
};

TEST_F(MailSending, TheServerGetsEnvelopeHeadersAndBody)
{
    ASSERT_TRUE(m_sink.isListening());
    Signals spy(*m_socket);
    // The body mixes CR, LF and CR LF on purpose. Each counts as one line end, so the two CRs
    // after "Programms" become two CR LF pairs with an empty line between them.
    const EmailMessage report = mail(QStringLiteral("Absturz des Programms\r\rGrüße\nmit Zeilen\r\nEnde\r"));
    send({report});
    EXPECT_EQ(spy.sent.count(), 1);
    EXPECT_EQ(spy.refused.count(), 0);
    EXPECT_EQ(spy.failed.count(), 0);

    ASSERT_EQ(m_sink.mailCount(), 1);
    const SmtpSinkMail got = m_sink.mails().at(0);
    EXPECT_EQ(got.from, QByteArray("reports@example.net"));
    EXPECT_EQ(got.to, QByteArrayList{"reports@example.net"});
    EXPECT_EQ(got.header("Subject"), QByteArray("BugReport aus Kvelta - 2.00.5"));
    EXPECT_EQ(got.header("From"), QByteArray("reports@example.net"));
    EXPECT_EQ(got.header("To"), QByteArray("reports@example.net"));
    EXPECT_EQ(got.header("X-Mailer"), QByteArray("Halvorn IT - Bug Reporting Utility"));
    EXPECT_EQ(got.header("Date"), QByteArray("17 Dec 2026 14:05:09 +0100"));
    EXPECT_EQ(got.header("Content-Type"), QByteArray("text/plain; charset=UTF-8"));
    // Only the end is compared, which is the domain of the sender's address; the part before it is
    // not fixed by this test.
    EXPECT_TRUE(got.header("Message-ID").endsWith("@example.net>"));
    EXPECT_EQ(got.decodedBody(), QByteArray("Absturz des Programms\r\n\r\nGrüße\r\nmit Zeilen\r\nEnde\r\n"));
    // Every line on the wire ends in CR LF.
    EXPECT_EQ(got.data.count('\n'), got.data.count("\r\n"));
    EXPECT_EQ(got.data.count('\r'), got.data.count("\r\n"));

    // No login and no TLS to a server on loopback; the connection is closed after the mail.
    for (const QByteArray& command : m_sink.commands()) {
        EXPECT_FALSE(command.toUpper().startsWith("AUTH")) << command.constData();
        EXPECT_FALSE(command.toUpper().startsWith("STARTTLS")) << command.constData();
    }
    EXPECT_TRUE(m_sink.commands().contains("QUIT"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_sink.closedCount() == 1; }, 5000));
}

TEST_F(MailSending, EachMailOfTheQueueGoesInTurnAndMailSentComesAtTheEnd)
{
    Signals spy(*m_socket);
    m_socket->appendMessage(mail(QStringLiteral("eins")));
    m_socket->SendMail();
    // The second mail joins while the first is still queued, and SendMail is called again. That
    // must neither send a mail twice nor signal twice: one MailSent stands for both mails, though
    // each has its own connection.
    m_socket->appendMessage(mail(QStringLiteral("zwei")));
    m_socket->SendMail();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_socket->queued() == 0; }, 20000));
    EXPECT_EQ(spy.sent.count(), 1);
    ASSERT_EQ(m_sink.mailCount(), 2);
    EXPECT_EQ(m_sink.mails().at(0).decodedBody(), QByteArray("eins"));
    EXPECT_EQ(m_sink.mails().at(1).decodedBody(), QByteArray("zwei"));
    EXPECT_EQ(m_sink.connectionCount(), 2);
}

TEST_F(MailSending, ARefusedReceiverGivesTheServersReply)
{
    m_sink.setMode(SmtpSink::Mode::RefuseReceiver);
    Signals spy(*m_socket);
    send({mail(QStringLiteral("x"))});
    EXPECT_EQ(spy.sent.count(), 0);
    EXPECT_EQ(spy.failed.count(), 0);
    ASSERT_EQ(spy.refused.count(), 1);
    EXPECT_EQ(spy.refused.at(0).at(0).toInt(), 550);
    // The reply's code arrives as a number in the first argument, so the text here starts after
    // it. The third argument hands back the refused mail.
    EXPECT_EQ(spy.refused.at(0).at(1).toString(),
              QStringLiteral("5.1.1 <reports@example.net>: Recipient address rejected: User unknown in local "
                             "recipient table"));
    EXPECT_EQ(spy.refused.at(0).at(2).value<EmailMessage>().bodyPlainText, QStringLiteral("x"));
    EXPECT_EQ(m_sink.mailCount(), 0);
}

TEST_F(MailSending, AMultiLineRefusalKeepsEveryLine)
{
    m_sink.setMode(SmtpSink::Mode::RefuseReceiver);
    // A hyphen after the code marks a reply that goes on in the next line. Both codes are cut off
    // and the two texts are joined by a space.
    m_sink.setRefusal("550-5.7.1 Relaying denied.\r\n550 5.7.1 Ask your postmaster.");
    Signals spy(*m_socket);
    send({mail(QStringLiteral("x"))});
    ASSERT_EQ(spy.refused.count(), 1);
    EXPECT_EQ(spy.refused.at(0).at(1).toString(), QStringLiteral("5.7.1 Relaying denied. 5.7.1 Ask your postmaster."));
}

TEST_F(MailSending, AfterARefusalTheRestOfTheQueueGoesOn)
{
    m_sink.setMode(SmtpSink::Mode::RefuseReceiver);
    Signals spy(*m_socket);
    m_socket->appendMessage(mail(QStringLiteral("eins")));
    m_socket->SendMail();
    // The refusal must have arrived before the sink changes its mode, or the first mail might be
    // accepted too.
    ASSERT_TRUE(QTest::qWaitFor([&spy] { return spy.refused.count() == 1; }, 20000));
    m_sink.setMode(SmtpSink::Mode::Accept);
    send({mail(QStringLiteral("zwei"))});
    EXPECT_EQ(spy.sent.count(), 1);
    ASSERT_EQ(m_sink.mailCount(), 1);
    EXPECT_EQ(m_sink.mails().at(0).decodedBody(), QByteArray("zwei"));
}

TEST_F(MailSending, FailuresOnTheWayGiveTheirReason)
{
    const struct
    {
        const char* name;
        SmtpSink::Mode mode;
        bool serverDown;
        QString reason;
    } cases[] = {
        {"dropped connection", SmtpSink::Mode::DropConnection, false,
         QStringLiteral("The mail server closed the connection")},
        {"server down", SmtpSink::Mode::Accept, true, QStringLiteral("Connection refused")},
        {"silent server", SmtpSink::Mode::Silent, false, QStringLiteral("The mail server did not answer in time")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A sink and a socket of its own for each case keep modes and counts from carrying over.
        // The socket is declared later, so it is destroyed before the sink.
        SmtpSink sink;
        sink.setMode(c.mode);
        quint16 port = sink.port();
        if (c.serverDown) {
            // A port that was free a moment ago and has nobody listening now.
            auto gone = std::make_unique<SmtpSink>();
            port = gone->port();
        }
        SMTPSocket socket(m_clock, nullptr);
        socket.setAddress(QStringLiteral("127.0.0.1"));
        socket.setPort(port);
        // The silent server must be given up within the 15 seconds waited for below.
        socket.setLimits({2000, 1, 5000});
        Signals spy(socket);
        socket.appendMessage(mail(QStringLiteral("x")));
        socket.SendMail();
        ASSERT_TRUE(QTest::qWaitFor([&spy] { return spy.failed.count() == 1; }, 15000));
        EXPECT_EQ(spy.sent.count(), 0);
        EXPECT_EQ(spy.refused.count(), 0);
        EXPECT_EQ(spy.failed.at(0).at(0).toString(), c.reason);
        EXPECT_EQ(sink.mailCount(), 0);
        EXPECT_EQ(socket.queued(), 0);
    }
}

TEST_F(MailSending, AnUnusableServerNameFailsWithoutAConnection)
{
    // The host must be a bare name or address. Even a port is refused here, since it is given
    // separately through setPort.
    for (const char* host : {"", "mail.example.org/evil", "a b", "user@mail.example.org", "mail.example.org:26"}) {
        SCOPED_TRACE(host);
        m_socket->setAddress(QString::fromUtf8(host));
        Signals spy(*m_socket);
        send({mail(QStringLiteral("x"))});
        ASSERT_EQ(spy.failed.count(), 1);
        EXPECT_EQ(spy.failed.at(0).at(0).toString(), QStringLiteral("Invalid mail server: ") + QString::fromUtf8(host));
    }
    EXPECT_EQ(m_sink.connectionCount(), 0);
}

TEST_F(MailSending, NothingIsReportedFromInsideSendMail)
{
    m_socket->setAddress(QStringLiteral("a b"));
    Signals spy(*m_socket);
    m_socket->appendMessage(mail(QStringLiteral("x")));
    m_socket->SendMail();
    // The name is already unusable at the call, but no event loop has run since, so a count of 0
    // shows that the error is delivered later and never reaches a caller still inside SendMail.
    EXPECT_EQ(spy.failed.count(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&spy] { return spy.failed.count() == 1; }, 5000));
}

TEST_F(MailSending, DestroyingTheSocketDropsTheMailUnderWay)
{
    m_sink.setMode(SmtpSink::Mode::Silent);
    Signals spy(*m_socket);
    m_socket->appendMessage(mail(QStringLiteral("x")));
    m_socket->SendMail();
    // Without this wait the socket could be destroyed before there is a connection to drop.
    ASSERT_TRUE(m_sink.waitForConnections(1));
    QElapsedTimer dropping;
    dropping.start();
    m_socket.reset();
    EXPECT_LT(dropping.elapsed(), 500);
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_sink.closedCount() == 1; }, 5000));
    // Gives a signal that was still on its way time to arrive before the counts are checked.
    QTest::qWait(50);
    EXPECT_EQ(spy.sent.count() + spy.refused.count() + spy.failed.count(), 0);
}

TEST_F(MailSending, AServerSlowAfterTheMessageFreezesNothing)
{
    m_sink.setMode(SmtpSink::Mode::StallAfterMessage);
    Signals spy(*m_socket);
    m_socket->appendMessage(mail(QStringLiteral("x")));
    m_socket->SendMail();
    ASSERT_TRUE(m_sink.waitForMails(1));
    // libcurl now waits for the server's reply to the message without returning: the event loop of this
    // thread must go on all the same.
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longestGap = 0;
    QTimer tick;
    // Keeps the longest time between two ticks. If ticks came at 20, 40 and then 640 ms, the gap
    // would be 600 and the check below would fail.
    QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
        longestGap = std::max(longestGap, clock.elapsed() - last);
        last = clock.elapsed();
    });
    tick.start(20);
    QTest::qWait(1500);
    EXPECT_LT(longestGap, 500);

    // Dropping the socket ends the wait at once.
    QElapsedTimer dropping;
    dropping.start();
    m_socket.reset();
    EXPECT_LT(dropping.elapsed(), 500);
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_sink.closedCount() == 1; }, 5000));
    EXPECT_EQ(spy.sent.count() + spy.refused.count() + spy.failed.count(), 0);
}

// The address of this machine on a network, not loopback; empty when it has none.
QHostAddress networkAddress()
{
    // Takes the first IPv4 address that fits. Callers skip their test when the result is null.
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address;
    }
    return {};
}

TEST(MailEncryption, AServerBeyondLoopbackWithoutStartTlsGetsNoMail)
{
    const QHostAddress address = networkAddress();
    if (address.isNull())
        GTEST_SKIP() << "this machine has no network address besides loopback";
    SmtpSink sink(0, address);
    ASSERT_TRUE(sink.isListening());
    FakeClock clock;
    SMTPSocket socket(clock, nullptr);
    socket.setAddress(address.toString());
    socket.setPort(sink.port());
    Signals spy(socket);
    socket.appendMessage(mail(QStringLiteral("geheim")));
    socket.SendMail();
    ASSERT_TRUE(QTest::qWaitFor([&spy] { return spy.failed.count() == 1; }, 15000));
    EXPECT_EQ(spy.failed.at(0).at(0).toString(), QStringLiteral("The mail server offers no encryption (STARTTLS)"));
    EXPECT_EQ(spy.sent.count(), 0);
    EXPECT_EQ(sink.mailCount(), 0);
    // Failing is not enough: no MAIL command may have been sent, so neither the envelope nor the
    // text went out unencrypted.
    for (const QByteArray& command : sink.commands())
        EXPECT_FALSE(command.toUpper().startsWith("MAIL")) << command.constData();
}

TEST(MailEncryption, AServerBeyondLoopbackMustShowATrustedCertificate)
{
    const QHostAddress address = networkAddress();
    if (address.isNull())
        GTEST_SKIP() << "this machine has no network address besides loopback";
    SmtpSink sink(0, address);
    ASSERT_TRUE(sink.isListening());
    sink.offerStartTls(true);
    FakeClock clock;
    SMTPSocket socket(clock, nullptr);
    socket.setAddress(address.toString());
    socket.setPort(sink.port());
    Signals spy(socket);
    socket.appendMessage(mail(QStringLiteral("geheim")));
    socket.SendMail();
    ASSERT_TRUE(QTest::qWaitFor([&spy] { return spy.failed.count() == 1; }, 15000));
    const QString reason = spy.failed.at(0).at(0).toString();
    // Only the beginning is compared, as the detail after the colon is left open.
    EXPECT_TRUE(reason.startsWith(QStringLiteral("The mail server's certificate could not be verified: ")))
        << reason.toStdString();
    // Shows that the failure came after encryption was asked for, not from an earlier step.
    EXPECT_TRUE(sink.commands().contains("STARTTLS"));
    for (const QByteArray& command : sink.commands())
        EXPECT_FALSE(command.toUpper().startsWith("MAIL")) << command.constData();
    EXPECT_EQ(sink.mailCount(), 0);
}

TEST(MailEncryption, PlainTextOnlyOnLoopback)
{
    const struct
    {
        const char* host;
        bool loopback;
    } cases[] = {
        {"localhost", true},
        {"LOCALHOST", true},
        {"127.0.0.1", true},
        {"127.1.2.3", true},
        {"::1", true},
        {"mail.kvelta.net", false},
        {"10.0.0.1", false},
        {"192.168.1.2", false},
        {"localhost.example", false},
        {"::ffff:10.0.0.1", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(MailTransfer::isLoopback(QString::fromUtf8(c.host)), c.loopback);
    }
}

} // namespace
