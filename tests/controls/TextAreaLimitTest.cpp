/*
 * Checks that a text area holds the user's input to a limit of 160 characters, whether it is
 * typed, pasted, dropped or committed by an input method, while text set by the program is never
 * cut. The fixture shows an area with the limit set, and its helpers send it Qt events as a user's
 * actions would. Results are read through plainText(), which has \n as line end, and through
 * text(), which has \r.
 */
#include "controls/TextArea.h"
#include "core/TextLength.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class TextAreaLimit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_area = std::make_unique<TextArea>();
        m_area->setLimitText(160);
        m_area->show();
        m_area->setFocus();
    }

    // Counts characters, not UTF-16 units: an emoji is one here, although QString::size() gives
    // two for it.
    [[nodiscard]] qsizetype length() const { return TextLength::characters(m_area->plainText()); }

    void setTextWithCursorAtEnd(const QString& text)
    {
        m_area->setText(text);
        // Keys and pastes insert at the cursor, so it has to be at the end for the expected texts
        // to hold.
        m_area->moveCursor(QTextCursor::End);
    }

    void typeCharacter(const QString& text)
    {
        // Sends the text without a matching key code, which also works for umlauts and emoji that
        // have no simple key.
        QTest::sendKeyEvent(QTest::Click, m_area.get(), Qt::Key_unknown, text, Qt::NoModifier);
    }

    void drop(const QString& text)
    {
        // The events only point to this data, so it must live until the last of them has been
        // sent.
        QMimeData data;
        data.setText(text);
        // In a Qt scroll area the viewport receives the drag events, and a drop is preceded by an
        // enter and a move.
        QWidget* viewport = m_area->viewport();
        const QPoint at = m_area->cursorRect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dropEvent);
    }

    std::unique_ptr<TextArea> m_area;
};

TEST_F(TextAreaLimit, TypingStopsAtTheLimit)
{
    // Two characters are free, so "ab" goes in and "cd" is refused.
    setTextWithCursorAtEnd(QString(158, QLatin1Char('x')));
    QTest::keyClicks(m_area.get(), QStringLiteral("abcd"));
    EXPECT_EQ(m_area->plainText(), QString(158, QLatin1Char('x')) + QStringLiteral("ab"));
}

TEST_F(TextAreaLimit, UmlautsEmojiAndLineEndsCountOneEach)
{
    setTextWithCursorAtEnd(QString(156, QLatin1Char('x')));
    typeCharacter(QStringLiteral("ö"));
    typeCharacter(QStringLiteral("\U0001F600"));
    QTest::keyClick(m_area.get(), Qt::Key_Return);
    typeCharacter(QStringLiteral("Ä"));
    typeCharacter(QStringLiteral("ü"));
    // The 156 characters plus ö, the emoji, the line end and Ä make 160, so the ü no longer fits.
    EXPECT_EQ(m_area->plainText(), QString(156, QLatin1Char('x')) + QStringLiteral("ö\U0001F600\nÄ"));
    EXPECT_EQ(length(), 160);
    EXPECT_EQ(m_area->text(), QString(156, QLatin1Char('x')) + QStringLiteral("ö\U0001F600\rÄ"));
}

TEST_F(TextAreaLimit, ReturnStopsAtTheLimit)
{
    setTextWithCursorAtEnd(QString(160, QLatin1Char('x')));
    QTest::keyClick(m_area.get(), Qt::Key_Return);
    EXPECT_EQ(length(), 160);
}

TEST_F(TextAreaLimit, EditingKeysStillWorkAtTheLimit)
{
    setTextWithCursorAtEnd(QString(160, QLatin1Char('x')));
    // Backspace frees one place, which y takes; z is refused again.
    QTest::keyClick(m_area.get(), Qt::Key_Backspace);
    EXPECT_EQ(length(), 159);
    QTest::keyClicks(m_area.get(), QStringLiteral("yz"));
    EXPECT_EQ(m_area->plainText(), QString(159, QLatin1Char('x')) + QStringLiteral("y"));
}

TEST_F(TextAreaLimit, TypingOverASelectionMayReplaceIt)
{
    setTextWithCursorAtEnd(QString(160, QLatin1Char('x')));
    // The selected characters do not count against the new input, since typing replaces them.
    m_area->selectAll();
    QTest::keyClicks(m_area.get(), QStringLiteral("a"));
    EXPECT_EQ(m_area->plainText(), QStringLiteral("a"));
}

TEST_F(TextAreaLimit, PastingKeepsWhatFits)
{
    setTextWithCursorAtEnd(QString(157, QLatin1Char('x')));
    // Three places are free: ä, the emoji and \r\n, counted as one line end, fill them, and "zzz"
    // is cut off. The second paste finds no room at all.
    QApplication::clipboard()->setText(QStringLiteral("ä\U0001F600\r\nzzz"));
    m_area->paste();
    EXPECT_EQ(m_area->plainText(), QString(157, QLatin1Char('x')) + QStringLiteral("ä\U0001F600\n"));
    m_area->paste();
    EXPECT_EQ(length(), 160);
}

TEST_F(TextAreaLimit, PastingReplacesTheSelectionWithinTheLimit)
{
    setTextWithCursorAtEnd(QString(160, QLatin1Char('x')));
    m_area->selectAll();
    // Replacing the selection frees all 160 places, so 160 of the 200 characters are kept.
    QApplication::clipboard()->setText(QString(200, QLatin1Char('p')));
    m_area->paste();
    EXPECT_EQ(m_area->plainText(), QString(160, QLatin1Char('p')));
}

TEST_F(TextAreaLimit, AnInputMethodCommitKeepsWhatFits)
{
    setTextWithCursorAtEnd(QString(158, QLatin1Char('x')));
    QInputMethodEvent commit;
    // The line end takes the second of two free places, so "zz" is dropped.
    commit.setCommitString(QStringLiteral("ä\nzz"));
    QApplication::sendEvent(m_area.get(), &commit);
    EXPECT_EQ(m_area->plainText(), QString(158, QLatin1Char('x')) + QStringLiteral("ä\n"));
    EXPECT_EQ(m_area->text(), QString(158, QLatin1Char('x')) + QStringLiteral("ä\r"));
}

TEST_F(TextAreaLimit, AnInputMethodCommitMayReplaceTheSelectionAtTheLimit)
{
    setTextWithCursorAtEnd(QString(160, QLatin1Char('x')));
    // Two steps to the left select the last two characters, which gives the commit of three
    // characters room for two.
    m_area->moveCursor(QTextCursor::Left, QTextCursor::KeepAnchor);
    m_area->moveCursor(QTextCursor::Left, QTextCursor::KeepAnchor);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("äöü"));
    QApplication::sendEvent(m_area.get(), &commit);
    EXPECT_EQ(m_area->plainText(), QString(158, QLatin1Char('x')) + QStringLiteral("äö"));
}

TEST_F(TextAreaLimit, DroppingKeepsWhatFits)
{
    setTextWithCursorAtEnd(QString(155, QLatin1Char('x')));
    drop(QStringLiteral("abcdefgh"));
    EXPECT_EQ(length(), 160);
    // Five of the eight letters fit. The check looks for them anywhere, so it does not depend on
    // the exact drop position.
    EXPECT_TRUE(m_area->plainText().contains(QStringLiteral("abcde")));
    EXPECT_FALSE(m_area->plainText().contains(QLatin1Char('f')));
}

TEST_F(TextAreaLimit, TextSetByTheProgramStaysWhole)
{
    const QString longer = QString(1080, QLatin1Char('t'));
    m_area->setText(longer);
    EXPECT_EQ(m_area->plainText(), longer);
    m_area->moveCursor(QTextCursor::End);
    QTest::keyClicks(m_area.get(), QStringLiteral("a"));
    QApplication::clipboard()->setText(QStringLiteral("b"));
    m_area->paste();
    // The text is far over the limit, so neither the typed "a" nor the pasted "b" gets in, but
    // nothing already there is removed.
    EXPECT_EQ(m_area->plainText(), longer);
    // Deleting is always possible, but typing waits until the text is under the limit.
    QTest::keyClick(m_area.get(), Qt::Key_Backspace);
    EXPECT_EQ(length(), 1079);
}

TEST_F(TextAreaLimit, ALowerLimitKeepsTheText)
{
    setTextWithCursorAtEnd(QString(300, QLatin1Char('x')));
    // Raising the limit and lowering it again leaves the 300 characters alone; a limit acts on new
    // input only.
    m_area->setLimitText(1071);
    m_area->setLimitText(160);
    EXPECT_EQ(length(), 300);
}

TEST_F(TextAreaLimit, StoredLineEndsBecomeDisplayLineEnds)
{
    // Both \r and \r\n become a single \n for display. text() gives \r for each, so a \r\n does
    // not come back as it was set.
    m_area->setText(QStringLiteral("a\rb\r\nc"));
    EXPECT_EQ(m_area->plainText(), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(m_area->text(), QStringLiteral("a\rb\rc"));
}

TEST_F(TextAreaLimit, NoLimitTakesAnyLength)
{
    // A limit of 0 means none: 2000 set, 2 typed and 500 pasted characters make 2502.
    m_area->setLimitText(0);
    setTextWithCursorAtEnd(QString(2000, QLatin1Char('x')));
    QTest::keyClicks(m_area.get(), QStringLiteral("ab"));
    QApplication::clipboard()->setText(QString(500, QLatin1Char('p')));
    m_area->paste();
    EXPECT_EQ(length(), 2502);
}

TEST_F(TextAreaLimit, ReadOnlyRefusesTypingButShowsProgramText)
{
    // Read-only blocks the keys but not setText, so the program can still fill the area.
    m_area->setReadOnly(true);
    m_area->setText(QStringLiteral("Vorlage"));
    m_area->moveCursor(QTextCursor::End);
    QTest::keyClicks(m_area.get(), QStringLiteral("ab"));
    EXPECT_EQ(m_area->plainText(), QStringLiteral("Vorlage"));
}

} // namespace
