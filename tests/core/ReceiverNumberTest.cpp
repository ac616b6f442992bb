/*
 * Fixes the one spelling into which ReceiverNumber::normalise brings a typed telephone number:
 * digits that begin with 0049, or with 00 and a foreign country code. The three tables cover
 * German numbers, foreign ones and characters that do not belong in a number. The last one also
 * passes the result through ReceiverEntry::receiver, because the two have to agree on what a hash
 * means.
 */
#include "core/ReceiverNumber.h"
#include "core/ReceiverEntry.h"

#include <gtest/gtest.h>

namespace {

TEST(ReceiverNumberNormalisation, WritesGermanNumbersWith0049)
{
    struct Case
    {
        const char* name;
        const char* given;
        const char* expected;
    };
    // A leading 0 gives way to 0049, a leading 49 gets 00 in front, and a number with neither gets
    // 0049 in front. In "+0049 1" the plus and the blank go first; what is left, 00491, already
    // begins with 0049 and stays.
    const Case cases[] = {
        {"national with blanks", "0111 222 333", "0049111222333"},
        {"plus and country code", "+49 111 222 333", "0049111222333"},
        {"brackets and dash", "(0111) 222-333", "0049111222333"},
        {"country code without zeros, slash", "49 111/222 333", "0049111222333"},
        {"no prefix", "111 222 333", "0049111222333"},
        {"already international", "0049 111 222 333", "0049111222333"},
        {"empty", "", "0049"},
        {"letters and other characters go", "0111.222 abc", "0049111222"},
        {"a tab goes", "+49\t111", "0049111"},
        {"0049 after removal only", "+0049 1", "00491"},
        {"single zero", "0", "0049"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReceiverNumber::normalise(QString::fromUtf8(c.given)), QString::fromUtf8(c.expected));
    }
}

TEST(ReceiverNumberNormalisation, AForeignNumberKeepsItsCountry)
{
    struct Case
    {
        const char* name;
        const char* given;
        const char* expected;
    };
    // A leading plus or 00 marks a country code only if the next digit is not 0. "000111"
    // therefore counts as national: its first 0 becomes 0049 and 00111 follows, which gives
    // 004900111. In the same way "00" becomes 0049 and 0.
    const Case cases[] = {
        {"plus and Austria", "+43 660 1234567", "00436601234567"},
        {"plus with dashes", "+43-660-1234567", "00436601234567"},
        {"00 and Switzerland", "0041 44 1234567", "0041441234567"},
        {"plus in brackets", "(+1) 212 555 0100", "0012125550100"},
        {"a one-digit country code", "+7 495 1234567", "0074951234567"},
        // No country code begins with 0: these are German numbers written oddly, and follow the usual rule.
        {"plus and a national number", "+0111 222", "0049111222"},
        {"three zeros", "000111", "004900111"},
        {"plus alone", "+", "0049"},
        {"00 alone", "00", "00490"},
        // A plus that does not lead is no prefix.
        {"plus inside", "0111+43", "004911143"},
        {"a plus inside a number without a zero is no prefix", "111+43 660", "004911143660"},
        // Without a prefix 43 is no country code.
        {"no prefix", "43 660 1234567", "0049436601234567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReceiverNumber::normalise(QString::fromUtf8(c.given)), QString::fromUtf8(c.expected));
    }
}

TEST(ReceiverNumberNormalisation, KeepsOnlyWhatAPhoneNumberIsMadeOf)
{
    struct Case
    {
        const char* name;
        // A QString and not a char pointer as in the tables above, since a text read from a
        // pointer would end at the NUL under test.
        QString given;
        const char* expected;
    };
    const Case cases[] = {
        {"right-to-left override", QStringLiteral("+49 111\u202E222"), "0049111222"},
        {"left-to-right mark", QStringLiteral("\u200E0111 222"), "0049111222"},
        {"NUL", QStringLiteral("0111") + QChar(u'\0') + QStringLiteral("222"), "0049111222"},
        {"line end", QStringLiteral("0111\n222"), "0049111222"},
        {"fullwidth digits", QStringLiteral("0111\uFF12\uFF12"), "0049111"},
        {"star and closing hash of a service code", QStringLiteral("*100#"), "0049*100#"},
        {"hash inside goes, closing hashes stay", QStringLiteral("0111#2#22##"), "0049111222##"},
        {"only a hash", QStringLiteral("#"), "0049#"},
        {"nothing usable", QStringLiteral("abc\u202E"), "0049"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With nothing behind its first hash, or nothing between the first two, a number has an
        // empty number part, so receiver returns it whole. A hash left inside, as in 0049111#2,
        // would make receiver return just the 2.
        const QString number = ReceiverNumber::normalise(c.given);
        EXPECT_EQ(number, QString::fromUtf8(c.expected));
        // The send takes the receiver out of the box's text: it must take all of it.
        EXPECT_EQ(ReceiverEntry::receiver(number), number);
    }
}

} // namespace
