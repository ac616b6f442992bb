/*
 * Feeds raw, oversized and endless server answers to a GatewaySocket and checks what it reports.
 * Each case is queued on the fake gateway, requested as a credit query and turned into an Outcome
 * that holds either the page or the failure text. The tables cover well-formed bodies, broken or
 * cut ones, answers around the size cap and one that keeps trickling until the time-out. The
 * gateway's count of streamed bytes shows that the client stops reading and does not merely reject
 * the answer at the end.
 */
#include "gateway/GatewayRequests.h"
#include "gateway/GatewaySocket.h"

#include "testkit/FakeGateway.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// These texts are compared word for word with what the socket reports, so a change of wording
// there must be made here too.
const QString dropped = QStringLiteral("Die Verbindung wurde vor dem Ende der Antwort getrennt.");
const QString invalid = QStringLiteral("Ungültige Antwort des Servers.");
const QString tooLarge = QStringLiteral("Die Antwort des Servers ist zu groß.");

// What a gateway socket makes of what a server sends back: a page, or one failure with its text.
class GatewayAnswerForms : public ::testing::Test
{
protected:
    // After a normal fetch exactly one of the two is set; both stay empty if the socket reported
    // nothing in time.
    struct Outcome
    {
        std::optional<GatewayPage> page;
        std::optional<QString> failure;
    };

    Outcome fetch(const FakeGatewayAnswer& answer, int timeoutMs = 10000)
    {
        // Queued for credit queries because the request below is one; under another kind the
        // answer would not be given to it.
        m_gateway.queueAnswer(GatewayRequestKind::QueryCredit, answer);
        GatewaySocket socket(QStringLiteral("HTTPGetGuthaben"), 0, nullptr);
        socket.setTimeoutMs(timeoutMs);
        QSignalSpy pages(&socket, &GatewaySocket::pageReceived);
        QSignalSpy failures(&socket, &GatewaySocket::failed);
        socket.get(GatewayRequests(m_gateway.baseUrl()).credit(QStringLiteral("KEY")));
        // The wait is longer than the socket's own limit, for example 5700 ms for a limit of 700
        // ms, so that the socket's time-out is reported before the test gives up.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pages.isEmpty() || !failures.isEmpty(); }, timeoutMs + 5000));
        // Anything more would have come by now.
        QTest::qWait(20);
        // Catches a socket that reports twice, such as a page followed by a failure when the
        // connection closes.
        EXPECT_EQ(pages.size() + failures.size(), 1);
        Outcome outcome;
        if (!pages.isEmpty())
            outcome.page = pages.at(0).at(0).value<GatewayPage>();
        if (!failures.isEmpty())
            outcome.failure = failures.at(0).at(0).toString();
        return outcome;
    }

    FakeGateway m_gateway;
};

TEST_F(GatewayAnswerForms, EveryWellFormedBodyArrivesWhole)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        int status;
        QByteArray body;
    };
    // The chunk sizes are hexadecimal, so "A" announces 10 bytes. In the first chunked row the
    // size 4 carries an extension after the semicolon that must be skipped, and "<htm" and "l>"
    // join to "<html>". A length of 3 before "7901" gives "790".
    const Case cases[] = {
        {"counted", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n790", 200, "790"},
        {"counted, extra bytes ignored", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n7901", 200, "790"},
        {"empty counted", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", 200, ""},
        {"to the close", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n100,4711", 200, "100,4711"},
        {"chunked",
         "HTTP/1.1 500 Internal Server Error\r\nTransfer-Encoding: "
         "chunked\r\n\r\n4;x=y\r\n<htm\r\n2\r\nl>\r\n0\r\n\r\n",
         500, "<html>"},
        {"chunked with trailer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nA\r\n0123456789\r\n0\r\nX-Trailer: 1\r\n\r\n", 200,
         "0123456789"},
        {"bare line feeds", "HTTP/1.1 404 Not Found\nContent-Length: 4\n\nNein", 404, "Nein"},
        {"no reason phrase", "HTTP/1.1 503\r\nContent-Length: 1\r\n\r\nx", 503, "x"},
        {"interim answer skipped", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", 200,
         "ok"},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", 204, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = fetch(FakeGatewayAnswer::raw(c.bytes));
        // If the socket failed instead, its text is printed, and the ASSERT keeps the lines below
        // from reading an empty page.
        ASSERT_TRUE(outcome.page) << outcome.failure.value_or(QString()).toStdString();
        EXPECT_EQ(outcome.page->httpStatus, c.status);
        EXPECT_EQ(outcome.page->content, QString::fromLatin1(c.body));
    }
}

TEST_F(GatewayAnswerForms, BrokenOrCutAnswersFailWithTheirText)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    // The cut rows end before their announced size, for example 6 bytes of 8, and count as
    // dropped; rows that break the format count as invalid. The noise row passes its length of 11
    // because the bytes contain zeros, at which a plain string would end.
    const Case cases[] = {
        {"counted, cut short", "HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\n100,47", dropped},
        {"chunked, cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n12", dropped},
        {"closed before the status", "HTTP/1.1 20", dropped},
        {"closed without a byte", "", dropped},
        {"closed in the headers", "HTTP/1.1 200 OK\r\nContent-Len", dropped},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n", invalid},
        {"bad status", "HTTP/1.1 2x0 OK\r\n\r\n", invalid},
        {"bad length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", invalid},
        {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", invalid},
        {"binary noise", QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11), invalid},
        {"a header line of 200 KB", "HTTP/1.1 200 OK\r\nX-Big: " + QByteArray(200 * 1024, 'a') + "\r\n\r\n", invalid},
        {"100,000 header lines", "HTTP/1.1 200 OK\r\n" + QByteArray("X: y\r\n").repeated(100000) + "\r\n", invalid},
        {"a broken compressed body", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 8\r\n\r\nnot gzip",
         invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = fetch(FakeGatewayAnswer::raw(c.bytes));
        // If a page arrived although a failure was due, "(a page)" takes the place of the missing
        // text and shows up in the message.
        EXPECT_EQ(outcome.failure.value_or(QStringLiteral("(a page)")).toStdString(), c.text.toStdString());
    }
}

TEST_F(GatewayAnswerForms, AnswersPastOneMebibyteFailWithoutBeingHeld)
{
    const qint64 mebibyte = GatewaySocket::maxAnswerBytes;
    EXPECT_EQ(mebibyte, 1024 * 1024);
    // The cap is inclusive: an answer of exactly 1,048,576 bytes arrives whole, and the first rows
    // below fail with a single byte more.
    const Outcome fits = fetch(FakeGatewayAnswer::large("7", mebibyte, true));
    ASSERT_TRUE(fits.page);
    EXPECT_EQ(fits.page->content.size(), mebibyte);

    struct Case
    {
        const char* name;
        FakeGatewayAnswer answer;
    };
    const Case cases[] = {
        {"one byte more, announced", FakeGatewayAnswer::large("7", mebibyte + 1, true)},
        {"one byte more, to the close", FakeGatewayAnswer::large("7", mebibyte + 1, false)},
        {"100 MB announced", FakeGatewayAnswer::large("0123456789", 100'000'000, true)},
        {"100 MB to the close", FakeGatewayAnswer::large("0123456789", 100'000'000, false)},
        {"20 MB of digits as a price", FakeGatewayAnswer::large("9", 20'000'000, false)},
        {"no end at all", FakeGatewayAnswer::large("<html>", -1, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The gateway's counter runs on through the cases, so each one measures only its own
        // increase. The limit of 16 MiB is 16,777,216 bytes, less than the 20,000,000 of the
        // smallest of the long answers.
        const qint64 before = m_gateway.streamedBytes();
        EXPECT_EQ(fetch(c.answer).failure.value_or(QStringLiteral("(a page)")).toStdString(), tooLarge.toStdString());
        // The client stopped reading at the cap: what the server got out is the cap and what the
        // connection's buffers hold, nowhere near the whole answer.
        EXPECT_LT(m_gateway.streamedBytes() - before, 16 * mebibyte);
    }
}

TEST_F(GatewayAnswerForms, AnEndlessSlowAnswerEndsAtTheTimeOut)
{
    QElapsedTimer clock;
    clock.start();
    // Data keeps arriving during the wait, so the limit must cover the answer as a whole and not
    // just a silence. The 700 ms appear in the text as 0.7 seconds.
    const Outcome outcome = fetch(FakeGatewayAnswer::trickle("1", 50), 700);
    EXPECT_EQ(outcome.failure.value_or(QStringLiteral("(a page)")).toStdString(),
              "Keine Antwort innerhalb von 0.7 Sekunden.");
    EXPECT_GT(m_gateway.streamedBytes(), 0);
    // The bound lies a little below 700 ms to leave room for timer inaccuracy, yet still shows
    // that the socket did not give up early.
    EXPECT_GE(clock.elapsed(), 650);
}

} // namespace
