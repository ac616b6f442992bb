/*
 * Checks how an update text is taken apart and how a published version is compared with the
 * installed one, with no network involved. read() splits the text at semicolons into version,
 * address and executable, field() gives a single part by number, and differs() compares two
 * version texts. Both tables run through a loop that names the failing row.
 */
#include "support/UpdateInfo.h"
#include "core/VersionText.h"

#include <gtest/gtest.h>

namespace {

TEST(UpdateInfoFields, SplitAtSemicolonsWithNothingTrimmed)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* version;
        const char* address;
        const char* executable;
    };
    // Nothing is checked for sense: an error page is split like any other text, here inside
    // "&nbsp;", because that holds its first semicolon.
    const Case cases[] = {
        {"three fields", "2.10;https://h/a/Kvelta.dmg;Kvelta.app", "2.10", "https://h/a/Kvelta.dmg", "Kvelta.app"},
        {"line end belongs to the last field", "2.00;https://h/x.dmg;app\n", "2.00", "https://h/x.dmg", "app\n"},
        {"no semicolon: field 1 alone, line end included", "2.00\n", "2.00\n", "", ""},
        {"only field 1 and an empty second", "2.00;", "2.00", "", ""},
        {"blanks stay", " 2.00 ; a ; b ", " 2.00 ", " a ", " b "},
        {"fields after the third are ignored", "1;2;3;4;5", "1", "2", "3"},
        {"empty fields keep their place", ";;x", "", "", "x"},
        {"empty text", "", "", "", ""},
        {"an error page up to its first semicolon", "<html><body>&nbsp;Not Found</body></html>", "<html><body>&nbsp",
         "Not Found</body></html>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UpdateInfo info = UpdateInfo::read(QString::fromUtf8(c.text));
        EXPECT_EQ(info.version, QString::fromUtf8(c.version));
        EXPECT_EQ(info.downloadAddress, QString::fromUtf8(c.address));
        EXPECT_EQ(info.executable, QString::fromUtf8(c.executable));
    }
}

TEST(UpdateInfoFields, FieldNumbersStartAtOne)
{
    // Number 0 and a number past the last field give an empty text instead of failing. QString
    // treats null and empty as equal, so a missing field looks the same as an empty one.
    EXPECT_EQ(UpdateInfo::field(QStringLiteral("a;b;c"), 0), QString());
    EXPECT_EQ(UpdateInfo::field(QStringLiteral("a;b;c"), 1), QStringLiteral("a"));
    EXPECT_EQ(UpdateInfo::field(QStringLiteral("a;b;c"), 3), QStringLiteral("c"));
    EXPECT_EQ(UpdateInfo::field(QStringLiteral("a;b;c"), 4), QString());
}

// The installed version text against the published one: equal only letter for letter, case aside.
TEST(UpdateInfoVersions, AnyDifferenceIsAnotherVersion)
{
    struct Case
    {
        const char* name;
        int major;
        int minor;
        int bug;
        const char* published;
        bool differs;
    };
    // The version text puts a dot after the major number and nothing between the other two: 2, 1,
    // 0 becomes "2.10" and 2, 10, 0 becomes "2.100". The comparison is of texts, so a line end or
    // blank is a difference, and so is an older number.
    const Case cases[] = {
        {"same version", 2, 0, 0, "2.00", false},
        {"2.1.0 is 2.10", 2, 1, 0, "2.10", false},
        {"2.10.0 is 2.100, not 2.10", 2, 10, 0, "2.10", true},
        {"2.10.0 matches 2.100", 2, 10, 0, "2.100", false},
        {"an older published version", 2, 0, 0, "1.99", true},
        {"a newer one", 2, 0, 0, "2.01", true},
        {"a trailing line end", 2, 0, 0, "2.00\n", true},
        {"a trailing blank", 2, 0, 0, "2.00 ", true},
        {"nothing published", 2, 0, 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UpdateInfo::differs(QString::fromUtf8(c.published), VersionText(c.major, c.minor, c.bug)), c.differs);
    }
    // Upper and lower case count as equal, so a published "2.00b" is the installed "2.00B".
    EXPECT_FALSE(UpdateInfo::differs(QStringLiteral("2.00b"), QStringLiteral("2.00B")));
}

} // namespace
