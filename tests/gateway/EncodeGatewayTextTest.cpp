/*
 * Runs a table of texts through EncodeGatewayText and compares the percent escapes character by
 * character. The rows fix a mixed encoding: umlauts, ß, €, § and ´ become one byte each, while
 * characters such as é and emoji keep the escapes of their UTF-8 bytes.
 */
#include "gateway/EncodeGatewayText.h"

#include <gtest/gtest.h>

namespace {

TEST(EncodeGatewayText, GivesTheGatewaysMixOfEscapes)
{
    struct Case
    {
        const char* name;
        const char* text; // UTF-8
        const char* encoded;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"letters and digits stay", "Hallo123", "Hallo123"},
        {"umlauts and sharp s as single bytes", "Grüße", "Gr%FC%DFe"},
        {"capital umlauts", "ÄÖÜ", "%C4%D6%DC"},
        {"small umlauts", "äöü", "%E4%F6%FC"},
        {"underscore", "A_B", "A%5FB"},
        {"plus sign upper case", "1+1", "1%2B1"},
        {"euro sign", "€", "%80"},
        {"section sign", "§", "%A7"},
        {"acute accent", "´", "%B4"},
        {"e acute keeps its UTF-8 escapes", "é", "%C3%A9"},
        {"an emoji keeps its four UTF-8 escapes", "\xF0\x9F\x98\x80", "%F0%9F%98%80"},
        {"typed escape text is not replaced", "%C3%A4", "%25C3%25A4"},
        {"blank, ampersand, equals, hash", "a b&c=d#", "a%20b%26c%3Dd%23"},
        {"carriage return", "a\rb", "a%0Db"},
        {"unreserved marks stay", "-.~", "-.~"},
        {"query marks are escaped", "?;/:", "%3F%3B%2F%3A"},
        {"the issue's example", "Grüße_+€", "Gr%FC%DFe%5F%2B%80"},
    };
    // The trace names the row in a failure, and EXPECT lets the later rows run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The input is decoded as UTF-8; the expected side is plain ASCII, so Latin-1 loses
        // nothing.
        EXPECT_EQ(EncodeGatewayText(QString::fromUtf8(c.text)), QString::fromLatin1(c.encoded));
    }
}

} // namespace
