/*
 * Covers a status query from the request to what the user sees. address() builds the request from
 * a base address and a message id, and read() takes the HTTP status and the body and gives either
 * an Answer or nothing. An Answer holds a status code and perhaps a Unix time, which
 * rbFromUnixStamp() and statusTimeText() turn into a local time text. DeliveryStatus then maps the
 * stored code to its text and picture. read() accepts codes it doesn't know, and the mapping gives
 * those no text.
 */
#include "messages/DeliveryStatusQuery.h"
#include "messages/DeliveryStatus.h"

#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using DeliveryStatusQuery::Answer;

// The id is encoded byte by byte as UTF-8: a blank becomes %20 and ü the two bytes %C3%BC, while -
// . _ ~ stay as they are. Encoding &, = and # keeps "1&appkey=x#y" a single value; unencoded it
// would add a second key and start a fragment. The expected values are bytes, so the exact
// spelling is compared.
TEST(DeliveryStatusQuery, AsksByTheMessageIdAloneEncodedAsAQueryValue)
{
    struct Case
    {
        const char* name;
        const char* base;
        QString id;
        QByteArray expected;
    };
    const Case cases[] = {
        {"plain id", "http://127.0.0.1:9", QStringLiteral("123456"), "http://127.0.0.1:9/status.php?id=123456"},
        {"closing slash", "https://www.kvelta.net/", QStringLiteral("7"), "https://www.kvelta.net/status.php?id=7"},
        {"id that would add keys", "http://h", QStringLiteral("1&appkey=x#y"),
         "http://h/status.php?id=1%26appkey%3Dx%23y"},
        {"blank, slash, umlaut, unreserved", "http://h", QStringLiteral("a b/ü-._~"),
         "http://h/status.php?id=a%20b%2F%C3%BC-._~"},
        {"empty id", "http://h", QString(), "http://h/status.php?id="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeliveryStatusQuery::address(QUrl(QString::fromLatin1(c.base)), c.id), c.expected);
    }
}

// The status must be 2xx and the first field, without surrounding white space, must consist of
// digits. The time is optional: if it can't be read, the code is kept and the time is left out. So
// "101,gestern" gives 101 without a time, while "OK" gives no answer at all.
TEST(DeliveryStatusQuery, StoresOnlyASuccessfulAnswerWhoseFirstFieldIsANumber)
{
    struct Case
    {
        const char* name;
        int httpStatus;
        QString body;
        // No value here means that read() must reject the answer as a whole.
        std::optional<QString> status;
        // No value here means an accepted answer without a time, which differs from time 0, a
        // valid moment.
        std::optional<qint64> time;
    };
    const std::optional<QString> none;
    const std::optional<qint64> noTime;
    // Times are read as decimal numbers and cut to whole seconds: 1700000000.9 gives 1700000000
    // and 1.7e9 gives the same. 1e300 doesn't fit into a qint64 and counts as no time. The code
    // 999 passes although it has no text, but ten digits are too many for a code.
    const Case cases[] = {
        {"code and time 0", 200, QStringLiteral("101,0"), QStringLiteral("101"), 0},
        {"code and time 3600", 200, QStringLiteral("101,3600"), QStringLiteral("101"), 3600},
        {"code alone", 200, QStringLiteral("102"), QStringLiteral("102"), noTime},
        {"a third field is ignored", 200, QStringLiteral("103,1700000000,x"), QStringLiteral("103"), 1700000000},
        {"empty time", 200, QStringLiteral("104,"), QStringLiteral("104"), noTime},
        {"line end after the code", 200, QStringLiteral("101\n"), QStringLiteral("101"), noTime},
        {"blanks and line ends around fields", 200, QStringLiteral(" 105 , 1700000000 \r\n"), QStringLiteral("105"),
         1700000000},
        {"time with decimals", 200, QStringLiteral("101,1700000000.9"), QStringLiteral("101"), 1700000000},
        {"time in exponent form", 200, QStringLiteral("101,1.7e9"), QStringLiteral("101"), 1700000000},
        {"time that is no number", 200, QStringLiteral("101,gestern"), QStringLiteral("101"), noTime},
        {"time beyond any date", 200, QStringLiteral("101,1e300"), QStringLiteral("101"), noTime},
        {"unknown code is a number", 200, QStringLiteral("999"), QStringLiteral("999"), noTime},
        {"other 2xx status", 203, QStringLiteral("101,5"), QStringLiteral("101"), 5},
        {"empty body", 200, QString(), none, noTime},
        {"blank body", 200, QStringLiteral(" \n"), none, noTime},
        {"empty first field", 200, QStringLiteral(",1700000000"), none, noTime},
        {"word", 200, QStringLiteral("OK"), none, noTime},
        {"html page", 200, QStringLiteral("<html><body>101</body></html>"), none, noTime},
        {"negative", 200, QStringLiteral("-101"), none, noTime},
        {"decimal code", 200, QStringLiteral("101.5"), none, noTime},
        {"digits with a blank inside", 200, QStringLiteral("10 1"), none, noTime},
        {"far too many digits", 200, QStringLiteral("1234567890"), none, noTime},
        {"error page with a code", 500, QStringLiteral("101,0"), none, noTime},
        {"not found", 404, QStringLiteral("Not Found"), none, noTime},
        {"redirect", 302, QStringLiteral("101"), none, noTime},
        {"no answer", 0, QStringLiteral("101"), none, noTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Answer> answer = DeliveryStatusQuery::read(c.httpStatus, c.body);
        // Stops on a difference, since the lines below read the expected status whenever there is
        // an answer.
        ASSERT_EQ(answer.has_value(), c.status.has_value());
        if (!answer)
            continue;
        EXPECT_EQ(answer->status, *c.status);
        EXPECT_EQ(answer->unixTime, c.time);
    }
}

// The time the gateway gives is shown in the user's own time zone, summer and winter.
TEST(DeliveryStatusQuery, StatusTimeIsTheLocalTimeOfTheUnixTime)
{
    // Zone and locale are passed in by the test, so the expected texts don't depend on the
    // computer's own settings.
    struct Case
    {
        const char* name;
        const char* zone;
        qint64 unixTime;
        const char* expected;
    };
    // 1711846740 is 00:59 UTC, with one hour added 01:59 in Berlin. Sixty seconds later it is
    // 01:00 UTC and summer time adds two hours, which gives 03:00; the hour between doesn't exist
    // that day. The value 1719835200 gives 14:00, 08:00 or 12:00 depending on the zone.
    const Case cases[] = {
        {"epoch in Berlin", "Europe/Berlin", 0, "01.01.70 01:00"},
        {"an hour later", "Europe/Berlin", 3600, "01.01.70 02:00"},
        {"winter in Berlin", "Europe/Berlin", 1704110400, "01.01.24 13:00"},
        {"summer in Berlin", "Europe/Berlin", 1719835200, "01.07.24 14:00"},
        {"last minute before the spring change", "Europe/Berlin", 1711846740, "31.03.24 01:59"},
        {"first minute after it", "Europe/Berlin", 1711846800, "31.03.24 03:00"},
        {"summer in New York", "America/New_York", 1719835200, "01.07.24 08:00"},
        {"UTC", "UTC", 1719835200, "01.07.24 12:00"},
    };
    const QLocale german(QLocale::German, QLocale::Germany);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QTimeZone zone(c.zone);
        // A computer without time zone data would give an invalid zone, and that is reported here
        // instead of as a wrong text.
        ASSERT_TRUE(zone.isValid());
        EXPECT_EQ(DeliveryStatusQuery::statusTimeText(DeliveryStatusQuery::rbFromUnixStamp(c.unixTime, zone), german),
                  QString::fromLatin1(c.expected));
    }
}

// Nothing is trimmed at this point: "105\n" and " 101" have neither text nor picture. That fits
// with read(), which removes white space before a code is stored.
TEST(DeliveryStatus, EachCodeHasItsTextAndPictureAndOnlyTheExactCodeCounts)
{
    struct Case
    {
        QString status;
        QString text;
    };
    const Case cases[] = {
        {QStringLiteral("100"), QStringLiteral("SMS wurde ans Gateway u\u0308bertragen")},
        {QStringLiteral("101"), QStringLiteral("SMS wurde empfangen")},
        {QStringLiteral("102"), QStringLiteral("SMS wurde noch nicht zugestellt")},
        {QStringLiteral("103"), QStringLiteral("SMS konnte nicht zugestellt werden, z.B. falsche Nummer")},
        {QStringLiteral("104"), QStringLiteral("SMS konnte nach 49 Stunden nicht zugestellt werden")},
        {QStringLiteral("105"), QStringLiteral("SMS hat keinen Versandbericht")},
        {QString(), QString()},
        {QStringLiteral("105\n"), QString()},
        {QStringLiteral(" 101"), QString()},
        {QStringLiteral("106"), QString()},
        {QStringLiteral("abc"), QString()},
    };
    QList<QImage> pictures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        EXPECT_EQ(DeliveryStatus::text(c.status), c.text);
        const QImage picture = DeliveryStatus::picture(c.status);
        // Text and picture go together: a code has both or neither.
        EXPECT_EQ(picture.isNull(), c.text.isEmpty());
        if (!picture.isNull()) {
            EXPECT_EQ(picture.size(), QSize(16, 16));
            // Compared with the pictures of the codes before it, so two codes can't share one.
            EXPECT_FALSE(pictures.contains(picture)) << "each code looks different";
            pictures.append(picture);
        }
    }
    // The ü of 100's text is two characters: u and the combining diaeresis.
    EXPECT_FALSE(DeliveryStatus::text(QStringLiteral("100")).contains(QChar(0x00fc)));
}

} // namespace
