/*
 * Runs the log of sent messages against a real database: appending a row, listing the message ids
 * whose status is still open, writing a status back and reading the whole log newest first. The
 * fixture's plain SQL puts rows in and reads single columns back, so that a method can be checked
 * without leaning on its counterpart. Two longer tests compare a large log with the database
 * column by column and watch the page cache during the read. The test at the end needs no database
 * and checks a single SentMessage.
 */
#include "core/SentMessages.h"
#include "core/Database.h"
#include "core/RecordSet.h"

#include "testkit/TempDatabase.h"

#include <sqlcipher/sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so each one starts with its own m_temp and
// sees no rows of another. The tests rely on the table sent being there from the start.
class SentMessagesTable : public ::testing::Test
{
protected:
    // A row with the given id, status and message id; NULL where the QVariant is null.
    void add(qint64 id, const QVariant& status, const QVariant& messageId,
             const QString& date = QStringLiteral("01.02.24"), const QString& time = QStringLiteral("10:00"))
    {
        // A failed ASSERT leaves only this helper, not the test that called it; the test then goes
        // on without the row. The column status_time gets no value here.
        ASSERT_TRUE(m_temp.db().execute(
            QStringLiteral("INSERT INTO sent (id, date, time, gateway, receiver, text, status, status_id) "
                           "VALUES (?, ?, ?, '1', '0049111', 'Hallo', ?, ?)"),
            {id, date, time, status, messageId}));
    }

    // The column name is pasted into the SQL, as SQLite binds values but not names, so pass fixed
    // names only. NULL reads as the empty text; a missing row gives "<no row>", so that it cannot
    // pass for an unset column.
    [[nodiscard]] QString column(qint64 id, const char* name)
    {
        const std::optional<RecordSet> rows =
            m_temp.db().select(QStringLiteral("SELECT %1 FROM sent WHERE id = ?").arg(QString::fromLatin1(name)), {id});
        return rows && rows->RecordCount() == 1 ? rows->Field(0, 0) : QStringLiteral("<no row>");
    }

    TempDatabase m_temp;
    const QVariant null;
};

TEST_F(SentMessagesTable, LogsWhatWasSentWithTheAnswersTime)
{
    // The text holds umlauts, a euro sign, a bare carriage return and a quote that would end an
    // SQL string. It comes back unchanged, and the table survives, only if the values are bound
    // and not pasted into the statement.
    const SentMessages::Row row{QStringLiteral("10"), QStringLiteral("Muster #0049111222333#"),
                                QStringLiteral("Grüße_+€\rZeile'); DROP TABLE sent; --"), QStringLiteral("4711")};
    const QDateTime answered(QDate(2026, 12, 17), QTime(14, 5));

    ASSERT_TRUE(SentMessages(m_temp.db()).append(answered, row));
    // The second row has no message id. It must be logged all the same, with a status_id that
    // reads as empty.
    ASSERT_TRUE(SentMessages(m_temp.db()).append(answered, {row.gateway, row.receiver, row.text, QString()}));

    const std::optional<RecordSet> rows = m_temp.db().select(QStringLiteral("SELECT * FROM sent ORDER BY id"));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->RecordCount(), 2);
    EXPECT_EQ(rows->Field(0, QStringLiteral("date")), QStringLiteral("17.12.26"));
    EXPECT_EQ(rows->Field(0, QStringLiteral("time")), QStringLiteral("14:05"));
    EXPECT_EQ(rows->Field(0, QStringLiteral("gateway")), QStringLiteral("10"));
    EXPECT_EQ(rows->Field(0, QStringLiteral("receiver")), QStringLiteral("Muster #0049111222333#"));
    EXPECT_EQ(rows->Field(0, QStringLiteral("text")), row.text);
    EXPECT_EQ(rows->Field(0, QStringLiteral("status_id")), QStringLiteral("4711"));
    // Field gives the empty text for NULL as well, so value and isValid are needed to see that the
    // columns are really unset.
    EXPECT_FALSE(rows->value(0, QStringLiteral("status")).isValid());
    EXPECT_FALSE(rows->value(0, QStringLiteral("status_time")).isValid());
    EXPECT_EQ(rows->Field(1, QStringLiteral("status_id")), QString());
}

TEST_F(SentMessagesTable, AFailedInsertSaysSo)
{
    // Without its table the insert must fail, and append has to report that by its result.
    ASSERT_TRUE(m_temp.db().execute(QStringLiteral("DROP TABLE sent")));
    EXPECT_FALSE(SentMessages(m_temp.db()).append(QDateTime::currentDateTime(), {}));
}

TEST_F(SentMessagesTable, OpenRowsAreThoseWithoutStatusOr100Or102AndAMessageId)
{
    add(1, QStringLiteral("101"), QStringLiteral("m1"));
    add(4, null, QStringLiteral("m4"));
    add(3, QStringLiteral("103"), QStringLiteral("m3"));
    add(7, QStringLiteral("100"), QStringLiteral("m7"));
    add(9, QStringLiteral("102"), QStringLiteral("m9"));
    // An empty status counts as none, so m10 is open just like m4 with its NULL.
    add(10, QString(), QStringLiteral("m10"));
    add(11, QStringLiteral("104"), QStringLiteral("m11"));
    add(12, QStringLiteral("105"), QStringLiteral("m12"));
    // The status is compared whole: "102" with a line end is not 102, so m13 is left out.
    add(13, QStringLiteral("102\n"), QStringLiteral("m13"));
    add(14, QStringLiteral("irgendwas"), QStringLiteral("m14"));
    // Rows 15 and 16 have an open status but no message id, one NULL and one empty, so there is
    // nothing to ask about.
    add(15, null, null);
    add(16, QStringLiteral("100"), QString());
    // The id m4 occurs a second time and is open in both rows, yet the list names it once.
    add(17, QStringLiteral("102"), QStringLiteral("m4"));
    add(18, null, QStringLiteral("m 18&x"));
    const std::optional<QStringList> ids = SentMessages(m_temp.db()).openMessageIds();
    ASSERT_TRUE(ids);
    EXPECT_EQ(*ids, (QStringList{"m4", "m7", "m9", "m10", "m 18&x"}));
}

TEST_F(SentMessagesTable, AStatusWithItsOwnTimeGoesIntoEveryRowOfTheMessageId)
{
    add(1, null, QStringLiteral("m1"));
    add(2, QStringLiteral("100"), QStringLiteral("m1"));
    add(3, null, QStringLiteral("m3"));
    // The result is the time that was stored, here the one passed in.
    EXPECT_EQ(SentMessages(m_temp.db())
                  .storeStatus(QStringLiteral("m1"), QStringLiteral("101"), QStringLiteral("01.07.24 14:00")),
              QStringLiteral("01.07.24 14:00"));
    for (const qint64 id : {1, 2}) {
        EXPECT_EQ(column(id, "status"), QStringLiteral("101"));
        EXPECT_EQ(column(id, "status_time"), QStringLiteral("01.07.24 14:00"));
    }
    EXPECT_EQ(column(3, "status"), QString());
    EXPECT_EQ(column(3, "status_time"), QString());
}

TEST_F(SentMessagesTable, AStatusWithoutTimeTakesWhenTheFirstRowWasSent)
{
    // Two rows share the message id but were sent at different times. With no time given, date and
    // time of row 5 are joined with a blank to "02.03.24 08:15", and row 6 gets that same value
    // instead of its own.
    add(5, null, QStringLiteral("m"), QStringLiteral("02.03.24"), QStringLiteral("08:15"));
    add(6, null, QStringLiteral("m"), QStringLiteral("03.03.24"), QStringLiteral("09:00"));
    EXPECT_EQ(SentMessages(m_temp.db()).storeStatus(QStringLiteral("m"), QStringLiteral("102"), std::nullopt),
              QStringLiteral("02.03.24 08:15"));
    EXPECT_EQ(column(6, "status"), QStringLiteral("102"));
    EXPECT_EQ(column(6, "status_time"), QStringLiteral("02.03.24 08:15"));
}

TEST_F(SentMessagesTable, AStatusForAnUnknownIdChangesNoRow)
{
    add(1, null, QStringLiteral("m1"));
    // EXPECT_TRUE asks whether the optional holds a value, not what the value is. Finding no row
    // for the id is thus no failure; a refused change, as in the next test, is.
    EXPECT_TRUE(SentMessages(m_temp.db()).storeStatus(QStringLiteral("x"), QStringLiteral("101"), std::nullopt));
    EXPECT_EQ(column(1, "status"), QString());
}

TEST_F(SentMessagesTable, ARefusedChangeLeavesEveryRowAsItWas)
{
    add(1, null, QStringLiteral("m"));
    add(2, QStringLiteral("100"), QStringLiteral("m"));
    // The trigger lets row 1 pass and aborts at row 2. ABORT takes back the changes of the running
    // statement but not those of earlier ones, so row 1 stays unset only if both rows are changed
    // in one statement or the whole change is rolled back.
    ASSERT_TRUE(m_temp.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON sent WHEN OLD.id = 2 "
                                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    EXPECT_FALSE(SentMessages(m_temp.db()).storeStatus(QStringLiteral("m"), QStringLiteral("101"), std::nullopt));
    EXPECT_EQ(column(1, "status"), QString());
    EXPECT_EQ(column(2, "status"), QStringLiteral("100"));
}

TEST_F(SentMessagesTable, AllRowsNewestFirstWithNullAsEmpty)
{
    // Added in the order 2, 9, 5, so that the expected order 9, 5, 2 can come neither from the
    // order of insertion nor from its reverse.
    add(2, null, null);
    add(9, QStringLiteral("101"), QStringLiteral("m9"));
    add(5, QStringLiteral("100"), QStringLiteral("m5"));
    const std::optional<SentRows> rows = SentMessages(m_temp.db()).newestFirst();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3);
    EXPECT_EQ(rows->id(0), 9);
    EXPECT_EQ(rows->id(1), 5);
    EXPECT_EQ(rows->id(2), 2);
    const SentMessage first = rows->message(0);
    EXPECT_EQ(first.date(), QStringLiteral("01.02.24"));
    EXPECT_EQ(first.time(), QStringLiteral("10:00"));
    EXPECT_EQ(first.gateway(), QStringLiteral("1"));
    EXPECT_EQ(first.receiver(), QStringLiteral("0049111"));
    EXPECT_EQ(first.text(), QStringLiteral("Hallo"));
    EXPECT_EQ(first.status(), QStringLiteral("101"));
    EXPECT_EQ(first.status_id(), QStringLiteral("m9"));
    EXPECT_EQ(rows->message(2).status(), QString());
    EXPECT_EQ(rows->message(2).status_id(), QString());
    EXPECT_EQ(rows->message(2).status_time(), QString());
}

// The rows hold every text exactly as the database gives it, over many blocks and with texts longer than one,
// and tell an unset column from an empty one.
TEST_F(SentMessagesTable, RowsReadBackExactlyAsTheDatabaseHoldsThem)
{
    // One repetition is 13 bytes in UTF-8, so the text takes 260000 bytes. The emoji needs four
    // bytes there and two code units in a QString.
    const QString longText = QStringLiteral("Grüße 😀 ").repeated(20000);
    // One transaction around all inserts; otherwise SQLite would commit each of the 3000 rows by
    // itself, which is far slower.
    ASSERT_TRUE(m_temp.db().begin());
    for (int id = 1; id <= 3000; ++id) {
        // The status goes round in threes: NULL for ids divisible by 3, the empty text for
        // remainder 1, "102" for remainder 2. A QVariant that holds a null QString has to arrive
        // as empty text, not as NULL, or the count of empty texts at the end stays 0.
        const QVariant status = id % 3 == 0 ? QVariant() : QVariant(id % 3 == 1 ? QString() : QStringLiteral("102"));
        ASSERT_TRUE(m_temp.db().execute(
            QStringLiteral("INSERT INTO sent (id, date, time, gateway, receiver, text, status, status_id, status_time) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {id, QStringLiteral("%1.03.24").arg(id % 28), id % 7 == 0 ? QVariant() : QVariant(QStringLiteral("08:15")),
             QStringLiteral("10"), QStringLiteral("Jürgen #0049%1#").arg(id),
             id == 1500 ? longText : QStringLiteral("Zeile %1\r\nZeile 2").arg(id), status,
             QStringLiteral("m%1").arg(id), id % 2 == 0 ? QVariant(QStringLiteral("01.07.24 14:00")) : QVariant()}));
    }
    ASSERT_TRUE(m_temp.db().commit());
    const std::optional<SentRows> rows = SentMessages(m_temp.db()).newestFirst();
    ASSERT_TRUE(rows);
    const char* const columns[] = {"date", "time", "gateway", "receiver", "text", "status", "status_id", "status_time"};
    // Each text column is selected a second time as IS NULL, because Field alone cannot tell NULL
    // from empty. Column 0 is the id, 1 to 8 are the texts and 9 to 16 the flags, so field f is
    // found at 1 + f and its flag at 1 + FieldCount + f. This holds as long as the columns stand
    // in the order of SentRows::Field.
    const std::optional<RecordSet> stored = m_temp.db().select(QStringLiteral(
        "SELECT id, date, time, gateway, receiver, text, status, status_id, status_time, date IS NULL, "
        "time IS NULL, gateway IS NULL, receiver IS NULL, text IS NULL, status IS NULL, status_id IS NULL, "
        "status_time IS NULL FROM sent ORDER BY id DESC"));
    ASSERT_TRUE(stored);
    ASSERT_EQ(rows->size(), stored->RecordCount());
    ASSERT_EQ(rows->size(), 3000);
    int unset = 0;
    int empty = 0;
    for (int row = 0; row < rows->size(); ++row) {
        SCOPED_TRACE(row);
        ASSERT_EQ(rows->id(row), stored->Field(row, 0).toLongLong());
        for (int field = 0; field < SentRows::FieldCount; ++field) {
            const auto f = static_cast<SentRows::Field>(field);
            const QString text = stored->Field(row, 1 + field);
            const bool isNull = stored->Field(row, 1 + SentRows::FieldCount + field) == QLatin1String("1");
            ASSERT_EQ(rows->text(row, f), text) << columns[field];
            ASSERT_EQ(rows->utf8(row, f), text.toUtf8()) << columns[field];
            ASSERT_EQ(rows->isNull(row, f), isNull) << columns[field];
            unset += isNull ? 1 : 0;
            empty += !isNull && text.isEmpty() ? 1 : 0;
        }
    }
    // Both kinds were there to be told apart.
    EXPECT_GT(unset, 0);
    EXPECT_GT(empty, 0);
    // Newest first puts id 3000 into row 0, so id n is in row 3000 - n and the long text of id
    // 1500 in row 1500.
    EXPECT_EQ(rows->text(3000 - 1500, SentMessage::Text), longText);
}

// The log is read with SQLite's own small page cache, then the large one is back: decrypted pages of a log read
// whole would take as much fresh memory again as its rows.
TEST_F(SentMessagesTable, TheLogIsReadWithTheSmallPageCache)
{
    // About 250 bytes a row, which makes some 5 MB of text over the 20000 rows below.
    const QString text = QStringLiteral("Nachricht mit einem Text, der eine Seite der Datenbank füllt. ").repeated(4);
    ASSERT_TRUE(m_temp.db().begin());
    for (int id = 1; id <= 20000; ++id) {
        ASSERT_TRUE(m_temp.db().execute(
            QStringLiteral("INSERT INTO sent (id, date, time, gateway, receiver, text) VALUES (?, '01.02.24', '10:00', "
                           "'10', '0049111', ?)"),
            {id, text}));
    }
    ASSERT_TRUE(m_temp.db().commit());
    const auto cacheKiB = [this] {
        int used = 0;
        int highest = 0;
        // Gives the bytes of memory the page cache of this connection uses now. The call demands a
        // place for a highest value too, but SQLite leaves it 0 for this counter.
        sqlite3_db_status(m_temp.db().handle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 1);
        return used / 1024;
    };
    // The file is read anew, as at a start.
    m_temp.db().close();
    // The new connection starts with an empty page cache, so what is measured later comes from
    // reading the log and not from the inserts.
    ASSERT_TRUE(m_temp.db().connect());
    const std::optional<SentRows> rows = SentMessages(m_temp.db()).newestFirst();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 20000);
    // Twice the small cache at most (a page's cost in memory is more than its size), where the log's pages take
    // more than 5 MB.
    const std::optional<RecordSet> pages = m_temp.db().select(QStringLiteral("PRAGMA page_count"));
    const std::optional<RecordSet> pageSize = m_temp.db().select(QStringLiteral("PRAGMA page_size"));
    ASSERT_TRUE(pages && pageSize);
    // Pages times page size is the size of the database in bytes, divided by 1024 to get KiB. If
    // it were below the limit checked next, that check would hold even with the whole file cached
    // and would prove nothing.
    ASSERT_GT(pages->Field(0, 0).toLongLong() * pageSize->Field(0, 0).toLongLong() / 1024, 5000);
    EXPECT_LT(cacheKiB(), 4000);
    const std::optional<RecordSet> cache = m_temp.db().select(QStringLiteral("PRAGMA cache_size"));
    ASSERT_TRUE(cache);
    // A negative cache_size is an amount in KiB, a positive one a number of pages. So -16384 is 16
    // MiB, the large cache that must be set again once the log has been read.
    EXPECT_EQ(cache->Field(0, 0), QStringLiteral("-16384"));
}

} // namespace

namespace {

TEST(SentMessage, KeepsEveryTextAndChangesOnlyTheStatusAndItsTime)
{
    // One entry for each field, in the order of the fields. The views below point into these
    // arrays, so the arrays must live at least until the message has been built from them.
    const QByteArray texts[] = {"02.03.24", "08:15", "10", "Jürgen #0049111#", "Grüße\r😀", "", "m 1", ""};
    SentMessage::Texts views;
    for (size_t field = 0; field < views.size(); ++field)
        views[field] = texts[field];
    SentMessage message(42, views);
    EXPECT_EQ(message.id(), 42);
    EXPECT_EQ(message.date(), QStringLiteral("02.03.24"));
    EXPECT_EQ(message.time(), QStringLiteral("08:15"));
    EXPECT_EQ(message.gateway(), QStringLiteral("10"));
    EXPECT_EQ(message.receiver(), QStringLiteral("Jürgen #0049111#"));
    EXPECT_EQ(message.text(), QStringLiteral("Grüße\r😀"));
    EXPECT_EQ(message.status(), QString());
    EXPECT_EQ(message.status_id(), QStringLiteral("m 1"));
    EXPECT_EQ(message.status_time(), QString());
    EXPECT_TRUE(message.hasMessageId("m 1"));
    // The id is compared whole; a mere beginning of it does not match.
    EXPECT_FALSE(message.hasMessageId("m"));

    // Both texts grow from empty to 3 and 14 bytes. Text and message id, the neighbours of the
    // status, are read again afterwards to show that they were not overwritten or shifted.
    message.setStatus(QStringLiteral("101"), QStringLiteral("01.07.24 14:00"));
    EXPECT_EQ(message.status(), QStringLiteral("101"));
    EXPECT_EQ(message.status_time(), QStringLiteral("01.07.24 14:00"));
    EXPECT_TRUE(message.hasStatus("101"));
    EXPECT_EQ(message.text(), QStringLiteral("Grüße\r😀"));
    EXPECT_EQ(message.status_id(), QStringLiteral("m 1"));
    EXPECT_EQ(message.id(), 42);
}

} // namespace
