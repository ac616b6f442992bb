/*
 * Checks the two decisions made from a download address alone: the file name to store under, and
 * whether and over which protocols the address may be fetched. Both are tables of addresses with
 * the expected result, and neither needs a network. An address without a usable name gives the
 * fallback Kvelta-update instead of an error.
 */
#include "support/DownloadFileName.h"
#include "support/DownloadAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(DownloadFileName, LastPathSegmentDecodedOrTheFallback)
{
    struct Case
    {
        const char* name;
        const char* address;
        const char* file;
    };
    // The limit leaves room for the ending .part in a file name of 255 bytes: 250 + 5 fits, 251 +
    // 5 is one too many.
    const QByteArray longName = QByteArray(250, 'a');
    const QByteArray tooLong = QByteArray(251, 'a');
    // Kept in variables of their own because the table stores bare pointers into them; a temporary
    // would be gone before the loop reads it.
    const QByteArray longAddress = "https://h/" + longName;
    const QByteArray tooLongAddress = "https://h/" + tooLong;
    // A name is judged after decoding, so %2E%2E counts as ".." and %2F as a slash. The control
    // characters end at U+009F, written %C2%9F; U+00A0, one further, is accepted.
    const Case cases[] = {
        {"plain", "https://www.kvelta.net/download/app/mac/Kvelta_2.10.dmg", "Kvelta_2.10.dmg"},
        {"decoded", "https://h/d/Kvelta%20Setup%C3%A4.dmg", "Kvelta Setupä.dmg"},
        {"query left out", "https://h/d/x?a=/.profile", "x"},
        {"fragment left out", "https://h/d/image.dmg#/../../.bashrc", "image.dmg"},
        {"query with a slash but no path", "https://h?a=/.profile", "Kvelta-update"},
        {"dot dot", "https://h/d/..", "Kvelta-update"},
        {"encoded dot dot", "https://h/d/%2E%2E", "Kvelta-update"},
        {"dot", "https://h/d/.", "Kvelta-update"},
        {"hidden", "https://h/d/.profile", "Kvelta-update"},
        {"encoded slash", "https://h/d/..%2F..%2F.profile", "Kvelta-update"},
        {"encoded slash inside a name", "https://h/d/a%2Fb.dmg", "Kvelta-update"},
        {"NUL", "https://h/d/a%00.dmg", "Kvelta-update"},
        {"line end", "https://h/d/a%0Ab.dmg", "Kvelta-update"},
        {"delete", "https://h/d/a%7Fb.dmg", "Kvelta-update"},
        {"C1 control", "https://h/d/A%C2%9F.dmg", "Kvelta-update"},
        {"terminal escape introducer", "https://h/d/a%C2%9B31mb.dmg", "Kvelta-update"},
        {"next line", "https://h/d/a%C2%85b.dmg", "Kvelta-update"},
        {"the first character past the C1 controls", "https://h/d/a%C2%A0b.dmg", "a\u00A0b.dmg"},
        {"ends with a slash", "https://h/d/", "Kvelta-update"},
        {"host only", "https://h", "Kvelta-update"},
        {"empty address", "", "Kvelta-update"},
        {"not UTF-8", "https://h/d/%FF%FE.dmg", "Kvelta-update"},
        {"longest that fits with .part", longAddress.constData(), longName.constData()},
        {"one byte too long", tooLongAddress.constData(), "Kvelta-update"},
        {"no address at all: the whole text", "Kvelta.dmg", "Kvelta.dmg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DownloadFileName::fromAddress(QString::fromUtf8(c.address)), QString::fromUtf8(c.file));
    }
}

TEST(DownloadAddress, HttpsOrLoopbackHttpOnly)
{
    struct Case
    {
        const char* address;
        bool allowed;
        // For a refused address this is still "https", so http is listed just for loopback
        // addresses.
        const char* protocols;
    };
    const Case cases[] = {
        {"https://www.kvelta.net/download/Kvelta.dmg", true, "https"},
        {"HTTPS://www.kvelta.net/Kvelta.dmg", true, "https"},
        {"http://www.kvelta.net/Kvelta.dmg", false, "https"},
        {"http://127.0.0.1:8080/Kvelta.dmg", true, "http,https"},
        {"http://127.1.2.3/Kvelta.dmg", true, "http,https"},
        {"http://[::1]:8080/Kvelta.dmg", true, "http,https"},
        {"http://localhost.example.com/Kvelta.dmg", false, "https"},
        {"http://127.0.0.1.example.com/Kvelta.dmg", false, "https"},
        {"http://10.0.0.1/Kvelta.dmg", false, "https"},
        {"file:///home/user/.profile", false, "https"},
        {"ftp://ftp.kvelta.net/Kvelta.dmg", false, "https"},
        {"https:///Kvelta.dmg", false, "https"},
        {"Kvelta.dmg", false, "https"},
        {"", false, "https"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(DownloadAddress::isAllowed(QString::fromUtf8(c.address)), c.allowed);
        EXPECT_EQ(DownloadAddress::protocols(QString::fromUtf8(c.address)), QByteArray(c.protocols));
    }
}

} // namespace
