/*
 * Checks with a table of byte sequences that isPlain accepts well-formed UTF-8 and refuses
 * malformed bytes as well as NUL, the byte-order mark, U+FFFE and U+FFFF.
 */
#include "core/Utf8Bytes.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Bytes, PlainIsWellFormedWithoutTheCharactersReadersTreatApart)
{
    struct Case
    {
        const char* name;
        QByteArrayView bytes;
        bool plain;
    };
    // The NUL cases state their length, as a view made from a literal ends at the first NUL. The
    // text with the euro sign is split because the e would otherwise count as another digit of
    // \x9F. Cases with eight ASCII bytes in front catch a check that takes eight bytes at once and
    // neglects the rest.
    const Case cases[] = {
        {"nothing", "", true},
        {"ASCII, longer than eight bytes", "plain ASCII text of some length", true},
        {"two, three and four bytes, U+FFFD",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBD",
         true},
        {"the last code point", "\xF4\x8F\xBF\xBF", true},
        {"NUL", QByteArrayView("a\0b", 3), false},
        {"NUL after eight ASCII bytes", QByteArrayView("abcdefgh\0", 9), false},
        {"a continuation byte alone", "a\xA4", false},
        {"a lead byte at the end", "\xC3", false},
        {"a continuation byte too many", "\xC3\xA4\xA4", false},
        {"an overlong two-byte form", "\xC0\xAF", false},
        {"an overlong three-byte form", "\xE0\x80\xAF", false},
        {"an overlong four-byte form", "\xF0\x80\x80\xAF", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"a byte that is never UTF-8", "\xFF", false},
        {"a byte-order mark", "x\xEF\xBB\xBFy", false},
        {"U+FFFE", "\xEF\xBF\xBE", false},
        {"U+FFFF after eight ASCII bytes", "eight ok\xEF\xBF\xBF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8Bytes::isPlain(c.bytes), c.plain);
    }
}

} // namespace
