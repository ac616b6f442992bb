/*
 * Checks how the update information is fetched over HTTP and when an update is offered, against a
 * small server in the test itself. A test stores an answer under a path, builds an UpdateCheck
 * from the server's address and a stage number, and calls fetch() for the text or ChkUpdate() for
 * the decision. The time limit is passed as a third argument where it matters.
 */
#include "support/UpdateCheck.h"
#include "core/VersionText.h"

#include "testkit/FakeUpdateServer.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

const QByteArray releasePath = "/download/app/mac/updateinfo_mac.txt";
const QByteArray betaPath = "/download/app/beta/mac/updateinfo_mac.txt";

QByteArray installed()
{
    return VersionText().toUtf8();
}

TEST(UpdateCheckAddress, ReleasePathUnlessBeta)
{
    const QUrl base(QStringLiteral("https://www.kvelta.net"));
    EXPECT_EQ(UpdateCheck(base, 0).address(), "https://www.kvelta.net" + releasePath);
    EXPECT_EQ(UpdateCheck(base, 1).address(), "https://www.kvelta.net" + releasePath);
    EXPECT_EQ(UpdateCheck(base, 2).address(), "https://www.kvelta.net" + betaPath);
    EXPECT_EQ(UpdateCheck(base, 3).address(), "https://www.kvelta.net" + releasePath);
    // A base address that ends in a slash must not lead to a double slash before the path.
    EXPECT_EQ(UpdateCheck(QUrl(QStringLiteral("http://127.0.0.1:8080/")), 3).address(),
              "http://127.0.0.1:8080" + releasePath);
}

TEST(UpdateCheckFetch, AsksTheStagesPathWithAPlainGet)
{
    FakeUpdateServer server;
    server.setAnswer(releasePath, FakeUpdateAnswer::text("2.00;a;b"));
    server.setAnswer(betaPath, FakeUpdateAnswer::text("2.01;c;d"));
    EXPECT_EQ(UpdateCheck(server.baseUrl(), 3).fetch(), QStringLiteral("2.00;a;b"));
    EXPECT_EQ(UpdateCheck(server.baseUrl(), 2).fetch(), QStringLiteral("2.01;c;d"));
    // One request for each fetch, in the order of the calls, with nothing added to the path.
    EXPECT_EQ(server.requests(), (QByteArrayList{releasePath, betaPath}));
}

// What the start-up makes of each answer: only a 2xx answer with a body is information.
TEST(UpdateCheckAtStart, OffersAnUpdateOnlyForAnotherPublishedVersion)
{
    // information tells whether fetch() gives a text, offered whether ChkUpdate() says yes. A row
    // without information cannot offer an update.
    struct Case
    {
        const char* name;
        FakeUpdateAnswer answer;
        bool information;
        bool offered;
    };
    // With 2.00 installed, the answer "2.00" plus a line end has no semicolon, so the line end is
    // part of the version and an update is offered. An older version is offered too, as the
    // comparison looks for a difference, not for a higher number.
    const Case cases[] = {
        {"same version", FakeUpdateAnswer::text(installed() + ";https://h/Kvelta.dmg;Kvelta.app"), true, false},
        {"same version alone", FakeUpdateAnswer::text(installed()), true, false},
        {"same version and a line end, no semicolon", FakeUpdateAnswer::text(installed() + "\n"), true, true},
        {"an older version", FakeUpdateAnswer::text("1.99;https://h/Kvelta.dmg;x"), true, true},
        {"a newer version", FakeUpdateAnswer::text("9.99;https://h/Kvelta.dmg;x"), true, true},
        {"the version with more digits", FakeUpdateAnswer::text(installed() + "0;https://h/x.dmg;x"), true, true},
        {"an empty answer", FakeUpdateAnswer::text(""), false, false},
        {"an error page", FakeUpdateAnswer::text("<html><body>Not Found</body></html>", 404), false, false},
        {"a server error with a version", FakeUpdateAnswer::text("9.99;https://h/x.dmg;x", 500), false, false},
        {"a redirect", FakeUpdateAnswer::redirect("/elsewhere"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeUpdateServer server;
        server.setAnswer(releasePath, c.answer);
        const UpdateCheck check(server.baseUrl(), 3);
        EXPECT_EQ(check.fetch().has_value(), c.information);
        EXPECT_EQ(check.ChkUpdate(), c.offered);
    }
}

TEST(UpdateCheckAtStart, AServerThatIsDownOffersNothing)
{
    quint16 port = 0;
    {
        FakeUpdateServer gone;
        // The number outlives the server, which ends with this block and leaves a port that
        // nothing listens on.
        port = gone.port();
    }
    const UpdateCheck check(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), 3);
    EXPECT_EQ(check.fetch(), std::nullopt);
    EXPECT_FALSE(check.ChkUpdate());
}

TEST(UpdateCheckTimeOut, ASilentServerEndsTheFetchAfterTheTimeWithoutData)
{
    FakeUpdateServer server;
    server.setAnswer(releasePath, FakeUpdateAnswer::silent());
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(UpdateCheck(server.baseUrl(), 3, 1000).ChkUpdate());
    // Slightly below the limit of 1000 ms, because Qt's coarse timers may fire a little early. The
    // upper bound leaves room for a slow machine.
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST(UpdateCheckTimeOut, ASlowButSteadyAnswerIsNotCutOff)
{
    FakeUpdateServer server;
    const QByteArray text = "9.99;https://www.kvelta.net/download/Kvelta.dmg;Kvelta.app";
    // About 2.5 s in all, never 1 s without data.
    server.setAnswer(releasePath, FakeUpdateAnswer::trickle(text, 6, 250));
    // The 58 bytes go out as ten pieces, 250 ms apart. The limit of 1000 ms must start anew with
    // each piece; taken as a limit for the whole fetch it would cut the answer off.
    EXPECT_EQ(UpdateCheck(server.baseUrl(), 3, 1000).fetch(), QString::fromUtf8(text));
}

} // namespace
