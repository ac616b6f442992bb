/*
 * Checks the text form of what one start of the program tells another, without any socket. One
 * test sends numbers, and the request without a number, through write() and then read(); the other
 * gives read() raw lines, one at the size limit and the rest to be refused.
 */
#include "app/SingleInstanceMessage.h"

#include <gtest/gtest.h>

namespace {

using SingleInstanceMessage::Message;

TEST(SingleInstanceMessage, ANumberArrivesAsItWasSent)
{
    struct Case
    {
        const char* name;
        QString sent;
        QString received;
    };
    // The line end closes a message, so one inside a number must not survive: "01\n11\r2" followed
    // by U+0085 arrives as "01112".
    const Case cases[] = {
        {"plain", QStringLiteral("+49 111 222-333"), QStringLiteral("+49 111 222-333")},
        {"beyond ASCII", QStringLiteral("0111 Ärger"), QStringLiteral("0111 Ärger")},
        {"empty", QString(), QString()},
        {"control characters left out", QStringLiteral("01\n11\r2\u0085"), QStringLiteral("01112")},
        {"a byte-order mark that begins it", QStringLiteral("\uFEFF0111"), QStringLiteral("\uFEFF0111")},
        // Halves of characters have no UTF-8 form and go as "?"; two that a control character parts stay two.
        {"lone halves of characters parted by a control character",
         QString(QChar(0xDA00)) + QChar(0) + QChar(0xDF00) + QStringLiteral("0111"), QStringLiteral("??0111")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Message> message = SingleInstanceMessage::read(SingleInstanceMessage::write(c.sent));
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(message->kind, Message::Kind::Number);
        EXPECT_EQ(message->number, c.received);
    }
    // No number at all is a different message from an empty one: the empty QString above still
    // arrives as Kind::Number.
    const std::optional<Message> activate = SingleInstanceMessage::read(SingleInstanceMessage::write(std::nullopt));
    ASSERT_TRUE(activate.has_value());
    EXPECT_EQ(activate->kind, Message::Kind::Activate);
}

TEST(SingleInstanceMessage, OnlyAWholeLineOfOursSaysSomething)
{
    // "number " takes 7 bytes and the line end 1, so maxBytes - 8 digits fill the limit exactly.
    const QByteArray longest = "number " + QByteArray(SingleInstanceMessage::maxBytes - 8, '1') + '\n';
    ASSERT_EQ(longest.size(), SingleInstanceMessage::maxBytes);
    const std::optional<Message> fits = SingleInstanceMessage::read(longest);
    ASSERT_TRUE(fits.has_value());
    EXPECT_EQ(fits->number.size(), SingleInstanceMessage::maxBytes - 8);

    struct Case
    {
        const char* name;
        QByteArray line;
    };
    // The first line comes to 7 + (maxBytes - 7) + 1 = maxBytes + 1 bytes. The second is exactly
    // maxBytes, so its size is allowed and only the absent line end rules it out.
    const Case cases[] = {
        {"one byte too long", "number " + QByteArray(SingleInstanceMessage::maxBytes - 7, '1') + '\n'},
        {"cut short before its line end", "number " + QByteArray(SingleInstanceMessage::maxBytes - 7, '1')},
        {"without a line end", "activate"},
        {"another command", "open 0111\n"},
        {"activate with more", "activate now\n"},
        {"number without its blank", "number0111\n"},
        {"empty line", "\n"},
        {"nothing", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(SingleInstanceMessage::read(c.line).has_value());
    }
}

} // namespace
