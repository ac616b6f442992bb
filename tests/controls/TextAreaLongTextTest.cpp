#include "controls/ListBox.h"
#include "controls/TextArea.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QTextBlock>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Several megabytes without a blank, the worst a paragraph can be for Qt's text layout.
QString longWord()
{
    return QString(4 * 1024 * 1024, QLatin1Char('x')) + QStringLiteral("ü😀");
}

// Text of any size put into a message area shows within a fraction of a second, and is the area's text whole:
// what is counted and sent is what was put in, however it is shown.
TEST(TextAreaLongText, ATextOfMegabytesShowsPromptlyAndStaysWhole)
{
    const QString word = longWord();
    const struct
    {
        const char* name;
        QString text;
    } cases[] = {
        {"one word", word},
        {"lines around it", QStringLiteral("Hallo\r") + word + QStringLiteral("\r\rTschüss ") + word.left(5000)},
        {"a long line of words", QStringLiteral("Wort ").repeated(500000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextArea area;
        area.resize(300, 150);
        area.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        area.show();
        int changes = 0;
        QString seen;
        QObject::connect(&area, &QPlainTextEdit::textChanged, &area, [&] {
            ++changes;
            seen = area.text();
        });
        QElapsedTimer clock;
        clock.start();
        area.setText(c.text);
        area.repaint();
        // Several times the release build's time, for the sanitizers and a busy machine; unbroken it takes minutes.
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(seen == c.text);
        EXPECT_TRUE(area.text() == c.text);
        // What the counters count and a send takes, in the area's own line ends.
        EXPECT_TRUE(area.plainText() == QString(c.text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    }
}

TEST(TextAreaLongText, APasteOfMegabytesShowsPromptlyAndStaysWhole)
{
    TextArea area;
    area.resize(300, 150);
    area.show();
    area.setText(QStringLiteral("Vorher  nachher"));
    QTextCursor cursor = area.textCursor();
    cursor.setPosition(7);
    area.setTextCursor(cursor);
    const QString word = longWord();
    QApplication::clipboard()->setText(word);
    QElapsedTimer clock;
    clock.start();
    area.paste();
    area.repaint();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(area.text() == QStringLiteral("Vorher ") + word + QStringLiteral(" nachher"));
}

// A list whose row holds megabytes paints promptly: it shows only what fits.
TEST(TextAreaLongText, AListWithARowOfMegabytesPaintsPromptly)
{
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("Kurz")));
    model.appendRow(new QStandardItem(longWord()));
    ListBox list;
    list.setModel(&model);
    list.resize(440, 260);
    QElapsedTimer clock;
    clock.start();
    list.show();
    list.repaint();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(model.item(1)->text(), longWord());
}

// A template of 2,001 characters and a mass list of 400 numbers without a blank: each is held with a soft break at
// character 2,000, the first between two characters of the template, the second inside a number.
QString longTemplate()
{
    return QStringLiteral("0123456789").repeated(200) + QStringLiteral("!");
}

QString massList()
{
    QStringList numbers;
    for (int i = 0; i < 400; ++i)
        numbers.append(QStringLiteral("0049100000%1").arg(i, 3, 10, QLatin1Char('0')));
    return numbers.join(QLatin1Char(','));
}

class TextAreaSoftBreaks : public ::testing::Test
{
public:
    void SetUp() override
    {
        m_area.resize(300, 150);
        m_area.show();
        QApplication::clipboard()->clear();
    }

    void TearDown() override { QApplication::clipboard()->clear(); }

    // The cursor where the first soft break is: at the start of the piece it begins, as Ctrl+End and Home put it
    // in the template of 2,001 characters.
    void toBreakStart()
    {
        QTextCursor cursor(m_area.document()->findBlockByNumber(1));
        m_area.setTextCursor(cursor);
    }

    // The cursor at the end of the piece before the first soft break.
    void toBreakEnd()
    {
        const QTextBlock first = m_area.document()->firstBlock();
        QTextCursor cursor(first);
        cursor.setPosition(first.position() + first.length() - 1);
        m_area.setTextCursor(cursor);
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&m_area, key, modifiers);
    }

    // Places the cursor, or selects from anchor to position, in positions of the text as put in: a soft break,
    // which is no character, is passed over as the user's arrow keys pass it.
    void select(qsizetype anchor, qsizetype position)
    {
        QTextCursor cursor(m_area.document());
        cursor.setPosition(documentPosition(anchor));
        cursor.setPosition(documentPosition(position), QTextCursor::KeepAnchor);
        m_area.setTextCursor(cursor);
    }
    void place(qsizetype position) { select(position, position); }

    [[nodiscard]] int documentPosition(qsizetype textPosition) const
    {
        // A paragraph holds no line end: the text after one is a line end exactly where it was not a soft break.
        const QString text = m_area.plainText();
        qsizetype at = 0;
        for (QTextBlock block = m_area.document()->begin(); block.isValid(); block = block.next()) {
            const qsizetype length = block.length() - 1;
            if (textPosition <= at + length)
                return block.position() + static_cast<int>(textPosition - at);
            at += length;
            if (at < text.size() && text.at(at) == QLatin1Char('\n'))
                ++at;
        }
        return m_area.document()->characterCount() - 1;
    }

    // The cursor's place in the text as put in.
    [[nodiscard]] qsizetype textPosition() const
    {
        const QString text = m_area.plainText();
        const int position = m_area.textCursor().position();
        qsizetype at = 0;
        for (QTextBlock block = m_area.document()->begin(); block.isValid(); block = block.next()) {
            if (position < block.position() + block.length())
                return at + (position - block.position());
            at += block.length() - 1;
            if (at < text.size() && text.at(at) == QLatin1Char('\n'))
                ++at;
        }
        return at;
    }

    // Selects the text of the piece, as a triple click on its shown line does when it is the last, and deletes it.
    void emptyPiece(int number)
    {
        const QTextBlock block = m_area.document()->findBlockByNumber(number);
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        m_area.setTextCursor(cursor);
        key(Qt::Key_Delete);
    }

    // Commits text as an input method does.
    void commit(const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(&m_area, &event);
    }

    void paste(const QString& text)
    {
        QApplication::clipboard()->setText(text);
        key(Qt::Key_V, Qt::ControlModifier);
    }

    [[nodiscard]] int longestParagraph() const
    {
        int longest = 0;
        for (QTextBlock block = m_area.document()->begin(); block.isValid(); block = block.next())
            longest = std::max(longest, block.length() - 1);
        return longest;
    }

    // What the document must hold after every edit: no paragraph too long to lay out at once, none that starts with
    // the second half of a character, and the text as expected.
    void expectHeld(const QString& expected)
    {
        EXPECT_LE(longestParagraph(), TextArea::softLineCharacters);
        for (QTextBlock block = m_area.document()->begin(); block.isValid(); block = block.next()) {
            if (block.length() > 1) {
                EXPECT_FALSE(block.text().at(0).isLowSurrogate()) << "paragraph " << block.blockNumber();
            }
        }
        EXPECT_EQ(m_area.plainText().size(), expected.size());
        EXPECT_TRUE(m_area.plainText() == expected);
    }

    TextArea m_area;
};

// Every way the text is edited at a soft break or moved through the clipboard keeps the text as it was put in: no
// line end appears where none was typed and no character is lost.
TEST_F(TextAreaSoftBreaks, EditingAndTheClipboardKeepTheTextAsPutIn)
{
    struct Case
    {
        const char* name;
        // Edits the area that holds the text; returns what the clipboard must hold afterwards, or a null string.
        std::function<QString(TextAreaSoftBreaks&, const QString&)> edit;
        // The text the area must hold afterwards.
        std::function<QString(const QString&)> expected;
    };
    const auto same = [](const QString& text) { return text; };
    const Case cases[] = {
        {"paste into an empty area, undo, redo",
         [](TextAreaSoftBreaks& t, const QString& text) {
             t.m_area.setText(QString());
             QApplication::clipboard()->setText(text);
             t.key(Qt::Key_V, Qt::ControlModifier);
             EXPECT_TRUE(t.m_area.plainText() == text);
             t.key(Qt::Key_Z, Qt::ControlModifier);
             EXPECT_TRUE(t.m_area.plainText().isEmpty());
             t.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
             return QString();
         },
         same},
        {"select all, copy, paste in place",
         [](TextAreaSoftBreaks& t, const QString& text) {
             t.key(Qt::Key_A, Qt::ControlModifier);
             t.key(Qt::Key_C, Qt::ControlModifier);
             t.key(Qt::Key_V, Qt::ControlModifier);
             return text;
         },
         same},
        {"select all, paste in place, undo, redo",
         [](TextAreaSoftBreaks& t, const QString& text) {
             QApplication::clipboard()->setText(text);
             t.key(Qt::Key_A, Qt::ControlModifier);
             t.key(Qt::Key_V, Qt::ControlModifier);
             t.key(Qt::Key_Z, Qt::ControlModifier);
             EXPECT_TRUE(t.m_area.plainText() == text);
             t.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
             return text;
         },
         same},
        {"cut and paste",
         [](TextAreaSoftBreaks& t, const QString& text) {
             t.key(Qt::Key_A, Qt::ControlModifier);
             t.key(Qt::Key_X, Qt::ControlModifier);
             EXPECT_TRUE(t.m_area.plainText().isEmpty());
             t.key(Qt::Key_V, Qt::ControlModifier);
             return text;
         },
         same},
        {"copy across a break",
         [](TextAreaSoftBreaks& t, const QString& text) {
             QTextCursor cursor = t.m_area.textCursor();
             cursor.setPosition(1995);
             // Six characters and the soft break between them.
             cursor.setPosition(2002, QTextCursor::KeepAnchor);
             t.m_area.setTextCursor(cursor);
             t.key(Qt::Key_C, Qt::ControlModifier);
             return text.mid(1995, 6);
         },
         same},
        {"Backspace at a break",
         [](TextAreaSoftBreaks& t, const QString&) {
             t.toBreakStart();
             t.key(Qt::Key_Backspace);
             return QString();
         },
         [](const QString& text) { return QString(text).remove(1999, 1); }},
        {"Backspace at a break, undo",
         [](TextAreaSoftBreaks& t, const QString&) {
             t.toBreakStart();
             t.key(Qt::Key_Backspace);
             t.key(Qt::Key_Z, Qt::ControlModifier);
             return QString();
         },
         same},
        {"Delete at a break",
         [](TextAreaSoftBreaks& t, const QString&) {
             t.toBreakEnd();
             t.key(Qt::Key_Delete);
             return QString();
         },
         [](const QString& text) { return QString(text).remove(2000, 1); }},
        {"Delete at a break, undo",
         [](TextAreaSoftBreaks& t, const QString&) {
             t.toBreakEnd();
             t.key(Qt::Key_Delete);
             t.key(Qt::Key_Z, Qt::ControlModifier);
             return QString();
         },
         same},
        {"Return at a break",
         [](TextAreaSoftBreaks& t, const QString&) {
             t.toBreakStart();
             t.key(Qt::Key_Return);
             return QString();
         },
         [](const QString& text) { return QString(text).insert(2000, QLatin1Char('\n')); }},
        {"Return at the end of a piece",
         [](TextAreaSoftBreaks& t, const QString&) {
             t.toBreakEnd();
             t.key(Qt::Key_Return);
             return QString();
         },
         [](const QString& text) { return QString(text).insert(2000, QLatin1Char('\n')); }},
        {"Shift+Return at a break",
         [](TextAreaSoftBreaks& t, const QString&) {
             t.toBreakStart();
             t.key(Qt::Key_Return, Qt::ShiftModifier);
             return QString();
         },
         [](const QString& text) { return QString(text).insert(2000, QLatin1Char('\n')); }},
        {"Return at a break, undo",
         [](TextAreaSoftBreaks& t, const QString&) {
             t.toBreakStart();
             t.key(Qt::Key_Return);
             t.key(Qt::Key_Z, Qt::ControlModifier);
             return QString();
         },
         same},
        {"Return and Backspace at a break",
         [](TextAreaSoftBreaks& t, const QString&) {
             t.toBreakStart();
             t.key(Qt::Key_Return);
             t.key(Qt::Key_Backspace);
             return QString();
         },
         same},
        {"typing at a break",
         [](TextAreaSoftBreaks& t, const QString&) {
             t.toBreakStart();
             t.key(Qt::Key_7);
             t.toBreakEnd();
             t.key(Qt::Key_8);
             return QString();
         },
         [](const QString& text) { return QString(text).insert(2000, QStringLiteral("87")); }},
        {"a selection across a break typed over, undo",
         [](TextAreaSoftBreaks& t, const QString&) {
             QTextCursor cursor = t.m_area.textCursor();
             cursor.setPosition(1995);
             cursor.setPosition(2002, QTextCursor::KeepAnchor);
             t.m_area.setTextCursor(cursor);
             t.key(Qt::Key_5);
             t.key(Qt::Key_Z, Qt::ControlModifier);
             return QString();
         },
         same},
    };
    for (const QString& text : {longTemplate(), massList()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (text.size() > 3000 ? " in the mass list" : " in the template"));
            m_area.setText(text);
            ASSERT_GT(m_area.document()->blockCount(), 1);
            QApplication::clipboard()->clear();
            const QString clipboard = c.edit(*this, text);
            const QString expected = c.expected(text);
            EXPECT_EQ(m_area.plainText().size(), expected.size());
            EXPECT_TRUE(m_area.plainText() == expected);
            EXPECT_TRUE(m_area.text() == QString(expected).replace(QLatin1Char('\n'), QLatin1Char('\r')));
            if (!clipboard.isNull()) {
                EXPECT_TRUE(QApplication::clipboard()->text() == clipboard);
            }
        }
    }
}

// A no-break space and a line separator are characters like any other, in a short line as in one held in pieces.
TEST_F(TextAreaSoftBreaks, NoBreakSpaceAndLineSeparatorStayAsPutIn)
{
    const QString marks = QStringLiteral("a\u00A0b\u2028c");
    const struct
    {
        const char* name;
        QString text;
    } cases[] = {
        {"short line", marks},
        {"long line", QString(2500, QLatin1Char('x')) + marks},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_area.setText(c.text);
        EXPECT_TRUE(m_area.text() == c.text);
        m_area.setText(QString());
        QApplication::clipboard()->setText(c.text);
        key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(m_area.text() == c.text);
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(QApplication::clipboard()->text() == c.text);
    }
}

// A text the program sets is exactly the text it gives, wherever the cursor stood and whatever it stood beside: an
// emptied piece of a long line, whose cursor Qt gives the format of the soft break before it, included. So are the
// texts that the user then types, pastes or commits there.
TEST_F(TextAreaSoftBreaks, ATextSetIsExactlyTheTextGivenWhereverTheCursorStood)
{
    struct Place
    {
        const char* name;
        // Puts the cursor there in the area that holds the mass list; returns the text the area then holds.
        std::function<QString(TextAreaSoftBreaks&, const QString&)> put;
    };
    const Place places[] = {
        {"at the start of a piece",
         [](TextAreaSoftBreaks& t, const QString& list) {
             t.toBreakStart();
             return list;
         }},
        {"at the end of a piece",
         [](TextAreaSoftBreaks& t, const QString& list) {
             t.toBreakEnd();
             return list;
         }},
        {"in the last piece, emptied",
         [](TextAreaSoftBreaks& t, const QString& list) {
             t.emptyPiece(2);
             return list.left(4000);
         }},
        {"in a middle piece, emptied",
         [](TextAreaSoftBreaks& t, const QString& list) {
             t.emptyPiece(1);
             return QString(list).remove(2000, 2000);
         }},
        {"after a letter typed into an emptied piece",
         [](TextAreaSoftBreaks& t, const QString& list) {
             t.emptyPiece(2);
             t.key(Qt::Key_X);
             return list.left(4000) + QStringLiteral("x");
         }},
        {"after a line end committed into an emptied piece",
         [](TextAreaSoftBreaks& t, const QString& list) {
             t.emptyPiece(2);
             t.commit(QStringLiteral("y\nz"));
             return list.left(4000) + QStringLiteral("y\nz");
         }},
        {"after a letter typed at a break",
         [](TextAreaSoftBreaks& t, const QString& list) {
             t.toBreakStart();
             t.key(Qt::Key_7);
             return QString(list).insert(2000, QLatin1Char('7'));
         }},
        {"after a paste at a break",
         [](TextAreaSoftBreaks& t, const QString& list) {
             t.toBreakEnd();
             t.paste(QStringLiteral("ab\ncd"));
             return QString(list).insert(2000, QStringLiteral("ab\ncd"));
         }},
        {"with the whole text selected",
         [](TextAreaSoftBreaks& t, const QString& list) {
             t.key(Qt::Key_A, Qt::ControlModifier);
             return list;
         }},
    };
    const struct
    {
        const char* name;
        QString text;
    } texts[] = {
        {"several lines", QStringLiteral("Hallo Anna,\rbis morgen\r\rGruss")},
        {"a receiver list", QStringLiteral("0049111,0049222\r0049333\r")},
        {"a long line among others", QStringLiteral("Vorher\r") + massList() + QStringLiteral("\r\rnachher")},
    };
    // The program empties an area with an empty text; Qt's own way, which the area no longer offers, must not bring
    // the mark back either.
    const struct
    {
        const char* name;
        std::function<void(TextArea&)> empty;
    } emptyings[] = {
        {"emptied by an empty text", [](TextArea& area) { area.setText(QString()); }},
        {"emptied by Qt's clear", [](TextArea& area) { static_cast<QPlainTextEdit&>(area).clear(); }},
    };
    for (const Place& place : places) {
        for (const auto& text : texts) {
            for (const auto& emptying : emptyings) {
                SCOPED_TRACE(std::string(place.name) + ", " + text.name + ", " + emptying.name);
                m_area.setText(massList());
                ASSERT_EQ(m_area.document()->blockCount(), 3);
                EXPECT_TRUE(m_area.plainText() == place.put(*this, massList()));
                m_area.setText(text.text);
                EXPECT_EQ(m_area.text(), text.text);
                emptying.empty(m_area);
                EXPECT_EQ(m_area.text(), QString());
                m_area.setText(text.text);
                EXPECT_EQ(m_area.text(), text.text);
                // The document holds it so, as a copy of it all reads it from there.
                key(Qt::Key_A, Qt::ControlModifier);
                key(Qt::Key_C, Qt::ControlModifier);
                EXPECT_EQ(QApplication::clipboard()->text(),
                          QString(text.text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
                // What the user then types at its end is what the user typed.
                key(Qt::Key_End, Qt::ControlModifier);
                key(Qt::Key_Return);
                key(Qt::Key_Z);
                EXPECT_EQ(m_area.text(), text.text + QStringLiteral("\rz"));
            }
        }
    }
}

// A new text shows from its start, however far the one before was scrolled.
TEST_F(TextAreaSoftBreaks, ANewTextShowsFromItsStart)
{
    m_area.setText(QStringLiteral("Zeile\r").repeated(300) + massList());
    key(Qt::Key_End, Qt::ControlModifier);
    ASSERT_GT(m_area.verticalScrollBar()->value(), 0);
    m_area.setText(QStringLiteral("Hallo\rAnna"));
    EXPECT_EQ(m_area.verticalScrollBar()->value(), 0);
    EXPECT_EQ(m_area.textCursor().position(), 0);
    EXPECT_TRUE(m_area.viewport()->rect().contains(m_area.cursorRect()));
}

// Every edit that makes a paragraph longer than a piece breaks it again in the same undo step: the text stays as
// put in, undo gives back the text before the edit and redo the text after it.
TEST_F(TextAreaSoftBreaks, EveryEditKeepsParagraphsShortAsOneStepToUndo)
{
    const QString list = massList();
    const QString twoLines = QString(1500, QLatin1Char('a')) + QLatin1Char('\n') + QString(1500, QLatin1Char('b'));
    const QString pasted = QStringLiteral("0123456789").repeated(150);
    struct Edit
    {
        const char* name;
        QString before;
        std::function<void(TextAreaSoftBreaks&)> edit;
        QString after;
        // Where the cursor stands in the text after the edit.
        qsizetype cursor;
    };
    const Edit edits[] = {
        {"a letter typed into a full piece", list,
         [](TextAreaSoftBreaks& t) {
             t.place(1000);
             t.key(Qt::Key_X);
         },
         QString(list).insert(1000, QLatin1Char('x')), 1001},
        {"a letter typed into a full piece before a short one", longTemplate(),
         [](TextAreaSoftBreaks& t) {
             t.place(1000);
             t.key(Qt::Key_X);
         },
         QString(longTemplate()).insert(1000, QLatin1Char('x')), 1001},
        {"a letter typed at the end of a full piece", list,
         [](TextAreaSoftBreaks& t) {
             t.toBreakEnd();
             t.key(Qt::Key_X);
         },
         QString(list).insert(2000, QLatin1Char('x')), 2001},
        {"a paste into a full piece", list,
         [pasted](TextAreaSoftBreaks& t) {
             t.place(1000);
             t.paste(pasted);
         },
         QString(list).insert(1000, pasted), 2500},
        {"a line committed by the input method into a full piece", list,
         [](TextAreaSoftBreaks& t) {
             t.place(1000);
             t.commit(QStringLiteral("xyz"));
         },
         QString(list).insert(1000, QStringLiteral("xyz")), 1003},
        {"a selection across a soft break deleted", list,
         [](TextAreaSoftBreaks& t) {
             t.select(1999, 2001);
             t.key(Qt::Key_Delete);
         },
         QString(list).remove(1999, 2), 1999},
        {"a selection across a soft break cut", list,
         [](TextAreaSoftBreaks& t) {
             t.select(2001, 1999);
             t.key(Qt::Key_X, Qt::ControlModifier);
         },
         QString(list).remove(1999, 2), 1999},
        {"a selection across a soft break typed over", list,
         [](TextAreaSoftBreaks& t) {
             t.select(1999, 2001);
             t.key(Qt::Key_5);
         },
         QString(list).replace(1999, 2, QLatin1Char('5')), 2000},
        {"Backspace at a line end between two long lines", twoLines,
         [](TextAreaSoftBreaks& t) {
             t.place(1501);
             t.key(Qt::Key_Backspace);
         },
         QString(twoLines).remove(1500, 1), 1500},
        {"Delete at a line end between two long lines", twoLines,
         [](TextAreaSoftBreaks& t) {
             t.place(1500);
             t.key(Qt::Key_Delete);
         },
         QString(twoLines).remove(1500, 1), 1500},
        {"the text of the last piece deleted", list, [](TextAreaSoftBreaks& t) { t.emptyPiece(2); }, list.left(4000),
         4000},
        {"Backspace that empties a piece of one character", longTemplate(),
         [](TextAreaSoftBreaks& t) {
             t.place(2001);
             t.key(Qt::Key_Backspace);
         },
         longTemplate().left(2000), 2000},
        {"Delete that empties a piece of one character", longTemplate(),
         [](TextAreaSoftBreaks& t) {
             t.place(2000);
             t.key(Qt::Key_Delete);
         },
         longTemplate().left(2000), 2000},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        m_area.setText(e.before);
        e.edit(*this);
        expectHeld(e.after);
        EXPECT_EQ(textPosition(), e.cursor);
        key(Qt::Key_Z, Qt::ControlModifier);
        expectHeld(e.before);
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        expectHeld(e.after);
        // Nothing waits beside an emptied piece to give its mark to what is typed there.
        key(Qt::Key_Return);
        key(Qt::Key_Q);
        EXPECT_TRUE(m_area.plainText().contains(QStringLiteral("\nq")));
    }
}

// Pasted again and again at the end of one line, text makes pieces, never a paragraph that takes seconds to lay out
// with each key.
TEST_F(TextAreaSoftBreaks, PastesAtTheEndOfALineKeepItsParagraphsShort)
{
    const QString piece = QStringLiteral("0123456789").repeated(200).left(1999);
    QString expected;
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        paste(piece);
        expected += piece;
        ASSERT_LE(longestParagraph(), TextArea::softLineCharacters);
        ASSERT_EQ(m_area.plainText().size(), expected.size());
    }
    EXPECT_TRUE(m_area.plainText() == expected);
    key(Qt::Key_Z, Qt::ControlModifier);
    expectHeld(expected.left(expected.size() - piece.size()));
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    expectHeld(expected);
}

// A character outside the Basic Multilingual Plane is two UTF-16 units; a soft break never falls between them,
// wherever the break is made.
TEST_F(TextAreaSoftBreaks, ASoftBreakNeverFallsBetweenTheHalvesOfACharacter)
{
    const QString emoji = QStringLiteral("\U0001F600");
    // The emoji's first half at unit 1,999, its second at 2,000, where a break at the piece's length would fall.
    const QString straddling = QString(1999, QLatin1Char('x')) + emoji + QString(100, QLatin1Char('y'));
    struct Case
    {
        const char* name;
        std::function<void(TextAreaSoftBreaks&)> edit;
        QString expected;
    };
    const Case cases[] = {
        {"set", [straddling](TextAreaSoftBreaks& t) { t.m_area.setText(straddling); }, straddling},
        {"pasted",
         [straddling](TextAreaSoftBreaks& t) {
             t.m_area.setText(QString());
             t.paste(straddling);
         },
         straddling},
        {"broken again after a letter typed before it",
         [emoji](TextAreaSoftBreaks& t) {
             t.m_area.setText(QString(1998, QLatin1Char('x')) + emoji);
             t.place(0);
             t.key(Qt::Key_A);
         },
         QStringLiteral("a") + QString(1998, QLatin1Char('x')) + emoji},
        {"broken again where a paste lands",
         [emoji](TextAreaSoftBreaks& t) {
             t.m_area.setText(QString(1000, QLatin1Char('x')));
             t.place(1000);
             t.paste(QString(999, QLatin1Char('y')) + emoji + QString(50, QLatin1Char('z')));
         },
         QString(1000, QLatin1Char('x')) + QString(999, QLatin1Char('y')) + emoji + QString(50, QLatin1Char('z'))},
        {"broken again where Backspace joins two lines",
         [emoji](TextAreaSoftBreaks& t) {
             t.m_area.setText(QString(1999, QLatin1Char('x')) + QLatin1Char('\r') + emoji + QStringLiteral("y"));
             t.place(2000);
             t.key(Qt::Key_Backspace);
         },
         QString(1999, QLatin1Char('x')) + emoji + QStringLiteral("y")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit(*this);
        EXPECT_GT(m_area.document()->blockCount(), 1);
        expectHeld(c.expected);
        EXPECT_EQ(m_area.text(), c.expected);
    }
}

} // namespace
