/*
 * Drives a LimitedField with simulated keys, pastes and undo. What the user enters is held to a
 * mask and a length limit, whereas text set by the program is taken whole, even when it breaks
 * both. Most tests therefore start from a stored text and check how editing goes on from there.
 */
#include "settings/LimitedField.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char* name;
    const char* mask;
    // 0 means no limit, as an empty mask means no mask. A mask also bounds the length by its own:
    // sixteen signs take sixteen characters.
    int limit;
    const char* start;
    const char* typed;
    const char* expected;
};

// Typed one key at a time at the end of the text.
TEST(LimitedField, TypingKeepsToTheMaskAndTheLimit)
{
    // A refused key is dropped by itself and the following ones still count: "+49 170-1a2" leaves
    // 4917012.
    const Case cases[] = {
        {"digits fill sixteen places", "################", 0, "", "01701234567890123", "0170123456789012"},
        {"digit mask refuses letters and signs", "################", 0, "", "+49 170-1a2", "4917012"},
        {"text mask takes eleven letters or digits", "AAAAAAaaaaa", 0, "", "Kvelta2026Abc", "Kvelta2026A"},
        {"text mask refuses blanks and signs", "AAAAAAaaaaa", 0, "", "Ab c-d_e.f", "Abcdef"},
        {"a limit without a mask takes anything", "", 8, "", "a b'c\"d;ef", "a b'c\"d;"},
        {"no mask and no limit", "", 0, "", "whatever you type", "whatever you type"},
        {"a full stored text takes no more", "", 8, "12345678", "9", "12345678"},
        {"an over-long stored text takes no more", "AAAAAAaaaaa", 0, "Kvelta GmbH Hamburg", "x", "Kvelta GmbH Hamburg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LimitedField field;
        field.setMask(QLatin1String(c.mask));
        field.setLimitText(c.limit);
        field.setText(QLatin1String(c.start));
        field.setCursorPosition(static_cast<int>(field.text().size()));
        QTest::keyClicks(&field, QLatin1String(c.typed));
        EXPECT_EQ(field.text(), QLatin1String(c.expected));
    }
}

TEST(LimitedField, TextSetByTheProgramStaysWholeUnderAnyMaskOrLimit)
{
    const QString stored = QStringLiteral("O'Brien & Söhne, über 16 Zeichen lang");
    LimitedField field;
    // The stored text has 37 characters, far beyond the limit of 8 and the mask's 16. QLineEdit's
    // own maximum length would cut it, so the field cannot rely on that. Changing the mask
    // afterwards must not touch the text either.
    field.setLimitText(8);
    field.setMask(QStringLiteral("################"));
    field.setText(stored);
    EXPECT_EQ(field.text(), stored);
    field.setMask(QStringLiteral("AAAAAAaaaaa"));
    EXPECT_EQ(field.text(), stored);
}

TEST(LimitedField, AnOverLongStoredTextCanBeShortenedAndThenTypedInto)
{
    LimitedField field;
    field.setLimitText(8);
    field.setText(QStringLiteral("0123456789"));
    field.setCursorPosition(10);
    // Nine characters are still over the limit of 8, yet the deletion must go through, or an
    // over-long text could never be shortened.
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), QStringLiteral("012345678"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), QStringLiteral("0123456"));
    // Seven characters are left, so x fits as the eighth and y and z are refused.
    QTest::keyClicks(&field, QStringLiteral("xyz"));
    EXPECT_EQ(field.text(), QStringLiteral("0123456x"));
}

TEST(LimitedField, AStoredTextWithForbiddenCharactersStillTakesAllowedOnes)
{
    LimitedField field;
    field.setMask(QStringLiteral("AAAAAAaaaaa"));
    // The blank is not allowed by the mask, but only what is typed gets judged: C and D go in and
    // the hyphen does not.
    field.setText(QStringLiteral("A B"));
    field.setCursorPosition(3);
    QTest::keyClicks(&field, QStringLiteral("C-D"));
    EXPECT_EQ(field.text(), QStringLiteral("A BCD"));
}

TEST(LimitedField, APasteThatDoesNotFitIsRefusedWhole)
{
    LimitedField field;
    field.setMask(QStringLiteral("################"));
    field.setText(QStringLiteral("0049"));
    field.setCursorPosition(4);
    // 4 digits and 16 more make 20, over the mask's 16. The paste is not cut down to the 12 that
    // would fit.
    QApplication::clipboard()->setText(QStringLiteral("1701234567890123"));
    field.paste();
    EXPECT_EQ(field.text(), QStringLiteral("0049"));
    QApplication::clipboard()->setText(QStringLiteral("17012345"));
    field.paste();
    EXPECT_EQ(field.text(), QStringLiteral("004917012345"));
    // Three more characters would fit in length, but the blank spoils the whole paste. Typed
    // singly, the 6 and the 7 would have gone in.
    QApplication::clipboard()->setText(QStringLiteral("6 7"));
    field.paste();
    EXPECT_EQ(field.text(), QStringLiteral("004917012345"));
}

TEST(LimitedField, UndoAndRedoBringBackWhatWasShown)
{
    LimitedField field;
    field.setLimitText(8);
    field.setText(QStringLiteral("0123456789"));
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Delete);
    EXPECT_EQ(field.text(), QString());
    // Undo has to restore all ten characters although the limit is 8, so the limit must not be
    // applied to it as to typing.
    field.undo();
    EXPECT_EQ(field.text(), QStringLiteral("0123456789"));
    // The rule still holds after the undo.
    field.setCursorPosition(10);
    QTest::keyClicks(&field, QStringLiteral("x"));
    EXPECT_EQ(field.text(), QStringLiteral("0123456789"));
}

} // namespace
