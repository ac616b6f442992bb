/*
 * Checks message encoding against message reading: messages built by BusMessage are encoded,
 * joined and read back with take(), and hand-made bytes show how take() treats the other byte
 * order, partial input and input that is no message. On Taken, take() removes one message from the
 * front of the buffer, so it can be called again on the rest. bigEndianReply() supplies a reply
 * whose second header field can be swapped for a bad one.
 */
#include "platform/BusMessage.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// A reply in big-endian byte order, as a bus on such a machine writes it: a return to serial 1 holding a boolean, or
// with the header field given instead of its signature field.
QByteArray bigEndianReply(bool value, const QByteArray& otherField = {})
{
    // After qToBigEndian the value's memory holds the high byte first on either kind of host, so
    // its raw bytes can be appended as they are.
    const auto number = [](QByteArray& bytes, quint32 n) {
        const quint32 big = qToBigEndian(n);
        bytes.append(reinterpret_cast<const char*>(&big), sizeof big);
    };
    QByteArray fields;
    // The lengths are given explicitly because the literals contain NUL bytes, at which a plain
    // conversion would stop.
    fields.append("\5\1u\0", 4);
    number(fields, 1);
    fields.append(otherField.isEmpty() ? QByteArray("\10\1g\0\1b\0", 7) : otherField);
    QByteArray message("B\2\0\1", 4);
    number(message, 4);
    number(message, 5);
    number(message, static_cast<quint32>(fields.size()));
    message += fields;
    // The body starts at a multiple of 8. With the signature field, 16 fixed bytes, 8 for the
    // reply serial and 7 for the signature make 31, so one NUL is added; neither length written
    // above counts it.
    while (message.size() % 8 != 0)
        message.append('\0');
    number(message, value ? 1 : 0);
    return message;
}

TEST(BusMessage, WhatIsWrittenIsReadBack)
{
    const BusMessage call = BusMessage::busCall(7, "NameHasOwner", {"org.a11y.Bus"});
    QByteArray bytes = call.encoded() + BusMessage::returnTo(call, 3).addBool(true).encoded() +
                       BusMessage::errorTo(call, 4, "org.freedesktop.DBus.Error.UnknownMethod").encoded();

    BusMessage read;
    ASSERT_EQ(BusMessage::take(bytes, read), BusMessage::Reading::Taken);
    EXPECT_EQ(read.type(), BusMessage::Type::MethodCall);
    EXPECT_EQ(read.serial(), 7u);
    EXPECT_EQ(read.member(), QByteArray("NameHasOwner"));
    EXPECT_EQ(read.path(), QByteArray("/org/freedesktop/DBus"));
    EXPECT_EQ(read.signature(), QByteArray("s"));
    EXPECT_EQ(read.firstString(), std::optional<QByteArray>("org.a11y.Bus"));
    // The first argument is a string, so asking for a boolean gives nothing rather than a
    // converted value.
    EXPECT_EQ(read.firstBool(), std::nullopt);

    ASSERT_EQ(BusMessage::take(bytes, read), BusMessage::Reading::Taken);
    EXPECT_EQ(read.type(), BusMessage::Type::MethodReturn);
    EXPECT_EQ(read.serial(), 3u);
    EXPECT_EQ(read.replySerial(), 7u);
    EXPECT_EQ(read.firstBool(), std::optional<bool>(true));

    ASSERT_EQ(BusMessage::take(bytes, read), BusMessage::Reading::Taken);
    EXPECT_EQ(read.type(), BusMessage::Type::Error);
    EXPECT_EQ(read.replySerial(), 7u);
    EXPECT_TRUE(bytes.isEmpty());
}

TEST(BusMessage, AMessageIsTakenOnlyWhenWhole)
{
    const QByteArray whole = BusMessage::busCall(1, "Hello").encoded();
    for (qsizetype size = 0; size < whole.size(); ++size) {
        QByteArray part = whole.left(size);
        BusMessage read;
        EXPECT_EQ(BusMessage::take(part, read), BusMessage::Reading::Incomplete) << size;
        // An incomplete message stays in the buffer, so a caller can append what arrives next and
        // try again.
        EXPECT_EQ(part.size(), size);
    }
}

TEST(BusMessage, ABigEndianAnswerIsRead)
{
    QByteArray bytes = bigEndianReply(true);
    BusMessage read;
    ASSERT_EQ(BusMessage::take(bytes, read), BusMessage::Reading::Taken);
    EXPECT_EQ(read.serial(), 5u);
    EXPECT_EQ(read.replySerial(), 1u);
    EXPECT_EQ(read.firstBool(), std::optional<bool>(true));
    EXPECT_TRUE(bytes.isEmpty());
}

TEST(BusMessage, WhatIsNoMessageIsBroken)
{
    const QByteArray good = BusMessage::busCall(1, "Hello").encoded();
    const auto changed = [&good](qsizetype at, char byte) {
        QByteArray bytes = good;
        bytes[at] = byte;
        return bytes;
    };
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // The changed offsets lie in the fixed header: byte 0 is the order mark, 1 the type, 3 the
    // version, 4 to 7 the body length and 8 to 11 the serial. In a little-endian message, a 1 in
    // byte 7 makes the empty body 16777216 bytes long. The string field claims 256 bytes, far more
    // than the header holds.
    const Case cases[] = {
        {"another byte order mark", changed(0, 'x')},
        {"another version", changed(3, '\2')},
        {"no type", changed(1, '\0')},
        {"a body over the limit", changed(7, '\1')},
        {"a serial of 0", QByteArray(good).replace(8, 4, QByteArray(4, '\0'))},
        {"a header field of a container type", bigEndianReply(true, QByteArray("\11\1v\0", 4) + QByteArray(4, '\0'))},
        {"a string past the header's end", bigEndianReply(true, QByteArray("\2\1s\0\0\0\1\0", 8))},
        {"the beginning of a greeting", "SSH-2.0-OpenSSH_9.2p1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.bytes;
        BusMessage read;
        EXPECT_EQ(BusMessage::take(bytes, read), BusMessage::Reading::Broken);
    }
}

} // namespace
