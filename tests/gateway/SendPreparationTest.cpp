/*
 * Checks how composer input becomes either an SMS ready to send or a refusal text, with no window
 * and no network. A ComposerInput goes into SendPreparation::single or SendPreparation::bulk, and
 * the result holds the SMS in an optional beside a refusal string that stays empty when the SMS is
 * there. The single path takes the number out of the receiver box, checks its length and only then
 * looks at the send time. The bulk path accepts an empty receiver and impossible dates as they
 * stand. The German texts are compared literally, so a change of wording has to be made here too.
 */
#include "gateway/SendPreparation.h"
#include "core/ReceiverEntry.h"

#include <gtest/gtest.h>

namespace {

const QString dateMessage =
    QStringLiteral("Falsche Eingabe oder Wert des Datums. Bitte das Datum in dieser Form eingeben: TT.MM.JJ");
const QString timeMessage =
    QStringLiteral("Falsche Eingabe oder Wert der Uhrzeit. Bitte die Uhrzeit in dieser Form eingeben: HH.MM");
const QString receiverMessage = QStringLiteral("Fehler! Bitte Empfänger überprüfen.");

// Leaves sendNow, date and time at the defaults of ComposerInput. With route 1 these do not
// matter, because that route carries no send time.
ComposerInput standardInput(const QString& receiverBox, const QString& route = QStringLiteral("1"))
{
    ComposerInput input;
    input.sender = QStringLiteral("Absender");
    input.receiverField = receiverBox;
    input.message = QStringLiteral("Hallo\nWelt");
    input.route = route;
    return input;
}

TEST(SingleSendReceiver, TakesTheNumberBetweenTheMarksElseTheWholeText)
{
    struct Case
    {
        const char* box;
        const char* receiver;
    };
    // One mark is enough to start the number, and the next mark or the end of the text closes it:
    // "#0049#1#" gives "0049". With nothing between the marks the whole text is the receiver, so
    // "X ##" stays "X ##".
    const Case cases[] = {
        {"X #0049111222333#", "0049111222333"},
        {"Muster #0049111222333#", "0049111222333"},
        {"X #0049111222333", "0049111222333"},
        {"0049111222333", "0049111222333"},
        {"##", "##"},
        {"X ##", "X ##"},
        {"#0049#1#", "0049"},
        {"0160 1234", "0160 1234"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        EXPECT_EQ(ReceiverEntry::receiver(QString::fromUtf8(c.box)), QString::fromUtf8(c.receiver));
    }
}

// The length is that of the extracted receiver, not of the box: "X #1234567#" has eleven
// characters but only seven between the marks and is refused. Digits are not demanded, as
// "abcdefgh" passes. QString::size() would count the four emoji as eight, so the check has to
// count characters instead of UTF-16 units.
TEST(SingleSendReceiver, NeedsEightCharacters)
{
    struct Case
    {
        const char* box;
        bool sent;
    };
    const Case cases[] = {
        {"1234567", false},
        {"12345678", true},
        {"abcdefgh", true},
        {"0160 1234", true},
        {"##", false},
        {"", false},
        {"X #1234567#", false},
        {"X #12345678#", true},
        {"ääääääää", true}, // eight characters, sixteen UTF-8 bytes
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", false}, // four emoji, eight UTF-16 units
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const SendPreparation prepared = SendPreparation::single(standardInput(QString::fromUtf8(c.box)));
        EXPECT_EQ(prepared.sms.has_value(), c.sent);
        EXPECT_EQ(prepared.refusal, c.sent ? QString() : receiverMessage);
    }
}

// Day and month are not checked against each other, so 31.02.2012 passes. The texts are not
// normalised either: 4.05.2012 is refused while 1.05.2012 is accepted, and 9:05 is refused while
// 1:5 is accepted. When both fields are wrong, as with 00.05.2012 and 24:00, the date message
// wins.
TEST(SingleSendTime, DateAndTimeAreCheckedAsTexts)
{
    struct Case
    {
        const char* date;
        const char* time;
        const QString* message; // nullptr: accepted
    };
    const Case cases[] = {
        {"31.12.2011", "23:59", nullptr},      {"01.01.2011", "00:00", nullptr},
        {"31.02.2012", "12:00", nullptr},      {"00.05.2012", "12:00", &dateMessage},
        {"32.05.2012", "12:00", &dateMessage}, {"15.00.2012", "12:00", &dateMessage},
        {"15.13.2012", "12:00", &dateMessage}, {"15.05.2010", "12:00", &dateMessage},
        {"15.05.2012", "24:00", &timeMessage}, {"15.05.2012", "12:60", &timeMessage},
        {"15.05.2012", "", &timeMessage},      {"15.05.2012", "12", &timeMessage},
        {"00.05.2012", "24:00", &dateMessage}, {"4.05.2012", "12:00", &dateMessage},
        {"1.05.2012", "12:00", nullptr},       {"..2012", "12:00", nullptr},
        {"15.05.", "12:00", &dateMessage},     {"", "12:00", &dateMessage},
        {"15.05.9999", "9:05", &timeMessage},  {"15.05.9999", "1:5", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        const std::optional<QString> refusal =
            SendPreparation::sendTimeRefusal(QString::fromLatin1(c.date), QString::fromLatin1(c.time));
        // This has to be an ASSERT: the next step dereferences the optional, which is undefined
        // when it is empty. A mismatch therefore ends the test, and later cases do not run.
        ASSERT_EQ(refusal.has_value(), c.message != nullptr);
        if (c.message) {
            EXPECT_EQ(*refusal, *c.message);
        }
    }
}

// The fields are read only for routes 10 and 11 with sendNow off, and are then joined as date,
// hyphen, time. That is why 00.00.0000 does no harm on route 10 sent now or on route 3, while
// 00.12.2011 on a scheduled route 10 is refused.
TEST(SingleSendTime, OnlyRoutes10And11WithASendTimeCarryOne)
{
    struct Case
    {
        const char* route;
        bool sendNow;
        const char* date;
        std::optional<QString> time;
        QString refusal;
    };
    const Case cases[] = {
        {"11", false, "31.12.2011", QStringLiteral("31.12.2011-23:59"), {}},
        {"10", false, "31.12.2011", QStringLiteral("31.12.2011-23:59"), {}},
        {"10", true, "31.12.2011", std::nullopt, {}},
        {"10", true, "00.00.0000", std::nullopt, {}},
        {"3", false, "00.00.0000", std::nullopt, {}},
        {"21", false, "31.12.2011", std::nullopt, {}},
        {"10", false, "00.12.2011", std::nullopt, dateMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.route) + (c.sendNow ? " now" : " scheduled"));
        ComposerInput input = standardInput(QStringLiteral("0049111222333"), QString::fromLatin1(c.route));
        input.sendNow = c.sendNow;
        input.date = QString::fromLatin1(c.date);
        // The time is valid in all cases, so a refusal here can come from the date alone.
        input.time = QStringLiteral("23:59");
        const SendPreparation prepared = SendPreparation::single(input);
        EXPECT_EQ(prepared.refusal, c.refusal);
        // A refused preparation holds no SMS, so the loop must move on before the dereference
        // below.
        if (!c.refusal.isEmpty()) {
            EXPECT_FALSE(prepared.sms);
            continue;
        }
        ASSERT_TRUE(prepared.sms);
        // Both sides are optionals: an expected nullopt matches only a missing time, not an empty
        // string.
        EXPECT_EQ(prepared.sms->time, c.time);
    }
}

// Receiver and date are both wrong here, so the message that comes back shows which check runs
// first.
TEST(SingleSendTime, AShortReceiverIsRefusedBeforeTheDate)
{
    ComposerInput input = standardInput(QStringLiteral("123"), QStringLiteral("10"));
    input.sendNow = false;
    input.date = QStringLiteral("00.00.0000");
    EXPECT_EQ(SendPreparation::single(input).refusal, receiverMessage);
}

TEST(SingleSendCapture, HoldsWhatGoesOutAndWhatIsLogged)
{
    const SendPreparation prepared = SendPreparation::single(standardInput(QStringLiteral("Muster #0049111222333#")));
    ASSERT_TRUE(prepared.sms);
    const SmsSend& sms = *prepared.sms;
    EXPECT_EQ(sms.kind, GatewayRequestKind::SendSingle);
    EXPECT_EQ(sms.sender, QStringLiteral("Absender"));
    // The SMS keeps both forms of the receiver: the box text with its name, which goes into the
    // log, and the bare number, which goes to the gateway.
    EXPECT_EQ(sms.receiverField, QStringLiteral("Muster #0049111222333#"));
    EXPECT_EQ(sms.receiver, QStringLiteral("0049111222333"));
    // Line feeds go out as carriage returns, and the log stores this converted text as well.
    EXPECT_EQ(sms.text, QStringLiteral("Hallo\rWelt"));
    EXPECT_EQ(sms.route, QStringLiteral("1"));
    EXPECT_FALSE(sms.time);
}

// Separators are replaced one for one, so a comma followed by a blank gives two semicolons and a
// trailing line feed leaves one at the end. The pair "\r\n" counts as a single separator, and a
// tab is none.
TEST(MassReceiverList, SeparatorsBecomeSemicolonsAndNothingElseChanges)
{
    struct Case
    {
        const char* area;
        const char* list;
    };
    const Case cases[] = {
        {"0049111222333\n0049222333444\n0049333444555", "0049111222333;0049222333444;0049333444555"},
        {"0049111222333 0049222333444 0049333444555", "0049111222333;0049222333444;0049333444555"},
        {"0049111222333;0049222333444;0049333444555", "0049111222333;0049222333444;0049333444555"},
        {"0049111222333, 0049222333444", "0049111222333;;0049222333444"},
        {"0049111,0049222\n0049333", "0049111;0049222;0049333"},
        {"0049111\n", "0049111;"},
        {"0049111\r\n0049222", "0049111;0049222"},
        {"0049111\r0049222", "0049111;0049222"},
        {"0049111\t0049222", "0049111\t0049222"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        EXPECT_EQ(SendPreparation::massReceivers(QString::fromLatin1(c.area)), QString::fromLatin1(c.list));
    }
}

// Unlike the single send, routes 10 and 11 get a time even when sending now, and then it is the
// fixed 01.01.2011-12:12 instead of the fields. Scheduled fields are joined unchecked, so two
// empty ones give just "-".
TEST(MassSendTime, Routes10And11AlwaysCarryATime)
{
    struct Case
    {
        const char* route;
        bool sendNow;
        const char* date;
        const char* time;
        std::optional<QString> sent;
    };
    const Case cases[] = {
        {"10", true, "15.05.2030", "12:00", QStringLiteral("01.01.2011-12:12")},
        {"11", false, "", "", QStringLiteral("-")},
        {"11", false, "15.05.2030", "12:00", QStringLiteral("15.05.2030-12:00")},
        {"10", false, "99.99.0000", "99:99", QStringLiteral("99.99.0000-99:99")},
        {"1", false, "15.05.2030", "12:00", std::nullopt},
        {"21", true, "", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.route) + (c.sendNow ? " now" : " scheduled"));
        ComposerInput input;
        // A single send would refuse an empty receiver; the expectations below show that a bulk
        // send does not.
        input.receiverField = QString();
        input.route = QString::fromLatin1(c.route);
        input.sendNow = c.sendNow;
        input.date = QString::fromLatin1(c.date);
        input.time = QString::fromLatin1(c.time);
        const SendPreparation prepared = SendPreparation::bulk(input);
        EXPECT_TRUE(prepared.refusal.isEmpty());
        ASSERT_TRUE(prepared.sms);
        EXPECT_EQ(prepared.sms->kind, GatewayRequestKind::SendBulk);
        EXPECT_EQ(prepared.sms->time, c.sent);
        EXPECT_EQ(prepared.sms->receiver, QString());
    }
}

} // namespace
