/*
 * Runs StatusRefresh against a local fake gateway and a temporary database, and checks which
 * message ids are asked for and what ends up in the sent table. Each test inserts rows, scripts
 * the gateway's answers, calls start() and spins the event loop until the run is over, then
 * compares the recorded requests, the emitted signals and the stored columns. Rows with no status,
 * 100 or 102 count as open and are asked for again, while 101 leaves a row closed. The answers
 * have to be set before start(), since the requests go out while the test waits.
 */
#include "messages/StatusRefresh.h"
#include "core/Database.h"
#include "gateway/GatewayRequestKind.h"

#include "testkit/FakeGateway.h"
#include "testkit/TempDatabase.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The refresh against the fake gateway on loopback and a real database.
class StatusRefreshRoad : public ::testing::Test
{
protected:
    // The time zone is pinned because the expected times are local ones: second 0 of the epoch
    // reads 01:00 in Berlin, and would read differently on a machine set to another zone.
    void SetUp() override
    {
        ASSERT_TRUE(m_gateway.isListening());
        m_refresh.setTimeZone(QTimeZone("Europe/Berlin"));
    }

    // Every row gets the same date and time, 02.03.24 08:15, so a test can recognise when a status
    // took its time from the row and not from the answer.
    void add(qint64 id, const QVariant& status, const QVariant& messageId)
    {
        ASSERT_TRUE(m_temp.db().execute(
            QStringLiteral("INSERT INTO sent (id, date, time, gateway, receiver, text, status, status_id) "
                           "VALUES (?, '02.03.24', '08:15', '1', '0049111', 'Hallo', ?, ?)"),
            {id, status, messageId}));
    }

    // The column name is put into the SQL text because a placeholder can only stand for a value.
    // The marker for a missing row keeps that case apart from a NULL or empty column, which the
    // tests compare with QString().
    [[nodiscard]] QString column(qint64 id, const char* name)
    {
        const std::optional<RecordSet> rows =
            m_temp.db().select(QStringLiteral("SELECT %1 FROM sent WHERE id = ?").arg(QString::fromLatin1(name)), {id});
        return rows && rows->RecordCount() == 1 ? rows->Field(0, 0) : QStringLiteral("<no row>");
    }

    // The message ids the gateway was asked for, in order.
    [[nodiscard]] QByteArrayList asked() const
    {
        QByteArrayList ids;
        for (const FakeGatewayRequest& request : m_gateway.requests())
            ids.append(request.value("id"));
        return ids;
    }

    // Waits with the event loop running, which the network replies need in order to arrive. False
    // means the refresh was still running at the timeout.
    [[nodiscard]] bool waitForEnd(int timeoutMs = 5000)
    {
        return QTest::qWaitFor([this] { return !m_refresh.isRunning(); }, timeoutMs);
    }

    // The order of these members matters: m_refresh is built from the database and the gateway's
    // address, so both must exist before it, and it is destroyed before them.
    FakeGateway m_gateway;
    TempDatabase m_temp;
    StatusRefresh m_refresh{m_temp.db(), m_gateway.baseUrl(), nullptr};
    const QVariant null;
};

// Three of the four rows are open; row 12 already has 101 and is skipped. The three answers cover
// a code with a time, a bare code, and a code with a time and a surplus field.
TEST_F(StatusRefreshRoad, AsksForEachOpenRowInTurnAndStoresTheAnswers)
{
    add(4, null, QStringLiteral("m4"));
    add(7, QStringLiteral("100"), QStringLiteral("m7"));
    add(9, QStringLiteral("102"), QStringLiteral("m9"));
    add(12, QStringLiteral("101"), QStringLiteral("m12"));
    m_gateway.setStatusAnswer("m4", FakeGatewayAnswer::text("101,0"));
    m_gateway.setStatusAnswer("m7", FakeGatewayAnswer::text("102"));
    m_gateway.setStatusAnswer("m9", FakeGatewayAnswer::text("103,3600,x"));
    QSignalSpy stored(&m_refresh, &StatusRefresh::statusStored);
    QSignalSpy finished(&m_refresh, &StatusRefresh::finished);

    m_refresh.start();
    EXPECT_TRUE(m_refresh.isRunning());
    EXPECT_EQ(m_refresh.status_id(), QStringLiteral("m4"));
    // Of the three open rows m4 is already under way, so two are left to come.
    EXPECT_EQ(m_refresh.Count(), 2);
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(asked(), (QByteArrayList{"m4", "m7", "m9"}));
    for (const FakeGatewayRequest& request : m_gateway.requests()) {
        EXPECT_EQ(request.path, QByteArray("/status.php"));
        EXPECT_EQ(request.keys(), QByteArrayList{"id"});
    }
    EXPECT_EQ(finished.count(), 1);
    ASSERT_EQ(stored.count(), 3);
    // The second field of the answer is a time in seconds since 1970: 0 gives 01:00 and 3600 gives
    // 02:00 in Berlin. The bare "102" carries no time, so m7 gets the row's own 02.03.24 08:15.
    EXPECT_EQ(stored.at(0), (QVariantList{"m4", "101", "01.01.70 01:00"}));
    EXPECT_EQ(stored.at(1), (QVariantList{"m7", "102", "02.03.24 08:15"}));
    EXPECT_EQ(stored.at(2), (QVariantList{"m9", "103", "01.01.70 02:00"}));
    EXPECT_EQ(column(4, "status"), QStringLiteral("101"));
    EXPECT_EQ(column(4, "status_time"), QStringLiteral("01.01.70 01:00"));
    EXPECT_EQ(column(7, "status"), QStringLiteral("102"));
    EXPECT_EQ(column(7, "status_time"), QStringLiteral("02.03.24 08:15"));
    EXPECT_EQ(column(9, "status"), QStringLiteral("103"));
    // Row 12 was not asked for, so its time stays unset.
    EXPECT_EQ(column(12, "status_time"), QString());

    // Asked again, only the row still open (102) goes out.
    m_gateway.clearRequests();
    m_refresh.start();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(asked(), QByteArrayList{"m7"});
}

// Whatever goes wrong with one query, that row stays open and the refresh goes on with the next.
TEST_F(StatusRefreshRoad, AnAnswerThatIsNoStatusAFailureOrSilenceLeavesTheRowOpenAndGoesOn)
{
    struct Case
    {
        const char* name;
        FakeGatewayAnswer answer;
    };
    // Several of these contain 101 on purpose: the code must not be picked out of an error page, a
    // reply with status 503 or bytes that are not HTTP.
    const Case cases[] = {
        {"html error page", FakeGatewayAnswer::html("<html><body><h1>500</h1>101</body></html>", 500)},
        {"error status with a code", FakeGatewayAnswer::text("101,0", 503)},
        {"html page with status 200", FakeGatewayAnswer::html("<html>Wartung</html>", 200)},
        {"empty answer", FakeGatewayAnswer::text("")},
        {"dropped connection", FakeGatewayAnswer::close()},
        {"no answer at all", FakeGatewayAnswer::hang()},
        {"no http", FakeGatewayAnswer::raw("101,0")},
    };
    // Keeps the case without an answer short: the query is given up after 500 ms, well inside the
    // five seconds that waitForEnd() allows.
    m_refresh.setAnswerTimeoutMs(500);
    add(1, QStringLiteral("100"), QStringLiteral("bad"));
    add(2, null, QStringLiteral("good"));
    m_gateway.setStatusAnswer("good", FakeGatewayAnswer::text("101,0"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left row 2 at 101, which is closed, so it has to be reopened or "good"
        // would not be asked for again. Row 1 needs no reset because it must still be at 100.
        ASSERT_TRUE(
            m_temp.db().execute(QStringLiteral("UPDATE sent SET status = NULL, status_time = NULL WHERE id = 2")));
        m_gateway.clearRequests();
        m_gateway.setStatusAnswer("bad", c.answer);
        m_refresh.start();
        ASSERT_TRUE(waitForEnd());
        EXPECT_EQ(asked(), (QByteArrayList{"bad", "good"}));
        EXPECT_EQ(column(1, "status"), QStringLiteral("100"));
        EXPECT_EQ(column(1, "status_time"), QString());
        EXPECT_EQ(column(2, "status"), QStringLiteral("101"));
    }
}

TEST_F(StatusRefreshRoad, ANewStartDropsTheOpenQueryAndNeverReadsItsLateAnswer)
{
    add(1, null, QStringLiteral("m1"));
    add(2, null, QStringLiteral("m2"));
    // The first request gets the queued 103 after 300 ms and the later ones get 101, so a 103 in
    // the table would show that the dropped answer had been read.
    m_gateway.queueAnswer(GatewayRequestKind::QueryStatus, FakeGatewayAnswer::delayed("103,0", 300));
    m_gateway.setAnswer(GatewayRequestKind::QueryStatus, FakeGatewayAnswer::text("101,0"));
    QSignalSpy stored(&m_refresh, &StatusRefresh::statusStored);

    m_refresh.start();
    // The first query must have reached the gateway and taken the delayed answer before the second
    // start; otherwise the restarted run could receive it.
    ASSERT_TRUE(m_gateway.waitForRequests(1));
    m_refresh.start();
    ASSERT_TRUE(waitForEnd());
    // Long enough for the dropped query's answer to have come, had it been read.
    QTest::qWait(600);
    // The restart begins again at the first open row, so m1 is asked for twice, yet only two
    // statuses are stored.
    EXPECT_EQ(asked(), (QByteArrayList{"m1", "m1", "m2"}));
    EXPECT_EQ(stored.count(), 2);
    EXPECT_EQ(column(1, "status"), QStringLiteral("101"));
    EXPECT_EQ(column(2, "status"), QStringLiteral("101"));
}

TEST_F(StatusRefreshRoad, RowsWithoutAMessageIdAreNotAskedFor)
{
    add(1, null, null);
    add(2, QStringLiteral("100"), QString());
    QSignalSpy finished(&m_refresh, &StatusRefresh::finished);
    m_refresh.start();
    // With nothing to ask, the run ends inside start() itself: finished has been emitted before
    // any event loop runs. The short wait below gives a stray request time to show up.
    EXPECT_FALSE(m_refresh.isRunning());
    EXPECT_EQ(finished.count(), 1);
    QTest::qWait(100);
    EXPECT_EQ(m_gateway.requestCount(), 0);
}

// The rows differ in status, one unset and one 102, but share the id, so one answer has to update
// both.
TEST_F(StatusRefreshRoad, TwoRowsOfOneMessageIdAreAskedForOnceAndBothTakeTheAnswer)
{
    add(1, null, QStringLiteral("same"));
    add(2, QStringLiteral("102"), QStringLiteral("same"));
    m_gateway.setStatusAnswer("same", FakeGatewayAnswer::text("101,0"));
    m_refresh.start();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(asked(), QByteArrayList{"same"});
    EXPECT_EQ(column(1, "status"), QStringLiteral("101"));
    EXPECT_EQ(column(2, "status"), QStringLiteral("101"));
}

TEST_F(StatusRefreshRoad, TheMessageIdGoesOutPercentEncoded)
{
    // Sent as it is, this id would end at the ampersand and add a second parameter to the query.
    // Encoded, the space becomes %20, the ampersand %26 and the equals sign %3D.
    add(1, null, QStringLiteral("4 2&appkey=x"));
    m_refresh.start();
    ASSERT_TRUE(waitForEnd());
    ASSERT_EQ(m_gateway.requestCount(), 1);
    EXPECT_EQ(m_gateway.requests().at(0).rawQuery, QByteArray("id=4%202%26appkey%3Dx"));
}

} // namespace
