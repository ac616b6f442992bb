/*
 * Pins the text form of a receiver, a name, a blank and the number between hashes, and the way
 * back from it. ReceiverEntry::text builds the form, numberPart reads the number out of it, and
 * receiver falls back on the whole text when that part is empty.
 */
#include "core/ReceiverEntry.h"

#include <gtest/gtest.h>

namespace {

TEST(ReceiverEntryText, NameBlankHashNumberHash)
{
    struct Case
    {
        const char* name;
        const char* phone;
        const char* text;
    };
    const Case cases[] = {
        {"Muster", "0049111222333", "Muster #0049111222333#"},
        {"", "", " ##"},
        {"", "0049111222333", " #0049111222333#"},
        {"Müller-Lüdenscheidt", "", "Müller-Lüdenscheidt ##"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReceiverEntry::text(QString::fromUtf8(c.name), QString::fromUtf8(c.phone)),
                  QString::fromUtf8(c.text));
    }
}

TEST(ReceiverEntryNumber, TheTextBetweenTheFirstTwoHashesElseTheWholeText)
{
    struct Case
    {
        const char* text;
        const char* numberPart;
        const char* receiver;
    };
    // In "a#1#2#" the second hash ends the number, so the result is 1 and the rest is ignored.
    // Without a closing hash the number runs to the end of the text. Blanks between the hashes are
    // kept.
    const Case cases[] = {
        {"Muster #0049111222333#", "0049111222333", "0049111222333"},
        {"Muster #0049111222333", "0049111222333", "0049111222333"},
        {"0049111222333", "", "0049111222333"},
        {" ##", "", " ##"},
        {" #0049111222333#", "0049111222333", "0049111222333"},
        {"a#1#2#", "1", "1"},
        {"#", "", "#"},
        {"", "", ""},
        {"Muster # 0049 111 #", " 0049 111 ", " 0049 111 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReceiverEntry::numberPart(QString::fromUtf8(c.text)), QString::fromUtf8(c.numberPart));
        EXPECT_EQ(ReceiverEntry::receiver(QString::fromUtf8(c.text)), QString::fromUtf8(c.receiver));
    }
}

} // namespace
