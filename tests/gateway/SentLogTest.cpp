/*
 * Checks the row that SentLog::append writes to the table "sent" for an SMS, using a temporary
 * database for each test. The first test reads two rows back column by column, and the second
 * makes the insert fail and expects false.
 */
#include "gateway/SentLog.h"
#include "core/Database.h"
#include "gateway/GatewayRequests.h"

#include "testkit/TempDatabase.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

TEST(SentLogRow, LogsWhatWasSentWithTheAnswersTime)
{
    TempDatabase temp;
    SmsSend sms;
    sms.receiverField = QStringLiteral("Muster #0049111222333#");
    sms.receiver = QStringLiteral("0049111222333");
    // The quote and the SQL after it would end a statement pasted together from strings. Reading
    // the text back unchanged shows that it is stored as a value.
    sms.text = QStringLiteral("Grüße_+€\rZeile'); DROP TABLE sent; --");
    sms.route = QStringLiteral("10");
    sms.time = QStringLiteral("31.12.2030-23:59");
    const QDateTime answered(QDate(2026, 12, 17), QTime(14, 5));

    ASSERT_TRUE(SentLog::append(temp.db(), answered, sms, QStringLiteral("4711")));
    // An answer without an id still gets its row, with an empty status_id.
    ASSERT_TRUE(SentLog::append(temp.db(), answered, sms, QString()));

    const std::optional<RecordSet> rows = temp.db().select(QStringLiteral("SELECT * FROM sent ORDER BY id"));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->RecordCount(), 2);
    EXPECT_EQ(rows->Field(0, QStringLiteral("date")), QStringLiteral("17.12.26"));
    EXPECT_EQ(rows->Field(0, QStringLiteral("time")), QStringLiteral("14:05"));
    EXPECT_EQ(rows->Field(0, QStringLiteral("gateway")), QStringLiteral("10"));
    EXPECT_EQ(rows->Field(0, QStringLiteral("receiver")), QStringLiteral("Muster #0049111222333#"));
    EXPECT_EQ(rows->Field(0, QStringLiteral("text")), sms.text);
    EXPECT_EQ(rows->Field(0, QStringLiteral("status_id")), QStringLiteral("4711"));
    // value() is used because Field() returns a string, which could not tell NULL from empty text.
    // append leaves both status columns NULL.
    EXPECT_FALSE(rows->value(0, QStringLiteral("status")).isValid());
    EXPECT_FALSE(rows->value(0, QStringLiteral("status_time")).isValid());
    EXPECT_EQ(rows->Field(1, QStringLiteral("status_id")), QString());
}

TEST(SentLogRow, AFailedInsertSaysSo)
{
    TempDatabase temp;
    // Without its table the insert has to fail, whatever the SMS holds.
    ASSERT_TRUE(temp.db().execute(QStringLiteral("DROP TABLE sent")));
    EXPECT_FALSE(SentLog::append(temp.db(), QDateTime::currentDateTime(), SmsSend(), QString()));
}

} // namespace
