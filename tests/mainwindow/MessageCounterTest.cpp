/*
 * Checks the SMS counter line shown under a message, the length limits behind it, and the
 * character counting and price arithmetic they depend on. Each table-driven test loops over rows
 * of inputs and literal expected results, so a new case is just a new row. The label test runs the
 * whole path: raw price text goes through PriceText::centsPerSms, and the result goes to
 * MessageCounter::label with tab, route and message text. The remaining tests exercise the limit,
 * text length and price functions separately, which helps to locate a label failure. The tests
 * share no mutable state and can run in any order.
 */
#include "mainwindow/MessageCounter.h"
#include "core/TextLength.h"
#include "gateway/PriceText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using MessageCounter::Tab;

// Plain ASCII letters keep characters and UTF-16 units equal, so n is exactly the length the
// counter should see.
QString letters(int n)
{
    return QString(n, QLatin1Char('x'));
}

struct LabelCase
{
    const char* name;
    Tab tab;
    QString route;
    // Raw price text, not cents: the loop converts it first, so "790" appears in the label as 7.9
    // ct per part.
    QString price;
    QString text;
    // Holds nullopt where the tab does not offer the route. Routes must match exactly, so "1 "
    // with a trailing blank has no label either.
    std::optional<QString> expected;
};

TEST(MessageCounterLabel, CountsPartsCharactersLeftAndCost)
{
    // Eleven characters: six up to the blank, the emoji, the line end and three umlauts, which
    // leaves 160 - 11 = 149. The emoji takes two UTF-16 units, so counting units would give 148.
    const QString umlautsAndEmoji = QStringLiteral("Grüße \U0001F600\nÄÖÜ");
    // A single part holds 160 characters, but once a text needs several, each part holds 153. So
    // 161 characters leave 2 * 153 - 161 = 145 and cost 2 * 7.9 = 15.8 ct. At 7 * 153 = 1071 the
    // multi-part routes drop the cost, and longer texts give a negative remainder. One-part routes
    // and the mass tab keep showing the price of one SMS even below zero.
    const LabelCase cases[] = {
        {"empty, no price yet", Tab::Standard, "1", "", "", "SMS 1/7 - Noch 160 Zeichen - Kosten: 0 ct"},
        {"160 fill one part", Tab::Standard, "1", "790", letters(160), "SMS 1/7 - Noch 0 Zeichen - Kosten: 7.9 ct"},
        {"161 start part two", Tab::Standard, "2", "790", letters(161), "SMS 2/7 - Noch 145 Zeichen - Kosten: 15.8 ct"},
        {"306 end part two", Tab::Standard, "20", "790", letters(306), "SMS 2/7 - Noch 0 Zeichen - Kosten: 15.8 ct"},
        {"307 start part three", Tab::Standard, "20", "790", letters(307),
         "SMS 3/7 - Noch 152 Zeichen - Kosten: 23.7 ct"},
        {"700 in part five", Tab::Standard, "10", "790", letters(700), "SMS 5/7 - Noch 65 Zeichen - Kosten: 39.5 ct"},
        {"765 end part five", Tab::Standard, "10", "790", letters(765), "SMS 5/7 - Noch 0 Zeichen - Kosten: 39.5 ct"},
        {"766 start part six", Tab::Standard, "11", "790", letters(766),
         "SMS 6/7 - Noch 152 Zeichen - Kosten: 47.4 ct"},
        {"1070 last character", Tab::Standard, "1", "790", letters(1070), "SMS 7/7 - Noch 1 Zeichen - Kosten: 55.3 ct"},
        {"1071 full, no cost", Tab::Standard, "1", "790", letters(1071), "SMS 7/7 - Noch 0 Zeichen"},
        {"1080 set by the program", Tab::Standard, "2", "790", letters(1080), "SMS 7/7 - Noch -9 Zeichen"},
        {"one-part route, 0", Tab::Standard, "3", "790", "", "SMS 1/1 - Noch 160 Zeichen - Kosten: 7.9 ct"},
        {"one-part route, 160", Tab::Standard, "4", "790", letters(160), "SMS 1/1 - Noch 0 Zeichen - Kosten: 7.9 ct"},
        {"one-part route, 161", Tab::Standard, "21", "790", letters(161), "SMS 1/1 - Noch -1 Zeichen - Kosten: 7.9 ct"},
        {"one-part route, 1071 left over", Tab::Standard, "3", "790", letters(1071),
         "SMS 1/1 - Noch -911 Zeichen - Kosten: 7.9 ct"},
        {"price of letters", Tab::Standard, "1", "abc", letters(161), "SMS 2/7 - Noch 145 Zeichen - Kosten: 0 ct"},
        {"price with a decimal comma", Tab::Standard, "1", "0,09", "", "SMS 1/7 - Noch 160 Zeichen - Kosten: 0 ct"},
        {"umlauts and an emoji are one character each", Tab::Standard, "1", "790", umlautsAndEmoji,
         "SMS 1/7 - Noch 149 Zeichen - Kosten: 7.9 ct"},
        {"a line end is one character", Tab::Standard, "1", "", "a\nb", "SMS 1/7 - Noch 157 Zeichen - Kosten: 0 ct"},
        {"a stored line end is one character", Tab::Standard, "1", "", "a\r\nb",
         "SMS 1/7 - Noch 157 Zeichen - Kosten: 0 ct"},
        {"mass, 20 characters", Tab::Mass, "4", "790", letters(20),
         "SMS 1/1 - Noch 140 Zeichen - Kosten: 7.9 ct / SMS"},
        {"mass, 0", Tab::Mass, "1", "", "", "SMS 1/1 - Noch 160 Zeichen - Kosten: 0 ct / SMS"},
        {"mass, 161 left over", Tab::Mass, "10", "790", letters(161),
         "SMS 1/1 - Noch -1 Zeichen - Kosten: 7.9 ct / SMS"},
        {"mass, 1071 set by the program", Tab::Mass, "20", "abc", letters(1071),
         "SMS 1/1 - Noch -911 Zeichen - Kosten: 0 ct / SMS"},
        {"mass, umlauts and an emoji", Tab::Mass, "2", "790", umlautsAndEmoji,
         "SMS 1/1 - Noch 149 Zeichen - Kosten: 7.9 ct / SMS"},
        {"mass does not offer route 21", Tab::Mass, "21", "790", "abc", std::nullopt},
        {"unknown route", Tab::Standard, "5", "790", "abc", std::nullopt},
        {"no route", Tab::Standard, "", "790", "abc", std::nullopt},
        {"a route with a blank", Tab::Standard, "1 ", "790", "abc", std::nullopt},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MessageCounter::label(c.tab, c.route, PriceText::centsPerSms(c.price), c.text), c.expected);
    }
}

TEST(MessageCounterLimit, FollowsTheTabAndTheRoute)
{
    const struct
    {
        Tab tab;
        QString route;
        // Either 1071 or 160 characters, or nullopt for a route the tab does not offer. The mass
        // tab caps even multi-part routes such as "1" at 160.
        std::optional<int> expected;
    } cases[] = {
        {Tab::Standard, "1", 1071},
        {Tab::Standard, "2", 1071},
        {Tab::Standard, "3", 160},
        {Tab::Standard, "4", 160},
        {Tab::Standard, "10", 1071},
        {Tab::Standard, "11", 1071},
        {Tab::Standard, "20", 1071},
        {Tab::Standard, "21", 160},
        {Tab::Mass, "1", 160},
        {Tab::Mass, "2", 160},
        {Tab::Mass, "3", 160},
        {Tab::Mass, "4", 160},
        {Tab::Mass, "10", 160},
        {Tab::Mass, "11", 160},
        {Tab::Mass, "20", 160},
        {Tab::Mass, "21", std::nullopt},
        {Tab::Standard, "7", std::nullopt},
        {Tab::Mass, "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route.toStdString() + (c.tab == Tab::Standard ? " standard" : " mass"));
        EXPECT_EQ(MessageCounter::limit(c.tab, c.route), c.expected);
    }
}

TEST(MessageTextLength, CountsCharactersNotUnits)
{
    // A surrogate pair counts once, and so does "\r\n", so "\r\n\r\n" gives 2 although it has four
    // units.
    const struct
    {
        QString text;
        qsizetype characters;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"äöüß€", 5},
        {QStringLiteral("\U0001F600\U0001F44D"), 2},
        {"a\nb", 3},
        {"a\rb", 3},
        {"a\r\nb", 3},
        {"\r\n\r\n", 2},
        // A lone half of a surrogate pair still counts as one.
        {QString(QChar(0xD83D)), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TextLength::characters(c.text), c.characters);
    }
}

TEST(MessageTextLength, PrefixNeverSplitsACharacter)
{
    // Four characters in six UTF-16 units: the emoji and the "\r\n" take two each. A prefix of 3
    // therefore ends after five units, keeping both pairs whole.
    const QString text = QStringLiteral("a\U0001F600\r\nb");
    // QString equality treats null and empty strings alike, so this accepts either.
    EXPECT_EQ(TextLength::prefix(text, 0), QString());
    EXPECT_EQ(TextLength::prefix(text, 1), QStringLiteral("a"));
    EXPECT_EQ(TextLength::prefix(text, 2), QStringLiteral("a\U0001F600"));
    EXPECT_EQ(TextLength::prefix(text, 3), QStringLiteral("a\U0001F600\r\n"));
    EXPECT_EQ(TextLength::prefix(text, 4), text);
    // A count beyond the end returns the whole text.
    EXPECT_EQ(TextLength::prefix(text, 99), text);
}

TEST(PriceTextCents, ReadsTenThousandthsOfAEuro)
{
    // Dividing by 100 turns the number into cents, so 790 is 7.9 ct and three parts at 800 cost 24
    // ct, written without trailing zeros. Text after a leading number is ignored, as in "790abc",
    // and text without one yields 0. A comma ends the number, so "0,09" also gives 0.
    const struct
    {
        QString answer;
        int parts;
        QString cents;
    } cases[] = {
        {"790", 1, "7.9"}, {"790", 2, "15.8"}, {"790", 7, "55.3"}, {"800", 3, "24"},     {"", 1, "0"},
        {"abc", 2, "0"},   {"0,09", 5, "0"},   {"79", 1, "0.79"},  {"790abc", 1, "7.9"}, {"1234.5", 1, "12.345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.toStdString() + " x " + std::to_string(c.parts));
        EXPECT_EQ(PriceText::cents(PriceText::centsPerSms(c.answer), c.parts), c.cents);
    }
    // Compares the number itself with a tolerance of a few rounding steps, since 7.9 has no exact
    // binary form.
    EXPECT_DOUBLE_EQ(PriceText::centsPerSms(QStringLiteral("790")), 7.9);
}

} // namespace
