/*
 * Checks small text helpers against tables of inputs and results: version texts, numbers read from
 * and written to text, and line ends. The helpers are called with plain values, and the only state
 * involved is the default locale, which one test changes and puts back.
 */
#include "core/NumberText.h"
#include "core/VersionText.h"
#include "platform/LineEnds.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

TEST(VersionTextTest, WritesMinorAndBugTogether)
{
    struct Case
    {
        int major, minor, bug;
        const char* text;
    };
    // The bug number follows the minor one without a separator or padding, so 1, 2, 10 gives
    // 1.210.
    const Case cases[] = {{2, 0, 0, "2.00"}, {1, 2, 1, "1.21"}, {1, 2, 10, "1.210"}, {10, 0, 3, "10.03"}};
    for (const Case& c : cases)
        EXPECT_EQ(VersionText(c.major, c.minor, c.bug), QString::fromLatin1(c.text));
    EXPECT_EQ(VersionText(), QStringLiteral("2.00"));
}

TEST(NumberTextTest, ReadsTheLeadingNumberWithAPoint)
{
    struct Case
    {
        const char* text;
        double value;
    };
    // Reading stops where the number can no longer go on: 12,5 gives 12, as only a point is a
    // decimal sign, and 1e gives 1, as no exponent digits follow.
    const Case cases[] = {{"790", 790},   {"7.9", 7.9},    {"1.21", 1.21}, {"2.00", 2.0},  {"", 0},
                          {"abc", 0},     {"790abc", 790}, {"12,5", 12},   {"  3.5", 3.5}, {"-4", -4},
                          {".5", 0.5},    {"1e3", 1000},   {"1e", 1},      {"(12)", 0},    {"123456", 123456},
                          {"1.2.3", 1.2}, {"\xc2\xbd", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(NumberText::leadingNumber(QString::fromUtf8(c.text)), c.value);
    }
}

TEST(NumberTextTest, PlainTextHasAPointAndNoTrailingZeros)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // Seven significant digits are kept, so 12.345678 becomes 12.34568 and the binary remainder of
    // 0.1 + 0.2 vanishes.
    const Case cases[] = {{7.9, "7.9"},           {45.0, "45"},       {15.8, "15.8"},         {0, "0"},
                          {-0.125, "-0.125"},     {1.5e-3, "0.0015"}, {1234567.8, "1234568"}, {0.1 + 0.2, "0.3"},
                          {12.345678, "12.34568"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberText::plain(c.value), QString::fromLatin1(c.text));
    }
}

TEST(NumberTextTest, TwoDecimalsFollowTheUserLocaleWithoutGroups)
{
    // The default locale belongs to the whole process, so without restoring it later tests would
    // run with the American one.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(NumberText::twoDecimals(12.3456), QStringLiteral("12,35"));
    EXPECT_EQ(NumberText::twoDecimals(12345.6), QStringLiteral("12345,60"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(NumberText::twoDecimals(12345.6), QStringLiteral("12345.60"));
    QLocale::setDefault(saved);
}

TEST(LineEndsTest, MapsBetweenCarriageReturnAndLineFeed)
{
    EXPECT_EQ(LineEnds::toDisplay(QStringLiteral("a\r\rb\r\nc")), QStringLiteral("a\n\nb\nc"));
    // The way back writes a single carriage return even for a CR LF pair.
    EXPECT_EQ(LineEnds::fromDisplay(QStringLiteral("a\n\nb\r\nc")), QStringLiteral("a\r\rb\rc"));
    EXPECT_EQ(LineEnds::fromDisplay(LineEnds::toDisplay(QStringLiteral("x\ry"))), QStringLiteral("x\ry"));
}

TEST(LineEndsTest, ShowsEachLineEndAsOneBlankOnOneLine)
{
    EXPECT_EQ(LineEnds::oneLine(QStringLiteral("a\r\nb\rc\nd\r\re")), QStringLiteral("a b c d  e"));
}

} // namespace
