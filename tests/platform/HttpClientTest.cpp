/*
 * Tests HTTP transfers through libcurl against servers that run within the test program. The
 * asynchronous tests start a request with HttpClient::get(), record the reply's signals with spies
 * and run the event loop until answered or failed arrives; a reply ends with one of these, or with
 * neither once it is aborted or deleted. The synchronous tests call HttpClient::fetch() and
 * inspect the returned result. An HTTP error status is an answer, while a failure means that no
 * usable answer was obtained.
 */
#include "platform/HttpClient.h"
#include "platform/CurlLibrary.h"
#include "platform/HttpReply.h"

#include "testkit/FakeGateway.h"
#include "testkit/SelfSignedServer.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// libcurl is loaded at the first transfer, on a thread of its own: whoever waits for it is told once, from its
// event loop, and not at all when it is gone by then.
TEST(CurlLibraryLoading, TellsAReceiverOnceFromItsEventLoopAndNeverOneThatIsGone)
{
    QObject receiver;
    int told = 0;
    bool initialised = false;
    CurlLibrary::whenSettled(&receiver, [&](bool ok) {
        ++told;
        initialised = ok;
    });
    // No event loop has run since the call, so the receiver cannot have been told yet, even if the
    // library is ready.
    EXPECT_EQ(told, 0);
    int toldGone = 0;
    {
        // Destroyed at the end of the block, before an event loop has run. The counter lies
        // outside, so a call made by mistake would still be counted.
        QObject gone;
        CurlLibrary::whenSettled(&gone, [&](bool) { ++toldGone; });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return told > 0; }, 10000));
    // A second telling would have come with the first.
    QTest::qWait(50);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(initialised);
    EXPECT_EQ(toldGone, 0);
    EXPECT_TRUE(CurlLibrary::isSettled());
}

// The layer's own promises, against the fake gateway on loopback.
class HttpReplyEnds : public ::testing::Test
{
protected:
    // An empty path gives the gateway's bare address, for tests that set the URL themselves.
    [[nodiscard]] HttpRequest request(const QByteArray& path) const
    {
        HttpRequest request;
        request.url = m_gateway.baseUrl().toEncoded() + path;
        request.timeoutMs = 10000;
        return request;
    }

    // Starts a request and records its signals.
    struct Watched
    {
        HttpReply* reply;
        std::unique_ptr<QSignalSpy> answers;
        std::unique_ptr<QSignalSpy> failures;
        std::unique_ptr<QSignalSpy> progress;

        // True for either kind of end, so a test still has to check which one came.
        [[nodiscard]] bool waitForEnd(int timeoutMs = 10000) const
        {
            return QTest::qWaitFor([this] { return !answers->isEmpty() || !failures->isEmpty(); }, timeoutMs);
        }
        // value(0) gives a default where nothing was recorded, so a missing signal leads to a
        // failed comparison and not to an access outside the list.
        [[nodiscard]] HttpAnswer answer() const { return answers->value(0).value(0).value<HttpAnswer>(); }
        [[nodiscard]] HttpFailure failure() const { return failures->value(0).value(0).value<HttpFailure>(); }
    };

    [[nodiscard]] Watched start(const HttpRequest& request)
    {
        // The spies are attached after get() has returned. That loses nothing only because a reply
        // emits its signals from the event loop and not from within the call.
        HttpReply* reply = HttpClient::get(request, &m_owner);
        return {reply, std::make_unique<QSignalSpy>(reply, &HttpReply::answered),
                std::make_unique<QSignalSpy>(reply, &HttpReply::failed),
                std::make_unique<QSignalSpy>(reply, &HttpReply::progress)};
    }

    FakeGateway m_gateway;
    QObject m_owner;
};

TEST_F(HttpReplyEnds, InExactlyOneSignalFromTheEventLoop)
{
    Watched answered = start(request("/appkey.php?request=credits"));
    HttpRequest bad = request("");
    bad.url = "ftp://127.0.0.1/file";
    Watched refused = start(bad);
    // Nothing is reported from inside the call that starts a request.
    EXPECT_TRUE(answered.answers->isEmpty());
    EXPECT_TRUE(refused.failures->isEmpty());

    ASSERT_TRUE(answered.waitForEnd());
    ASSERT_TRUE(refused.waitForEnd());
    // Leaves time after the first end for a second signal, which the spies would count.
    QTest::qWait(50);
    ASSERT_EQ(answered.answers->size(), 1);
    EXPECT_TRUE(answered.failures->isEmpty());
    EXPECT_EQ(answered.answer().status, 200);
    EXPECT_EQ(answered.answer().body, QByteArray("123456"));
    EXPECT_EQ(answered.answer().contentType, QByteArray("text/plain; charset=utf-8"));
    EXPECT_FALSE(answered.reply->isRunning());
    ASSERT_EQ(refused.failures->size(), 1);
    EXPECT_TRUE(refused.answers->isEmpty());
    EXPECT_EQ(refused.failure().kind, HttpFailure::Kind::InvalidAddress);
    EXPECT_EQ(refused.failure().detail, QStringLiteral("ftp://127.0.0.1/file"));
}

TEST_F(HttpReplyEnds, AddressesThatCannotBeSentAreRefusedBeforeAnyConnection)
{
    const QByteArray base = m_gateway.baseUrl().toEncoded();
    // Among these are addresses without a scheme or host and one with a scheme other than HTTP.
    // The space and the line break matter because they would end the address within the request
    // line, and the text after the break could be read as a line of its own.
    const QByteArray addresses[] = {
        "",
        "appkey.php",
        "file:///etc/passwd",
        "http://",
        "http://:8080/appkey.php",
        base + "/appkey.php?text=a b",
        base + "/appkey.php?text=a\nGET /x",
        QByteArray(base + "/appkey.php?x=\0y", base.size() + 16),
    };
    for (const QByteArray& address : addresses) {
        SCOPED_TRACE(address.toStdString());
        HttpRequest r = request("");
        r.url = address;
        const Watched watched = start(r);
        ASSERT_TRUE(watched.waitForEnd());
        EXPECT_EQ(watched.failure().kind, HttpFailure::Kind::InvalidAddress);
    }
    HttpRequest httpsOnly = request("/appkey.php");
    // The address is valid in itself, but its protocol is not among those this request allows,
    // which is reported in the same way.
    httpsOnly.protocols = "https";
    const Watched plain = start(httpsOnly);
    ASSERT_TRUE(plain.waitForEnd());
    EXPECT_EQ(plain.failure().kind, HttpFailure::Kind::InvalidAddress);
    // The gateway saw no request at all, so the refusals came before sending.
    EXPECT_EQ(m_gateway.requestCount(), 0);
}

TEST_F(HttpReplyEnds, ManyAtOnceEachEndOnceWithItsOwnAnswer)
{
    std::vector<Watched> replies;
    for (int i = 0; i < 24; ++i) {
        // The delays run through 0, 20, 40, 60 and 80 ms: request 4 waits 80 ms and request 5
        // none. Later requests thus overtake earlier ones, and a mixed-up answer would show in the
        // body.
        m_gateway.setPathAnswer("/" + QByteArray::number(i),
                                FakeGatewayAnswer::delayed(QByteArray::number(i), i % 5 * 20));
        replies.push_back(start(request("/" + QByteArray::number(i))));
    }
    // Waiting for one reply runs the event loop for the others too, so the waits overlap instead
    // of adding up.
    for (const Watched& watched : replies)
        ASSERT_TRUE(watched.waitForEnd());
    QTest::qWait(50);
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(replies[i].answers->size(), 1);
        EXPECT_TRUE(replies[i].failures->isEmpty());
        EXPECT_EQ(replies[i].answer().body, QByteArray::number(i));
    }
}

TEST_F(HttpReplyEnds, AbortAndDeletionEndWithoutASignal)
{
    m_gateway.setPathAnswer("/slow", FakeGatewayAnswer::delayed("late", 100));
    Watched aborted = start(request("/slow"));
    // Makes sure the request has reached the gateway, so that abort() meets a transfer under way
    // and not one still to be sent.
    ASSERT_TRUE(m_gateway.waitForRequests(1));
    aborted.reply->abort();
    EXPECT_FALSE(aborted.reply->isRunning());

    // A slot may delete its reply inside the signal; the next request runs on.
    Watched deleted = start(request("/appkey.php?request=credits"));
    int ends = 0;
    QObject::connect(deleted.reply, &HttpReply::answered, &m_owner, [&ends, reply = deleted.reply] {
        ++ends;
        delete reply;
    });
    // The spies go before the reply does, so the lambda's counter alone tells of the end.
    deleted.answers.reset();
    deleted.failures.reset();
    deleted.progress.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends == 1; }, 5000));

    HttpReply* dropped = HttpClient::get(request("/slow"), &m_owner);
    // Deleted before the event loop has run, so this covers a request dropped right after its
    // start.
    delete dropped;
    const Watched after = start(request("/appkey.php?request=credits"));
    ASSERT_TRUE(after.waitForEnd());
    // Longer than the 100 ms delay of /slow, so a late answer to the aborted or the deleted
    // request would have arrived by now.
    QTest::qWait(200);
    EXPECT_TRUE(aborted.answers->isEmpty());
    EXPECT_TRUE(aborted.failures->isEmpty());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(after.answer().body, QByteArray("123456"));
}

TEST_F(HttpReplyEnds, ProgressCountsTheBodyAndComesBeforeTheEnd)
{
    constexpr qint64 size = 3 * 1024 * 1024;
    m_gateway.setPathAnswer("/big", FakeGatewayAnswer::large("0123456789", size, true));
    HttpRequest big = request("/big");
    // Lifts the limit on the body size for this large answer.
    big.maxBodyBytes = HttpRequest::unlimited;
    const Watched watched = start(big);
    qint64 atEnd = -1;
    // Connected after the spies, it notes how many progress reports had come when the answer
    // arrived. An equal count at the end proves that none followed.
    QObject::connect(watched.reply, &HttpReply::answered, &m_owner,
                     [&atEnd, spy = watched.progress.get()] { atEnd = spy->size(); });
    ASSERT_TRUE(watched.waitForEnd());
    ASSERT_EQ(watched.answer().body.size(), size);
    // The 13 characters reach past the 10 of the pattern, so its repetition is checked as well.
    EXPECT_TRUE(watched.answer().body.startsWith("0123456789012"));
    ASSERT_FALSE(watched.progress->isEmpty());
    EXPECT_EQ(atEnd, watched.progress->size());
    // The reported amounts may repeat but not fall, and the last one has to be the full size.
    qint64 last = 0;
    for (const QList<QVariant>& report : *watched.progress) {
        EXPECT_GE(report.at(0).toLongLong(), last);
        last = report.at(0).toLongLong();
    }
    EXPECT_EQ(last, size);
    EXPECT_EQ(watched.progress->constLast().at(1).toLongLong(), size);
}

TEST_F(HttpReplyEnds, ACancelAtAProgressReportEndsWithoutASignal)
{
    // Large enough that the transfer is still running when the first report with data arrives.
    m_gateway.setPathAnswer("/big", FakeGatewayAnswer::large("0123456789", 50'000'000, true));
    HttpRequest big = request("/big");
    big.maxBodyBytes = HttpRequest::unlimited;
    for (const bool deleteIt : {false, true}) {
        SCOPED_TRACE(deleteIt ? "deleted" : "aborted");
        const Watched watched = start(big);
        int reports = 0;
        QObject::connect(watched.reply, &HttpReply::progress, &m_owner,
                         [&reports, deleteIt, reply = watched.reply](qint64 received, qint64) {
                             // Reports without data are passed over. The first one with data
                             // raises the counter to 1 and cancels; a further one would raise it
                             // to 2 and return, so the reply is not deleted twice and the check
                             // below fails.
                             if (received == 0 || ++reports > 1)
                                 return;
                             if (deleteIt)
                                 delete reply;
                             else
                                 reply->abort();
                         });
        ASSERT_TRUE(QTest::qWaitFor([&reports] { return reports == 1; }, 5000));
        QTest::qWait(100);
        EXPECT_EQ(reports, 1);
        // After the deletion watched.reply points to nothing valid, so it may be asked only in the
        // aborting pass.
        if (!deleteIt) {
            EXPECT_TRUE(watched.answers->isEmpty());
            EXPECT_TRUE(watched.failures->isEmpty());
            EXPECT_FALSE(watched.reply->isRunning());
        }
    }
}

TEST_F(HttpReplyEnds, AnOutputDeviceTakesTheBody)
{
    m_gateway.setPathAnswer("/file.bin", FakeGatewayAnswer::large("abc", 200000, false));
    QBuffer file;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    HttpRequest download = request("/file.bin");
    // The reply writes through this pointer, so the device has to live until the transfer has
    // ended.
    download.output = &file;
    const Watched watched = start(download);
    ASSERT_TRUE(watched.waitForEnd());
    EXPECT_EQ(watched.answer().status, 200);
    // The body goes either to the device or into the answer, not to both.
    EXPECT_TRUE(watched.answer().body.isEmpty());
    EXPECT_EQ(file.data().size(), 200000);
    EXPECT_TRUE(file.data().startsWith("abcabc"));

    // Never opened, so it cannot be written to; the request ends with a failure of the kind
    // Output.
    QBuffer closed;
    download.output = &closed;
    const Watched refused = start(download);
    ASSERT_TRUE(refused.waitForEnd());
    EXPECT_EQ(refused.failure().kind, HttpFailure::Kind::Output);
}

TEST_F(HttpReplyEnds, RedirectsOnlyWhereAskedAndOnlyToAllowedProtocols)
{
    const QByteArray base = m_gateway.baseUrl().toEncoded();
    m_gateway.setPathAnswer("/moved", FakeGatewayAnswer::redirect(302, base + "/file.txt"));
    m_gateway.setPathAnswer("/file.txt", FakeGatewayAnswer::text("inhalt"));
    m_gateway.setPathAnswer("/loop", FakeGatewayAnswer::redirect(301, base + "/loop"));
    m_gateway.setPathAnswer("/elsewhere", FakeGatewayAnswer::redirect(302, "ftp://127.0.0.1/file.txt"));

    // Without maxRedirects set, the redirect itself is the answer, with its own status and body.
    const Watched kept = start(request("/moved"));
    ASSERT_TRUE(kept.waitForEnd());
    EXPECT_EQ(kept.answer().status, 302);
    EXPECT_EQ(kept.answer().body, QByteArray("moved"));

    HttpRequest follow = request("/moved");
    follow.maxRedirects = 5;
    const Watched followed = start(follow);
    ASSERT_TRUE(followed.waitForEnd());
    EXPECT_EQ(followed.answer().status, 200);
    EXPECT_EQ(followed.answer().body, QByteArray("inhalt"));
    EXPECT_EQ(followed.answer().effectiveUrl, base + "/file.txt");

    follow.url = base + "/loop";
    const Watched loop = start(follow);
    ASSERT_TRUE(loop.waitForEnd());
    EXPECT_EQ(loop.failure().kind, HttpFailure::Kind::InvalidAnswer);

    follow.url = base + "/elsewhere";
    const Watched elsewhere = start(follow);
    ASSERT_TRUE(elsewhere.waitForEnd());
    // The address was given by the server, so a protocol that is not allowed counts as an invalid
    // answer and not as an invalid address.
    EXPECT_EQ(elsewhere.failure().kind, HttpFailure::Kind::InvalidAnswer);

    int loops = 0;
    for (const FakeGatewayRequest& r : m_gateway.requests())
        loops += r.path == "/loop" ? 1 : 0;
    // The first request and the 5 permitted redirects make 6; the redirect in the sixth answer is
    // no longer followed.
    EXPECT_EQ(loops, 6);
}

TEST_F(HttpReplyEnds, AServerWithoutATrustedCertificateIsRefused)
{
    SelfSignedServer server;
    ASSERT_TRUE(server.isListening());
    HttpRequest secure = request("");
    secure.url = server.address() + "/appkey.php?request=credits";
    const Watched watched = start(secure);
    ASSERT_TRUE(watched.waitForEnd());
    // waitForEnd() is also content with an answer, so the failure itself is required before its
    // details are read.
    ASSERT_FALSE(watched.failures->isEmpty());
    EXPECT_EQ(watched.failure().kind, HttpFailure::Kind::Tls);
    EXPECT_TRUE(watched.failure().detail.startsWith(QStringLiteral("SSL certificate problem")))
        << watched.failure().detail.toStdString();
    EXPECT_EQ(server.handshakes(), 1);
    // The connection got as far as the handshake, but the request with its address was not sent.
    EXPECT_EQ(server.requests(), 0);
}

// The synchronous GET blocks the calling thread; the fake gateway answers from its own.
class HttpFetch : public ::testing::Test
{
protected:
    FakeGateway m_gateway;
};

TEST_F(HttpFetch, ReturnsStatusAndBodyOfAnyAnswer)
{
    m_gateway.setPathAnswer("/update.txt", FakeGatewayAnswer::text("2.1.0;https://example.invalid/k.dmg;x"));
    HttpRequest request;
    request.url = m_gateway.baseUrl().toEncoded() + "/update.txt";
    request.noDataTimeoutMs = 30000;
    const HttpResult found = HttpClient::fetch(request);
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(found.answer.status, 200);
    EXPECT_EQ(found.answer.body, QByteArray("2.1.0;https://example.invalid/k.dmg;x"));

    request.url = m_gateway.baseUrl().toEncoded() + "/missing.txt";
    const HttpResult missing = HttpClient::fetch(request);
    // A 404 is a complete answer, so ok() is true and the caller has to look at the status.
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(missing.answer.status, 404);

    request.url = "http://127.0.0.1:1/update.txt";
    const HttpResult refused = HttpClient::fetch(request);
    // Required before the next lines, because failure is only filled when the result is not ok.
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.failure->kind, HttpFailure::Kind::Connection);
    EXPECT_EQ(refused.failure->detail, QStringLiteral("Connection refused"));
}

TEST_F(HttpFetch, EndsAfterTheTimeWithoutData)
{
    m_gateway.setPathAnswer("/update.txt", FakeGatewayAnswer::hang());
    HttpRequest request;
    request.url = m_gateway.baseUrl().toEncoded() + "/update.txt";
    // With 0 there is no limit on the whole transfer, so only the time without data can end it.
    // The failure then names the limit that ran out, 1000 ms.
    request.timeoutMs = 0;
    request.noDataTimeoutMs = 1000;
    const HttpResult result = HttpClient::fetch(request);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.failure->kind, HttpFailure::Kind::TimedOut);
    EXPECT_EQ(result.failure->timeoutMs, 1000);
}

} // namespace
