/*
 * Types into a field with a fixed pattern of digits and separators and checks the text it gives
 * back. Separators alone count as no text, so a field without digits reads as empty; from the
 * first digit on they are part of the text. The painting tests compare grabbed images with those
 * of plain QLineEdits of the same size.
 */
#include "controls/MaskedField.h"
#include "mainwindow/SendTimeText.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The mask is a Latin-1 character constant shared with the main window's code; the field wants a
// QString.
QString dateMask()
{
    return QString::fromLatin1(SendTimeText::dateMask);
}

QString timeMask()
{
    return QString::fromLatin1(SendTimeText::timeMask);
}

TEST(MaskedFieldText, IsEmptyUntilADigitIsTyped)
{
    struct Case
    {
        const char* mask;
        const char* typed;
        const char* text;
    };
    // Letters are skipped without using up a place: "x9y07" leaves 9, 0 and 7, which fill up as
    // "90:7". Digits beyond the last place are dropped, and a partly filled date keeps both dots,
    // as in "05..".
    const Case cases[] = {
        {SendTimeText::dateMask, "", ""},
        {SendTimeText::dateMask, "ab", ""},
        {SendTimeText::dateMask, "05032012", "05.03.2012"},
        {SendTimeText::dateMask, "05", "05.."},
        {SendTimeText::dateMask, "0503201299", "05.03.2012"},
        {SendTimeText::timeMask, "", ""},
        {SendTimeText::timeMask, "0907", "09:07"},
        {SendTimeText::timeMask, "1", "1:"},
        {SendTimeText::timeMask, "x9y07", "90:7"},
    };
    for (const Case& c : cases) {
        // The mask is part of the trace because the same typed text, such as the empty one, occurs
        // with both masks.
        SCOPED_TRACE(std::string(c.mask) + " " + c.typed);
        MaskedField field(QString::fromLatin1(c.mask));
        QTest::keyClicks(&field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field.text(), QString::fromLatin1(c.text));
        EXPECT_EQ(field.isBlank(), QByteArray(c.text).isEmpty());
    }
}

TEST(MaskedFieldText, IsEmptyAgainOnceEveryDigitIsDeleted)
{
    MaskedField field(timeMask());
    QTest::keyClicks(&field, QStringLiteral("12"));
    EXPECT_EQ(field.text(), QStringLiteral("12:"));
    // Two digits need two Backspaces; the colon takes no key press of its own.
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), QString());
}

TEST(MaskedFieldText, ATextSetByTheProgramComesBackUnchanged)
{
    MaskedField date(dateMask());
    date.setText(QStringLiteral("05.03.2012"));
    EXPECT_EQ(date.text(), QStringLiteral("05.03.2012"));
    MaskedField time(timeMask());
    time.setText(QStringLiteral("00:05"));
    EXPECT_EQ(time.text(), QStringLiteral("00:05"));
    // Setting an empty text takes the field back to blank, not to a lone ":".
    time.setText(QString());
    EXPECT_EQ(time.text(), QString());
}

TEST(MaskedFieldKeys, AreReportedBeforeTheFieldTakesThem)
{
    MaskedField field(timeMask());
    QStringList seen;
    // Joins the key and the text at the time of the signal, which shows whether the field had
    // already changed.
    QObject::connect(&field, &MaskedField::keyDown, &field,
                     [&](const QString& key) { seen.append(key + QLatin1Char('|') + field.text()); });
    QTest::keyClicks(&field, QStringLiteral("1x"));
    QTest::keyClick(&field, Qt::Key_Left);
    // "1" arrives while the field is still empty. "x" is reported although the mask refuses it,
    // and the Left key carries no text, so its part before the bar is empty.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1|"), QStringLiteral("x|1:"), QStringLiteral("|1:")}));
    EXPECT_EQ(field.text(), QStringLiteral("1:"));
}

// The cue is drawn exactly where and how QLineEdit draws a placeholder.
TEST(MaskedFieldCue, IsPaintedWhileNothingIsTyped)
{
    // All three fields need the same size, as images of different sizes are never equal.
    const QSize size(120, 24);
    QLineEdit reference;
    reference.setPlaceholderText(QStringLiteral("05.03.2012"));
    reference.resize(size);
    MaskedField withCue(dateMask());
    withCue.setCueText(QStringLiteral("05.03.2012"));
    withCue.resize(size);
    MaskedField withoutCue(dateMask());
    withoutCue.resize(size);

    const QImage expected = reference.grab().toImage();
    EXPECT_EQ(withCue.grab().toImage(), expected);
    // Proves that the comparison can fail, so the match above really comes from the cue.
    EXPECT_NE(withoutCue.grab().toImage(), expected);

    QTest::keyClicks(&withCue, QStringLiteral("1"));
    EXPECT_NE(withCue.grab().toImage(), expected);
    // Deleting the only digit must bring the cue back, not just empty the text.
    QTest::keyClick(&withCue, Qt::Key_Backspace);
    EXPECT_EQ(withCue.text(), QString());
    EXPECT_EQ(withCue.grab().toImage(), expected);
}

// A blank field without a cue looks empty, not like its mask's separators.
TEST(MaskedFieldCue, ABlankFieldWithoutACueShowsNothing)
{
    const QSize size(50, 22);
    QLineEdit empty;
    empty.resize(size);
    MaskedField time(QStringLiteral("99:99"));
    time.resize(size);
    EXPECT_EQ(time.grab().toImage(), empty.grab().toImage());

    // Shows that a painted colon would make a difference at this size, so the equality above does
    // rule out visible separators.
    QLineEdit separators;
    separators.setText(QStringLiteral(":"));
    separators.resize(size);
    EXPECT_NE(separators.grab().toImage(), empty.grab().toImage());
}

} // namespace
