/*
 * Runs DownloadThread against a local fake update server and checks what it reports and what it
 * leaves on disk. The Download fixture starts a task, collects its rows, percentages and outcome
 * through signals, and gives it a Desktop folder inside a temporary home. Bytes are gathered in a
 * file ending in .part, which takes the final name once the download is complete. The outcome
 * arrives through the event loop, so a test calls start(), then waitForEnd(), and then looks at
 * the results. Answers held back by the server let a test look at a download halfway, until
 * release() sends the rest.
 */
#include "support/DownloadThread.h"

#include "testkit/FakeUpdateServer.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

using Outcome = DownloadThread::Outcome;

// Repeats the alphabet, so that lost, doubled or shifted bytes show up in a comparison as well as
// a wrong length. The array may start uninitialized because the loop writes each byte.
QByteArray image(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
}

// A file that can't be opened reads as empty, so the tests compare with contents that are not
// empty.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden entries are listed too, so a stray .profile or .part file can't go unnoticed. A missing
// folder gives an empty list.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A task as the update window runs it, with what it reports collected.
class Download : public ::testing::Test
{
protected:
    // Replaces any earlier task and runs the new one. Signals are connected before Run() so that
    // no report is missed. A test that starts several downloads must reset m_outcome in between,
    // or the checks here take the old outcome for a second end.
    void start(const QByteArray& url, const DownloadThread::Limits& limits = {})
    {
        m_task = std::make_unique<DownloadThread>(QString::fromUtf8(url), desktop(), 3, limits, nullptr);
        // The task itself is the context of the connections, so they end with it. Row 3 is an
        // arbitrary number that the task must hand back unchanged.
        QObject::connect(m_task.get(), &DownloadThread::rowChanged, m_task.get(), [this](int row, const QString& text) {
            EXPECT_EQ(row, 3);
            m_rows.append(text);
        });
        QObject::connect(m_task.get(), &DownloadThread::percentChanged, m_task.get(),
                         [this](int percent) { m_percents.append(percent); });
        QObject::connect(m_task.get(), &DownloadThread::ended, m_task.get(), [this](Outcome outcome) {
            EXPECT_FALSE(m_outcome.has_value()) << "ended twice";
            m_outcome = outcome;
        });
        m_task->Run();
        // Even an address refused without a request must report its end later, from the event
        // loop, and not while Run() is still on the stack.
        EXPECT_FALSE(m_outcome.has_value()) << "ended inside Run";
    }

    // Runs the event loop until the outcome is in, for at most ten seconds.
    [[nodiscard]] bool waitForEnd()
    {
        return QTest::qWaitFor([this] { return m_outcome.has_value(); }, 10000);
    }
    [[nodiscard]] QString desktop() const { return m_home.filePath(QStringLiteral("Desktop")); }
    [[nodiscard]] QString onDesktop(const QString& name) const { return QDir(desktop()).filePath(name); }

    // Folder and server are declared before the task and so outlive it when the fixture is
    // destroyed.
    QTemporaryDir m_home;
    FakeUpdateServer m_server;
    std::unique_ptr<DownloadThread> m_task;
    QStringList m_rows;
    QList<int> m_percents;
    std::optional<Outcome> m_outcome;
};

// Without a known total, given as 0 or -1, there is no percentage. Otherwise it is rounded to the
// nearest whole number, 456 of 1000 giving 46 and 1994 of 10000 giving 20, and it stops at 100
// even when more bytes arrive than announced.
TEST(DownloadTexts, PercentAndKilobytesRounded)
{
    EXPECT_EQ(DownloadThread::progressText(0, 0), QStringLiteral("Herunterladen..."));
    EXPECT_EQ(DownloadThread::progressText(500, -1), QStringLiteral("Herunterladen..."));
    EXPECT_EQ(DownloadThread::progressText(456, 1000), QStringLiteral("Herunterladen 46%"));
    EXPECT_EQ(DownloadThread::progressText(500, 1000), QStringLiteral("Herunterladen 50%"));
    EXPECT_EQ(DownloadThread::progressText(1000, 1000), QStringLiteral("Herunterladen 100%"));
    EXPECT_EQ(DownloadThread::progressPercent(1994, 10000), 20);
    EXPECT_EQ(DownloadThread::progressPercent(2000, 1000), 100);
    struct Case
    {
        qint64 bytes;
        const char* text;
    };
    // A kilobyte is 1024 bytes, rounded to the nearest: 511 / 1024 is just under a half and gives
    // 0, 1023 gives 1, and 10000000 / 1024 = 9765.6 gives 9766.
    const Case cases[] = {
        {0, "Download beendet. 0 kilobytes"},           {511, "Download beendet. 0 kilobytes"},
        {1023, "Download beendet. 1 kilobytes"},        {1024, "Download beendet. 1 kilobytes"},
        {10000000, "Download beendet. 9766 kilobytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(DownloadThread::endText(c.bytes), QString::fromUtf8(c.text));
    }
}

TEST_F(Download, StoresTheImageOnTheDesktopUnderItsName)
{
    const QByteArray bytes = image(300000);
    m_server.setAnswer("/download/app/mac/Kvelta_2.10.dmg", FakeUpdateAnswer::file(bytes));
    start(m_server.address("/download/app/mac/Kvelta_2.10.dmg"));
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(m_outcome, Outcome::Completed);
    // 300000 / 1024 = 292.97, rounded to 293.
    EXPECT_EQ(m_rows.last(), QStringLiteral("Download beendet. 293 kilobytes"));
    EXPECT_EQ(m_task->size(), bytes.size());
    EXPECT_EQ(contents(onDesktop(QStringLiteral("Kvelta_2.10.dmg"))), bytes);
    // The Desktop folder was missing and is made.
    EXPECT_EQ(entries(desktop()), QStringList{QStringLiteral("Kvelta_2.10.dmg")});
    EXPECT_FALSE(m_task->isRunning());
}

TEST_F(Download, ReplacesAFileOfTheSameName)
{
    ASSERT_TRUE(QDir().mkpath(desktop()));
    // The old file has 5000 bytes and the new image nine, so a file that was merely written over
    // from the start would keep a tail and fail the comparison.
    QFile old(onDesktop(QStringLiteral("Kvelta.dmg")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(image(5000));
    old.close();
    m_server.setAnswer("/Kvelta.dmg", FakeUpdateAnswer::file("new image"));
    start(m_server.address("/Kvelta.dmg"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(m_outcome, Outcome::Completed);
    EXPECT_EQ(contents(onDesktop(QStringLiteral("Kvelta.dmg"))), QByteArray("new image"));
}

TEST_F(Download, KnownSizeShowsThePercentageAtHalfTheBytes)
{
    const QByteArray bytes = image(200000);
    // The server sends the first 100000 of 200000 bytes and then waits for release(), which holds
    // the download at 50 percent while the files are checked.
    m_server.setAnswer("/Kvelta.dmg", FakeUpdateAnswer::held(bytes, 100000));
    start(m_server.address("/Kvelta.dmg"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_rows.contains(QStringLiteral("Herunterladen 50%")); }, 10000));
    EXPECT_EQ(m_percents.last(), 50);
    // While bytes are still missing, the image's own name must not exist, so an unfinished
    // download can't be mistaken for the image.
    EXPECT_TRUE(QFile::exists(onDesktop(QStringLiteral("Kvelta.dmg.part"))));
    EXPECT_FALSE(QFile::exists(onDesktop(QStringLiteral("Kvelta.dmg"))));
    m_server.release();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(m_outcome, Outcome::Completed);
    EXPECT_EQ(m_percents.last(), 100);
    EXPECT_EQ(m_rows.last(), QStringLiteral("Download beendet. 195 kilobytes"));
    EXPECT_EQ(entries(desktop()), QStringList{QStringLiteral("Kvelta.dmg")});
}

TEST_F(Download, UnknownSizeShowsDotsAndNoPercentage)
{
    FakeUpdateAnswer answer = FakeUpdateAnswer::trickle(image(3000), 1000, 50);
    // The image comes in pieces and without a length, so the task has several chances to report
    // progress but no total to reckon a percentage from.
    answer.announcedLength = FakeUpdateAnswer::noLength;
    m_server.setAnswer("/Kvelta.dmg", answer);
    start(m_server.address("/Kvelta.dmg"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(m_outcome, Outcome::Completed);
    // Asks for at least one progress row before the closing one; otherwise the loop below would
    // have nothing to check.
    ASSERT_GE(m_rows.size(), 2);
    for (qsizetype i = 0; i + 1 < m_rows.size(); ++i)
        EXPECT_EQ(m_rows.at(i), QStringLiteral("Herunterladen..."));
    EXPECT_EQ(m_rows.last(), QStringLiteral("Download beendet. 3 kilobytes"));
    EXPECT_TRUE(m_percents.isEmpty());
}

// Held at 20480 of 100000 bytes, the row shows 20 percent (20.48 rounded), and the closing row
// shows 20 kilobytes, since 20480 / 1024 is exactly 20.
TEST_F(Download, StopEndsAtOnceAndLeavesThePartialFile)
{
    const QByteArray bytes = image(100000);
    m_server.setAnswer("/Kvelta.dmg", FakeUpdateAnswer::held(bytes, 20480));
    start(m_server.address("/Kvelta.dmg"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_rows.contains(QStringLiteral("Herunterladen 20%")); }, 10000));
    m_task->stop();
    // Checked without running the event loop in between: stop() itself must report the end, unlike
    // an end that comes from the network.
    EXPECT_EQ(m_outcome, Outcome::Cancelled);
    EXPECT_EQ(m_rows.last(), QStringLiteral("Download beendet. 20 kilobytes"));
    EXPECT_FALSE(m_task->isRunning());
    EXPECT_EQ(entries(desktop()), QStringList{QStringLiteral("Kvelta.dmg.part")});
    EXPECT_EQ(contents(onDesktop(QStringLiteral("Kvelta.dmg.part"))), bytes.left(20480));
    // Whatever the server does later reaches nobody.
    const qsizetype rows = m_rows.size();
    m_server.release();
    // Gives late data and signals time to arrive, so that an unwanted row would be seen.
    QTest::qWait(100);
    EXPECT_EQ(m_rows.size(), rows);
}

TEST_F(Download, RedirectsAreFollowedAndTheFileKeepsTheAddressName)
{
    m_server.setAnswer("/old/Kvelta.dmg", FakeUpdateAnswer::redirect("/new/Kvelta-2.10.dmg"));
    m_server.setAnswer("/new/Kvelta-2.10.dmg", FakeUpdateAnswer::file("image"));
    start(m_server.address("/old/Kvelta.dmg"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(m_outcome, Outcome::Completed);
    // The name comes from the address the task was given, not from the target of the redirect,
    // which ends in Kvelta-2.10.dmg.
    EXPECT_EQ(contents(onDesktop(QStringLiteral("Kvelta.dmg"))), QByteArray("image"));
}

// Every way a download can go wrong ends the same: "Download fehlgeschlagen.", no file under the image's
// name, and what arrived, if anything was asked for, in the part file.
TEST_F(Download, FailuresLeaveOnlyThePartFile)
{
    struct Case
    {
        const char* name;
        QByteArray url;
        FakeUpdateAnswer answer;
        DownloadThread::Limits limits;
        int requests;
    };
    // Announces 2 GB but sends 1000 bytes and holds the rest, so the announced length alone has to
    // end the download under the default limits.
    FakeUpdateAnswer huge = FakeUpdateAnswer::held(image(1000), 1000);
    huge.announcedLength = 2LL * 1024 * 1024 * 1024;
    // Sends 50000 bytes without announcing a length. With the cap of 10000 set below, the task
    // must count what it receives.
    FakeUpdateAnswer unannounced = FakeUpdateAnswer::file(image(50000));
    unannounced.announcedLength = FakeUpdateAnswer::noLength;
    // Promises 5000 bytes and sends 1000. Fewer bytes than announced must count as a failure, not
    // as a short but complete image.
    FakeUpdateAnswer cut = FakeUpdateAnswer::file(image(1000));
    cut.announcedLength = 5000;
    DownloadThread::Limits small;
    small.maxBytes = 10000;
    DownloadThread::Limits impatient;
    // Shortens the wait for data to one second, well inside the ten seconds of waitForEnd().
    impatient.noDataTimeoutMs = 1000;
    const QByteArray server = m_server.address("");
    // The request counts show where a download ends. The endless redirect takes six, the first
    // request and five redirects; a redirect to another protocol ends after the one that named it;
    // an address that is refused at the outset sends none.
    const Case cases[] = {
        {"not found", server + "/Kvelta.dmg", FakeUpdateAnswer::text("Not Found", 404), {}, 1},
        {"server error", server + "/Kvelta.dmg", FakeUpdateAnswer::text("oops", 500), {}, 1},
        {"endless redirect", server + "/Kvelta.dmg", FakeUpdateAnswer::redirect("/Kvelta.dmg"), {}, 6},
        {"redirect to a file", server + "/Kvelta.dmg", FakeUpdateAnswer::redirect("file:///etc/passwd"), {}, 1},
        {"redirect to ftp", server + "/Kvelta.dmg", FakeUpdateAnswer::redirect("ftp://127.0.0.1/x"), {}, 1},
        {"a 2 GB image", server + "/Kvelta.dmg", huge, {}, 1},
        {"past the cap without a size", server + "/Kvelta.dmg", unannounced, small, 1},
        {"connection cut short", server + "/Kvelta.dmg", cut, {}, 1},
        {"silent server", server + "/Kvelta.dmg", FakeUpdateAnswer::silent(), impatient, 1},
        {"file address", "file:///etc/passwd", {}, {}, 0},
        {"ftp address", "ftp://127.0.0.1/Kvelta.dmg", {}, {}, 0},
        {"plain http elsewhere", "http://192.0.2.1/Kvelta.dmg", {}, {}, 0},
        {"empty address", "", {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.setAnswer("/Kvelta.dmg", c.answer);
        // The server counts through all cases, so the requests of one case are the difference.
        const int before = m_server.requestCount();
        // Clears away the part file of the case before, which would otherwise be taken for this
        // one's.
        ASSERT_TRUE(QDir(desktop()).removeRecursively());
        m_rows.clear();
        m_outcome.reset();
        start(c.url, c.limits);
        ASSERT_TRUE(waitForEnd());
        EXPECT_EQ(m_outcome, Outcome::Failed);
        EXPECT_EQ(m_rows.last(), QStringLiteral("Download fehlgeschlagen."));
        EXPECT_EQ(m_server.requestCount() - before, c.requests);
        // A refused address must not even create an empty part file. Once a request has gone out,
        // the part file stays, even if nothing usable arrived.
        const QStringList left = c.requests == 0 ? QStringList() : QStringList{QStringLiteral("Kvelta.dmg.part")};
        EXPECT_EQ(entries(desktop()), left);
        // Lets go of an answer still being held, so that it doesn't reach into the next case.
        m_server.release();
    }
}

// The name is made from the address as given, before dot segments are removed. Names with a
// leading dot or an encoded slash fall back to Kvelta-update, yet the download itself completes.
TEST_F(Download, HostileNamesStayInsideTheDesktop)
{
    struct Case
    {
        const char* path;
        // libcurl removes dot segments before the request goes out.
        const char* served;
        const char* file;
    };
    const Case cases[] = {
        {"/..", "/", "Kvelta-update"},
        {"/%2E%2E%2F.profile", "/%2E%2E%2F.profile", "Kvelta-update"},
        {"/x?a=/.profile", "/x?a=/.profile", "x"},
        {"/.bashrc", "/.bashrc", "Kvelta-update"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The answer is set for the path that reaches the server: "/.." is asked for as "/", while
        // the encoded form goes out unchanged.
        m_server.setAnswer(c.served, FakeUpdateAnswer::file("image"));
        m_outcome.reset();
        start(m_server.address(c.path));
        ASSERT_TRUE(waitForEnd());
        EXPECT_EQ(m_outcome, Outcome::Completed);
        EXPECT_EQ(entries(desktop()), QStringList{QString::fromUtf8(c.file)});
        // Looks one folder up, where a name that climbs out of the Desktop would leave its file.
        EXPECT_EQ(entries(m_home.path()), QStringList{QStringLiteral("Desktop")});
        // Three of the cases end in the same name, so the file is removed to make sure the next
        // case writes its own.
        QFile::remove(onDesktop(QString::fromUtf8(c.file)));
    }
}

TEST_F(Download, ATaskThatGoesAwayStopsAndLeavesItsPartFile)
{
    const QByteArray bytes = image(100000);
    m_server.setAnswer("/Kvelta.dmg", FakeUpdateAnswer::held(bytes, 30000));
    start(m_server.address("/Kvelta.dmg"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_rows.contains(QStringLiteral("Herunterladen 30%")); }, 10000));
    // Destroys the task in the middle of a download. It must stop without reporting an outcome,
    // since its owner may be going away too.
    m_task.reset();
    EXPECT_FALSE(m_outcome.has_value());
    EXPECT_EQ(entries(desktop()), QStringList{QStringLiteral("Kvelta.dmg.part")});
    EXPECT_EQ(contents(onDesktop(QStringLiteral("Kvelta.dmg.part"))), bytes.left(30000));
    // Whatever the server sends later goes nowhere.
    m_server.release();
    QTest::qWait(100);
    // The part file still ends at the 30000 bytes received before the task was destroyed.
    EXPECT_EQ(contents(onDesktop(QStringLiteral("Kvelta.dmg.part"))), bytes.left(30000));
}

} // namespace
