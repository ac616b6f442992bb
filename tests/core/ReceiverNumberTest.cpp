#include "core/ReceiverNumber.h"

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
    const Case cases[] = {
        {"national with blanks", "0111 222 333", "0049111222333"},
        {"plus and country code", "+49 111 222 333", "0049111222333"},
        {"brackets and dash", "(0111) 222-333", "0049111222333"},
        {"country code without zeros, slash", "49 111/222 333", "0049111222333"},
        {"no prefix", "111 222 333", "0049111222333"},
        {"already international", "0049 111 222 333", "0049111222333"},
        {"empty", "", "0049"},
        {"another country loses one zero", "0041 44 123", "004904144123"},
        {"letters and other characters stay", "0111.222 abc", "0049111.222abc"},
        {"only the six characters go", "+49\t111", "0049\t111"},
        {"0049 after removal only", "+0049 1", "00491"},
        {"single zero", "0", "0049"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReceiverNumber::normalise(QString::fromUtf8(c.given)), QString::fromUtf8(c.expected));
    }
}

} // namespace
